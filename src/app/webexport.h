#pragma once
// The menus as web pages: the start menu as index.html and a page for each
// sub-menu it reaches, the bitmaps as PNG, one style sheet and one script,
// for any browser, with nothing fetched from anywhere. The pages stand for
// the program directory on the disc: a command's file is linked relative
// to it.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

namespace cv {

struct CdImagePlan;

// The files of the web version of the menus of programDir (cdRoot: the
// CD's root, empty for the program directory), by name. error says why
// there are none (its message was printed already when printed is set).
struct WebSite {
    QMap<QString, QByteArray> files;
    QString error;
};
WebSite makeWebSite(const QString &programDir, const QString &cdRoot);

// Why the web pages cannot be written to out: something is there that is
// not an empty directory. Empty when they can.
QString webTargetProblem(const QString &out);

// Writes the files into a new directory out (absent, or an empty directory)
// so that no half of them is ever left there: into a sibling made for them,
// renamed into place at the end. Empty when written, why not otherwise.
QString writeWebSite(const WebSite &site, const QString &out);

// Adds the web version of the menus to the CD of plan: the pages beside
// the player, in the program directory, and an index.html at the CD's root
// that leads to them when the root has none. A name the program directory
// holds already is an error of the plan (nothing of it is replaced).
// Returns false with plan->errors extended when it cannot be added.
bool addWebVersion(CdImagePlan *plan);

// "cvmenued --export-web OUT": checks the menus as --check does; with no
// error, writes the web pages into OUT. Returns the exit code: 0 written,
// 1 a check error or a failed write (nothing is left), 2 bad arguments or
// an OUT that is not absent or an empty directory.
int runExportWeb(const QString &programDir, const QString &cdRoot, const QString &out);

} // namespace cv
