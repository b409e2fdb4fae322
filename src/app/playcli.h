#pragma once
// "--play": a test run of one menu without the editor's windows.

#include <QSize>
#include <QString>

namespace cv {

// Reads the menu NAME of the program directory DIR with the editor's read
// operation and plays it; screen ("WxH", or empty for the real screen) is
// the screen it is played as on. What keeps the menu from being shown goes
// to stderr. Returns the exit code: 0 when the menu closes, 1 when it
// cannot be shown, 2 when the program directory or the CD root does not
// exist or the screen is not a size (as --check).
int runPlay(const QString &dir, const QString &name, const QString &cdRoot, const QString &screen = QString());

// "1024x768" (or "1024X768") as a size; an invalid size for anything else.
QSize parseScreenSize(const QString &text);

} // namespace cv
