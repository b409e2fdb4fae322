/*
 * Decides whether to ask Qt for the X platform and, if so, builds an argument list that carries
 * the request.
 */
#include "platformchoice.h"

namespace cv {

QByteArray platformToAskFor(const QStringList &args, const std::function<QByteArray(const char *)> &env)
{
    if (!env("QT_QPA_PLATFORM").isEmpty())
        return {};
    // The first argument is the program; Qt takes -platform NAME and
    // --platform NAME anywhere after it.
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == QLatin1String("-platform") || a == QLatin1String("--platform"))
            return {};
    }
    if (!env("WAYLAND_DISPLAY").isEmpty() && !env("DISPLAY").isEmpty())
        return QByteArrayLiteral("xcb");
    return {};
}

PlatformArgs::PlatformArgs(int c, char **v, const QByteArray &platform)
    : argc(c), argv(v), m_option("-platform"), m_name(platform)
{
    // With nothing to ask for, the caller's own argc and argv stay in use.
    if (platform.isEmpty() || c < 1)
        return;
    m_argv.assign(v, v + c);
    // The pointers lead into m_option and m_name, so this object must outlive every use of argv.
    m_argv.insert(m_argv.begin() + 1, {m_option.data(), m_name.data()});
    // The closing null is not counted: three arguments become argc 5 and six pointers.
    m_argv.push_back(nullptr);
    argc = c + 2;
    argv = m_argv.data();
}

} // namespace cv
