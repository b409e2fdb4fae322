#pragma once
// The button-entry animation as a sequence of frames, in standard C++.
// Each frame is a few button moves that are shown together; a player
// shows the frames one after the other. Frames are produced on demand, so
// a button laid out far away costs steps but never a list of them.

#include "core/layout.h"

#include <cstddef>
#include <vector>

namespace cv::core {

struct AnimInput {
    int kind = 0;         // 0..7: animrOf() of the entry animation list index
    int order = 0;        // loadOrdOf(): 0 top down, 1 bottom up
    bool vertical = true; // the buttons stand in a column (AlignVal 0)
    int twipp = kTwipsPerPixel; // twips per pixel: a step moves whole pixels
    Size canvas;          // the menu window, twips
    std::vector<Point> place; // laid-out positions of buttons 0..N-1, twips
    std::vector<Size> size;   // their sizes, twips
};

struct AnimMove {
    int button = 0;
    Point pos; // top-left, twips
    bool operator==(const AnimMove &) const = default;
};
using AnimFrame = std::vector<AnimMove>;

class EntryAnimation {
public:
    explicit EntryAnimation(const AnimInput &in);

    // The next frame; false when the animation is over.
    bool next(AnimFrame &out);
    // Where every button stands at the end (its laid-out position).
    AnimFrame finalFrame() const;

    // Every frame at once.
    static std::vector<AnimFrame> all(const AnimInput &in);
    // How many frames next() gives, without keeping them (for pacing the
    // animation by time).
    static long long frameCount(const AnimInput &in);

private:
    // One button's part of the animation: a few moves made at once
    // (shown with the next step), then optionally a stepping loop along one
    // axis or the fly-in, then the final placement.
    struct Segment {
        int button = -1;
        AnimFrame pre;
        enum Kind { None, Loop, Fly } kind = None;
        bool alongX = false;
        int fixed = 0; // the coordinate the loop keeps
        long long from = 0, to = 0, step = 0; // loop values, twips
        int flySteps = 0;
        bool place = true; // put the button at its laid-out position after the loop
    };

    void build();
    static long long loopCount(const Segment &s);

    AnimInput m_in;
    std::vector<Segment> m_segs;
    std::vector<Point> m_cur; // where each button stands now
    std::size_t m_seg = 0;
    bool m_started = false;
    long long m_i = 0;
    double m_fx = 0, m_fy = 0;
};

} // namespace cv::core
