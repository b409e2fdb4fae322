#pragma once
// Where a button's command leads on this machine: the test run starts what
// it names, and the check says what is wrong with it. Both resolve it here.

#include "core/menufile.h"
#include "model/dirlisting.h"

#include <QByteArray>
#include <QLatin1StringView>
#include <QString>

namespace cv {

// What keeps the entry NAME of programDir (matched regardless of case) from
// being read as a menu, in words that follow its quoted name: "is a named
// pipe, ...", "is not a menu file (...)". Empty for a menu file.
QString menuFileProblem(const QString &programDir, const QString &name);
// Its words for an entry that is not there at all.
inline constexpr QLatin1StringView kMenuNotInProgramDir(core::kNotInProgramDir, sizeof(core::kNotInProgramDir) - 1);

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
// becomes that path below the CD root, with "/" separators, and a bare
// "%CD%" (the CD's drive letter to the player) the CD root itself.
QString argumentOnThisMachine(const QString &argument, const QString &cdRoot);

// The words after a file's quoted name for a file that is there but is
// no menu.
QString notAMenu();

// What menuFileProblem says, looked up in listings the caller may have
// read already; dir has no trailing separator.
QString menuFileProblemIn(DirListings &dirs, const QString &dir, const QString &name);

// The path with every link resolved, or empty when that fails.
QByteArray canonicalPath(const QString &dir);

// What makes a command's target that is there unusable on the CD: a link
// that leads nowhere or out of the (canonical) root it must stay below, or
// something that is neither a file nor a directory. Empty when it is
// usable. Nothing is opened: a pipe is only looked at.
QString targetProblem(const QString &path, const QByteArray &root, bool here);

} // namespace cv
