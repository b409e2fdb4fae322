#pragma once
// Headless commands of the program.

#include "model/menu.h"

#include <QByteArray>
#include <QCoreApplication>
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

class Desktop;
// How the messages of a command on the menu NAME name its file: its path
// in the program directory (as on disk when it is there), or NAME as typed
// when it is not a bare name.
QString shownMenuPath(const Desktop &desk, const QString &name);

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

// A connection to the X display NAME (empty: DISPLAY), made to learn
// whether the display takes one before Qt is asked to open it. Keep it
// until the application has made its own connection: an X server resets
// (or, started with -terminate, ends) when its last client leaves, and a
// connection that arrives during the reset is dropped, so on a server
// with no other client (a bare Xvfb) closing this one first would break
// the start it checked. Without libxcb in the build it answers yes (Qt
// then reports a missing display itself).
class XDisplayProbe {
public:
    explicit XDisplayProbe(const QByteArray &name);
    ~XDisplayProbe();
    XDisplayProbe(const XDisplayProbe &) = delete;
    XDisplayProbe &operator=(const XDisplayProbe &) = delete;
    bool answered() const { return m_answered; }

private:
    void *m_connection = nullptr; // xcb_connection_t
    bool m_answered = true;
};

// The line TEXT on stderr after "cvmenued: ". The prefix is the same in
// every language; TEXT is the caller's, translated where it is made.
void complain(const QString &text);

// What a directory given on the command line stands for.
enum class DirectoryRole { Program, CdRoot };

// Whether DIR is a directory; when it is not, says so on stderr, naming
// it as the program directory or the CD root the command took.
bool isDirectoryOrSay(DirectoryRole role, const QString &dir);

// The one line a start with windows prints when there is no display
// (source text of the translation in the context "cv::CommandLine").
inline constexpr const char *kNoDisplay = QT_TRANSLATE_NOOP("cv::CommandLine", "no display: set DISPLAY, or run under Xvfb");

} // namespace cv
