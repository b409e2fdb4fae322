/*
 * Converts the canvas's Qt points and sizes to the shared animation's plain ones on the way in and
 * its moves back on the way out; m_core alone decides the sequence.
 */
#include "animation.h"

namespace cv {

namespace {

core::AnimInput coreInput(const AnimInput &in)
{
    core::AnimInput c;
    c.kind = in.kind;
    c.order = in.order;
    c.vertical = in.vertical;
    c.twipp = in.twipp;
    c.canvas = {in.canvas.width(), in.canvas.height()};
    c.place.reserve(in.place.size());
    // Order matters: a position's index is its button's number.
    for (const QPoint &p : in.place)
        c.place.push_back({p.x(), p.y()});
    c.size.reserve(in.size.size());
    for (const QSize &s : in.size)
        c.size.push_back({s.width(), s.height()});
    return c;
}

void toFrame(const core::AnimFrame &from, AnimFrame &to)
{
    // Callers pass the same frame again, so the previous moves must go first.
    to.clear();
    for (const core::AnimMove &mv : from)
        to.push_back({mv.button, QPoint(mv.pos.x, mv.pos.y)});
}

} // namespace

EntryAnimation::EntryAnimation(const AnimInput &in) : m_core(coreInput(in)) {}

EntryAnimation::EntryAnimation(const core::AnimInput &in) : m_core(in) {}

bool EntryAnimation::next(AnimFrame &out)
{
    const bool more = m_core.next(m_frame);
    toFrame(m_frame, out);
    return more;
}

AnimFrame EntryAnimation::finalFrame() const
{
    AnimFrame f;
    toFrame(m_core.finalFrame(), f);
    return f;
}

std::vector<AnimFrame> EntryAnimation::all(const AnimInput &in)
{
    std::vector<AnimFrame> frames;
    EntryAnimation a(in);
    AnimFrame f;
    // Each push copies f before the next call overwrites it; whatever the last, false call leaves
    // is dropped.
    while (a.next(f))
        frames.push_back(f);
    return frames;
}

} // namespace cv
