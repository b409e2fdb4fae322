#pragma once
// An X server of a test's own.

#include <QByteArray>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>

namespace cvtest {

// Starts Xvfb on a display of its own with a screen of `screen` ("1024x768x24")
// and returns its name (":4711"), or empty when none would start. The number
// is drawn at random from a range far from the low numbers, and another is
// tried when it is taken: servers that tests start at the same moment
// each look for the first free number from 0 otherwise, and one that then
// loses that race removes the other's socket on its way out. The server
// ends with the test program, also when it crashes.
//
// The server never resets: by default an X server resets when its last
// client leaves and drops every connection that arrives meanwhile, so a
// client connecting just after another left (a test looking at the
// windows, then the program under test) fails now and then, more often
// the busier the machine. `extra` goes on the server's command line
// after the test's own options.
QByteArray startXServer(QProcess &xvfb, const QString &screen, const QStringList &extra = {});

// Sets ENV up for a Qt program shown on X: the xcb platform, and
// AddressSanitizer's strict string checks off. The X keyboard library reads
// the server's atom names with strndup() from buffers without a terminating
// NUL, which those checks report; they stay on for everything else.
void forXClient(QProcessEnvironment &env);

// The rectangle in `xdotool getwindowgeometry --shell` output.
QRect shellGeometry(const QString &xdotoolShell);

// The whole screen of DISPLAY, by ImageMagick's import, as 32-bit RGB.
QImage grabScreen(const QString &display);
// The screen once it stays the same for a moment (the window drawn,
// nothing moving), looking every pauseMs; the last look after 30 tries.
QImage settledScreen(const QString &display, int pauseMs = 150);

} // namespace cvtest
