#pragma once
// The command forms of a button, in standard C++: the kind a command is
// by its beginning, what it stands for (a sub-menu, a path on the CD, a
// file of the program directory, a path as written, an address), how it
// becomes the target the player starts on Windows, and what %CD% in an
// argument stands for. The editor's checks, its test run and the player
// all take a command apart with these.
//
// Texts are std::string holding Windows-1252 bytes, as in the menu file.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace cv::core {

// How a command is classed by its beginning (letter case ignored).
enum class CommandKind : int {
    Internet = 0, // "htt" or "ftp" first
    File = 1,     // a file, program or directory, and the empty command
    Email = 2,    // "mailto" first
    SubMenu = 3,  // "corv" first: another menu file of the menu's directory
};
CommandKind commandKind(std::string_view command);

// A bare file name: not empty, not "." or "..", no "/", "\", ":" or NUL.
bool isBareName(std::string_view name);

// What a command stands for.
struct CommandForm {
    enum class Kind {
        Exit,         // empty command: the button closes the menu
        Address,      // a web ("htt", "ftp") or e-mail ("mailto") address, opened by the default program
        SubMenu,      // "corv...": a menu file of the program directory (bare must hold)
        OnCd,         // "\dir\file" (or "%CD%:\dir\file"): below the root of the CD's drive
        InProgramDir, // "%file": in the program directory
        FixedPath,    // "X:\dir\file": as written
        Network,      // "\\server\share\...": as written, not on the CD
        Plain,        // a bare or relative name: in the program directory
    };
    Kind kind = Kind::Exit;
    // OnCd, InProgramDir, Plain: the path below its root as written ("\" or
    // "/" between parts; may end with a separator, which asks for a
    // directory). SubMenu: the name. Everything else: the whole command.
    std::string rest;
    std::size_t restAt = 0; // where rest begins in the command
    char drive = 0;   // FixedPath: the drive letter as written
    bool bare = true; // SubMenu: the name is a bare file name
};
CommandForm commandForm(std::string_view command);

// The target the player starts on Windows, with "\" separators: a path on
// the CD's drive (cdDrive, a letter), in the program directory (a Windows
// path without trailing "\"), or the command as written. Empty for Exit.
std::string windowsTarget(const CommandForm &form, char cdDrive, std::string_view programDir);
// The directory of a Windows path (without its trailing "\", "X:\" for a
// file at a root): the working directory of a program started from there.
std::string windowsDirectoryOf(std::string_view path);
// Whether a name ends in an extension Windows starts as a program.
bool hasProgramExtension(std::string_view name);

// An argument in pieces: text as it is, a path on the CD ("%CD%:" and the
// path after it, up to an ASCII blank or a quote), and a bare "%CD%".
struct ArgumentPart {
    enum class Kind { Text, CdPath, CdDrive };
    Kind kind = Kind::Text;
    std::string text; // Text: the text; CdPath: the path after "%CD%:"; CdDrive: empty
    bool operator==(const ArgumentPart &) const = default;
};
std::vector<ArgumentPart> argumentParts(std::string_view argument);
// The argument as the player passes it: every "%CD%" becomes the CD's
// drive letter ("%CD%:\docs\a.txt" is "D:\docs\a.txt").
std::string argumentWithDrive(std::string_view argument, char cdDrive);

} // namespace cv::core
