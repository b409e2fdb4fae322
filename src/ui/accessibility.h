#pragma once
// What assistive technology (a screen reader through AT-SPI) is told about
// the editor's own widgets: the two main windows are frames, the canvas
// lists its buttons, text area and control area as objects with names and
// places, the nudge cells are buttons named by their direction, and a list
// box is named by its label rather than by the entry it shows; a colour
// swatch is a graphic whose value is its colour, and a slot of the image
// browser a button named by its bitmap.

#include <QString>

class QWidget;

namespace cv {

// W shows a colour (its palette's window colour): a graphic named NAME
// whose value is that colour. Call before W is first shown.
void markSwatch(QWidget *w, const QString &name);
// A swatch's colour in words: "red R, green G, blue B".
QString swatchValue(const QWidget *w);
// Tells assistive technology that the colour of swatch W changed.
void swatchChanged(QWidget *w);

// Installs the interfaces once; every window's constructor may call it.
void installAccessibility();

} // namespace cv
