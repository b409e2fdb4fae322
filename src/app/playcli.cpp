/*
 * Plays one menu in a window of its own, started from the command line. runPlay checks the
 * directories and the screen size, reads the menu through a PlayDesktop, hands it to a PlayWindow
 * and stays in the event loop until that window reports that it has finished. The read and the
 * window share one desktop and one twips-per-pixel value. A QApplication must exist before the
 * call.
 */
#include "playcli.h"

#include "app/cli.h"
#include "app/consoledesktop.h"
#include "document/editor.h"
#include "ui/play/playmenu.h"
#include "ui/play/playwindow.h"

#include <QApplication>
#include <QDir>
#include <QRegularExpression>

#include <cstdio>

namespace cv {

namespace {

// Reads like the headless commands (messages on stderr), but a test run
// opens what the author Ctrl+clicks and knows the real screen.
class PlayDesktop : public ConsoleDesktop {
public:
    // The qualified calls go past ConsoleDesktop straight to QtDesktop's behaviour.
    void openDocument(const QString &path) override { QtDesktop::openDocument(path); }
    void openAddress(const QString &address) override { QtDesktop::openAddress(address); }
    int twipsPerPixel() const override { return QtDesktop::twipsPerPixel(); }
};

} // namespace

QSize parseScreenSize(const QString &text)
{
    // Five digits at most keep toInt() far from overflow; " 1024 X 768 " matches, "1024x" does
    // not.
    static const QRegularExpression form(QStringLiteral("^\\s*(\\d{1,5})\\s*[xX]\\s*(\\d{1,5})\\s*$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return QSize();
    const QSize s(m.captured(1).toInt(), m.captured(2).toInt());
    // "0x768" fits the pattern, and QSize(0, 768) counts as valid in Qt, so zero has to be refused
    // here.
    return s.width() > 0 && s.height() > 0 ? s : QSize();
}

int runPlay(const QString &dir, const QString &name, const QString &cdRoot, const QString &screen)
{
    if (!isDirectoryOrSay(DirectoryRole::Program, dir) || (!cdRoot.isEmpty() && !isDirectoryOrSay(DirectoryRole::CdRoot, cdRoot)))
        return 2;
    const QSize target = screen.isEmpty() ? QSize() : parseScreenSize(screen);
    if (!screen.isEmpty() && !target.isValid()) {
        complain(QCoreApplication::translate("cv::CommandLine", "the screen \"%1\" is not a size such as 1024x768").arg(screen));
        return 2;
    }
    PlayDesktop desk;
    desk.setProgramDir(dir);
    const int twipp = desk.twipsPerPixel();
    const QString menuName = name.isEmpty() ? kStartMenu : Editor::menuNameFromCommandLine(name);
    const PlayMenu pm = readMenuForPlay(desk, menuName, twipp);
    if (!pm.ok) {
        complain(pm.problem);
        return 1;
    }
    PlayWindow w(desk, cdRoot, twipp);
    w.setTargetScreen(target);
    // Queued, because quit() does nothing before exec() runs: a finish signalled during start()
    // then still ends the loop.
    QObject::connect(&w, &PlayWindow::finished, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    if (!w.start(pm.menu, pm.disk))
        return 1; // refused as the player refuses it: its words are out on stderr
    return QApplication::exec();
}

} // namespace cv
