#pragma once
// The menus as web pages: the start menu as index.html and a page for each
// sub-menu it reaches, the bitmaps as PNG (decoded as the canvas decodes
// them), one style sheet and one script, for any browser, with nothing
// fetched from anywhere. The pages stand for the program directory on the
// disc: a command's file is linked relative to it.

#include <QByteArray>
#include <QMap>
#include <QString>

namespace cv {

class Desktop;
struct CdImagePlan;

// The start menu's page.
inline const QString kWebStartPage = QStringLiteral("index.html");

// The files of the web version of the menus of desk's program directory
// (cdRoot: the CD's root, empty for the program directory), by name.
// error says why there are none (the read's own messages went through desk).
struct WebSite {
    QMap<QString, QByteArray> files;
    QString error;
};
WebSite makeWebSite(Desktop &desk, const QString &cdRoot);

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
bool addWebVersion(CdImagePlan *plan, Desktop &desk);

} // namespace cv
