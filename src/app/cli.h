#pragma once
// Headless commands of the program.

#include "model/menu.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class QCommandLineParser;

namespace cv {

// The menu as JSON, positions in twips as held in memory.
QByteArray menuToJson(const Menu &m, const QString &file, int twipp);

// Reads the menu NAME of the program directory DIR with the editor's read
// operation and prints it as JSON on stdout, each message of the read on
// stderr. Returns the exit code.
int runDump(const QString &dir, const QString &name);

// The program's options, described once for parsing, --help and the
// manual page made from --help.
void describeOptions(QCommandLineParser &p);

// The text of --help: the synopsis of each mode, what the program does,
// the options and the exit statuses.
QString helpText(const QCommandLineParser &p);

// The arguments without the window system's own options (-platform NAME,
// -display NAME, -style NAME, -reverse, ...), which Qt takes from the
// command line itself when it starts; the rest is the program's to parse.
QStringList withoutToolkitOptions(const QStringList &args);

// Where a start with windows would open them. The platform Qt is to use
// is the -platform argument, else QT_QPA_PLATFORM, else PLATFORM (the one
// the program asks for), else Qt's own choice (X or Wayland). X needs a
// display (a -display argument or DISPLAY); Qt's own choice needs DISPLAY
// or WAYLAND_DISPLAY. Other platforms (offscreen, minimal, vnc, wayland
// chosen by name, ...) are left to Qt.
struct DisplayNeed {
    bool missing = false; // no display is named at all
    bool x = false; // the X display xName (empty: DISPLAY) is to be tried
    QByteArray xName;
};
DisplayNeed displayNeed(const QStringList &args, const QByteArray &platform,
                        const std::function<QByteArray(const char *)> &env);

// Whether the X display NAME (empty: DISPLAY) takes a connection; true
// when the program is built without libxcb (Qt then reports it).
bool xDisplayAnswers(const QByteArray &name);

// The one line a start with windows prints when there is no display.
inline constexpr const char *kNoDisplay = "no display: set DISPLAY, or run under Xvfb";

} // namespace cv
