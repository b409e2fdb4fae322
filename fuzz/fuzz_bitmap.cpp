// libFuzzer target for the shared bitmap decoder.
//
// Each input is taken as the bytes of a bitmap file. Beyond "no crash, no
// hang, no leak, no sanitizer report" (reads past the bytes, writes past
// the picture, sizes that overflow, run-length data that overruns its
// rows), every decode must agree with the header check, keep to the
// limits, give one opaque pixel per place, and say nothing beside a
// refusal; and the pixels written out again as a plain 32-bit bitmap must
// decode to themselves.

#include "core/bitmap.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "bitmap fuzz: %s\n", what);
    std::abort();
}

void check(bool ok, const char *what)
{
    if (!ok)
        fail(what);
}

void put(std::string &b, std::uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        b += char((v >> (8 * i)) & 0xff);
}

// The pixels as an uncompressed 32-bit bitmap, rows top down.
std::string plain32(const cv::core::DecodedBitmap &d)
{
    std::string b = "BM";
    put(b, std::uint32_t(54 + d.pixels.size() * 4), 4);
    put(b, 0, 4);
    put(b, 54, 4);
    put(b, 40, 4);
    put(b, std::uint32_t(d.width), 4);
    put(b, std::uint32_t(-d.height), 4);
    put(b, 1, 2);
    put(b, 32, 2);
    b.append(24, '\0');
    for (std::uint32_t v : d.pixels)
        put(b, v, 4);
    return b;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace cv::core;
    const std::string_view file(reinterpret_cast<const char *>(data), size);
    const DecodedBitmap d = decodeBitmap(file);
    const BitmapCheck head = checkBitmapHeader(file.substr(0, std::min(size, kBitmapHeadBytes)), std::int64_t(size));
    if (!d.ok()) {
        check(d.pixels.empty() && d.look.plain(), "a refusal with pixels or notes");
        check(!d.check.message("x.bmp").empty(), "a refusal without words");
        // Beyond the header check, only the pixel data itself is refused.
        if (head.ok())
            check(d.check.verdict == BitmapCheck::Verdict::Damaged, "a sound header refused for its header");
        return 0;
    }
    check(head.ok(), "a decoded bitmap whose header the check refuses");
    check(bitmapSizeAllowed(d.width, d.height), "a decoded bitmap beyond the limits");
    check(d.width == head.width && d.height == head.height, "decoded size is not the declared one");
    check(d.pixels.size() == size_t(d.width) * size_t(d.height), "not one pixel per place");
    for (std::uint32_t v : d.pixels)
        check((v >> 24) == 0xFF, "a pixel that is not opaque");
    check(d.look.undrawn ? (head.header.compression == kBmpRle8 || head.header.compression == kBmpRle4) : true,
          "undrawn pixels outside run-length data");
    // Small pictures only: the copy doubles the memory.
    if (d.pixels.size() <= (1u << 20)) {
        const DecodedBitmap again = decodeBitmap(plain32(d));
        check(again.ok() && again.pixels == d.pixels, "the pixels written out plain do not decode to themselves");
        check(again.look.plain(), "a plain 32-bit bitmap with notes");
    }
    return 0;
}
