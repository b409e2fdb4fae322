#include "oneplayer.h"

#include "wintext.h"

#include "core/command.h"

#include <cstdint>

namespace corvplay {

namespace {

std::wstring upper(std::wstring s)
{
    if (!s.empty())
        CharUpperBuffW(s.data(), DWORD(s.size()));
    return s;
}

// The directory of the program a process runs, in capitals; empty when it
// cannot be asked.
std::wstring programDirOf(DWORD pid)
{
    HANDLE p = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!p)
        return std::wstring();
    std::wstring buf(32768, L'\0');
    DWORD n = DWORD(buf.size());
    const bool ok = QueryFullProcessImageNameW(p, 0, buf.data(), &n) != 0;
    CloseHandle(p);
    if (!ok)
        return std::wstring();
    buf.resize(n);
    const size_t slash = buf.find_last_of(L"\\/");
    return upper(slash == std::wstring::npos ? std::wstring() : buf.substr(0, slash));
}

struct Search {
    std::wstring dir;
    DWORD self = 0;
    HWND found = nullptr;
};

BOOL CALLBACK visit(HWND w, LPARAM lp)
{
    auto *s = reinterpret_cast<Search *>(lp);
    wchar_t cls[64];
    if (!GetClassNameW(w, cls, 64) || lstrcmpW(cls, OnePlayer::windowClass()) != 0)
        return TRUE;
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    if (pid == s->self || programDirOf(pid) != s->dir)
        return TRUE;
    s->found = w;
    return FALSE;
}

// The window of another player of the directory, if it has one yet.
HWND windowOfOther(const std::wstring &dir)
{
    Search s{dir, GetCurrentProcessId(), nullptr};
    EnumWindows(&visit, reinterpret_cast<LPARAM>(&s));
    return s.found;
}

// The claim's name: one per directory, named by a hash of the directory
// (a kernel object's name cannot hold a backslash).
std::wstring claimName(const std::wstring &dir)
{
    std::uint64_t h = 1469598103934665603ull;
    for (const wchar_t c : dir) {
        h ^= std::uint64_t(std::uint16_t(c));
        h *= 1099511628211ull;
    }
    wchar_t name[80];
    wsprintfW(name, L"Local\\CorvelaGraphicMenu-%08lx%08lx", static_cast<unsigned long>(h >> 32), static_cast<unsigned long>(h & 0xffffffffu));
    return name;
}

// How long a second start waits for the first one's window: the first may
// still be reading its menu from a disc that spins up.
const DWORD kWaitMs = 15000;

} // namespace

const wchar_t *OnePlayer::windowClass()
{
    return L"CorvelaGraphicMenu";
}

OnePlayer::OnePlayer(const std::string &programDir)
{
    std::string dir = programDir;
    while (dir.size() > 3 && (dir.back() == '\\' || dir.back() == '/'))
        dir.pop_back();
    m_dir = upper(wideOf(dir));
}

OnePlayer::~OnePlayer()
{
    if (m_mutex) {
        ReleaseMutex(m_mutex);
        CloseHandle(m_mutex);
    }
}

bool OnePlayer::first()
{
    m_mutex = CreateMutexW(nullptr, FALSE, claimName(m_dir).c_str());
    if (!m_mutex)
        return true; // nothing to ask: play
    const ULONGLONG start = GetTickCount64();
    for (;;) {
        const DWORD got = WaitForSingleObject(m_mutex, 0);
        if (got == WAIT_OBJECT_0 || got == WAIT_ABANDONED)
            return true; // no other player (any more)
        if (HWND other = windowOfOther(m_dir)) {
            DWORD pid = 0;
            GetWindowThreadProcessId(other, &pid);
            AllowSetForegroundWindow(pid);
            if (IsIconic(other))
                ShowWindowAsync(other, SW_RESTORE);
            SetForegroundWindow(other);
            return false;
        }
        if (GetTickCount64() - start > kWaitMs)
            return false;
        Sleep(100);
    }
}

} // namespace corvplay
