/*
 * Works out menu geometry from its arguments alone, keeping no state between calls. For a pointer
 * hit, controlPartAt has controlHalves turn the twip edges into two pixel rectangles through
 * pixelsOf, then partOfHalves tests the point against them. Button and window positions are
 * computed separately, in whatever unit the caller passes.
 */
#include "core/layout.h"

#include <algorithm>
#include <cmath>

namespace cv::core {

int roundHalfEven(double v)
{
    return int(std::nearbyint(v)); // the default rounding mode is to nearest, ties to even
}

int pixelsOf(int twips, int twipp)
{
    if (twipp <= 0)
        return twips;
    // Division truncates towards zero, so an inexact negative quotient is lowered by one: -20 / 15
    // gives -1, then -2.
    int q = twips / twipp;
    if ((twips % twipp != 0) && ((twips < 0) != (twipp < 0)))
        --q;
    return q;
}

std::vector<Point> buttonPositions(Point anchor, const std::vector<Size> &sizes, int gap, int alignVal)
{
    std::vector<Point> out;
    if (sizes.empty())
        return out;
    out.reserve(sizes.size());
    out.push_back(anchor);
    for (std::size_t i = 1; i < sizes.size(); ++i) {
        // Each corner builds on the one before: from y 10, heights 20 and 30 with gap 5 give 10,
        // 35, 70.
        const Point prev = out.back();
        const Size ps = sizes[i - 1];
        if (alignVal == 0)
            out.push_back({prev.x, prev.y + ps.height + gap});
        else
            out.push_back({prev.x + ps.width + gap, prev.y});
    }
    return out;
}

Point windowPlacement(int k, Size screen, Size window)
{
    const int right = screen.width - window.width;
    const int bottom = screen.height - window.height;
    switch (k) {
    case 1: return {0, 0};
    case 2: return {right, 0};
    case 3: return {0, bottom};
    case 4: return {right, bottom};
    // Halves go to even: 5 spare pixels give 2, 7 give 4.
    default: return {roundHalfEven(right / 2.0), roundHalfEven(bottom / 2.0)};
    }
}

void controlHalves(const Edges &area, int twipp, Edges *minimise, Edges *close)
{
    *minimise = *close = Edges();
    const int t = twipp > 0 ? twipp : 1;
    if (area.R < area.L || area.B < area.T)
        return;
    // The area as it shows, in whole pixels.
    const int x1 = pixelsOf(area.L, t), y1 = pixelsOf(area.T, t);
    const int x2 = pixelsOf(area.R, t), y2 = pixelsOf(area.B, t);
    // The first pixel whose left edge is not left of the middle.
    const double mid = area.L + (area.R - area.L) / 2.0;
    // With edges 0 and 315 at 15 twips, 157.5 / 15 = 10.5 gives 11, so pixel 10 still minimises.
    // The crossed-edge check above keeps x1 <= x2, which clamp requires.
    const int xm = std::clamp(int(std::ceil(mid / t)), x1, x2);
    *minimise = Edges{x1, y1, xm, y2};
    *close = Edges{xm, y1, x2, y2};
}

ControlPart partOfHalves(const Edges &minimise, const Edges &close, Point pixel)
{
    const auto in = [&](const Edges &e) { return pixel.x >= e.L && pixel.x < e.R && pixel.y >= e.T && pixel.y < e.B; };
    if (in(minimise))
        return ControlPart::Minimise;
    if (in(close))
        return ControlPart::Close;
    return ControlPart::None;
}

ControlPart controlPartAt(const Edges &area, Point pixel, int twipp)
{
    Edges minimise, close;
    controlHalves(area, twipp, &minimise, &close);
    return partOfHalves(minimise, close, pixel);
}

} // namespace cv::core
