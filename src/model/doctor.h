#pragma once
// The menu doctor: reads every menu of a program directory the way the
// editor does and reports what would break or look wrong on the CD.
// Plain file-system work, no windows; the command line and the settings
// window both show its findings.

#include "model/check/finding.h"
#include "model/check/readstop.h"
#include "model/commandtarget.h"

#include <QList>
#include <QLocale>
#include <QString>

#include <functional>
#include <string_view>

namespace cv {

// Checks every menu file of programDir: each "*.INI" file whose first line
// begins with "Corvela Graphic". Commands on the CD ("\dir\file") are looked
// for below cdRoot; an empty cdRoot means the program directory. "%file"
// commands and every bitmap and sub-menu are looked for in programDir.
// Names are matched regardless of case, as on the player's file system.
// Findings come sorted by file, then line.
QList<Finding> checkMenus(const QString &programDir, const QString &cdRoot = QString(),
                          const QLocale &loc = QLocale());

// The same check for a listing of many findings: each goes out as the line
// formatFinding() makes of it, in UTF-8 and ending in "\n", its file shown
// as shownFile gives it for the bare name; the lines are handed to out in
// pieces of many at a time. True when any finding is an error.
bool printFindings(const QString &programDir, const QString &cdRoot,
                   const std::function<QString(const QString &)> &shownFile,
                   const std::function<void(std::string_view)> &out, const QLocale &loc = QLocale());

// The editor's first-use flag in the program directory: only its presence
// matters, and only to the editor (nothing on a CD reads it).
inline const QString kFirstUseFlagFile = QStringLiteral("CVMenuEd.INI");

} // namespace cv
