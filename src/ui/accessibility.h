#pragma once
// What assistive technology (a screen reader through AT-SPI) is told about
// the editor's own widgets: the two main windows are frames, the canvas
// lists its buttons, text area and control area as objects with names and
// places, the nudge cells are buttons named by their direction, and a list
// box is named by its label rather than by the entry it shows.

namespace cv {

// Installs the interfaces once; every window's constructor may call it.
void installAccessibility();

} // namespace cv
