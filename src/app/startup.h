#pragma once
// The editor's start-up: the settings window and the canvas on the
// document, the program directory, the first menu.

#include <QString>

namespace cv {

class Desktop;
class Editor;

// Whether the screen is too low for the windows: fewer than 590 of the
// device's own pixels high (a screen shown at a scale counts its pixels,
// not the scaled ones).
bool screenTooLow(const Desktop &desk);

struct StartOptions {
    QString programDir; // the executable's directory or --dir
    QString commandLine; // the menu-name argument as typed (may be empty)
};

// Runs the whole start-up on ED. Returns false when the program must end
// (a second copy, a screen too low: screenTooLow); the windows are then
// not shown. The
// windows made here belong to ED and end with it.
bool startup(Editor &ed, const StartOptions &opt);

} // namespace cv
