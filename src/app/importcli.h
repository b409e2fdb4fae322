#pragma once
// Pictures brought into the program directory from the command line.

#include <QString>
#include <QStringList>

namespace cv {

// Imports each file into programDir as a bitmap (see importPicture),
// printing the name as written on stdout, one line per file, and each
// skipped file with its reason on stderr. matte is "#RRGGBB" or empty for
// white. The files are imported on `workers` threads (0: one for each
// core), their lines printed in the order of files. Returns the exit code:
// 0 when every file was written, 1 when any was skipped or unreadable (or
// the directory could not be synced after the writes), 2 for bad arguments.
int runImport(const QString &programDir, const QStringList &files, const QString &matte, bool force,
              int workers = 0);

} // namespace cv
