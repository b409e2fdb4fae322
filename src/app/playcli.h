#pragma once
// "--play": a test run of one menu without the editor's windows.

#include <QString>

namespace cv {

// Reads the menu NAME of the program directory DIR with the editor's read
// operation (its messages on stderr) and plays it. Returns the exit code:
// 0 when the menu closes, 1 when it is not found, 2 when the CD root does
// not exist.
int runPlay(const QString &dir, const QString &name, const QString &cdRoot);

} // namespace cv
