#include "launch.h"

#include "files.h"

#include "core/command.h"

#include <shellapi.h>

namespace corvplay {

LaunchResult launch(const Target &target, const std::string &argument)
{
    LaunchResult r;
    if (target.program) {
        std::string cmdLine = "\"" + target.path + "\"";
        if (!argument.empty())
            cmdLine += " " + argument;
        const std::string dir = cv::core::windowsDirectoryOf(target.path);
        STARTUPINFOA si{};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi{};
        if (!CreateProcessA(target.path.c_str(), cmdLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                            dir.empty() ? nullptr : dir.c_str(), &si, &pi)) {
            r.error = systemReason(GetLastError());
            return r;
        }
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
        r.started = true;
        return r;
    }
    SHELLEXECUTEINFOA sei{};
    sei.cbSize = sizeof sei;
    sei.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    sei.lpVerb = nullptr; // the default action
    sei.lpFile = target.path.c_str();
    std::string dir;
    if (target.kind == Target::Kind::Path) {
        dir = cv::core::windowsDirectoryOf(target.path);
        sei.lpDirectory = dir.empty() ? nullptr : dir.c_str();
        if (!argument.empty())
            sei.lpParameters = argument.c_str();
    }
    sei.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExA(&sei)) {
        r.error = systemReason(GetLastError());
        return r;
    }
    r.started = true;
    return r;
}

} // namespace corvplay
