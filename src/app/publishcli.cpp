#include "publishcli.h"

#include "app/checkcli.h"
#include "app/consoledesktop.h"
#include "model/cdimage.h"
#include "ui/web/webpages.h"
#include "model/playersign.h"

#include <QDir>
#include <QTemporaryDir>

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

int runPublish(const QString &programDir, const QString &cdRootTyped, const QString &out, const QString &volume,
               const QString &player, const QString &signCertificate, const QString &signPasswordFile, bool web)
{
    if (out.isEmpty()) {
        std::fprintf(stderr, "usage: cvmenued --publish OUT.iso [--dir DIR] [--cd-root ROOT] [--volume LABEL] [--web]\n"
                             "                [--sign CERT.pfx [--sign-password-file FILE]]\n");
        return 2;
    }
    // The certificate's password: from its file, else from the environment.
    QByteArray password;
    if (!signPasswordFile.isEmpty() && signCertificate.isEmpty()) {
        std::fprintf(stderr, "cvmenued: --sign-password-file goes with --sign CERT.pfx\n");
        return 2;
    }
    if (!signCertificate.isEmpty()) {
        QString why;
        if (!signPasswordFile.isEmpty()) {
            if (!readSignPassword(signPasswordFile, &password, &why)) {
                std::fprintf(stderr, "cvmenued: %s\n", why.toLocal8Bit().constData());
                return 2;
            }
        } else if (qEnvironmentVariableIsSet(kSignPasswordVariable)) {
            password = qgetenv(kSignPasswordVariable);
        } else {
            std::fprintf(stderr,
                         "cvmenued: --sign needs the certificate's password: give --sign-password-file FILE, or "
                         "set %s (never on the command line)\n",
                         kSignPasswordVariable);
            return 2;
        }
    }
    QString label = typedVolumeLabel(volume);
    if (!volume.isEmpty()) {
        if (const QString bad = volumeLabelProblem(label); !bad.isEmpty()) {
            std::fprintf(stderr, "cvmenued: %s\n", bad.toLocal8Bit().constData());
            return 2;
        }
    }
    if (const QString bad = imageTargetProblem(out); !bad.isEmpty()) {
        std::fprintf(stderr, "cvmenued: %s\n", bad.toLocal8Bit().constData());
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
    CdImagePlan plan = planCdImage(programDir, cdRoot, label, out, player);
    if (web && plan.errors.isEmpty()) {
        ConsoleDesktop desk;
        desk.setProgramDir(programDir);
        addWebVersion(&plan, desk);
    }
    if (!plan.errors.isEmpty()) {
        for (const QString &e : plan.errors)
            std::fprintf(stderr, "cvmenued: %s\n", e.toLocal8Bit().constData());
        std::fprintf(stderr, "cvmenued: no image is written\n");
        return 1;
    }
    for (const QString &w : plan.warnings)
        std::fprintf(stderr, "cvmenued: warning: %s\n", w.toLocal8Bit().constData());

    // The player that goes on the CD, signed in a folder of our own: the
    // image takes the signed copy, the original stays as it is.
    QTemporaryDir signing;
    QString signer;
    if (!signCertificate.isEmpty()) {
        const QString why = signing.isValid()
            ? signPlayerOnCd(&plan, signCertificate, password, signing.path(), &signer)
            : QStringLiteral("no folder for the signed player: %1").arg(signing.errorString());
        password.fill('\0');
        if (!why.isEmpty()) {
            std::fprintf(stderr, "cvmenued: %s\n", why.toLocal8Bit().constData());
            std::fprintf(stderr, "cvmenued: no image is written\n");
            return 1;
        }
    }

    InterruptGuard guard;
    ProgressLine line;
    const CdImageResult r = writeCdImage(
        plan, out,
        [&line](qint64 done, qint64 total) {
            line.show(done, total);
            return g_interrupted == 0;
        },
        [](qint64 total) {
            if (!fitsCd(total))
                std::fprintf(stderr, "cvmenued: warning: the image will be %lld bytes, %s\n",
                             static_cast<long long>(total), mediaFit(total).toLocal8Bit().constData());
            return true;
        });
    line.end();
    for (const QString &m : r.libraryMessages)
        std::fprintf(stderr, "cvmenued: the image library says: %s\n", m.toLocal8Bit().constData());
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
    // What the CD holds beyond the CD root, now that it is written.
    if (!plan.startupFile.isEmpty())
        std::fprintf(stdout, "the CD start-up file %s is placed at the root of the image\n",
                     QDir::toNativeSeparators(plan.startupFile).toLocal8Bit().constData());
    if (!plan.player.isEmpty())
        std::fprintf(stdout, "the menu player %s is placed at %s\n",
                     QDir::toNativeSeparators(plan.player).toLocal8Bit().constData(),
                     plan.playerOnCd.toLocal8Bit().constData());
    if (plan.madeStartupFile)
        std::fprintf(stdout, "a CD start-up file autorun.inf at the root starts %s\n",
                     plan.playerOnCd.toLocal8Bit().constData());
    if (!signer.isEmpty())
        std::fprintf(stdout, "the menu player %s on the CD is signed by %s\n", plan.playerOnCd.toLocal8Bit().constData(),
                     signer.toLocal8Bit().constData());
    std::fprintf(stdout, "%s: %lld bytes, volume %s, %s\n", QDir::toNativeSeparators(out).toLocal8Bit().constData(),
                 static_cast<long long>(r.bytes), plan.label.toLatin1().constData(),
                 mediaFit(r.bytes).toLocal8Bit().constData());
    return 0;
}

} // namespace cv
