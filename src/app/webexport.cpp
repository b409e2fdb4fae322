#include "webexport.h"

#include "app/checkcli.h"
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
        std::fprintf(stderr, "usage: cvmenued --export-web OUT [--dir DIR] [--cd-root ROOT]\n");
        return 2;
    }
    if (const QString bad = webTargetProblem(out); !bad.isEmpty()) {
        std::fprintf(stderr, "cvmenued: %s\n", bad.toLocal8Bit().constData());
        return 2;
    }
    const QString cdRoot = cdRootTyped.isEmpty() ? QString() : QDir(cdRootTyped).absolutePath();
    if (!cdRoot.isEmpty() && QFileInfo(programDir).isDir() && QFileInfo(cdRoot).isDir()) {
        if (const QString outside = programDirOutsideCdRoot(programDir, cdRoot); !outside.isEmpty()) {
            std::fprintf(stderr, "cvmenued: %s\n", outside.toLocal8Bit().constData());
            return 2;
        }
    }
    // The menus first, exactly as --check shows them.
    if (const int rc = runCheck(programDir, cdRootTyped); rc != 0) {
        if (rc == 1)
            std::fprintf(stderr, "cvmenued: the menus have errors; no web pages are written\n");
        return rc;
    }
    ConsoleDesktop desk;
    desk.setProgramDir(programDir);
    const WebSite site = makeWebSite(desk, cdRoot);
    if (!site.error.isEmpty()) {
        std::fprintf(stderr, "cvmenued: %s; no web pages are written\n", site.error.toLocal8Bit().constData());
        return 1;
    }
    // An interrupt waits until the pages are in place or cleared away, so
    // that it never leaves the half-written folder beside OUT.
    sigset_t stop, before;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    sigaddset(&stop, SIGHUP);
    sigprocmask(SIG_BLOCK, &stop, &before);
    const QString error = writeWebSite(site, out);
    sigprocmask(SIG_SETMASK, &before, nullptr);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "cvmenued: %s; no web pages are written\n", error.toLocal8Bit().constData());
        return 1;
    }
    std::fprintf(stdout, "%s: %lld files, the start menu in %s\n", QDir::toNativeSeparators(out).toLocal8Bit().constData(),
                 static_cast<long long>(site.files.size()),
                 QDir::toNativeSeparators(QDir(out).filePath(kWebStartPage)).toLocal8Bit().constData());
    return 0;
}

} // namespace cv
