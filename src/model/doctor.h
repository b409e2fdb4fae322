#pragma once
// The menu doctor: reads every menu of a program directory the way the
// editor does and reports what would break or look wrong on the CD.
// Plain file-system work, no windows; the command line and the settings
// window both show its findings.

#include <QList>
#include <QLocale>
#include <QString>

#include <functional>
#include <optional>
#include <string_view>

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

// The same check for a listing of many findings: each goes out as the line
// formatFinding() makes of it, in UTF-8 and ending in "\n", its file shown
// as shownFile gives it for the bare name; the lines are handed to out in
// pieces of many at a time. True when any finding is an error.
bool printFindings(const QString &programDir, const QString &cdRoot,
                   const std::function<QString(const QString &)> &shownFile,
                   const std::function<void(std::string_view)> &out, const QLocale &loc = QLocale());

// "FILE:LINE: error: text" (or "warning"), FILE as given.
QString formatFinding(const Finding &f, const QString &fileShown);

// What stops the read of a menu file's bytes before the end of the menu,
// at the line the read stopped at (FILE is the name the finding carries);
// nullopt when the whole menu is read.
std::optional<Finding> readProblem(const QString &file, const QByteArray &data, const QLocale &loc = QLocale());

// What keeps the entry NAME of programDir (matched regardless of case) from
// being read as a menu, in words that follow its quoted name: "is a named
// pipe, ...", "is not a menu file (...)". Empty for a menu file.
QString menuFileProblem(const QString &programDir, const QString &name);
// Its words for an entry that is not there at all.
inline constexpr QLatin1StringView kMenuNotInProgramDir("is not in the program directory");

// Where a button's command leads on this machine, resolved as the check
// above resolves it.
struct CommandTarget {
    enum class Kind {
        Exit,         // empty command: the button closes the menu
        Address,      // a web ("htt", "ftp") or e-mail ("mailto") address
        SubMenu,      // "corv...": another menu of the program directory
        OnCd,         // "\dir\file" (or "%CD%:\dir\file") below the CD root
        InProgramDir, // "%file" in the program directory
        FixedPath,    // "C:\dir\file": C: is this machine's root volume
        Plain,        // a bare or relative name, looked for in the program directory
    };
    Kind kind = Kind::Exit;
    QString path;         // the path it stands for here ("/" separators; as on disk when found); the address itself
    bool found = false;   // the path is there (a sub-menu: it is a menu file)
    bool isDir = false;   // found, and a directory
    bool program = false; // found, and a program the player would start
    QString reason;       // a sub-menu, or a target on the CD or in the program directory, that is there but
                          // cannot be used (found is false): why, after its quoted name
};

// cdRoot empty: the program directory is the CD root.
CommandTarget resolveCommand(const QString &command, const QString &programDir, const QString &cdRoot = QString());

// An argument as it reads on this machine: every "%CD%:" followed by a path
// becomes that path below the CD root, with "/" separators.
QString argumentOnThisMachine(const QString &argument, const QString &cdRoot);

// The start menu that every other menu has to be reachable from.
inline const QString kStartMenu = QStringLiteral("CorvMn.ini");

// The editor's first-use flag in the program directory: only its presence
// matters, and only to the editor (nothing on a CD reads it).
inline const QString kFirstUseFlagFile = QStringLiteral("CVMenuEd.INI");

} // namespace cv
