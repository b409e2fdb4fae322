/*
 * Turns a button layout into a lazy sequence of frames. The constructor calls build(), which plans
 * one segment that parks the buttons and then one segment per button in playing order; next()
 * walks that plan and computes each step on demand. m_cur serves both phases: build() uses it to
 * simulate where buttons stand, then resets it to the parked state for playing. A frame can gather
 * moves from several segments, so moves must be applied in their order, the last one for a button
 * winning.
 */
#include "core/animation.h"

#include <algorithm>

#include <cmath>

namespace cv::core {

EntryAnimation::EntryAnimation(const AnimInput &in) : m_in(in)
{
    // Both lists are cut to the shorter length, so one index is valid in either.
    const size_t n = std::min(m_in.place.size(), m_in.size.size());
    m_in.place.resize(n);
    m_in.size.resize(n);
    m_cur = m_in.place;
    build();
}

void EntryAnimation::build()
{
    const int n = int(m_in.place.size());
    if (n == 0)
        return;
    const int t = usableTwipp(m_in.twipp);
    const int last = n - 1;
    const int kind = (m_in.kind >= 0 && m_in.kind <= 7) ? m_in.kind : 0;
    const bool topDown = m_in.order == 0;
    const int W = m_in.canvas.width;
    const int H = m_in.canvas.height;

    // Park every button outside the top-right corner of the canvas.
    Segment park;
    // The parking segment has no button to place, and next() does not return after it, so its
    // moves share a frame with the first button's first step.
    park.place = false;
    for (int j = 0; j <= last; ++j) {
        const Point p{W, -m_in.size[j].height};
        park.pre.push_back({j, p});
        m_cur[j] = p;
    }
    m_segs.push_back(park);

    const int first = topDown ? 0 : last;
    const int d = topDown ? 1 : -1;
    for (int i = 0; i <= last; ++i) {
        const int k = topDown ? i : last - i;
        const Point target = m_in.place[k];
        const Size sz = m_in.size[k];
        Segment s;
        s.button = k;
        auto pre = [&](Point p) {
            s.pre.push_back({k, p});
            m_cur[k] = p;
        };
        auto loop = [&](bool alongX, int fixed, long long from, long long to, long long step) {
            s.kind = Segment::Loop;
            s.alongX = alongX;
            s.fixed = fixed;
            s.from = from;
            s.to = to;
            s.step = step;
        };
        auto spill = [&]() {
            // The first button has no predecessor; k - d would be -1 or n here.
            if (k == first)
                return;
            const Point before = m_cur[k - d];
            pre(before);
            // The step's sign follows the playing order, not the real direction. If the target
            // lies the other way, loopCount() gives 0 and the button is placed without steps.
            if (m_in.vertical)
                loop(false, before.x, before.y, target.y, d * t);
            else
                loop(true, before.y, before.x, target.x, d * t);
        };
        switch (kind) {
        case 1:
            pre(Point{target.x, m_cur[k].y});
            loop(false, target.x, -sz.height, target.y, 2 * t);
            break;
        case 2:
            pre(Point{m_cur[k].x, target.y});
            loop(true, target.y, W, target.x, -2 * t);
            break;
        case 3:
            pre(Point{target.x, m_cur[k].y});
            loop(false, target.x, H, target.y, -2 * t);
            break;
        case 4:
            pre(Point{m_cur[k].x, target.y});
            loop(true, target.y, -sz.width, target.x, 2 * t);
            break;
        case 5:
            pre(Point{-sz.width, -sz.height});
            s.kind = Segment::Fly;
            s.flySteps = 101;
            break;
        case 6:
            spill();
            break;
        case 7:
            if (k == first) {
                if (m_in.vertical) {
                    pre(Point{W, target.y});
                    loop(true, target.y, W, target.x, -2 * t);
                } else {
                    pre(Point{target.x, H});
                    loop(false, target.x, H, target.y, -2 * t);
                }
            } else {
                spill();
            }
            break;
        default:
            break;
        }
        // The next button's spill() reads this as its starting point.
        m_cur[k] = target;
        m_segs.push_back(s);
    }
    // Playing starts again from the parked state.
    for (int j = 0; j <= last; ++j)
        m_cur[j] = m_segs.front().pre[size_t(j)].pos;
}

long long EntryAnimation::loopCount(const Segment &s)
{
    // Both ends count: from 0 to 100 by 30 gives 100 / 30 + 1 = 4 values, 0 to 90, and the final
    // placement covers the remaining 10.
    if (s.step > 0)
        return s.to >= s.from ? (s.to - s.from) / s.step + 1 : 0;
    if (s.step < 0)
        return s.from >= s.to ? (s.from - s.to) / (-s.step) + 1 : 0;
    return 0;
}

bool EntryAnimation::next(AnimFrame &out)
{
    out.clear();
    auto move = [&](int b, Point p) {
        out.push_back({b, p});
        m_cur[size_t(b)] = p;
    };
    while (m_seg < m_segs.size()) {
        const Segment &s = m_segs[m_seg];
        if (!m_started) {
            for (const AnimMove &mv : s.pre)
                move(mv.button, mv.pos);
            m_started = true;
            m_i = 0;
            // The fly-in starts from the position the pre moves just set; the parking segment's
            // button is -1 and must not index m_cur.
            if (s.button >= 0) {
                m_fx = m_cur[size_t(s.button)].x;
                m_fy = m_cur[size_t(s.button)].y;
            }
        }
        if (s.kind == Segment::Loop && m_i < loopCount(s)) {
            const long long v = s.from + m_i * s.step;
            ++m_i;
            move(s.button, s.alongX ? Point{int(v), s.fixed} : Point{s.fixed, int(v)});
            return true;
        }
        if (s.kind == Segment::Fly && m_i < s.flySteps) {
            const Point target = m_in.place[size_t(s.button)];
            // Each step covers a fifth of the remaining distance, so 1000 away becomes 800, then
            // 640. Fractions are kept in doubles because rounded positions would stall near the
            // target.
            m_fx += (target.x - m_fx) / 5.0;
            m_fy += (target.y - m_fy) / 5.0;
            ++m_i;
            move(s.button, Point{int(std::lround(m_fx)), int(std::lround(m_fy))});
            return true;
        }
        // No return follows, so this placement joins the next segment's first frame.
        if (s.place && s.button >= 0)
            move(s.button, m_in.place[size_t(s.button)]);
        ++m_seg;
        m_started = false;
    }
    // Placements left after the last segment form one closing frame; the call after it finds
    // nothing and returns false.
    return !out.empty();
}

AnimFrame EntryAnimation::finalFrame() const
{
    AnimFrame f;
    for (size_t j = 0; j < m_in.place.size(); ++j)
        f.push_back({int(j), m_in.place[j]});
    return f;
}

std::vector<AnimFrame> EntryAnimation::all(const AnimInput &in)
{
    std::vector<AnimFrame> frames;
    EntryAnimation a(in);
    AnimFrame f;
    while (a.next(f))
        frames.push_back(f);
    return frames;
}

} // namespace cv::core

namespace cv::core {

// Plays a separate instance to its end, so time grows with the number of frames while memory does
// not.
long long EntryAnimation::frameCount(const AnimInput &in)
{
    long long n = 0;
    EntryAnimation a(in);
    AnimFrame f;
    while (a.next(f))
        ++n;
    return n;
}

} // namespace cv::core
