// Writes the seed bitmaps of the bitmap fuzz target: one small file of
// each kind the decoder reads (every depth, run-length data, bit fields
// with and without alpha, a core header, top-down rows).
//
//   cvbitmapseeds DIR

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Appends the low `bytes` bytes of v, lowest first, as the format stores numbers: 0x0102 in two
// bytes becomes 02 01. Higher bytes are dropped; `bytes` may be at most 4.
void put(std::string &b, std::uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        b += char((v >> (8 * i)) & 0xff);
}

struct Seed {
    const char *name;
    // A negative h means rows stored from the top down; put writes -3 as FD FF FF FF.
    int w, h, bpp;
    std::uint32_t compression;
    int headerSize;
    int colours;
    std::vector<std::uint32_t> masks;
    std::string pixels;
};

// Builds header, masks and palette first, because the file header in front needs their length. For
// 1bit.bmp that is 40 + 2 * 4 = 48 bytes, so the pixels start at 14 + 48 = 62 and the file has 74
// bytes.
std::string bytes(const Seed &s)
{
    std::string head;
    // The core header has 16-bit sizes and no room for compression, colour count or masks, so
    // those fields of the seed are not written.
    if (s.headerSize == 12) {
        put(head, 12, 4);
        put(head, std::uint32_t(s.w), 2);
        put(head, std::uint32_t(s.h), 2);
        put(head, 1, 2);
        put(head, std::uint32_t(s.bpp), 2);
    } else {
        put(head, std::uint32_t(s.headerSize), 4);
        put(head, std::uint32_t(s.w), 4);
        put(head, std::uint32_t(s.h), 4);
        put(head, 1, 2);
        put(head, std::uint32_t(s.bpp), 2);
        put(head, s.compression, 4);
        put(head, std::uint32_t(s.pixels.size()), 4);
        put(head, 0, 4);
        put(head, 0, 4);
        put(head, std::uint32_t(s.colours), 4);
        put(head, 0, 4);
        // Larger headers hold the masks themselves, from offset 40 on: a 108-byte one takes four,
        // a 52-byte one would take three. Missing masks are written as 0.
        for (std::size_t i = 0; s.headerSize >= 52 && i < 4 && 40 + 4 * i + 4 <= std::size_t(s.headerSize); ++i)
            put(head, i < s.masks.size() ? s.masks[i] : 0, 4);
        head.resize(std::size_t(s.headerSize), '\0');
        // With a 40-byte header the masks follow it, ahead of the palette.
        if (s.headerSize < 52)
            for (std::uint32_t m : s.masks)
                put(head, m, 4);
    }
    // Entry 1 is stored as 30 20 10, blue first; core palettes have no fourth byte.
    for (int i = 0; i < s.colours; ++i)
        put(head, std::uint32_t(i * 0x102030), s.headerSize == 12 ? 3 : 4);
    std::string out = "BM";
    put(out, std::uint32_t(14 + head.size() + s.pixels.size()), 4);
    put(out, 0, 4);
    put(out, std::uint32_t(14 + head.size()), 4);
    return out + head + s.pixels;
}

// Repeatable filler: seed 1 gives 1, 38, 75 and so on, modulo 256.
std::string fill(std::size_t n, int seed)
{
    std::string r;
    for (std::size_t i = 0; i < n; ++i)
        r += char((i * 37 + std::size_t(seed)) & 0xff);
    return r;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: cvbitmapseeds DIR\n");
        return 2;
    }
    // The length is passed because the data contains zero bytes, at which a plain C string would
    // end.
    const std::string rle8("\x03\x01\x00\x03\x02\x03\x01\x00\x00\x00\x02\x01\x01\x02\x02\x00\x00\x01", 18);
    const std::string rle4("\x05\x12\x00\x03\x34\x50\x00\x00\x00\x02\x01\x00\x03\x77\x00\x01", 16);
    // Uncompressed pixel sizes include the padding of each row to four bytes: three 24-bit pixels
    // take 9 bytes, padded to 12, and three rows make 36.
    const std::vector<Seed> seeds{
        {"1bit.bmp", 9, 3, 1, 0, 40, 2, {}, fill(12, 1)},
        {"4bit.bmp", 5, 3, 4, 0, 40, 16, {}, fill(12, 2)},
        {"8bit.bmp", 5, 3, 8, 0, 40, 7, {}, fill(24, 3)},
        {"8bit-topdown.bmp", 3, -3, 8, 0, 40, 4, {}, fill(12, 4)},
        {"16bit.bmp", 3, 2, 16, 0, 40, 0, {}, fill(16, 5)},
        {"16bit-565.bmp", 3, 2, 16, 3, 40, 0, {0xF800, 0x07E0, 0x001F}, fill(16, 6)},
        {"24bit.bmp", 3, 3, 24, 0, 40, 0, {}, fill(36, 7)},
        {"32bit.bmp", 2, 2, 32, 0, 40, 0, {}, fill(16, 8)},
        {"32bit-alpha.bmp", 2, 2, 32, 3, 108, 0, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, fill(16, 9)},
        {"32bit-fields.bmp", 2, 2, 32, 3, 40, 0, {0x3FF00000, 0xFFC00, 0x3FF}, fill(16, 10)},
        {"core-8bit.bmp", 4, 2, 8, 0, 12, 256, {}, fill(8, 11)},
        {"rle8.bmp", 4, 3, 8, 1, 40, 4, {}, rle8},
        {"rle4.bmp", 6, 2, 4, 2, 40, 8, {}, rle4},
    };
    for (const Seed &s : seeds) {
        const std::string path = std::string(argv[1]) + "/" + s.name;
        std::FILE *f = std::fopen(path.c_str(), "wb");
        const std::string b = bytes(s);
        // fclose is part of the test because buffered data may fail to reach the disk only then.
        // The first failure ends the program, leaving earlier files in place.
        if (!f || std::fwrite(b.data(), 1, b.size(), f) != b.size() || std::fclose(f) != 0) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
