#pragma once
// Small helpers for tests: temporary program directories and menu files.

#include "model/menu.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

namespace cvtest {

// Joins lines with CR LF (and ends with one).
QByteArray crlf(const QStringList &lines);

// The 31 fixed lines of a valid menu; callers change single lines.
QStringList fixedLines();
// A record of five lines.
QStringList record(const QString &image, const QString &cmd = QString(), const QString &exit = QStringLiteral("0"),
                   const QString &arg = QString(), const QString &desc = QString());

// Writes a file into dir; returns the full path.
QString writeFile(const QString &dir, const QString &name, const QByteArray &data);
// Writes a small valid bitmap of the given size.
QString writeBitmap(const QString &dir, const QString &name, int w = 32, int h = 32,
                    unsigned rgb = 0x336699);
QByteArray readAll(const QString &path);

// A program directory that holds all MENU names: the menu itself as
// "CorvMn.ini" (15 twips a pixel), a 32 x 32 bitmap for the background
// and for each button's image, a stand-in "MZ" file for each command of
// the form \NAME, and the first-use flag file, so that a start shows no
// first-use note and the check finds nothing missing.
void makeProgramDir(const QString &dir, const cv::Menu &menu);
// The bytes of a w x h picture of one colour in the given format ("BMP",
// "PNG", ...), as a file of that kind would hold them.
QByteArray pictureBytes(int w, int h, const char *format = "BMP", unsigned rgb = 0x336699);

// The 54-byte file and info header of a BMP declaring w x h pixels at bpp
// bits, without any pixels after it.
QByteArray bmpHeaderOnly(int w, int h, int bpp = 24);

// Files that are not plain files, made for real: a named pipe, and a sparse
// file of `size` bytes beginning with `head` (no disk used for the rest).
bool makeFifo(const QString &path);
bool makeSparse(const QString &path, qint64 size, const QByteArray &head = QByteArray());

// Runs fn in a forked child that has dropped to the unprivileged user
// "nobody" (so file permissions hold even when the tests run as root);
// returns fn's result, or -1 when the child could not drop or died.
int asNobody(const std::function<int()> &fn);

} // namespace cvtest
