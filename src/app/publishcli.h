#pragma once
// The CD image on the command line.

#include <QString>

namespace cv {

// Checks the menus of programDir as --check does (printing its findings);
// with no error, writes the ISO image of the CD root (cdRoot, or the
// program directory when empty) to out, labelled volume (or the start
// menu's caption made into a label when empty), with a progress line on
// stderr. Returns the exit code: 0 written, 1 a check error, a name the CD
// cannot hold or a failed write (no file is left), 2 bad arguments or
// directories, 130 interrupted.
int runPublish(const QString &programDir, const QString &cdRoot, const QString &out, const QString &volume);

} // namespace cv
