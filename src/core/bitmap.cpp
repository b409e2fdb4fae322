#include "core/bitmap.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace cv::core {

namespace {

// Little-endian, as BMP stores its numbers. The caller must have checked that four bytes exist at
// this offset. The cast to unsigned char keeps bytes from 0x80 up from being sign-extended.
std::uint32_t u32(std::string_view s, std::size_t at)
{
    const auto b = [&](std::size_t i) { return std::uint32_t(static_cast<unsigned char>(s[at + i])); };
    return b(0) | (b(1) << 8) | (b(2) << 16) | (b(3) << 24);
}
std::uint16_t u16(std::string_view s, std::size_t at)
{
    return std::uint16_t(static_cast<unsigned char>(s[at]) | (static_cast<unsigned char>(s[at + 1]) << 8));
}
std::int32_t i32(std::string_view s, std::size_t at) { return static_cast<std::int32_t>(u32(s, at)); }

// One run of set bits (or none).
bool oneRun(std::uint32_t m)
{
    if (m == 0)
        return true;
    while (!(m & 1))
        m >>= 1;
    return (m & (m + 1)) == 0;
}

// What the decoder needs of a header beyond its size: a compression that
// goes with the bits a pixel, sound masks, a palette it can hold, and (for
// a file of known length) the palette and the start of the pixels in it.
bool layoutSound(const BmpHeader &h, std::int64_t fileSize)
{
    switch (h.compression) {
    case kBmpRgb: break;
    case kBmpRle8: if (h.bitsPerPixel != 8) return false; break;
    case kBmpRle4: if (h.bitsPerPixel != 4) return false; break;
    case kBmpBitFields: {
        if (h.bitsPerPixel != 16 && h.bitsPerPixel != 32)
            return false;
        if (!h.masksRead)
            return false;
        std::uint32_t seen = 0;
        for (std::uint32_t m : h.masks) {
            if (!oneRun(m) || (seen & m) || (h.bitsPerPixel == 16 && m > 0xFFFF))
                return false;
            seen |= m;
        }
        break;
    }
    default: return false; // embedded JPEG or PNG, and the like
    }
    if (h.paletteEntries > 256 || (h.bitsPerPixel <= 8 && h.paletteEntries == 0))
        return false;
    if (fileSize >= 0) {
        const std::int64_t paletteEnd
            = std::int64_t(h.paletteStart) + std::int64_t(h.paletteEntries) * h.paletteEntryBytes;
        if (paletteEnd > fileSize || std::int64_t(h.pixelOffset) > fileSize)
            return false;
    }
    return true;
}

// Text shorter than the prefix compares unequal, so short heads need no length check of their own.
bool startsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

std::string upper(std::string s)
{
    for (char &c : s) {
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    }
    return s;
}

} // namespace

// Both limits are needed: 16384 x 16384 passes the side test but would take 1 GiB decoded, while
// 8192 x 8192 takes exactly 256 MiB and passes.
bool bitmapSizeAllowed(int w, int h)
{
    return w > 0 && h > 0 && w <= kMaxBitmapSide && h <= kMaxBitmapSide
        && std::int64_t(w) * h * 4 <= kMaxBitmapDecodedBytes;
}

bool readBmpHeader(std::string_view head, BmpHeader *out)
{
    if (head.size() < 26 || head[0] != 'B' || head[1] != 'M')
        return false;
    const std::uint32_t dib = u32(head, 14);
    std::int64_t w = 0, h = 0;
    int planes = 0, bpp = 0;
    std::uint32_t compression = 0, colorsUsed = 0;
    bool topDown = false;
    if (dib == 12) {
        w = u16(head, 18);
        h = u16(head, 20);
        planes = u16(head, 22);
        bpp = u16(head, 24);
    } else if (dib >= 40 && dib <= 1024 && head.size() >= 30) {
        w = i32(head, 18);
        const std::int64_t sh = i32(head, 22);
        topDown = sh < 0;
        h = sh < 0 ? -sh : sh;
        planes = u16(head, 26);
        bpp = u16(head, 28);
        compression = head.size() >= 34 ? u32(head, 30) : 0;
        colorsUsed = head.size() >= 50 ? u32(head, 46) : 0;
    } else {
        return false;
    }
    if (planes != 1 || w <= 0 || h <= 0)
        return false;
    switch (bpp) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: return false;
    }
    BmpHeader r;
    r.bitsPerPixel = bpp;
    r.compression = compression;
    r.topDown = topDown;
    r.headerSize = dib;
    // The colour masks: bit fields name them, in the info header from 52
    // bytes on, or in the 12 bytes after a shorter one; without bit fields
    // the layout is fixed. An info header from 56 bytes on names an alpha
    // mask too.
    bool masksAfterHeader = false;
    if (compression == kBmpBitFields && dib != 12) {
        masksAfterHeader = dib < 52;
        const std::size_t at = masksAfterHeader ? 14 + dib : 54;
        r.masksRead = head.size() >= at + 12;
        if (r.masksRead)
            for (int i = 0; i < 3; ++i)
                r.masks[i] = u32(head, at + 4 * std::size_t(i));
    } else if (bpp == 16) {
        r.masks[0] = 0x7C00;
        r.masks[1] = 0x03E0;
        r.masks[2] = 0x001F;
    } else if (bpp == 32) {
        r.masks[0] = 0xFF0000;
        r.masks[1] = 0x00FF00;
        r.masks[2] = 0x0000FF;
    }
    if (dib != 12 && dib >= 56 && head.size() >= 70 && (bpp == 16 || bpp == 32))
        r.masks[3] = u32(head, 66);
    // The palette follows the header (and masks written after it).
    r.paletteStart = dib == 12 ? 26 : 14 + dib + (masksAfterHeader ? 12 : 0);
    r.paletteEntryBytes = dib == 12 ? 3 : 4;
    r.paletteEntries = bpp <= 8 ? (colorsUsed != 0 ? colorsUsed : 1u << bpp) : 0;
    // The pixels start where the file header says, unless that points back
    // into the info header (some writers leave it 0): then right after the
    // palette. A palette of the full count by default (none given, or a
    // core header) is as long as the room before the pixels allows, as
    // writers of short palettes have it.
    const std::uint32_t declared = u32(head, 10);
    if (declared >= 14 + dib) {
        r.pixelOffset = declared;
        if (bpp <= 8 && colorsUsed == 0 && declared >= r.paletteStart)
            r.paletteEntries = std::min<std::uint32_t>(r.paletteEntries,
                                                       (declared - r.paletteStart) / std::uint32_t(r.paletteEntryBytes));
    } else {
        const std::int64_t afterPalette
            = std::int64_t(r.paletteStart) + std::int64_t(r.paletteEntries) * r.paletteEntryBytes;
        r.pixelOffset = std::uint32_t(std::min<std::int64_t>(afterPalette, UINT32_MAX));
    }
    // Uncompressed rows (and bit-field ones) take a known room: the pixels
    // end there. Run-length data has no such end to check. (Worked out only
    // for sizes that can pass, so the product stays small.)
    const bool plain = compression == kBmpRgb || compression == kBmpBitFields;
    r.pixelEnd = plain && w <= kMaxBitmapSide && h <= kMaxBitmapSide
        ? std::int64_t(r.pixelOffset) + ((w * bpp + 31) / 32) * 4 * h
        : -1;
    r.width = int(std::min<std::int64_t>(w, INT_MAX));
    r.height = int(std::min<std::int64_t>(h, INT_MAX));
    *out = r;
    return true;
}

std::string otherPictureFormat(std::string_view head)
{
    if (startsWith(head, "\x89PNG"))
        return "png";
    if (startsWith(head, "\xff\xd8\xff"))
        return "jpeg";
    if (startsWith(head, "GIF8"))
        return "gif";
    // RIFF is a container used for other data too, so the tag at byte 8 has to match as well.
    if (startsWith(head, "RIFF") && head.size() >= 12 && head.substr(8, 4) == "WEBP")
        return "webp";
    // The explicit length keeps the zero byte in the pattern; as a plain literal it would end
    // after "MM" and match far more files.
    if (startsWith(head, "II*") || startsWith(head, std::string_view("MM\0*", 4)))
        return "tiff";
    return std::string();
}

// Each text starts with a verb so that it can follow a quoted name. The bound is given in whole
// MiB, rounded down.
std::string fileProblemText(FileProblem p, std::int64_t maxBytes)
{
    switch (p) {
    case FileProblem::None:
        return std::string();
    case FileProblem::Missing:
        return "is not in the program directory";
    case FileProblem::Directory:
        return "is a directory, not a file";
    case FileProblem::Special:
        return "is a named pipe, device or socket, not a file";
    case FileProblem::LinkOut:
        return "is a link that leads out of the program directory";
    case FileProblem::LinkBroken:
        return "is a link that leads nowhere (its target is missing, or the links form a loop)";
    case FileProblem::Unreadable:
        return "cannot be read (no permission, or a read error)";
    case FileProblem::TooLarge:
        return maxBytes >= 0 ? "is larger than the " + std::to_string(maxBytes / (1024 * 1024)) + " MiB such a file may have"
                             : std::string("is too large");
    }
    return std::string();
}

std::string BitmapCheck::reason() const
{
    switch (verdict) {
    case Verdict::Ok:
        return std::string();
    case Verdict::NoFile:
        return fileProblemText(file, kMaxBitmapFileBytes);
    case Verdict::NotBmp:
        return format.empty() ? std::string("is not a BMP bitmap; menus use Windows bitmaps (.bmp) only")
                              : "is not a BMP bitmap but a " + upper(format)
                                    + " picture; menus use Windows bitmaps (.bmp) only";
    case Verdict::TooLarge: {
        // The side of the largest square that fits, worked out from the limit so that the text
        // follows it: 256 MiB at 4 bytes a pixel gives 8192.
        const std::string side = std::to_string(int(std::sqrt(double(kMaxBitmapDecodedBytes / 4))));
        return "is " + std::to_string(width) + " x " + std::to_string(height)
            + " pixels, larger than a bitmap may be (at most " + std::to_string(kMaxBitmapSide)
            + " pixels a side and " + std::to_string(kMaxBitmapDecodedBytes / (1024 * 1024))
            + " MiB decoded, such as " + side + " x " + side + ")";
    }
    case Verdict::Damaged:
        return "is a BMP bitmap that cannot be decoded (damaged or cut short, or too little memory)";
    }
    return std::string();
}

std::string BitmapCheck::message(std::string_view name) const
{
    if (ok())
        return std::string();
    return "\"" + std::string(name) + "\" " + reason();
}

BitmapCheck checkBitmapHeader(std::string_view head, std::int64_t fileSize)
{
    BitmapCheck r;
    r.file = FileProblem::None;
    if (!readBmpHeader(head, &r.header)) {
        r.verdict = BitmapCheck::Verdict::NotBmp;
        r.format = otherPictureFormat(head);
        return r;
    }
    r.width = r.header.width;
    r.height = r.header.height;
    if (!bitmapSizeAllowed(r.width, r.height)) {
        r.verdict = BitmapCheck::Verdict::TooLarge;
        return r;
    }
    // A file longer than any bitmap within the limits needs.
    if (fileSize > kMaxBitmapFileBytes)
        return bitmapFileProblem(FileProblem::TooLarge);
    // A file that ends before its last row: a decoder would fill the rest
    // in silently, and the player shows a torn picture or none.
    if (r.header.pixelEnd >= 0 && fileSize >= 0 && fileSize < r.header.pixelEnd) {
        r.verdict = BitmapCheck::Verdict::Damaged;
        return r;
    }
    r.verdict = layoutSound(r.header, fileSize) ? BitmapCheck::Verdict::Ok : BitmapCheck::Verdict::Damaged;
    return r;
}

// None gives an Ok result although no header was read, so its width and height stay 0.
BitmapCheck bitmapFileProblem(FileProblem p)
{
    BitmapCheck r;
    r.verdict = p == FileProblem::None ? BitmapCheck::Verdict::Ok : BitmapCheck::Verdict::NoFile;
    r.file = p;
    return r;
}

} // namespace cv::core
