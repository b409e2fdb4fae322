#pragma once
// One player per menu directory in a session: a second start (the disc
// double-clicked again while it spins up) brings the first player's window
// to the front and ends.

#include <windows.h>

#include <string>

namespace corvplay {

class OnePlayer {
public:
    // programDir: UTF-8. Holds the directory's claim while it lives.
    explicit OnePlayer(const std::string &programDir);
    ~OnePlayer();
    OnePlayer(const OnePlayer &) = delete;
    OnePlayer &operator=(const OnePlayer &) = delete;

    // True when this is the only player of the directory (it goes on to show
    // the menu). False when another one runs: its window, once there, has
    // been brought to the front, and this one should end.
    bool first();

    // The window class every player's window has.
    static const wchar_t *windowClass();

private:
    std::wstring m_dir;
    HANDLE m_mutex = nullptr;
};

} // namespace corvplay
