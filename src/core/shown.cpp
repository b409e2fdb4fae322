/*
 * Turns a menu's stored values into what is drawn, and lists the values that had to be replaced on
 * the way. showMenu() works in twips while it places the window and the buttons, then converts the
 * results to pixels; the font, colour and area helpers put a usable value in place of one out of
 * range. The finished ShownMenu answers pointer queries from its stored rectangles alone.
 * notShown() uses the same font helper and the same colour limits, so its warnings agree with the
 * drawing.
 */
#include "core/shown.h"

#include "core/menufields.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace cv::core {

namespace {

std::string number(double v)
{
    return formatNumber(v, NumberFormat());
}

// The line of the fixed block that holds a member of the menu.
int lineOf(std::string_view member)
{
    // The name must match the table's spelling exactly; one that is not in the table gives 0,
    // which is no line of a file, since lines count from 1.
    for (const FieldRule &f : kFixedFields) {
        if (member == f.name)
            return f.line;
    }
    return 0;
}

// Equal edges do not count as crossed: such an area keeps its position but has no width or height.
bool crossed(int l, int t, int r, int b)
{
    return r < l || b < t;
}

} // namespace

bool isShownFontSize(double points)
{
    // 3.5 becomes 4 and passes, 72.4 becomes 72 and passes, 72.5 becomes 73 and fails.
    const double r = std::floor(points + 0.5);
    // Compared so that NaN fails.
    return r >= kMinShownFontSize && r <= kMaxShownFontSize;
}

double shownFontSize(double points)
{
    // The rounding only decides; an accepted size is returned unrounded, so 10.3 stays 10.3.
    return isShownFontSize(points) ? points : kDefaultFontSize;
}

Rgb shownColor(int r, int g, int b)
{
    return Rgb{std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255)};
}

int shownButtonCount(int buttonCount)
{
    return std::clamp(buttonCount, kMinButtons, kMaxButtons);
}

Edges shownArea(const Edges &twips, int twipp)
{
    if (crossed(twips.L, twips.T, twips.R, twips.B))
        return Edges();
    return Edges{pixelsOf(twips.L, twipp), pixelsOf(twips.T, twipp), pixelsOf(twips.R, twipp),
                 pixelsOf(twips.B, twipp)};
}

int ShownMenu::buttonAt(Point p) const
{
    // Later buttons lie above earlier ones, so the search runs from the last and the first hit is
    // the top-most. Right and bottom edges are outside: a button from 10 to 15 answers at 10 to
    // 14.
    for (int i = int(buttons.size()) - 1; i >= 0; --i) {
        const Edges &r = buttons[std::size_t(i)].rect;
        if (p.x >= r.L && p.x < r.R && p.y >= r.T && p.y < r.B)
            return i;
    }
    return -1;
}

ControlPart ShownMenu::controlAt(Point p) const
{
    return partOfHalves(minimise, close, p);
}

ShownMenu showMenu(const Menu &m, Size background, const std::vector<Size> &buttons, Size screen, int twipp)
{
    // A zero or negative twipp counts as 1, so that pixel sizes multiplied by it stay usable.
    const int t = twipp > 0 ? twipp : 1;
    ShownMenu s;
    s.window = background;
    const Point at = windowPlacement(m.position, Size{screen.width * t, screen.height * t},
                                     Size{background.width * t, background.height * t});
    s.place = Point{pixelsOf(at.x, t), pixelsOf(at.y, t)};

    // The smaller count wins: with 5 sizes passed for a menu of 8 buttons, 5 are shown. It also
    // bounds the index into m.buttons below.
    const std::size_t n = std::min(buttons.size(), std::size_t(shownButtonCount(m.buttonCount)));
    std::vector<Size> tw;
    tw.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        tw.push_back(Size{buttons[i].width * t, buttons[i].height * t});
    // The sizes and the gap are pixels and are scaled to twips to match the anchor. The loop below
    // needs one place for each size.
    const std::vector<Point> places = buttonPositions(Point{m.anchorLeft, m.anchorTop}, tw, m.gap * t, m.AlignVal);
    for (std::size_t i = 0; i < n; ++i) {
        const Point p{pixelsOf(places[i].x, t), pixelsOf(places[i].y, t)};
        // Only the corner is converted; the bitmap's own pixel size is added to it, so rounding
        // cannot stretch or shrink a button.
        s.buttons.push_back(ShownButton{Edges{p.x, p.y, p.x + buttons[i].width, p.y + buttons[i].height},
                                        endsMenu(m.buttons[i].ButtExit)});
    }

    s.text = shownArea(Edges{m.FTX1, m.FTY1, m.FTX2, m.FTY2}, t);
    const Edges control{m.MNX1, m.MNY1, m.MNX2, m.MNY2};
    s.control = shownArea(control, t);
    controlHalves(control, t, &s.minimise, &s.close);

    s.fontPoints = shownFontSize(m.fontSize);
    s.bold = m.bold;
    s.italic = m.italic;
    s.underline = m.underline;
    s.color = shownColor(m.MsgC_R, m.MsgC_G, m.MsgC_B);

    const FieldRule &entry = fixedField(kLineEntryAnim);
    // An index outside the field's range, possible in a menu held in memory, is brought to the
    // nearest end before it is split into kind and order.
    const int anim = std::clamp(m.entryAnim, entry.low(), entry.high());
    s.entry.kind = animrOf(anim);
    s.entry.order = loadOrdOf(anim);
    s.entry.vertical = m.AlignVal == 0;
    s.entry.twipp = t;
    s.entry.canvas = Size{background.width * t, background.height * t};
    s.entry.place = places;
    s.entry.size = tw;
    return s;
}

std::vector<NotShown> notShown(const Menu &m, int buttons)
{
    std::vector<NotShown> out;
    // NaN is reported too, because it differs from the default that replaces it.
    if (shownFontSize(m.fontSize) != m.fontSize) {
        out.push_back({lineOf("fontSize"), "the text size " + number(m.fontSize) + " is not one of the sizes from "
                               + number(kMinShownFontSize) + " to " + number(kMaxShownFontSize)
                               + ": the menu shows its text at " + number(kDefaultFontSize) + " points"});
    }
    const int component[3] = {m.MsgC_R, m.MsgC_G, m.MsgC_B};
    const char *const member[3] = {"MsgC_R", "MsgC_G", "MsgC_B"};
    const char *const name[3] = {"red", "green", "blue"};
    for (int i = 0; i < 3; ++i) {
        const int shown = std::clamp(component[i], 0, 255);
        if (shown != component[i]) {
            out.push_back({lineOf(member[i]), std::string("the text colour's ") + name[i] + " value " + std::to_string(component[i])
                                       + " is not from 0 to 255: the menu shows " + std::to_string(shown)});
        }
    }
    // Unlike shownButtonCount(), this allows 0, so when no record was read no flag is judged.
    const int n = std::clamp(buttons, 0, kMaxButtons);
    for (int i = 0; i < n; ++i) {
        const int flag = m.buttons[std::size_t(i)].ButtExit;
        if (flag != 0 && flag != 1) {
            out.push_back({recordLine(i, 3),
                           "button " + std::to_string(i) + "'s exit flag " + std::to_string(flag)
                               + " is neither 0 nor 1: a click on it does not end the menu"});
        }
    }
    // The findings were gathered by kind; sorting puts them in the order of the file's lines.
    std::sort(out.begin(), out.end(), [](const NotShown &a, const NotShown &b) { return a.line < b.line; });
    return out;
}

} // namespace cv::core
