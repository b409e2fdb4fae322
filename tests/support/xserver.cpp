/*
 * Starts a private Xvfb, prepares a Qt program's environment for it, and takes pictures of its
 * screen through ImageMagick's import. The display name that startXServer() returns is what
 * grabScreen() and settledScreen() take. The caller owns the QProcess, which has to live as long
 * as the server is wanted.
 */
#include "xserver.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QThread>

#include <csignal>
#include <sys/prctl.h>

namespace cvtest {

QByteArray startXServer(QProcess &xvfb, const QString &screen, const QStringList &extra)
{
    const QString exe = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (exe.isEmpty())
        return {};
    for (int attempt = 0; attempt < 20; ++attempt) {
        const int n = QRandomGenerator::global()->bounded(1000, 30000);
        // The lock file and the socket show a number in use. Another server may still take it
        // between this look and the start, which the further attempts cover.
        if (QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n))
            || QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
            continue;
        // This runs in the child before Xvfb replaces it, and the request to be sent SIGTERM when
        // the parent goes outlasts that.
        xvfb.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
        // -displayfd writes the number once the server takes connections.
        xvfb.start(exe, QStringList{QStringLiteral(":%1").arg(n), QStringLiteral("-displayfd"), QStringLiteral("1"),
                                    QStringLiteral("-screen"), QStringLiteral("0"), screen,
                                    QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset")}
                            + extra);
        QByteArray number;
        // The wait ends at the newline, after ten seconds of silence, or when the server exits, as
        // it does when its number is taken.
        while (!number.contains('\n') && xvfb.waitForReadyRead(10000))
            number += xvfb.readAllStandardOutput();
        if (!number.trimmed().isEmpty())
            return ':' + number.trimmed();
        // The process must be over before the same QProcess can start again.
        xvfb.kill();
        xvfb.waitForFinished();
    }
    return {};
}

void forXClient(QProcessEnvironment &env)
{
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               env.value(QStringLiteral("ASAN_OPTIONS"))
                   .replace(QStringLiteral("strict_string_checks=1"), QStringLiteral("strict_string_checks=0")));
}

QRect shellGeometry(const QString &xdotoolShell)
{
    QRect r;
    for (const QString &line : xdotoolShell.split(QLatin1Char('\n'))) {
        // A line without "=" gives 0 here and matches no prefix below. moveLeft() and moveTop()
        // keep the size, so the order of the lines does not matter.
        const int v = line.section(QLatin1Char('='), 1).toInt();
        if (line.startsWith(QLatin1String("X=")))
            r.moveLeft(v);
        else if (line.startsWith(QLatin1String("Y=")))
            r.moveTop(v);
        else if (line.startsWith(QLatin1String("WIDTH=")))
            r.setWidth(v);
        else if (line.startsWith(QLatin1String("HEIGHT=")))
            r.setHeight(v);
    }
    return r;
}

QImage grabScreen(const QString &display)
{
    QProcess p;
    p.start(QStringLiteral("import"), {QStringLiteral("-display"), display, QStringLiteral("-window"),
                                       QStringLiteral("root"), QStringLiteral("png:-")});
    p.waitForFinished(20000);
    return QImage::fromData(p.readAllStandardOutput(), "PNG").convertToFormat(QImage::Format_RGB32);
}

QImage settledScreen(const QString &display, int pauseMs)
{
    QImage last = grabScreen(display);
    // At 150 ms this waits about 4.5 seconds at most, plus the grabs. Two failed grabs are equal
    // null images and end it at once.
    for (int i = 0; i < 30; ++i) {
        QThread::msleep(pauseMs);
        const QImage now = grabScreen(display);
        if (now == last)
            return now;
        last = now;
    }
    return last;
}

} // namespace cvtest
