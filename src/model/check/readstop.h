#pragma once
// The words that say where the read of a menu file stopped, and why: the
// core's (core/refusal.h), which the player says too, as a finding.

#include "core/refusal.h"
#include "model/check/finding.h"

#include <QByteArray>
#include <QLocale>
#include <QString>

#include <optional>
#include <string_view>

namespace cv {

// What stops the read of a menu file's bytes before the end of the menu,
// at the line the read stopped at (FILE is the name the finding carries);
// nullopt when the whole menu is read.
std::optional<Finding> readProblem(const QString &file, const QByteArray &data, const QLocale &loc = QLocale());

namespace check {

// Why a read (r, under the number format fmt) stopped before the end of
// the menu, at the line it points at.
Finding stopFinding(const QString &file, std::string_view data, const core::ReadResult &r,
                    const core::NumberFormat &fmt);

} // namespace check
} // namespace cv
