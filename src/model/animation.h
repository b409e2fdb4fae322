#pragma once
// The button-entry animation as a sequence of frames, in the canvas's
// types. Each frame is a few button moves that are shown together; the
// canvas plays the frames one after the other. The frames themselves come
// from the shared animation (core/animation.h), which the player uses too.

#include "core/animation.h"

#include <QPoint>
#include <QSize>

#include <vector>

namespace cv {

struct AnimInput {
    int kind = 0;         // Animr 0..7
    int order = 0;        // LoadOrd: 0 top down, 1 bottom up
    bool vertical = true; // AlignVal 0
    int twipp = core::kTwipsPerPixel;
    QSize canvas;         // canvas window, twips
    std::vector<QPoint> place; // laid-out positions of buttons 0..N-1, twips
    std::vector<QSize> size;   // their sizes, twips
};

struct AnimMove {
    int button = 0;
    QPoint pos; // top-left, twips
    bool operator==(const AnimMove &o) const { return button == o.button && pos == o.pos; }
};
using AnimFrame = std::vector<AnimMove>;

// The shared animation (core/animation.h) in the canvas's types.
class EntryAnimation {
public:
    explicit EntryAnimation(const AnimInput &in);
    // The entry animation of a menu as shown (core::ShownMenu::entry).
    explicit EntryAnimation(const core::AnimInput &in);

    // The next frame; false when the animation is over.
    bool next(AnimFrame &out);
    // Where every button stands at the end (its laid-out position).
    AnimFrame finalFrame() const;

    // Every frame at once (for tests and small menus).
    static std::vector<AnimFrame> all(const AnimInput &in);

private:
    core::EntryAnimation m_core;
    core::AnimFrame m_frame;
};

} // namespace cv
