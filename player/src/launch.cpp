#include "launch.h"

#include "files.h"
#include "wintext.h"

#include "core/command.h"

#include <shellapi.h>

namespace corvplay {

LaunchResult launch(const Target &target, const std::string &argument)
{
    LaunchResult r;
    if (target.program) {
        std::wstring cmdLine = wideOf("\"" + target.path + "\"" + (argument.empty() ? "" : " " + argument));
        const std::wstring path = wideOf(target.path);
        const std::wstring dir = wideOf(cv::core::windowsDirectoryOf(target.path));
        STARTUPINFOW si{};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi{};
        if (!CreateProcessW(path.c_str(), cmdLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                            dir.empty() ? nullptr : dir.c_str(), &si, &pi)) {
            r.error = systemReason(GetLastError());
            return r;
        }
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
        r.started = true;
        return r;
    }
    const std::wstring file = wideOf(target.path), parameters = wideOf(argument);
    SHELLEXECUTEINFOW sei{};
    sei.cbSize = sizeof sei;
    sei.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    sei.lpVerb = nullptr; // the default action
    sei.lpFile = file.c_str();
    std::wstring dir;
    if (target.kind == Target::Kind::Path) {
        dir = wideOf(cv::core::windowsDirectoryOf(target.path));
        sei.lpDirectory = dir.empty() ? nullptr : dir.c_str();
        if (!parameters.empty())
            sei.lpParameters = parameters.c_str();
    }
    sei.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExW(&sei)) {
        r.error = systemReason(GetLastError());
        return r;
    }
    r.started = true;
    return r;
}

} // namespace corvplay
