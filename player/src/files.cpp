/*
 * Wraps the Windows file calls the player needs: finding a name in a directory, testing whether a
 * path exists, reading a file up to a bound, and wording failures. UTF-8 paths are widened for
 * each system call, and texts coming back are converted again. Error codes are fetched straight
 * after the call that failed, before another call can replace them. A read hands its code back in
 * ReadOutcome, whose reason turns it into words through systemReason.
 */
#include "files.h"

#include "wintext.h"

#include "core/command.h"
#include "core/dirname.h"

#include <windows.h>

namespace corvplay {

std::string systemReason(unsigned long code)
{
    wchar_t *buf = nullptr;
    // Windows allocates the buffer and stores its address in buf, hence the cast and the LocalFree
    // below. Inserts are ignored because no arguments are supplied for placeholders in the text.
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, code, 0, reinterpret_cast<wchar_t *>(&buf), 0, nullptr);
    std::string s;
    if (n && buf)
        s = utf8Of(std::wstring_view(buf, n));
    if (buf)
        LocalFree(buf);
    // The full stop goes too, so the text fits inside a longer message: "Access is denied."
    // followed by a line break becomes "Access is denied". If nothing is left, code 5 reads "error
    // 5".
    while (!s.empty() && (s.back() == '\r' || s.back() == '\n' || s.back() == ' ' || s.back() == '.'))
        s.pop_back();
    if (s.empty())
        s = "error " + std::to_string(code);
    return s;
}

std::string joinPath(const std::string &dir, const std::string &name)
{
    // With no directory the name stays relative, instead of gaining a leading backslash that would
    // point at the root.
    if (dir.empty())
        return name;
    if (dir.back() == '\\' || dir.back() == '/')
        return dir + name;
    return dir + "\\" + name;
}

std::string findInDirectory(const std::string &dir, const std::string &name)
{
    // The shared rule decides which entry a name stands for; Windows only
    // lists the directory.
    if (!cv::core::isBareName(name))
        return std::string();
    const std::wstring wide = wideOf(name);
    // wchar_t is 16 bits wide on Windows, so copying unit by unit into the shared rule's string
    // type loses nothing.
    const std::u16string want(wide.begin(), wide.end());
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW(wideOf(joinPath(dir, "*")).c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE)
        return std::string();
    std::u16string found, entry;
    bool any = false;
    // FindFirstFileW has already filled fd, so the body runs before the next entry is fetched. The
    // whole directory is scanned, since a later entry may be a better match than the one held.
    do {
        entry.assign(fd.cFileName, fd.cFileName + wcslen(fd.cFileName));
        if (entry == u"." || entry == u".." || !cv::core::namesMatch(want, entry))
            continue;
        if (!any || cv::core::betterMatch(want, entry, found)) {
            found = entry;
            any = true;
        }
    } while (FindNextFileW(h, &fd));
    FindClose(h);
    return utf8Of(std::wstring(found.begin(), found.end()));
}

bool existsOnDisc(const std::string &path, std::string *folder)
{
    folder->clear();
    if (GetFileAttributesW(wideOf(path).c_str()) != INVALID_FILE_ATTRIBUTES)
        return true;
    const DWORD e = GetLastError();
    if (e != ERROR_FILE_NOT_FOUND && e != ERROR_PATH_NOT_FOUND)
        return true; // there, but not to be asked: starting it says why
    // Up the path while the folders are missing; the root is always there.
    std::string dir = cv::core::windowsDirectoryOf(path);
    // Each missing folder overwrites the one below it, so the topmost missing one remains. For
    // C:\A\B\x.exe without A, folder becomes C:\A\B, then C:\A, and the walk stops at C:\, which
    // is 3 characters long.
    while (dir.size() > 3 && GetFileAttributesW(wideOf(dir).c_str()) == INVALID_FILE_ATTRIBUTES) {
        *folder = dir;
        const std::string up = cv::core::windowsDirectoryOf(dir);
        // A parent that is no shorter than its child would keep the loop running for ever.
        if (up.size() >= dir.size())
            break;
        dir = up;
    }
    return false;
}

std::string ReadOutcome::reason(std::int64_t limit) const
{
    std::string s = cv::core::fileProblemText(problem, limit);
    // Only Unreadable gets Windows' reason; a broken link carries a code as well, but its own
    // words are enough.
    if (problem == cv::core::FileProblem::Unreadable && code != 0)
        s += ": " + systemReason(code);
    return s;
}

ReadOutcome readWholeFile(const std::string &path, std::int64_t limit, bool truncate, std::string &out)
{
    using cv::core::FileProblem;
    out.clear();
    ReadOutcome r;
    const DWORD attrs = GetFileAttributesW(wideOf(path).c_str());
    if (attrs == INVALID_FILE_ATTRIBUTES) {
        const DWORD e = GetLastError();
        if (e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND) {
            r.problem = FileProblem::Missing;
        } else {
            r.problem = FileProblem::Unreadable;
            r.code = e;
        }
        return r;
    }
    if (attrs & FILE_ATTRIBUTE_DIRECTORY) {
        r.problem = FileProblem::Directory;
        return r;
    }
    HANDLE h = CreateFileW(wideOf(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    // The attributes were found a moment ago, so "not found" now means that the name exists but
    // what it leads to does not.
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD e = GetLastError();
        r.problem = (e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND) ? FileProblem::LinkBroken
                                                                              : FileProblem::Unreadable;
        r.code = e;
        return r;
    }
    LARGE_INTEGER size;
    if (GetFileType(h) != FILE_TYPE_DISK) {
        r.problem = FileProblem::Special;
    } else if (!GetFileSizeEx(h, &size)) {
        r.problem = FileProblem::Unreadable;
        r.code = GetLastError();
    } else if (size.QuadPart > limit && !truncate) {
        r.problem = FileProblem::TooLarge;
        r.size = size.QuadPart;
    } else {
        r.size = size.QuadPart;
        // With a limit of 100 and truncate set, a file of 250 bytes gives want 100, while r.size
        // still reports 250.
        const std::int64_t want = size.QuadPart > limit ? limit : size.QuadPart;
        // A failed allocation becomes an ordinary outcome, so control still reaches CloseHandle;
        // the loop below is then skipped because r is no longer ok.
        try {
            out.resize(size_t(want));
        } catch (...) {
            r.problem = FileProblem::Unreadable;
            r.code = ERROR_NOT_ENOUGH_MEMORY;
        }
        std::int64_t got = 0;
        while (r.ok() && got < want) {
            // ReadFile takes a 32-bit count and may deliver less than asked, so the file is read
            // in pieces of at most 16 MiB and got advances by what arrived. A file of 40 MiB is
            // asked for as 16, 16 and 8.
            const DWORD chunk = DWORD(want - got > (1 << 24) ? (1 << 24) : want - got);
            DWORD n = 0;
            if (!ReadFile(h, &out[size_t(got)], chunk, &n, nullptr)) {
                r.problem = FileProblem::Unreadable;
                r.code = GetLastError();
            } else if (n == 0) {
                break; // the file became shorter while it was read
            }
            got += n;
        }
        out.resize(size_t(got));
    }
    CloseHandle(h);
    // A read that failed midway hands back no partial data.
    if (!r.ok())
        out.clear();
    return r;
}

} // namespace corvplay
