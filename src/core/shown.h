#pragma once
// The menu as shown, in standard C++: for a menu, the sizes of its bitmaps
// and a screen, where the window goes, where each button stands, the text
// and control areas and the control area's halves, the font and colour the
// text is drawn in, the entry animation's input, and whether a click on a
// button ends the menu. The design canvas, the drawing of --render, the
// test run and the player all draw from this, so none of them can show a
// menu differently from the others.
//
// A value the shown menu cannot follow has one answer here, the same in
// every front end, and notShown() names it for the menu check (which
// warns about crossed areas itself):
// - an exit flag other than 0 and 1: a click ends the menu only for 1;
// - a text size that does not round to one of the sizes the editor
//   offers (4 to 72 points, halves rounded up): the default, 8.25 points;
// - a colour component outside 0 to 255: the nearest of 0 and 255;
// - a text or control area whose edges are crossed: no area (nothing is
//   drawn, nothing there answers the pointer);
// - a screen position outside 0 to 4: the centre; a button count outside
//   1 to 20: the nearest of 1 and 20.
// (The reader already refuses a screen position, gap or animation index
// out of range; the last two answers are for a menu held in memory.)
//
// Positions are in pixels of the menu window (the window's place in pixels
// of the screen); the menu's own values are twips at the twipp given.

#include "core/animation.h"
#include "core/layout.h"
#include "core/menufile.h"

#include <string>
#include <vector>

namespace cv::core {

inline constexpr double kMinShownFontSize = 4;
inline constexpr double kMaxShownFontSize = 72;

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb &) const = default;
};

// Whether a menu's text size (points) is shown as it is: it rounds (halves
// up) to one of the sizes offered, 4 to 72.
bool isShownFontSize(double points);
// The text size drawn for a menu's size (points).
double shownFontSize(double points);
// The colour drawn for a menu's components.
Rgb shownColor(int r, int g, int b);
// Whether a click on a button with this exit flag ends the menu once its
// command has run (or its sub-menu is shown).
inline bool endsMenu(int exitFlag) { return exitFlag == 1; }
// How many buttons a menu shows.
int shownButtonCount(int buttonCount);
// An area of the menu in pixels; empty (all zero) when its edges are crossed.
Edges shownArea(const Edges &twips, int twipp);

struct ShownButton {
    Edges rect;            // laid out, pixels on the menu window
    bool endsMenu = false; // a click ends the menu after its command
    bool operator==(const ShownButton &) const = default;
};

struct ShownMenu {
    Size window;                      // the background's size
    Point place;                      // the window's top-left corner on the screen
    std::vector<ShownButton> buttons; // 1..20, in drawing order (later ones lie above)
    Edges text;                       // the text area; empty when not shown
    Edges control;                    // the minimise/exit area; empty when not shown
    Edges minimise, close;            // its left and right halves
    double fontPoints = kDefaultFontSize; // Arial, this size
    bool bold = false, italic = false, underline = false;
    Rgb color;
    AnimInput entry;                  // the entry animation, twips at the twipp given

    bool hasText() const { return text.width() > 0 && text.height() > 0; }
    bool hasControl() const { return control.width() > 0 && control.height() > 0; }
    // The top-most button under a point of the window, -1 for none.
    int buttonAt(Point p) const;
    // The half of the control area under a point of the window.
    ControlPart controlAt(Point p) const;
    bool operator==(const ShownMenu &) const = default;
};

// The menu as shown on a screen of the given size. background: the
// background bitmap's size; buttons: the sizes of the bitmaps of buttons
// 0..n-1 (n is shownButtonCount(); a caller with fewer passes fewer, and
// fewer are shown). Sizes in pixels.
ShownMenu showMenu(const Menu &m, Size background, const std::vector<Size> &buttons, Size screen, int twipp);

// Values of a menu the shown menu does not follow as written: the 1-based
// line of the file that holds the value, and what is shown instead.
struct NotShown {
    int line = 0;
    std::string text;
    bool operator==(const NotShown &) const = default;
};
// buttons: how many records were read.
std::vector<NotShown> notShown(const Menu &m, int buttons);

} // namespace cv::core
