/*
 * Starts a program without a display, waits up to a minute and returns its exit code and output. A
 * program that fails to start or overruns gives the untouched Run, with -1 and empty texts.
 */
#include "program.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <csignal>

namespace cvtest {

Run runProgram(const QString &cwd, const QString &exe, const QStringList &args, rlim_t fileSizeLimit,
               bool ignoreSignal)
{
    Run r;
    QProcess p;
    p.setWorkingDirectory(cwd);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    if (fileSizeLimit != RLIM_INFINITY) {
        p.setChildProcessModifier([fileSizeLimit, ignoreSignal] {
            // This runs in the child before exec. An ignored signal stays ignored across exec,
            // whereas a handler would be reset.
            if (ignoreSignal)
                std::signal(SIGXFSZ, SIG_IGN);
            const rlimit lim{fileSizeLimit, fileSizeLimit};
            setrlimit(RLIMIT_FSIZE, &lim);
        });
    }
    p.start(exe, args);
    if (!p.waitForFinished(60000))
        return r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

} // namespace cvtest
