/*
 * Exports a program's menus as web pages: it checks the target and the menus, has makeWebSite
 * build the whole site in memory, and only then lets writeWebSite touch the disk. Each stage that
 * fails ends the run before the next.
 */
#include "webexport.h"

#include "app/checkcli.h"
#include "app/cli.h"
#include "app/consoledesktop.h"
#include "model/cdimage.h"
#include "ui/web/webpages.h"

#include <QDir>
#include <QFileInfo>

#include <csignal>
#include <cstdio>

namespace cv {

int runExportWeb(const QString &programDir, const QString &cdRootTyped, const QString &out)
{
    if (out.isEmpty()) {
        std::fprintf(stderr, "%s\n",
                     qPrintable(QCoreApplication::translate("cv::CommandLine", "usage: cvmenued --export-web OUT [--dir DIR] [--cd-root ROOT]")));
        return 2;
    }
    if (const QString bad = webTargetProblem(out); !bad.isEmpty()) {
        complain(bad);
        return 2;
    }
    // Empty stays empty, since QDir would make it the current directory.
    const QString cdRoot = cdRootTyped.isEmpty() ? QString() : QDir(cdRootTyped).absolutePath();
    // The two are compared only when both exist; a missing directory is left to runCheck.
    if (!cdRoot.isEmpty() && QFileInfo(programDir).isDir() && QFileInfo(cdRoot).isDir()) {
        if (const QString outside = programDirOutsideCdRoot(programDir, cdRoot); !outside.isEmpty()) {
            complain(outside);
            return 2;
        }
    }
    // The menus first, exactly as --check shows them.
    if (const int rc = runCheck(programDir, cdRootTyped); rc != 0) {
        if (rc == 1)
            complain(QCoreApplication::translate("cv::CommandLine", "the menus have errors; no web pages are written"));
        return rc;
    }
    ConsoleDesktop desk;
    desk.setProgramDir(programDir);
    const WebSite site = makeWebSite(desk, cdRoot);
    if (!site.error.isEmpty()) {
        complain(QCoreApplication::translate("cv::CommandLine", "%1; no web pages are written").arg(site.error));
        return 1;
    }
    // An interrupt waits until the pages are in place or cleared away, so
    // that it never leaves the half-written folder beside OUT.
    sigset_t stop, before;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    sigaddset(&stop, SIGHUP);
    // A blocked signal is held pending, not lost. The old mask is kept in before.
    sigprocmask(SIG_BLOCK, &stop, &before);
    const QString error = writeWebSite(site, out);
    // A signal that came during the write is delivered here; by default it ends the program at
    // this point, ahead of the messages below. Restoring the old mask, rather than unblocking the
    // three, keeps blocked what the caller had blocked.
    sigprocmask(SIG_SETMASK, &before, nullptr);
    if (!error.isEmpty()) {
        complain(QCoreApplication::translate("cv::CommandLine", "%1; no web pages are written").arg(error));
        return 1;
    }
    // The count is passed for %n, which lets a translation choose its plural form.
    std::fprintf(stdout, "%s\n",
                 QCoreApplication::translate("cv::CommandLine", "%1: %n files, the start menu in %2", nullptr, int(site.files.size()))
                     .arg(QDir::toNativeSeparators(out), QDir::toNativeSeparators(QDir(out).filePath(kWebStartPage)))
                     .toLocal8Bit()
                     .constData());
    return 0;
}

} // namespace cv
