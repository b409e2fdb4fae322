#include "core/fit.h"

#include <vector>

namespace cv::core {

namespace {

// Where one column (or row) of the scaled menu samples the menu: the two
// pixels and the second's weight in 256ths.
struct Tap {
    int first = 0, second = 0, weight = 0;
};

// The pixels a sample point (16.16 fixed point) of a line of `limit`
// pixels falls between.
Tap tapAt(long long fixed, int limit)
{
    Tap t;
    int a = int(fixed >> 16);
    t.weight = int((fixed & 0xffff) >> 8);
    int b = a + 1;
    if (a < 0)
        a = b = 0;
    else if (a >= limit - 1)
        a = b = limit - 1;
    t.first = a;
    t.second = b;
    return t;
}

} // namespace

void scalePixels(const std::uint32_t *from, Size size, double scale, const Edges &part, std::uint32_t *to,
                 int toStride)
{
    if (!from || !to || size.width <= 0 || size.height <= 0 || scale <= 0 || part.width() <= 0 ||
        part.height() <= 0)
        return;
    // The columns' sample points step from the menu's left edge by a
    // whole step of fixed point, as a transformed fill steps along a row;
    // each row's is its own.
    const double inverse = 1 / scale;
    const long long unit = 65536, half = unit / 2;
    const long long start = (long long)(0.5 * inverse * unit) - half;
    const long long step = (long long)(inverse * unit);
    std::vector<Tap> columns(size_t(part.width()));
    for (int x = part.L; x < part.R; ++x)
        columns[size_t(x - part.L)] = tapAt(start + step * x, size.width);
    for (int y = part.T; y < part.B; ++y) {
        const Tap row = tapAt((long long)((y + 0.5) * inverse * unit) - half, size.height);
        const std::uint32_t *top = from + size_t(row.first) * size_t(size.width);
        const std::uint32_t *bottom = from + size_t(row.second) * size_t(size.width);
        const unsigned dy = unsigned(row.weight), ky = 256 - dy;
        std::uint32_t *out = to + size_t(y - part.T) * size_t(toStride);
        for (const Tap &c : columns) {
            const unsigned dx = unsigned(c.weight), kx = 256 - dx;
            const unsigned w00 = kx * ky, w01 = dx * ky, w10 = kx * dy, w11 = dx * dy;
            const std::uint32_t p00 = top[c.first], p01 = top[c.second], p10 = bottom[c.first], p11 = bottom[c.second];
            std::uint32_t v = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                const unsigned sum = ((p00 >> shift) & 255) * w00 + ((p01 >> shift) & 255) * w01 +
                                     ((p10 >> shift) & 255) * w10 + ((p11 >> shift) & 255) * w11;
                v |= std::uint32_t(sum >> 16) << shift;
            }
            *out++ = v;
        }
    }
}

} // namespace cv::core
