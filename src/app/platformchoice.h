#pragma once
// Which window-system platform the editor asks Qt for.

#include <QByteArray>
#include <QStringList>

#include <functional>
#include <vector>

namespace cv {

// The editor places its windows itself (the canvas on the screen, the
// nudge pad moving it, every dialog beside its owner), which a Wayland
// compositor does not allow a client to do. On a Wayland session that also
// offers X (XWayland: both WAYLAND_DISPLAY and DISPLAY are set) it runs on
// X, unless the user chose a platform: QT_QPA_PLATFORM set and not empty,
// or a -platform / --platform argument. Returns the platform to ask for,
// or an empty array to leave the choice to Qt.
QByteArray platformToAskFor(const QStringList &args, const std::function<QByteArray(const char *)> &env);

// The arguments with "-platform NAME" added after the program name.
struct PlatformArgs {
    PlatformArgs(int argc, char **argv, const QByteArray &platform);
    int argc;
    char **argv;

private:
    QByteArray m_option, m_name;
    std::vector<char *> m_argv;
};

} // namespace cv
