/*
 * Puts pixel-based calls in front of the core's twip-based layout, animation and command
 * functions. Pixel sizes and places are multiplied by kTwipp on the way in, and twip results come
 * back through toPixels. The animation follows the same path step by step, fed with places that
 * buttonPlaces can supply. Commands are sorted into targets by form, with the CD root deciding
 * between a drive letter and a joined path.
 */
#include "rules.h"

#include "core/animation.h"
#include "core/command.h"
#include "core/layout.h"

#include <algorithm>

namespace corvplay {

using namespace cv::core;

int toPixels(int twips)
{
    return pixelsOf(twips, kTwipp);
}

std::vector<POINT> buttonPlaces(const Menu &m, const std::vector<SIZE> &sizes)
{
    std::vector<Size> tw;
    for (const SIZE &s : sizes)
        tw.push_back(Size{int(s.cx) * kTwipp, int(s.cy) * kTwipp});
    // The anchor is passed as stored, in twips, while the gap is scaled: a gap of 4 goes in as 60.
    const std::vector<Point> at = buttonPositions(Point{m.anchorLeft, m.anchorTop}, tw, m.gap * kTwipp, m.AlignVal);
    std::vector<POINT> px;
    for (const Point &p : at)
        px.push_back(POINT{toPixels(p.x), toPixels(p.y)});
    return px;
}

POINT windowPlace(const Menu &m, SIZE screen, SIZE window)
{
    const Point p = windowPlacement(m.position, Size{int(screen.cx) * kTwipp, int(screen.cy) * kTwipp},
                                    Size{int(window.cx) * kTwipp, int(window.cy) * kTwipp});
    return POINT{toPixels(p.x), toPixels(p.y)};
}

namespace {
RECT areaOf(int l, int t, int r, int b)
{
    // Crossing is judged in twips, before rounding. Left 300 with right 150 gives the zero
    // rectangle, but equal edges pass and keep their position.
    if (r < l || b < t)
        return RECT{0, 0, 0, 0};
    return RECT{toPixels(l), toPixels(t), toPixels(r), toPixels(b)};
}
} // namespace

RECT textArea(const Menu &m)
{
    return areaOf(m.FTX1, m.FTY1, m.FTX2, m.FTY2);
}

RECT controlArea(const Menu &m)
{
    return areaOf(m.MNX1, m.MNY1, m.MNX2, m.MNY2);
}

ControlHalf controlHalfAt(const Menu &m, POINT p)
{
    // The edges stay in twips and the point in pixels; kTwipp tells the core how the two relate.
    switch (controlPartAt(Edges{m.MNX1, m.MNY1, m.MNX2, m.MNY2}, Point{int(p.x), int(p.y)}, kTwipp)) {
    case ControlPart::Minimise: return ControlHalf::Minimise;
    case ControlPart::Close: return ControlHalf::Close;
    case ControlPart::None: break;
    }
    return ControlHalf::None;
}

struct EntrySteps::Impl {
    explicit Impl(const AnimInput &in) : anim(in) {}
    EntryAnimation anim;
};

EntrySteps::EntrySteps(const Menu &m, const std::vector<POINT> &places, const std::vector<SIZE> &sizes,
                       SIZE window)
{
    AnimInput in;
    in.kind = animrOf(m.entryAnim);
    in.order = loadOrdOf(m.entryAnim);
    in.vertical = m.AlignVal == 0;
    in.twipp = kTwipp;
    in.canvas = Size{int(window.cx) * kTwipp, int(window.cy) * kTwipp};
    // Places and sizes are paired by index, so surplus entries of the longer list take no part.
    for (size_t i = 0; i < places.size() && i < sizes.size(); ++i) {
        in.place.push_back(Point{int(places[i].x) * kTwipp, int(places[i].y) * kTwipp});
        in.size.push_back(Size{int(sizes[i].cx) * kTwipp, int(sizes[i].cy) * kTwipp});
    }
    d = std::make_unique<Impl>(in);
}

// Defined here because unique_ptr can destroy Impl only where its type is complete.
EntrySteps::~EntrySteps() = default;

bool EntrySteps::next(std::vector<Move> &moves)
{
    AnimFrame f;
    if (!d->anim.next(f))
        return false;
    // Cleared only once a step exists, so the caller's moves survive the final false.
    moves.clear();
    for (const AnimMove &mv : f)
        moves.push_back(Move{mv.button, POINT{toPixels(mv.pos.x), toPixels(mv.pos.y)}});
    return true;
}

namespace {
char driveOf(const std::string &cdRoot)
{
    // "D:\" yields 'D'; a share such as "\\host\cd" yields 0, as does a root too short to index.
    return cdRoot.size() >= 2 && cdRoot[1] == ':' ? cdRoot[0] : 0;
}
} // namespace

Target resolveTarget(const std::string &command, const std::string &programDir, const std::string &cdRoot)
{
    const CommandForm f = commandForm(command);
    Target t;
    using K = CommandForm::Kind;
    switch (f.kind) {
    case K::Exit:
        t.kind = Target::Kind::Exit;
        return t;
    case K::SubMenu:
        t.kind = Target::Kind::SubMenu;
        t.path = f.bare ? f.rest : std::string();
        return t;
    case K::Address:
        t.kind = Target::Kind::Address;
        t.path = command;
        return t;
    default:
        break;
    }
    t.kind = Target::Kind::Path;
    const char drive = driveOf(cdRoot);
    if (f.kind == K::OnCd && !drive) {
        // A player started from a network share: the CD is the share's root,
        // which the path is joined to as a program directory is.
        CommandForm below = f;
        below.kind = K::InProgramDir;
        t.path = windowsTarget(below, 0, cdRoot);
    } else {
        t.path = windowsTarget(f, drive, programDir);
    }
    // Only Path targets get this far; the earlier returns leave program false.
    t.program = hasProgramExtension(t.path);
    return t;
}

std::string argumentFor(const std::string &argument, const std::string &cdRoot)
{
    // Without a drive letter (a share) there is nothing to put in for %CD%.
    const char drive = driveOf(cdRoot);
    return drive ? argumentWithDrive(argument, drive) : argument;
}

} // namespace corvplay
