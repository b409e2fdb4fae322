#pragma once
// The headless picture of a menu: the canvas laid out from a menu file and
// drawn into a PNG.

#include <QString>

namespace cv {

// Reads the menu NAME of the program directory dir, lays it out on a canvas
// and writes the canvas's picture to outPng. Messages of the read go to
// stderr. Returns the exit code.
int runRender(const QString &dir, const QString &name, const QString &outPng);

} // namespace cv
