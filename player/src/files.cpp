#include "files.h"

#include <windows.h>

namespace corvplay {

std::string systemReason(unsigned long code)
{
    char *buf = nullptr;
    const DWORD n = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, code, 0, reinterpret_cast<char *>(&buf), 0, nullptr);
    std::string s;
    if (n && buf)
        s.assign(buf, n);
    if (buf)
        LocalFree(buf);
    while (!s.empty() && (s.back() == '\r' || s.back() == '\n' || s.back() == ' ' || s.back() == '.'))
        s.pop_back();
    if (s.empty())
        s = "error " + std::to_string(code);
    return s;
}

std::string joinPath(const std::string &dir, const std::string &name)
{
    if (dir.empty())
        return name;
    if (dir.back() == '\\' || dir.back() == '/')
        return dir + name;
    return dir + "\\" + name;
}

std::string findInDirectory(const std::string &dir, const std::string &name)
{
    if (name.empty() || name.find_first_of("\\/:*?\"<>|") != std::string::npos)
        return std::string();
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA(joinPath(dir, "*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE)
        return std::string();
    std::string found;
    do {
        if (name == fd.cFileName) {
            found = fd.cFileName;
            break;
        }
        if (found.empty() && lstrcmpiA(name.c_str(), fd.cFileName) == 0)
            found = fd.cFileName;
    } while (FindNextFileA(h, &fd));
    FindClose(h);
    return found;
}

std::string ReadOutcome::reason(std::int64_t limit) const
{
    std::string s = cv::core::fileProblemText(problem, limit);
    if (problem == cv::core::FileProblem::Unreadable && code != 0)
        s += ": " + systemReason(code);
    return s;
}

ReadOutcome readWholeFile(const std::string &path, std::int64_t limit, bool truncate, std::string &out)
{
    using cv::core::FileProblem;
    out.clear();
    ReadOutcome r;
    const DWORD attrs = GetFileAttributesA(path.c_str());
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
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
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
        const std::int64_t want = size.QuadPart > limit ? limit : size.QuadPart;
        try {
            out.resize(size_t(want));
        } catch (...) {
            r.problem = FileProblem::Unreadable;
            r.code = ERROR_NOT_ENOUGH_MEMORY;
        }
        std::int64_t got = 0;
        while (r.ok() && got < want) {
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
    if (!r.ok())
        out.clear();
    return r;
}

} // namespace corvplay
