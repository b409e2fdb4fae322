#pragma once
// The words that say where the read of a menu file stopped, and why.

#include "model/check/finding.h"
#include "model/menufile/menufile.h"

#include <QByteArray>
#include <QList>
#include <QLocale>
#include <QString>

#include <optional>

namespace cv {

// What stops the read of a menu file's bytes before the end of the menu,
// at the line the read stopped at (FILE is the name the finding carries);
// nullopt when the whole menu is read.
std::optional<Finding> readProblem(const QString &file, const QByteArray &data, const QLocale &loc = QLocale());

namespace check {

// Why a read stopped before the end of the menu, at the line it points at.
Finding stopFinding(const QString &file, const QByteArray &data, const QList<QByteArray> &lines,
                    const ReadResult &res, const QLocale &loc);

} // namespace check
} // namespace cv
