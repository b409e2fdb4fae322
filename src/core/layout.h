#pragma once
// Where things go, in standard C++: the buttons laid out from their anchor,
// the menu window's place on the screen, and which half of the
// minimise/exit area a point falls in. The editor's canvas, its test run
// and the player all place a menu with these.
//
// Values are in twips (pixels times the twips per pixel); a caller that
// works in pixels passes pixels and a twips per pixel of 1.

#include <vector>

namespace cv::core {

// Twips per pixel at 96 dots per inch: the unit menus are held in without
// a screen (the dump, the check, the player's window).
inline constexpr int kTwipsPerPixel = 15;
// The twips per pixel given, or kTwipsPerPixel when none is (0 or less).
constexpr int usableTwipp(int twipp) { return twipp > 0 ? twipp : kTwipsPerPixel; }

struct Point {
    int x = 0, y = 0;
    bool operator==(const Point &) const = default;
};

struct Size {
    int width = 0, height = 0;
    bool operator==(const Size &) const = default;
};

// A rectangle by its four edges: left, top, right, bottom.
struct Edges {
    int L = 0, T = 0, R = 0, B = 0;
    int width() const { return R - L; }
    int height() const { return B - T; }
    bool operator==(const Edges &) const = default;
};

// Rounds to the nearest whole number, halves to the even neighbour.
int roundHalfEven(double v);
// twips / twipp rounded towards minus infinity (the pixels an author sees).
int pixelsOf(int twips, int twipp);

// Top-left corners of buttons 0..sizes.size()-1 laid out from the anchor:
// vertical (alignVal 0) each below the one before, otherwise each to the
// right of it, gap apart.
std::vector<Point> buttonPositions(Point anchor, const std::vector<Size> &sizes, int gap, int alignVal);

// Where the menu window's top-left corner goes on the screen for screen
// position k (0 centre, 1 top left, 2 top right, 3 bottom left, 4 bottom
// right; anything else is the centre).
Point windowPlacement(int k, Size screen, Size window);

// The minimise/exit area: its left half minimises, its right half closes.
enum class ControlPart { None, Minimise, Close };
// The area's two halves in pixels (edges in twips): a pixel belongs to
// the left half when its left edge lies left of the area's middle. Both
// are empty when the area's edges are crossed.
void controlHalves(const Edges &area, int twipp, Edges *minimise, Edges *close);
// The part of the area (edges in twips) under a point given in pixels;
// the area takes in its left and top edge, not its right and bottom one.
ControlPart controlPartAt(const Edges &area, Point pixel, int twipp);
// The part of the halves under a point, all in pixels.
ControlPart partOfHalves(const Edges &minimise, const Edges &close, Point pixel);

} // namespace cv::core
