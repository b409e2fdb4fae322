#pragma once
// What makes a file a usable bitmap, in standard C++: the limits on its
// size, the reading of a BMP header, the sniffing of other formats renamed
// ".bmp", the decoding of the pixels, and the words every reader of a menu
// says about a bitmap or a file it cannot use. Every front end (the
// editor's canvas and dialogs, the check, the headless drawing, the test
// run and the player) decodes through decodeBitmap, so all of them accept
// the same files and show the same pixels.
//
// The rule, in short:
// - "BM", then a core (12-byte) or an info header (40 bytes and more), one
//   plane, 1, 4, 8, 16, 24 or 32 bits a pixel, at most kMaxBitmapSide a
//   side and kMaxBitmapDecodedBytes decoded; rows bottom up or top down.
// - Compression: none; run-length (RLE8 at 8 bits, RLE4 at 4 bits); bit
//   fields at 16 or 32 bits, whose red, green, blue (and alpha) masks are
//   each one run of bits inside the pixel and do not overlap. Anything else
//   (embedded JPEG or PNG, bit fields at 24 bits, ...) cannot be decoded.
// - A palette (1 to 8 bits) has 1 to 256 entries and lies in the file;
//   an index beyond it is black. Without a count (or in a core header) it
//   has 2^bits entries, or fewer when the pixel data starts before that. 16-bit pixels without bit fields are
//   5-5-5, 32-bit ones blue, green, red and a byte that is not read.
// - The pixel data starts where the file header says; an offset that
//   points back into the info header means right after the palette.
// - Uncompressed rows must all be in the file. Run-length data may end
//   early with its end-of-bitmap mark (what it leaves undrawn is black),
//   but data that runs out before that mark and before its last row is
//   cut short. Runs beyond the right edge are clipped.
// - Every picture is shown opaque: an alpha channel is not applied, as
//   most readers of the format do. Where that, or undrawn pixels, make the
//   picture look other than the author may expect, the decode says so
//   (BitmapLook) and the check warns.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

namespace cv::core {

// A bitmap is at most this many pixels wide and high...
inline constexpr int kMaxBitmapSide = 16384;
// ...and takes at most this many bytes decoded, at four bytes a pixel
// (8192 x 8192, or 16384 x 4096).
inline constexpr std::int64_t kMaxBitmapDecodedBytes = std::int64_t(256) * 1024 * 1024;
// Longest bitmap file that is opened: the pixels of the largest bitmap
// allowed, uncompressed at 32 bits, and room for its headers and palette.
inline constexpr std::int64_t kMaxBitmapFileBytes = kMaxBitmapDecodedBytes + 1024 * 1024;
// How many bytes of the file's start the header check looks at: the file
// header, an info header up to its colour masks, or the masks that follow
// a 40-byte one.
inline constexpr std::size_t kBitmapHeadBytes = 128;

// Whether a picture of this size is within the limits.
bool bitmapSizeAllowed(int width, int height);

// The compressions of an info header.
enum BmpCompression : std::uint32_t {
    kBmpRgb = 0,
    kBmpRle8 = 1,
    kBmpRle4 = 2,
    kBmpBitFields = 3,
};

// The declared facts of a Windows bitmap's headers.
struct BmpHeader {
    int width = 0, height = 0; // beyond int range kept as the largest int
    int bitsPerPixel = 0;
    std::uint32_t compression = 0;
    bool topDown = false;      // rows stored from the top (negative height)
    std::uint32_t headerSize = 0; // 12 for a core header, else the info header's
    // Where the pixel data starts: the file header's offset, or right after
    // the palette when that offset points back into the info header.
    std::uint32_t pixelOffset = 0;
    // Where the pixel rows end for uncompressed (and bit-field) data of a
    // size within the limits; -1 when there is no such end to check.
    std::int64_t pixelEnd = -1;
    // The palette: where it starts, how many entries the header declares
    // (1 to 8 bits: the colours used, or 2^bits, fewer when the pixels
    // start before that; more bits: none that is read) and the bytes of
    // one entry (3 in a core header, else 4).
    std::uint32_t paletteStart = 0;
    std::uint32_t paletteEntries = 0;
    int paletteEntryBytes = 4;
    // The red, green, blue and alpha masks of 16- and 32-bit pixels: those
    // of bit fields, else the fixed layout (5-5-5, or 8-8-8 with no alpha).
    // An info header of 56 bytes and more may name an alpha mask with
    // either; 0 is none. masksRead is false when bit fields were declared
    // but their masks lie beyond the bytes given.
    std::uint32_t masks[4] = {0, 0, 0, 0};
    bool masksRead = true;
};
// Reads the file header ("BM") and the core (12-byte) or an info (40 bytes
// and more) header from the file's first bytes. False when they are not
// such headers (planes other than 1, a width or height of 0 or less, bits a
// pixel other than 1, 4, 8, 16, 24, 32).
bool readBmpHeader(std::string_view head, BmpHeader *out);

// The format of a few pictures often renamed ".bmp", by their first bytes:
// "png", "jpeg", "gif", "webp", "tiff", or empty.
std::string otherPictureFormat(std::string_view head);

// Why a file cannot be used, as a reader that opens files finds it.
enum class FileProblem {
    None,
    Missing,     // no such entry
    Directory,   // a directory, not a file
    Special,     // a named pipe, device or socket
    LinkOut,     // a link whose target lies outside the program directory
    LinkBroken,  // a link that leads nowhere, or round in a loop
    Unreadable,  // refused by permissions or a lock, or an I/O error
    TooLarge,    // larger than the bound the reader keeps
};
// The words after the file's quoted name: "is a directory, not a file".
// maxBytes is the reader's bound (for TooLarge), -1 for none. Empty for None.
std::string fileProblemText(FileProblem p, std::int64_t maxBytes = -1);

// What the header check says of a bitmap file.
struct BitmapCheck {
    enum class Verdict {
        Ok,
        NoFile,   // the file could not be opened: see `file`
        NotBmp,   // not a Windows bitmap (perhaps another format renamed)
        TooLarge, // a BMP whose declared size is beyond the limits
        Damaged,  // a BMP header, but the picture does not decode (or its rows are cut short)
    };
    Verdict verdict = Verdict::NoFile;
    FileProblem file = FileProblem::Missing;
    int width = 0, height = 0; // the declared size (for a BMP header)
    std::string format;        // what the file holds when it is not a BMP, or empty
    BmpHeader header;

    bool ok() const { return verdict == Verdict::Ok; }
    // What is wrong, following the file's quoted name. Empty for Ok.
    std::string reason() const;
    // The whole message: the quoted name, a blank and reason().
    std::string message(std::string_view name) const;
};

// The checks that need no decoding, over the file's first bytes
// (kBitmapHeadBytes, or the whole file when shorter): a BMP header, the
// size limits, a compression that goes with the bits a pixel, sound bit
// fields, a palette of at most 256 entries, and (when fileSize is known,
// >= 0) that the palette, the start of the pixel data and all uncompressed
// rows are in the file. A file longer than kMaxBitmapFileBytes whose header
// passes is refused as too large a file.
BitmapCheck checkBitmapHeader(std::string_view head, std::int64_t fileSize);
// A file that could not be opened.
BitmapCheck bitmapFileProblem(FileProblem p);

// Where a decoded bitmap looks other than its file may look elsewhere.
struct BitmapLook {
    // The file has an alpha channel, and not every pixel of it is opaque:
    // the pixels are shown opaque all the same.
    bool alphaIgnored = false;
    // Run-length data that left pixels undrawn (an early end, a skip, a
    // line ended early): they are black.
    bool undrawn = false;
    bool plain() const { return !alphaIgnored && !undrawn; }
    // One warning for the author for each, each beginning with the file's
    // quoted name. Empty when plain().
    std::vector<std::string> notes(std::string_view name) const;
};

// Leaves the elements it makes uninitialised: the decoder writes every
// pixel itself, so a picture's memory is not filled twice.
template <class T>
struct UninitialisedAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UninitialisedAllocator<U>;
    };
    UninitialisedAllocator() = default;
    template <class U>
    UninitialisedAllocator(const UninitialisedAllocator<U> &) noexcept
    {
    }
    template <class U>
    void construct(U *p) noexcept
    {
        ::new (static_cast<void *>(p)) U;
    }
    template <class U, class... Args>
    void construct(U *p, Args &&...args)
    {
        ::new (static_cast<void *>(p)) U(std::forward<Args>(args)...);
    }
};
using PixelVector = std::vector<std::uint32_t, UninitialisedAllocator<std::uint32_t>>;

// A bitmap file's pixels, or why there are none.
struct DecodedBitmap {
    BitmapCheck check;     // Ok, or what is wrong: check.message(name)
    int width = 0, height = 0;
    // When ok: width * height pixels, the top row first, each 0xFFRRGGBB
    // (a 32-bit word in the machine's order: opaque red, green, blue).
    PixelVector pixels;
    BitmapLook look;
    bool ok() const { return check.ok(); }
};

// Decodes a whole bitmap file: the header checks of checkBitmapHeader
// with the file's length, then the pixels. Whatever the bytes, it reads
// none beyond them, allocates no more than the limits allow, and takes
// time in proportion to the file and the picture.
DecodedBitmap decodeBitmap(std::string_view file);

} // namespace cv::core
