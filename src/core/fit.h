#pragma once
// A menu larger than the screen's work area, shown scaled down to fit, in
// standard C++, so that the test run and the player fit it alike: one
// scale for the whole menu (background, buttons, text and control areas),
// its aspect kept, never scaled up; points on the scaled menu map back to
// the menu's own pixels for the pointer.

#include "core/layout.h"

#include <algorithm>
#include <cmath>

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

// A point on the scaled menu (relative to its top-left corner) as a point
// of the menu's own pixels.
inline Point unscalePoint(Point p, double scale)
{
    if (scale <= 0 || scale == 1)
        return p;
    return {int(std::floor(p.x / scale)), int(std::floor(p.y / scale))};
}

} // namespace cv::core
