/*
 * Finds Xvfb on the PATH, launches it in the QProcess the caller passes in, and readies an
 * environment for the Qt program that will draw on it. The process must outlive the clients, since
 * destroying a QProcess kills its child. forXClient sets no DISPLAY, so the caller hands the name
 * from startXServer to the client itself.
 */
#include "xserver.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>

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
        if (QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n))
            || QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
            continue;
        xvfb.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
        // -displayfd writes the number once the server takes connections.
        xvfb.start(exe, QStringList{QStringLiteral(":%1").arg(n), QStringLiteral("-displayfd"), QStringLiteral("1"),
                                    QStringLiteral("-screen"), QStringLiteral("0"), screen,
                                    QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset")}
                            + extra);
        QByteArray number;
        // Ten seconds is the limit for each wait. A server that exits or stays silent ends the
        // loop with nothing read.
        while (!number.contains('\n') && xvfb.waitForReadyRead(10000))
            number += xvfb.readAllStandardOutput();
        if (!number.trimmed().isEmpty())
            return ':' + number.trimmed();
        // The QProcess must have stopped before the next attempt can start it again.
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

} // namespace cvtest
