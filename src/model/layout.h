#pragma once
// Arithmetic of the design canvas, in twips, over plain values: where the
// buttons go, where the menu window sits on the screen, where the resize
// handles of a rectangle sit and how a handle drag resizes it, the
// control-area symbols, the location displays, and the drop position,
// insertion marker and record exchange of a button reorder. The canvas
// calls these; they know nothing of widgets.

#include <QList>
#include <QLineF>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include "core/shown.h"

#include <array>

namespace cv {

struct Menu;

// Rounds to the nearest whole number, halves to the even neighbour.
int roundHalfEven(double v);
// v / twipp rounded towards minus infinity (the pixels an author sees).
int pixelsOf(int twips, int twipp);

// A rectangle by its four edges, twips.
struct Edges {
    int L = 0, T = 0, R = 0, B = 0;
    int width() const { return R - L; }
    int height() const { return B - T; }
    // The same rectangle with its top-left corner at (left, top), or moved.
    Edges movedTo(int left, int top) const { return {left, top, left + width(), top + height()}; }
    Edges moved(int dx, int dy) const { return movedTo(L + dx, T + dy); }
    bool operator==(const Edges &o) const { return L == o.L && T == o.T && R == o.R && B == o.B; }
};

// The menu as shown (core/shown.h) for the editor's menu: background and
// button bitmap sizes and the screen in pixels, the menu's values in twips
// at twipp.
core::ShownMenu shownMenu(const Menu &m, QSize background, const QList<QSize> &buttons, QSize screen, int twipp);
// A rectangle of the shown menu (pixels) as Qt's.
inline QRect rectOf(const core::Edges &e) { return QRect(e.L, e.T, e.width(), e.height()); }
inline QPoint pointOf(core::Point p) { return QPoint(p.x, p.y); }

// Fills empty image names of buttons 1..count-1 from the button before,
// in order (so a run of empty names all take the last name before it).
// Returns the indexes whose names were filled.
QList<int> fillEmptyImageNames(Menu &m, int count);

// Top-left corners of buttons 0..sizes.size()-1 laid out from the anchor:
// vertical (alignVal 0) each below the one before, otherwise each to the
// right of it, gapTwips apart. sizes are twips.
QList<QPoint> buttonPositions(QPoint anchor, const QList<QSize> &sizes, int gapTwips, int alignVal);

// Where the menu window's top-left corner goes on the screen for screen
// position k (0 centre, 1 top left, 2 top right, 3 bottom left, 4 bottom
// right; anything else is the centre). Twips.
QPoint windowPlacement(int k, QSize screen, QSize window);

// Top-left corners of the eight handles of a rectangle (clockwise from the
// top-left corner: 0 TL, 1 top, 2 TR, 3 right, 4 BR, 5 bottom, 6 BL, 7 left).
std::array<QPoint, 8> handlePlaces(const Edges &e, int twipp);

// The rectangle after handle h (0..7; 8..15 taken modulo 8) was dragged so
// that the pointer stands at (nx, ny), pointer plus handle offset. An edge
// moves only while the rectangle stays more than 2 pixels wide and high.
Edges resizeByHandle(const Edges &e, int handle, int nx, int ny, int twipp);

// The four symbol lines of the control area: divider, minimise bar, the
// two strokes of the exit cross.
std::array<QLineF, 4> controlSymbols(const Edges &e, int twipp);

// "Location: X: 100, Y: 20" and "Location: W: 200, H: 60".
QString positionDisplay(int left, int top, int twipp);
QString sizeDisplay(const Edges &e, int twipp);

// ---- button reorder -------------------------------------------------------

// The index in front of which the dragged button goes for a pointer at
// (x, y) on the canvas, count when after the last one. buttons are the
// shown rectangles of buttons 0..count-1.
int dropIndex(bool vertical, QPoint pointer, const QList<QRect> &buttons);

// The insertion bar and its two end ticks for a drop position.
struct InsertionMarker {
    QLine bar;      // Line3
    QLine ticks[2]; // Line2(0), Line2(1)
};
InsertionMarker insertionMarker(bool vertical, int dropIdx, const QList<QRect> &buttons, int gapTwips,
                                int twipp);

// The order after moving element index in front of dropIdx (0..count):
// element p of the result is old element order[p]. Unchanged order when
// the move changes nothing.
QList<int> reorderOrder(int count, int index, int dropIdx);

} // namespace cv
