/*
 * Geometry of the menu editor. The first functions mostly convert between Qt's types and core's
 * and leave the arithmetic to core; handles, symbols, markers and button order are worked out
 * here. Dropping a button rests on one number, the gap from 0 to the button count: dropIndex finds
 * it from the pointer, insertionMarker draws it and reorderOrder turns it into a new order.
 * Nothing is kept between calls.
 */
#include "layout.h"

#include "menu.h"
#include "menufile/menufile.h"

#include "core/layout.h"

#include <algorithm>
#include <cmath>

namespace cv {

int roundHalfEven(double v)
{
    return core::roundHalfEven(v);
}

int pixelsOf(int twips, int twipp)
{
    return core::pixelsOf(twips, twipp);
}

core::ShownMenu shownMenu(const Menu &m, QSize background, const QList<QSize> &buttons, QSize screen, int twipp)
{
    std::vector<core::Size> sizes;
    sizes.reserve(size_t(buttons.size()));
    for (const QSize &s : buttons)
        sizes.push_back({s.width(), s.height()});
    return core::showMenu(numbersOf(m), {background.width(), background.height()}, sizes,
                          {screen.width(), screen.height()}, twipp);
}

QList<int> fillEmptyImageNames(Menu &m, int count)
{
    QList<int> filled;
    // Starts at 1 because a name is taken from the button before. Going upwards carries it through
    // a whole run: "a", "", "" becomes "a", "a", "a", and 1 and 2 are returned.
    for (int i = 1; i < count && i < kMaxButtons; ++i) {
        if (m.buttons[i].ButtImage.isEmpty()) {
            m.buttons[i].ButtImage = m.buttons[i - 1].ButtImage;
            filled << i;
        }
    }
    return filled;
}

QList<QPoint> buttonPositions(QPoint anchor, const QList<QSize> &sizes, int gapTwips, int alignVal)
{
    std::vector<core::Size> in;
    in.reserve(size_t(sizes.size()));
    for (const QSize &s : sizes)
        in.push_back({s.width(), s.height()});
    QList<QPoint> out;
    out.reserve(sizes.size());
    for (const core::Point &p : core::buttonPositions({anchor.x(), anchor.y()}, in, gapTwips, alignVal))
        out << QPoint(p.x, p.y);
    return out;
}

QPoint windowPlacement(int k, QSize screen, QSize window)
{
    const core::Point p =
        core::windowPlacement(k, {screen.width(), screen.height()}, {window.width(), window.height()});
    return QPoint(p.x, p.y);
}

std::array<QPoint, 8> handlePlaces(const Edges &e, int twipp)
{
    // Each point lies h left of and above its corner or edge middle, so a square of side 2 * h
    // drawn from it is centred there. The order, clockwise from the top left, is the handle number
    // resizeByHandle takes.
    const int h = 2 * twipp;
    const int cx = roundHalfEven(e.L + (e.R - e.L) / 2.0 - h);
    const int cy = roundHalfEven(e.T + (e.B - e.T) / 2.0 - h);
    return {QPoint(e.L - h, e.T - h), QPoint(cx, e.T - h), QPoint(e.R - h, e.T - h),
            QPoint(e.R - h, cy),      QPoint(e.R - h, e.B - h), QPoint(cx, e.B - h),
            QPoint(e.L - h, e.B - h), QPoint(e.L - h, cy)};
}

Edges resizeByHandle(const Edges &e, int handle, int nx, int ny, int twipp)
{
    // An edge must stay more than g from the opposite one, else it keeps its old place rather than
    // stopping at the limit. With L 0 and twipp 15, g is 30: handle 3 accepts nx 31 but ignores
    // 30.
    const int g = 2 * twipp;
    // Which edges each handle drags: left, top, right, bottom.
    static const bool kMoves[8][4] = {
        {true, true, false, false},  // 0 top-left
        {false, true, false, false}, // 1 top
        {false, true, true, false},  // 2 top-right
        {false, false, true, false}, // 3 right
        {false, false, true, true},  // 4 bottom-right
        {false, false, false, true}, // 5 bottom
        {true, false, false, true},  // 6 bottom-left
        {true, false, false, false}, // 7 left
    };
    // Brings any number into 0 to 7, negative ones too: -1 % 8 is -1, and adding 8 gives 7.
    const bool *mv = kMoves[((handle % 8) + 8) % 8];
    Edges r = e;
    if (mv[0] && nx < r.R - g)
        r.L = nx;
    if (mv[2] && nx > r.L + g)
        r.R = nx;
    if (mv[1] && ny < r.B - g)
        r.T = ny;
    if (mv[3] && ny > r.T + g)
        r.B = ny;
    return r;
}

std::array<QLineF, 4> controlSymbols(const Edges &e, int twipp)
{
    const double m = e.L + (e.R - e.L) / 2.0;
    const double y = e.T + (e.B - e.T) * 0.66;
    return {QLineF(m, e.T, m, e.B), QLineF(e.L + 3.0 * twipp, y, m - 2.0 * twipp, y),
            QLineF(m, e.T, e.R, e.B), QLineF(e.R, e.T, m, e.B)};
}

QString positionDisplay(int left, int top, int twipp)
{
    return QStringLiteral("Location: X: %1, Y: %2").arg(pixelsOf(left, twipp)).arg(pixelsOf(top, twipp));
}

QString sizeDisplay(const Edges &e, int twipp)
{
    return QStringLiteral("Location: W: %1, H: %2")
        .arg(pixelsOf(e.R - e.L, twipp))
        .arg(pixelsOf(e.B - e.T, twipp));
}

int dropIndex(bool vertical, QPoint pointer, const QList<QRect> &buttons)
{
    // The first button whose middle lies beyond the pointer wins, so the buttons must come in
    // order along the axis. With tops 0 and 100 and height 80, the middles are 40 and 140: y 39
    // gives 0, 40 gives 1 and 140 gives 2.
    const int count = int(buttons.size());
    for (int j = 0; j < count; ++j) {
        const QRect &b = buttons.at(j);
        if (vertical) {
            if (pointer.y() < b.top() + b.height() / 2.0)
                return j;
        } else if (pointer.x() < b.left() + b.width() / 2.0) {
            return j;
        }
    }
    return count;
}

InsertionMarker insertionMarker(bool vertical, int dropIdx, const QList<QRect> &buttons, int gapTwips,
                                int twipp)
{
    InsertionMarker mk;
    const int count = int(buttons.size());
    if (count == 0)
        return mk;
    const int p8 = 8 * twipp, p6 = 6 * twipp;
    const bool before = dropIdx < count;
    // The last gap has no button behind it, so the bar goes half a gap past the last button
    // instead of half a gap before the next.
    const QRect &b = buttons.at(before ? std::max(0, dropIdx) : count - 1);
    if (vertical) {
        const int x1 = b.left();
        // Added up from the width because QRect::right() is one less than this.
        const int x2 = x1 + b.width();
        const int y1 = before ? roundHalfEven(b.top() - gapTwips / 2.0)
                              : roundHalfEven(b.top() + b.height() + gapTwips / 2.0);
        mk.bar = QLine(x1 - p8, y1, x2 + p8, y1);
        mk.ticks[0] = QLine(x1 - p8, y1 - p6, x1 - p8, y1 + p6);
        mk.ticks[1] = QLine(x2 + p8, y1 - p6, x2 + p8, y1 + p6);
    } else {
        const int y1 = b.top();
        const int y2 = y1 + b.height();
        const int x1 = before ? roundHalfEven(b.left() - gapTwips / 2.0)
                              : roundHalfEven(b.left() + b.width() + gapTwips / 2.0);
        mk.bar = QLine(x1, y1 - p8, x1, y2 + p8);
        mk.ticks[0] = QLine(x1 - p6, y1 - p8, x1 + p6, y1 - p8);
        mk.ticks[1] = QLine(x1 - p6, y2 + p8, x1 + p6, y2 + p8);
    }
    return mk;
}

// Entry i of the result is the old index of the element that ends up at place i. For 4 elements,
// moving 0 to gap 3 gives 1, 2, 0, 3.
QList<int> reorderOrder(int count, int index, int dropIdx)
{
    QList<int> order;
    for (int i = 0; i < count; ++i)
        order << i;
    if (index < 0 || index >= count)
        return order;
    dropIdx = std::clamp(dropIdx, 0, count);
    const int s = (dropIdx > index) - (dropIdx < index);
    if (s > 0)
        --dropIdx; // the places behind the moved element close up by one
    // The gaps on both sides of the element, index and index + 1, end here and leave the order
    // unchanged.
    if (dropIdx == index)
        return order;
    const int kept = order[index];
    for (int i = index; i != dropIdx; i += s)
        order[i] = order[i + s];
    order[dropIdx] = kept;
    return order;
}

} // namespace cv
