#pragma once
// The menus as web pages on the command line (ui/web/webpages.h makes them).

#include <QString>

namespace cv {

// "cvmenued --export-web OUT": checks the menus as --check does; with no
// error, writes the web pages into OUT. Returns the exit code: 0 written,
// 1 a check error or a failed write (nothing is left), 2 bad arguments or
// an OUT that is not absent or an empty directory.
int runExportWeb(const QString &programDir, const QString &cdRoot, const QString &out);

} // namespace cv
