#pragma once
// An X server of a test's own.

#include <QByteArray>
#include <QProcess>
#include <QString>

namespace cvtest {

// Starts Xvfb on a display of its own with a screen of `screen` ("1024x768x24")
// and returns its name (":4711"), or empty when none would start. The number
// is drawn at random from a range far from the low numbers, and another is
// tried when it is taken: servers that tests start at the same moment
// each look for the first free number from 0 otherwise, and one that then
// loses that race removes the other's socket on its way out. The server
// ends with the test program, also when it crashes.
QByteArray startXServer(QProcess &xvfb, const QString &screen);

} // namespace cvtest
