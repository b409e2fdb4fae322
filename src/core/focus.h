#pragma once
// Keyboard focus on a menu's buttons, in standard C++, so that the test run
// and the player move it and draw it alike.
//
// No button has the focus until the first key that moves it: that key, in
// either direction, gives it to the first button. Then it goes round the
// buttons in their order (the order of the file), forwards with Tab, Right
// and Down, backwards with Shift+Tab, Left and Up.
//
// The focus is drawn as two frames of one pixel just inside the button's
// rectangle, black outside and white inside, so that one of them stands
// out on any picture.

#include "core/layout.h"

namespace cv::core {

// The button that has the focus after one move from `focused` (-1: none)
// among `count` buttons; -1 when there are none.
inline int nextFocus(int focused, int count, bool forward)
{
    if (count <= 0)
        return -1;
    if (focused < 0 || focused >= count)
        return 0;
    return forward ? (focused + 1) % count : (focused + count - 1) % count;
}

inline constexpr int kFocusRings = 2;

// Frame `ring` (0: the outer, black; 1: the inner, white) of the focus on
// a button of this rectangle: the edges of a one-pixel outline. A button
// too small for it keeps what fits.
inline Edges focusRing(const Edges &button, int ring)
{
    Edges e{button.L + ring, button.T + ring, button.R - ring, button.B - ring};
    if (e.R < e.L)
        e.R = e.L;
    if (e.B < e.T)
        e.B = e.T;
    return e;
}

} // namespace cv::core
