// corvplay.exe: plays the menus of a CD. The program directory is the
// directory the program is in; it plays "CorvMn.ini" there, or the menu
// its command line names. The CD is the drive the program runs from. One
// player runs per program directory.

#include <windows.h>

#include "oneplayer.h"
#include "player.h"
#include "wintext.h"

#include "core/command.h"
#include "core/menufile.h"
#include "core/menuname.h"

#include <string>

namespace {

// The text of the command line after the program's own name, as UTF-8.
std::string argumentText()
{
    const std::string line = corvplay::utf8Of(GetCommandLineW());
    const char *p = line.c_str();
    if (*p == '"') {
        ++p;
        while (*p && *p != '"')
            ++p;
        if (*p == '"')
            ++p;
    } else {
        while (*p && *p != ' ' && *p != '\t')
            ++p;
    }
    while (*p == ' ' || *p == '\t')
        ++p;
    std::string s(p);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.pop_back();
    return s;
}

// The root of the drive a path is on: "D:\" for "D:\menu\corvplay.exe",
// "\\server\share\" for a path on a network share.
std::string rootOf(const std::string &path)
{
    if (path.size() >= 2 && path[1] == ':')
        return path.substr(0, 2) + "\\";
    if (path.rfind("\\\\", 0) == 0) {
        const size_t server = path.find('\\', 2);
        const size_t share = server == std::string::npos ? server : path.find('\\', server + 1);
        if (share != std::string::npos)
            return path.substr(0, share + 1);
    }
    return cv::core::windowsDirectoryOf(path);
}

} // namespace

// The program's own path, as long as it is.
std::string modulePath()
{
    std::wstring buf(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, buf.data(), DWORD(buf.size()));
        if (n < buf.size())
            return corvplay::utf8Of(std::wstring_view(buf.data(), n));
        buf.resize(buf.size() * 2);
    }
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    const std::string exe = modulePath();
    const std::string programDir = cv::core::windowsDirectoryOf(exe);

    // A second start while a player of this directory runs shows that one.
    corvplay::OnePlayer one(programDir);
    if (!one.first())
        return 0;

    const std::string arg = argumentText();
    const std::string name = arg.empty() ? std::string(cv::core::kStartMenu) : cv::core::menuNameFromCommandLine(arg);

    corvplay::Player player(instance, programDir, rootOf(exe));
    if (!player.show(name))
        return 1; // the start menu cannot be shown: its message has been said

    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}
