#include "publishcli.h"

#include "app/checkcli.h"
#include "model/cdimage.h"

#include <QDir>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace cv {

namespace {

volatile std::sig_atomic_t g_interrupted = 0;

extern "C" void onInterrupt(int) { g_interrupted = 1; }

// Interrupts end the write through the cancel path, which removes the
// unfinished image; the old handlers come back afterwards.
class InterruptGuard {
public:
    InterruptGuard()
    {
        g_interrupted = 0;
        struct sigaction sa {};
        sa.sa_handler = onInterrupt;
        sigemptyset(&sa.sa_mask);
        sigaction(SIGINT, &sa, &m_int);
        sigaction(SIGTERM, &sa, &m_term);
        sigaction(SIGHUP, &sa, &m_hup);
    }
    ~InterruptGuard()
    {
        sigaction(SIGINT, &m_int, nullptr);
        sigaction(SIGTERM, &m_term, nullptr);
        sigaction(SIGHUP, &m_hup, nullptr);
    }

private:
    struct sigaction m_int {}, m_term {}, m_hup {};
};

// Percentage and bytes, rewritten in place on a terminal, a plain line
// every tenth otherwise.
class ProgressLine {
public:
    ProgressLine() : m_tty(::isatty(STDERR_FILENO) == 1) {}
    void show(qint64 done, qint64 total)
    {
        const int pct = total > 0 ? int(done * 100 / total) : 100;
        if (m_tty) {
            if (pct == m_last)
                return;
            std::fprintf(stderr, "\rwriting the image: %3d %% (%lld of %lld bytes)", pct, static_cast<long long>(done),
                         static_cast<long long>(total));
            m_open = true;
        } else {
            if (pct / 10 == m_last / 10 && m_last >= 0)
                return;
            std::fprintf(stderr, "writing the image: %d %% (%lld of %lld bytes)\n", pct,
                         static_cast<long long>(done), static_cast<long long>(total));
        }
        m_last = pct;
        std::fflush(stderr);
    }
    void end()
    {
        if (m_open)
            std::fprintf(stderr, "\n");
        m_open = false;
    }

private:
    bool m_tty;
    bool m_open = false;
    int m_last = -1;
};

} // namespace

int runPublish(const QString &programDir, const QString &cdRootTyped, const QString &out, const QString &volume)
{
    if (out.isEmpty()) {
        std::fprintf(stderr, "usage: cvmenued --publish OUT.iso [--dir DIR] [--cd-root ROOT] [--volume LABEL]\n");
        return 2;
    }
    QString label = volume.toUpper();
    if (!volume.isEmpty() && !isValidVolumeLabel(label)) {
        std::fprintf(stderr, "cvmenued: the volume label \"%s\" is not 1 to %d characters of A-Z, 0-9 and _\n",
                     qPrintable(volume), kMaxVolumeLabel);
        return 2;
    }
    const QString cdRoot = cdRootTyped.isEmpty() ? QString() : QDir(cdRootTyped).absolutePath();
    if (!cdRoot.isEmpty()) {
        if (const QString outside = programDirOutsideCdRoot(programDir, cdRoot); !outside.isEmpty()) {
            std::fprintf(stderr, "cvmenued: %s\n", outside.toLocal8Bit().constData());
            return 2;
        }
    }

    // The menus first, exactly as --check shows them.
    if (const int rc = runCheck(programDir, cdRootTyped); rc != 0) {
        if (rc == 1)
            std::fprintf(stderr, "cvmenued: the menus have errors; no image is written\n");
        return rc;
    }

    if (label.isEmpty())
        label = volumeLabelFromCaption(startMenuCaption(programDir));
    const CdImagePlan plan = planCdImage(programDir, cdRoot, label, out);
    if (!plan.errors.isEmpty()) {
        for (const QString &e : plan.errors)
            std::fprintf(stderr, "cvmenued: %s\n", e.toLocal8Bit().constData());
        std::fprintf(stderr, "cvmenued: no image is written\n");
        return 1;
    }
    if (!plan.startupFile.isEmpty())
        std::fprintf(stdout, "the CD start-up file %s is placed at the root of the image\n",
                     QDir::toNativeSeparators(plan.startupFile).toLocal8Bit().constData());
    std::fflush(stdout);

    InterruptGuard guard;
    ProgressLine line;
    const CdImageResult r = writeCdImage(plan, out, [&line](qint64 done, qint64 total) {
        line.show(done, total);
        return g_interrupted == 0;
    });
    line.end();
    if (r.cancelled) {
        std::fprintf(stderr, "cvmenued: interrupted; no image is written\n");
        return 130;
    }
    if (!r.ok) {
        for (const QString &l : r.error.split(QLatin1Char('\n')))
            std::fprintf(stderr, "cvmenued: %s\n", l.toLocal8Bit().constData());
        std::fprintf(stderr, "cvmenued: no image is written\n");
        return 1;
    }
    std::fprintf(stdout, "%s: %lld bytes, volume %s\n", QDir::toNativeSeparators(out).toLocal8Bit().constData(),
                 static_cast<long long>(r.bytes), plan.label.toLatin1().constData());
    return 0;
}

} // namespace cv
