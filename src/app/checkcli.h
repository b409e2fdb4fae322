#pragma once
// The menu doctor on the command line.

#include <QString>

namespace cv {

// Checks every menu of programDir (commands on the CD below cdRoot, or
// below programDir when it is empty) and prints one finding a line on
// stdout as "FILE:LINE: error|warning: text". Returns the exit code:
// 0 without errors, 1 with at least one, 2 when a directory is missing.
int runCheck(const QString &programDir, const QString &cdRoot);

} // namespace cv
