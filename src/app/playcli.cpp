#include "playcli.h"

#include "app/consoledesktop.h"
#include "document/editor.h"
#include "ui/play/playwindow.h"

#include <QApplication>
#include <QFileInfo>

#include <cstdio>

namespace cv {

namespace {

// Reads like the headless commands (messages on stderr), but a test run
// opens what the author Ctrl+clicks and knows the real screen.
class PlayDesktop : public ConsoleDesktop {
public:
    void openDocument(const QString &path) override { QtDesktop::openDocument(path); }
    void openAddress(const QString &address) override { QtDesktop::openAddress(address); }
    int twipsPerPixel() const override { return QtDesktop::twipsPerPixel(); }
};

} // namespace

int runPlay(const QString &dir, const QString &name, const QString &cdRoot)
{
    if (!cdRoot.isEmpty() && !QFileInfo(cdRoot).isDir()) {
        std::fprintf(stderr, "cvmenued: the CD root %s is not a directory\n", qPrintable(cdRoot));
        return 2;
    }
    PlayDesktop desk;
    desk.setProgramDir(dir);
    Editor ed(desk);
    ed.doc.AppPath = desk.programDir();
    ed.doc.Twipp = desk.twipsPerPixel();
    ed.doc.INIFile = name.isEmpty() ? Editor::kDefaultMenu : Editor::menuNameFromCommandLine(name);
    if (!ed.readMenuFile())
        return 1;
    ed.doc.busy = false;
    PlayWindow w(desk, cdRoot, ed.doc.Twipp);
    QObject::connect(&w, &PlayWindow::finished, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    w.start(ed.menu, desk.lookup(ed.doc.INIFile));
    return QApplication::exec();
}

} // namespace cv
