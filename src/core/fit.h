#pragma once
// A menu larger than the screen's work area, shown scaled down to fit, in
// standard C++, so that the test run and the player fit it alike: one
// scale for the whole menu (background, buttons, text and control areas),
// its aspect kept, never scaled up; points on the scaled menu map back to
// the menu's own pixels for the pointer.

#include "core/layout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace cv::core {

// The scale a menu of `menu` pixels is shown at on a work area of `area`
// pixels: 1 when it fits, else the largest at which it fits.
inline double fitScale(Size menu, Size area)
{
    if (menu.width <= 0 || menu.height <= 0 || area.width <= 0 || area.height <= 0)
        return 1;
    return std::min({1.0, double(area.width) / menu.width, double(area.height) / menu.height});
}

// The menu's size on the screen at that scale (the nearest whole pixels,
// at least one; never more than the area the scale came from).
inline Size fittedSize(Size menu, double scale)
{
    return {std::max(1, int(std::lround(menu.width * scale))), std::max(1, int(std::lround(menu.height * scale)))};
}

// A rectangle of the menu's own pixels on the scaled menu: every pixel it
// touches there (its edges rounded outwards); itself at scale 1.
inline Edges scaleEdges(const Edges &e, double scale)
{
    if (scale <= 0 || scale == 1)
        return e;
    return {int(std::floor(e.L * scale)), int(std::floor(e.T * scale)), int(std::ceil(e.R * scale)),
            int(std::ceil(e.B * scale))};
}

// Where a window of `window` pixels meant for `place` stands to lie on
// `area` (a screen's work area): moved as little as that takes; a window
// larger than the area keeps its left or top edge on the area's.
inline Point keptOn(Point place, Size window, const Edges &area)
{
    const auto along = [](int at, int size, int low, int high) { return std::max(low, std::min(at, high - size)); };
    return {along(place.x, window.width, area.L, area.R), along(place.y, window.height, area.T, area.B)};
}

// A point on the scaled menu (relative to its top-left corner) as a point
// of the menu's own pixels.
inline Point unscalePoint(Point p, double scale)
{
    if (scale <= 0 || scale == 1)
        return p;
    return {int(std::floor(p.x / scale)), int(std::floor(p.y / scale))};
}

// Draws part of a menu scaled down, as a smooth transform draws a picture:
// each pixel of the scaled menu takes the four menu pixels nearest to its
// centre, at the menu's ((x + 0.5) / scale - 0.5, (y + 0.5) / scale - 0.5),
// weighed in 256ths of a pixel; at its edges the menu's outermost pixels
// stand in for those beyond. `from`: the menu's pixels, size.width a row,
// rows top down, 32 bits a pixel (four channels of 8 bits each, blended
// alike); `part`: the pixels of the scaled menu to draw; `to`: where the
// part's top-left pixel goes, rows toStride pixels apart. A pixel comes
// out the same whatever part it is drawn in, so a part may be drawn again
// alone.
void scalePixels(const std::uint32_t *from, Size size, double scale, const Edges &part, std::uint32_t *to,
                 int toStride);

} // namespace cv::core
