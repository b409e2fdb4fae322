/*
 * Sorts a button's command by its first characters and turns it into something Windows can open.
 * commandForm picks the kind and keeps what follows any marker in rest; windowsTarget combines
 * that form with a drive letter and the program directory, and windowsDirectoryOf cuts the
 * directory from a path. Arguments go their own way: argumentParts splits them and
 * argumentWithDrive joins the pieces again with the drive letter in place. The functions work on
 * their parameters alone and never look at the disk.
 */
#include "core/command.h"

namespace cv::core {

namespace {

char lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// Only s is folded to lower case, so prefix must be passed in lower case or its capitals never
// match.
bool startsNoCase(std::string_view s, std::string_view prefix)
{
    if (s.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (lower(s[i]) != prefix[i])
            return false;
    }
    return true;
}

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// What ends a path in an argument: an ASCII blank.
bool isBlank(unsigned char c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); }

bool isInternet(std::string_view cmd) { return startsNoCase(cmd, "htt") || startsNoCase(cmd, "ftp"); }

std::string backslashed(std::string_view s)
{
    std::string out(s);
    for (char &c : out) {
        if (c == '/')
            c = '\\';
    }
    return out;
}

// dir + "\" + rest, without doubling the separator.
std::string joined(std::string_view dir, std::string_view rest)
{
    std::string out(dir);
    // The root "D:\" keeps its separator and ends the loop; "C:\Menu\\" is cut back to "C:\Menu".
    while (!out.empty() && out.back() == '\\' && !(out.size() == 3 && out[1] == ':'))
        out.pop_back();
    std::string r = backslashed(rest);
    std::size_t skip = 0;
    while (skip < r.size() && r[skip] == '\\')
        ++skip;
    if (out.empty() || out.back() != '\\')
        out += '\\';
    out += r.substr(skip);
    return out;
}

} // namespace

CommandKind commandKind(std::string_view command)
{
    CommandKind kind = CommandKind::Internet;
    if (!isInternet(command))
        kind = CommandKind::File;
    // The beginnings differ in their first letter, so at most one test holds and their order is
    // free.
    if (startsNoCase(command, "mailto"))
        kind = CommandKind::Email;
    if (startsNoCase(command, "corv"))
        kind = CommandKind::SubMenu;
    return kind;
}

bool isBareName(std::string_view name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    for (char c : name) {
        if (c == '/' || c == '\\' || c == ':' || c == '\0')
            return false;
    }
    return true;
}

CommandForm commandForm(std::string_view command)
{
    using K = CommandForm::Kind;
    CommandForm f;
    if (command.empty())
        return f;
    f.rest = std::string(command);
    if (isInternet(command) || startsNoCase(command, "mailto")) {
        f.kind = K::Address;
        return f;
    }
    if (startsNoCase(command, "corv")) {
        f.kind = K::SubMenu;
        // A name with a path in it, such as "corv\a.ini", still counts as a sub-menu; only bare
        // turns false, so callers have to test it.
        f.bare = isBareName(command);
        return f;
    }
    // The longer markers must be tested first: "%CD%:" also begins with "%", and "\\" with "\".
    // This marker is matched in capitals only; "%cd%:\a" falls through to InProgramDir with rest
    // "cd%:\a".
    if (command.substr(0, 5) == "%CD%:") {
        f.kind = K::OnCd;
        f.restAt = 5;
    } else if (command.substr(0, 2) == "\\\\") {
        f.kind = K::Network;
    } else if (command.front() == '\\') {
        f.kind = K::OnCd;
        f.restAt = 1;
    } else if (command.front() == '%') {
        f.kind = K::InProgramDir;
        f.restAt = 1;
    } else if (command.size() >= 2 && command[1] == ':' && isAsciiLetter(command[0])) {
        f.kind = K::FixedPath;
        f.drive = command[0];
    } else {
        f.kind = K::Plain;
    }
    f.rest = std::string(command.substr(f.restAt));
    return f;
}

std::string windowsTarget(const CommandForm &form, char cdDrive, std::string_view programDir)
{
    using K = CommandForm::Kind;
    switch (form.kind) {
    case K::Exit:
        return std::string();
    case K::Address:
        return form.rest;
    case K::OnCd:
        // The rest may begin with a separator ("%CD%:\docs\a.txt" leaves "\docs\a.txt") or not
        // ("\docs\a.txt" leaves "docs\a.txt"). joined skips leading ones, so both give
        // "D:\docs\a.txt" for drive D.
        return joined(std::string(1, cdDrive) + ":\\", form.rest);
    case K::SubMenu:
    case K::InProgramDir:
    case K::Plain:
        return joined(programDir, form.rest);
    case K::FixedPath:
    case K::Network:
        return backslashed(form.rest);
    }
    return std::string();
}

std::string windowsDirectoryOf(std::string_view path)
{
    const std::size_t slash = path.find_last_of('\\');
    if (slash == std::string_view::npos)
        return std::string();
    // "X:\file": the root keeps its "\".
    if (slash == 2 && path.size() > 1 && path[1] == ':')
        return std::string(path.substr(0, 3));
    return std::string(path.substr(0, slash));
}

bool hasProgramExtension(std::string_view name)
{
    // A dot followed by a separator belongs to a directory, so "tools.exe\readme" has no
    // extension. The last dot decides: "a.exe.txt" is no program.
    const std::size_t dot = name.find_last_of('.');
    if (dot == std::string_view::npos || name.find_first_of("\\/", dot) != std::string_view::npos)
        return false;
    std::string ext;
    for (char c : name.substr(dot + 1))
        ext += lower(c);
    for (const char *p : {"exe", "com", "bat", "cmd", "pif", "scr", "msi", "lnk"}) {
        if (ext == p)
            return true;
    }
    return false;
}

// Scans once from left to right, gathering plain characters in text until a "%CD%" cuts them off.
// "/r %CD%:\a.txt /q" gives Text "/r ", CdPath "\a.txt" and Text " /q". Empty text is not stored,
// but a CdPath may be empty.
std::vector<ArgumentPart> argumentParts(std::string_view argument)
{
    using K = ArgumentPart::Kind;
    std::vector<ArgumentPart> out;
    std::string text;
    auto flush = [&]() {
        if (!text.empty())
            out.push_back({K::Text, text});
        text.clear();
    };
    std::size_t i = 0;
    while (i < argument.size()) {
        if (argument.substr(i, 4) != "%CD%") {
            text += argument[i++];
            continue;
        }
        flush();
        i += 4;
        if (i < argument.size() && argument[i] == ':') {
            ++i;
            std::string path;
            // The blank or quote that ends the path is not consumed; it starts the next text, so
            // the argument keeps it.
            while (i < argument.size() && !isBlank(static_cast<unsigned char>(argument[i])) && argument[i] != '"')
                path += argument[i++];
            out.push_back({K::CdPath, path});
        } else {
            out.push_back({K::CdDrive, std::string()});
        }
    }
    flush();
    return out;
}

std::string argumentWithDrive(std::string_view argument, char cdDrive)
{
    std::string out;
    for (const ArgumentPart &p : argumentParts(argument)) {
        switch (p.kind) {
        case ArgumentPart::Kind::Text: out += p.text; break;
        case ArgumentPart::Kind::CdPath: out += std::string(1, cdDrive) + ":" + p.text; break;
        // Only the letter is put in, without a colon: "/d=%CD%" becomes "/d=D".
        case ArgumentPart::Kind::CdDrive: out += cdDrive; break;
        }
    }
    return out;
}

} // namespace cv::core
