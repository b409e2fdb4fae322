// The pixels of a bitmap file whose header passed checkBitmapHeader: every
// read is bounded by the file's bytes, and every write by the picture.

#include "core/bitmap.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

namespace cv::core {

namespace {

constexpr std::uint32_t kOpaque = 0xFF000000u;
constexpr std::uint32_t kBlack = kOpaque;

std::uint32_t load32(const unsigned char *p)
{
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    if constexpr (std::endian::native == std::endian::big)
        v = (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
    return v;
}

std::uint32_t rgb(unsigned r, unsigned g, unsigned b) { return kOpaque | (r << 16) | (g << 8) | b; }

// One channel of a bit-field pixel as 0..255.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0, bits = 0;
    unsigned char scale[256] = {}; // for bits <= 8: value -> 0..255

    explicit Channel(std::uint32_t m) : mask(m)
    {
        if (!m)
            return;
        while (!((m >> shift) & 1))
            ++shift;
        while (shift + bits < 32 && ((m >> (shift + bits)) & 1))
            ++bits;
        if (bits <= 8) {
            const unsigned max = (1u << bits) - 1;
            for (unsigned v = 0; v <= max; ++v)
                scale[v] = (unsigned char)((v * 255 + max / 2) / max);
        }
    }
    unsigned operator()(std::uint32_t px) const
    {
        if (!mask)
            return 0;
        const std::uint32_t v = (px & mask) >> shift;
        return bits <= 8 ? scale[v] : unsigned(v >> (bits - 8));
    }
};

class Decoder {
public:
    Decoder(std::string_view file, const BmpHeader &h, DecodedBitmap &out)
        : m_file(reinterpret_cast<const unsigned char *>(file.data())), m_size(file.size()), m_h(h),
          m_w(h.width), m_ht(h.height), m_out(out)
    {
    }

    // False when the pixel data cannot be decoded.
    bool run()
    {
        // Uncompressed data gives every pixel; run-length data may not, and
        // what it leaves is black.
        const std::size_t n = std::size_t(m_w) * std::size_t(m_ht);
        const bool runs = m_h.compression == kBmpRle8 || m_h.compression == kBmpRle4;
        if (runs)
            m_out.pixels.assign(n, kBlack);
        else
            m_out.pixels.resize(n);
        m_px = m_out.pixels.data();
        readPalette();
        if (runs)
            return runLength(m_h.compression == kBmpRle4);
        switch (m_h.bitsPerPixel) {
        case 1: case 4: case 8: indexed(); break;
        case 24: trueColour(); break;
        default: fields(); break;
        }
        return true;
    }

private:
    // Stored row i (in the file's order) of uncompressed data.
    const unsigned char *stored(int i) const
    {
        const std::size_t stride = std::size_t((std::int64_t(m_w) * m_h.bitsPerPixel + 31) / 32) * 4;
        return m_file + m_h.pixelOffset + std::size_t(i) * stride;
    }

    void readPalette()
    {
        std::fill(std::begin(m_palette), std::end(m_palette), kBlack);
        const std::size_t n = std::min<std::size_t>(m_h.paletteEntries, 256);
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t at = m_h.paletteStart + i * std::size_t(m_h.paletteEntryBytes);
            if (at + 3 > m_size)
                break;
            m_palette[i] = rgb(m_file[at + 2], m_file[at + 1], m_file[at]);
        }
    }

    // Rows are stored from the bottom unless the header says top down; row
    // i of the file is row(i) counted the file's way.
    std::uint32_t *fileRow(int i) const
    {
        return m_px + std::size_t(m_h.topDown ? i : m_ht - 1 - i) * std::size_t(m_w);
    }

    void indexed()
    {
        const int bpp = m_h.bitsPerPixel;
        const unsigned mask = (1u << bpp) - 1;
        for (int i = 0; i < m_ht; ++i) {
            const unsigned char *s = stored(i);
            std::uint32_t *d = fileRow(i);
            if (bpp == 8) {
                for (int x = 0; x < m_w; ++x)
                    d[x] = m_palette[s[x]];
            } else {
                const int perByte = 8 / bpp;
                for (int x = 0; x < m_w; ++x) {
                    const int shift = 8 - bpp * (x % perByte + 1);
                    d[x] = m_palette[(s[x / perByte] >> shift) & mask];
                }
            }
        }
    }

    void trueColour()
    {
        for (int i = 0; i < m_ht; ++i) {
            const unsigned char *s = stored(i);
            std::uint32_t *d = fileRow(i);
            for (int x = 0; x < m_w; ++x, s += 3)
                d[x] = rgb(s[2], s[1], s[0]);
        }
    }

    // 16 and 32 bits: bit fields, or the fixed layouts.
    void fields()
    {
        const std::uint32_t *mk = m_h.masks;
        const bool wide = m_h.bitsPerPixel == 32;
        // An alpha mask names an alpha channel only when it is one run of
        // bits of the pixel beside the colours (the header check holds bit
        // fields to that; without them a stray value is no channel).
        std::uint32_t alpha = mk[3];
        if (!oneRunBeside(alpha, mk[0] | mk[1] | mk[2]) || (!wide && alpha > 0xFFFF))
            alpha = 0;
        // Alpha bits set in every pixel, and in any: a channel that is all
        // 0 is read as none written (as writers that fill only the colours
        // leave it), one that is all set as opaque.
        std::uint32_t every = alpha, some = 0;
        if (wide && mk[0] == 0xFF0000 && mk[1] == 0xFF00 && mk[2] == 0xFF) {
            // The common layout: the colour bytes as they stand.
            for (int i = 0; i < m_ht; ++i) {
                const unsigned char *s = stored(i);
                std::uint32_t *d = fileRow(i);
                for (int x = 0; x < m_w; ++x, s += 4) {
                    const std::uint32_t v = load32(s);
                    every &= v;
                    some |= v;
                    d[x] = v | kOpaque;
                }
            }
        } else {
            const Channel r(mk[0]), g(mk[1]), b(mk[2]);
            for (int i = 0; i < m_ht; ++i) {
                const unsigned char *s = stored(i);
                std::uint32_t *d = fileRow(i);
                for (int x = 0; x < m_w; ++x) {
                    const std::uint32_t v = wide ? load32(s + 4 * x) : std::uint32_t(s[2 * x] | (s[2 * x + 1] << 8));
                    every &= v;
                    some |= v;
                    d[x] = rgb(r(v), g(v), b(v));
                }
            }
        }
        m_out.look.alphaIgnored = alpha != 0 && (some & alpha) != 0 && every != alpha;
    }

    static bool oneRunBeside(std::uint32_t m, std::uint32_t others)
    {
        if (!m || (m & others))
            return false;
        while (!(m & 1))
            m >>= 1;
        return (m & (m + 1)) == 0;
    }

    // Run-length data: pairs of a count and a colour index (or two, for
    // 4 bits), or an escape (0 and 0 the end of a line, 0 and 1 the end of
    // the picture, 0 and 2 a skip, 0 and n n indexes as they stand, padded
    // to an even length). Rows run from the bottom unless the header says
    // top down. Pixels beyond the right edge are dropped; what is never
    // drawn stays black.
    bool runLength(bool four)
    {
        std::size_t at = m_h.pixelOffset;
        int x = 0, y = 0; // y counts rows in the file's order
        std::int64_t drawn = 0;
        const std::int64_t all = std::int64_t(m_w) * m_ht;
        auto put = [&](unsigned index) {
            if (x < m_w) {
                fileRow(y)[x] = m_palette[index & 0xFF];
                ++drawn;
                ++x;
            }
        };
        bool ended = false;
        while (y < m_ht) {
            if (at + 2 > m_size)
                break; // the data ran out
            const unsigned n = m_file[at], v = m_file[at + 1];
            at += 2;
            if (n > 0) {
                if (four) {
                    const unsigned hi = v >> 4, lo = v & 15;
                    for (unsigned k = 0; k < n && x < m_w; ++k)
                        put(k & 1 ? lo : hi);
                } else {
                    const int take = int(std::min<std::int64_t>(n, std::int64_t(m_w) - x));
                    if (take > 0) {
                        std::fill_n(fileRow(y) + x, take, m_palette[v]);
                        x += take;
                        drawn += take;
                    }
                }
                continue;
            }
            if (v == 0) { // end of line
                x = 0;
                ++y;
            } else if (v == 1) { // end of the picture
                ended = true;
                break;
            } else if (v == 2) { // skip right and up
                if (at + 2 > m_size)
                    break;
                x = int(std::min<std::int64_t>(std::int64_t(x) + m_file[at], m_w));
                y += m_file[at + 1];
                at += 2;
            } else { // v indexes as they stand
                const std::size_t bytes = four ? (v + 1) / 2 : v;
                const std::size_t padded = (bytes + 1) & ~std::size_t(1);
                if (at + padded > m_size)
                    break;
                for (unsigned k = 0; k < v && x < m_w; ++k)
                    put(four ? (k & 1 ? m_file[at + k / 2] & 15 : m_file[at + k / 2] >> 4) : m_file[at + k]);
                at += padded;
            }
        }
        // Data that stops without its end mark is whole only when it went
        // through every row (or drew the last one to its end).
        if (!ended && y < m_ht && !(y == m_ht - 1 && x >= m_w))
            return false;
        m_out.look.undrawn = drawn < all;
        return true;
    }

    const unsigned char *m_file;
    std::size_t m_size;
    const BmpHeader &m_h;
    int m_w, m_ht;
    DecodedBitmap &m_out;
    std::uint32_t *m_px = nullptr;
    std::uint32_t m_palette[256];
};

} // namespace

std::vector<std::string> BitmapLook::notes(std::string_view name) const
{
    std::vector<std::string> r;
    std::string q(1, '"');
    q.append(name).append("\" ");
    if (alphaIgnored)
        r.push_back(q + "has pixels that are transparent or translucent (an alpha channel); menus show every "
                        "bitmap opaque, each pixel in its own colour");
    if (undrawn)
        r.push_back(q + "leaves pixels undrawn in its run-length data; menus show them black");
    return r;
}

DecodedBitmap decodeBitmap(std::string_view file)
{
    DecodedBitmap r;
    r.check = checkBitmapHeader(file.substr(0, std::min(file.size(), kBitmapHeadBytes)), std::int64_t(file.size()));
    if (!r.check.ok())
        return r;
    bool decoded = false;
    try {
        decoded = Decoder(file, r.check.header, r).run();
    } catch (const std::bad_alloc &) {
        decoded = false;
    }
    if (!decoded) {
        r.check.verdict = BitmapCheck::Verdict::Damaged;
        r.pixels = PixelVector();
        r.look = BitmapLook();
        return r;
    }
    r.width = r.check.width;
    r.height = r.check.height;
    return r;
}

} // namespace cv::core
