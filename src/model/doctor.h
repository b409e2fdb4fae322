#pragma once
// The menu doctor: reads every menu of a program directory the way the
// editor does and reports what would break or look wrong on the CD.
// Plain file-system work, no windows; the command line and the settings
// window both show its findings.

#include <QList>
#include <QLocale>
#include <QString>

namespace cv {

struct Finding {
    enum class Severity { Error, Warning };
    QString file;      // bare name of the menu file, as on disk
    int line = 1;      // 1-based line of that file
    Severity severity = Severity::Error;
    QString text;

    bool isError() const { return severity == Severity::Error; }
    bool operator==(const Finding &o) const = default;
};

// Checks every menu file of programDir: each "*.INI" file whose first line
// begins with "Corvela Graphic". Commands on the CD ("\dir\file") are looked
// for below cdRoot; an empty cdRoot means the program directory. "%file"
// commands and every bitmap and sub-menu are looked for in programDir.
// Names are matched regardless of case, as on the player's file system.
// Findings come sorted by file, then line.
QList<Finding> checkMenus(const QString &programDir, const QString &cdRoot = QString(),
                          const QLocale &loc = QLocale());

bool hasErrors(const QList<Finding> &findings);

// "FILE:LINE: error: text" (or "warning"), FILE as given.
QString formatFinding(const Finding &f, const QString &fileShown);

// The start menu that every other menu has to be reachable from.
inline const QString kStartMenu = QStringLiteral("CorvMn.ini");

} // namespace cv
