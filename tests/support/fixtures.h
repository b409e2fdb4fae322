#pragma once
// Small helpers for tests: temporary program directories and menu files.

#include "model/menu.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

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

} // namespace cvtest
