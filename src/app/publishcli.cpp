/*
 * Writes a CD image of a menu program in stages, each of which can end the run with an exit code:
 * arguments, menu check, plan, signature, write, report. The CdImagePlan runs through them:
 * planCdImage makes it, addWebVersion and signPlayerOnCd work on it, and writeCdImage turns it
 * into the image. During the write the signal handler and the progress callback share one flag,
 * which turns an interrupt into a cancel. Problems go out through complain, the account of the
 * finished image to stdout.
 */
#include "publishcli.h"

#include "app/checkcli.h"
#include "app/cli.h"
#include "app/consoledesktop.h"
#include "model/cdimage.h"
#include "ui/web/webpages.h"
#include "model/playersign.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace cv {

namespace {

// A line of what was written, on stdout.
void sayOut(const QString &line)
{
    std::fprintf(stdout, "%s\n", line.toLocal8Bit().constData());
}

// Written by the handler and read by ordinary code, which is what volatile sig_atomic_t allows.
volatile std::sig_atomic_t g_interrupted = 0;

// Sets the flag and nothing more: printing, allocating or tidying up is not allowed inside a
// signal handler.
extern "C" void onInterrupt(int) { g_interrupted = 1; }

// Interrupts end the write through the cancel path, which removes the
// unfinished image; the old handlers come back afterwards.
class InterruptGuard {
public:
    // The flag is cleared before the handlers go in, so a signal arriving in between is not wiped
    // out. SA_RESTART is not set, so a blocking system call during the write can return with
    // EINTR.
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
    // Only stderr decides: with stdout sent to a file the line is still rewritten in place.
    ProgressLine() : m_tty(::isatty(STDERR_FILENO) == 1) {}
    void show(qint64 done, qint64 total)
    {
        // An empty total counts as complete, which also avoids dividing by zero. The division
        // rounds down, so 999 of 1000 bytes shows 99, and 100 appears only when done reaches
        // total.
        const int pct = total > 0 ? int(done * 100 / total) : 100;
        // A lambda, so that the text is put together only when it is shown. On a terminal the
        // number is padded to three places, so 9 and 10 take the same room when one overwrites the
        // other.
        const auto line = [&] {
            return QCoreApplication::translate("cv::CommandLine", "writing the image: %1 % (%2 of %3 bytes)")
                .arg(pct, m_tty ? 3 : 0)
                .arg(done)
                .arg(total)
                .toLocal8Bit();
        };
        if (m_tty) {
            if (pct == m_last)
                return;
            std::fprintf(stderr, "\r%s", line().constData());
            m_open = true;
        } else {
            // After a line at 12, 19 is skipped (both give 1) and 20 is printed. The test of
            // m_last is needed for the first line: -1 / 10 is 0 in C++, so a start at 0 to 9
            // percent would otherwise be taken as already shown.
            if (pct / 10 == m_last / 10 && m_last >= 0)
                return;
            std::fprintf(stderr, "%s\n", line().constData());
        }
        m_last = pct;
        std::fflush(stderr);
    }
    // Closes the rewritten line so that the next message starts on a line of its own; a second
    // call prints nothing.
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
        std::fprintf(stderr, "%s\n",
                     qPrintable(QCoreApplication::translate(
                         "cv::CommandLine", "usage: cvmenued --publish OUT.iso [--dir DIR] [--cd-root ROOT] [--volume LABEL] [--web]\n"
                                            "                [--sign CERT.pfx [--sign-password-file FILE]]")));
        return 2;
    }
    // The certificate's password: from its file, else from the environment.
    QByteArray password;
    // Refused rather than ignored, as the image would otherwise be written unsigned without a
    // word.
    if (!signPasswordFile.isEmpty() && signCertificate.isEmpty()) {
        complain(QCoreApplication::translate("cv::CommandLine", "--sign-password-file goes with --sign CERT.pfx"));
        return 2;
    }
    if (!signCertificate.isEmpty()) {
        QString why;
        // The file wins over the environment. A variable that is set but empty still counts, so an
        // empty password can be given that way. A password that cannot be had ends with 2, a
        // failed signing further down with 1.
        if (!signPasswordFile.isEmpty()) {
            if (!readSignPassword(signPasswordFile, &password, &why)) {
                complain(why);
                return 2;
            }
        } else if (qEnvironmentVariableIsSet(kSignPasswordVariable)) {
            password = qgetenv(kSignPasswordVariable);
        } else {
            complain(QCoreApplication::translate("cv::CommandLine", "--sign needs the certificate's password: give "
                                                                   "--sign-password-file FILE, or set %1 (never on the command line)")
                         .arg(QLatin1String(kSignPasswordVariable)));
            return 2;
        }
    }
    QString label = typedVolumeLabel(volume);
    if (!volume.isEmpty()) {
        if (const QString bad = volumeLabelProblem(label); !bad.isEmpty()) {
            complain(bad);
            return 2;
        }
    }
    if (const QString bad = imageTargetProblem(out); !bad.isEmpty()) {
        complain(bad);
        return 2;
    }
    // An empty root must stay empty: QDir of an empty string is the current directory, which would
    // then pass for the CD root.
    const QString cdRoot = cdRootTyped.isEmpty() ? QString() : QDir(cdRootTyped).absolutePath();
    if (!cdRoot.isEmpty()) {
        if (const QString outside = programDirOutsideCdRoot(programDir, cdRoot); !outside.isEmpty()) {
            complain(outside);
            return 2;
        }
    }

    // The menus first, exactly as --check shows them.
    if (const int rc = runCheck(programDir, cdRootTyped); rc != 0) {
        // Only 1 gets the closing words about errors; another nonzero code is returned without
        // them.
        if (rc == 1)
            complain(QCoreApplication::translate("cv::CommandLine", "the menus have errors; no image is written"));
        return rc;
    }

    if (label.isEmpty())
        label = volumeLabelFromCaption(startMenuCaption(programDir));
    CdImagePlan plan = planCdImage(programDir, cdRoot, label, out, player);
    // Added only to a plan without errors. The errors are tested after this, so what addWebVersion
    // records there stops the run as well.
    if (web && plan.errors.isEmpty()) {
        ConsoleDesktop desk;
        desk.setProgramDir(programDir);
        addWebVersion(&plan, desk);
    }
    if (!plan.errors.isEmpty()) {
        for (const QString &e : plan.errors)
            complain(e);
        complain(QCoreApplication::translate("cv::CommandLine", "no image is written"));
        return 1;
    }
    for (const QString &w : plan.warnings)
        complain(QCoreApplication::translate("cv::CommandLine", "warning: %1").arg(w));

    // The player that goes on the CD, signed in a folder of our own: the
    // image takes the signed copy, the original stays as it is.
    QTemporaryDir signing;
    // Stays empty when nothing is signed, which leaves out the line about the signer at the end.
    QString signer;
    if (!signCertificate.isEmpty()) {
        // The temporary folder lives until the function returns, so the signed copy is still there
        // when writeCdImage reads it; its destructor then removes it.
        const QString why = signing.isValid()
            ? signPlayerOnCd(&plan, signCertificate, password, signing.path(), &signer)
            : QCoreApplication::translate("cv::CommandLine", "no folder for the signed player: %1").arg(signing.errorString());
        // Overwritten before the result is looked at, so that a failed signing clears it too. Keep
        // no second QByteArray of it: fill() would then detach and leave the shared bytes as they
        // were.
        password.fill('\0');
        if (!why.isEmpty()) {
            complain(why);
            complain(QCoreApplication::translate("cv::CommandLine", "no image is written"));
            return 1;
        }
    }

    // Must be in place before the write starts. It lasts until the return, so a signal during the
    // report lines sets the flag but changes nothing.
    InterruptGuard guard;
    ProgressLine line;
    const CdImageResult r = writeCdImage(
        plan, out,
        [&line](qint64 done, qint64 total) {
            // Returning false asks for the cancel, so an interrupt takes effect at the next
            // progress call.
            line.show(done, total);
            return g_interrupted == 0;
        },
        [](qint64 total) {
            // Too large for a CD is only a warning: true lets the write go on.
            if (!fitsCd(total))
                complain(QCoreApplication::translate("cv::CommandLine", "warning: the image will be %1 bytes, %2")
                             .arg(total)
                             .arg(mediaFit(total)));
            return true;
        });
    line.end();
    for (const QString &m : r.libraryMessages)
        complain(QCoreApplication::translate("cv::CommandLine", "the image library says: %1").arg(m));
    // Asked before r.ok, so that an interrupt ends with 130 and its own words instead of the plain
    // failure's 1. SIGTERM and SIGHUP give 130 as well.
    if (r.cancelled) {
        complain(QCoreApplication::translate("cv::CommandLine", "interrupted; no image is written"));
        return 130;
    }
    if (!r.ok) {
        // The error can hold several lines; each goes out as a message of its own.
        for (const QString &l : r.error.split(QLatin1Char('\n')))
            complain(l);
        complain(QCoreApplication::translate("cv::CommandLine", "no image is written"));
        return 1;
    }
    // What the CD holds beyond the CD root, now that it is written.
    if (!plan.startupFile.isEmpty())
        sayOut(QCoreApplication::translate("cv::CommandLine", "the CD start-up file %1 is placed at the root of the image")
                   .arg(QDir::toNativeSeparators(plan.startupFile)));
    if (!plan.player.isEmpty())
        sayOut(QCoreApplication::translate("cv::CommandLine", "the menu player %1 is placed at %2")
                   .arg(QDir::toNativeSeparators(plan.player), plan.playerOnCd));
    if (plan.madeStartupFile)
        sayOut(QCoreApplication::translate("cv::CommandLine", "a CD start-up file autorun.inf at the root starts %1")
                   .arg(plan.playerOnCd));
    if (!signer.isEmpty())
        sayOut(QCoreApplication::translate("cv::CommandLine", "the menu player %1 on the CD is signed by %2")
                   .arg(plan.playerOnCd, signer));
    sayOut(QCoreApplication::translate("cv::CommandLine", "%1: %2 bytes, volume %3, %4")
               .arg(QDir::toNativeSeparators(out))
               .arg(r.bytes)
               .arg(plan.label, mediaFit(r.bytes)));
    return 0;
}

} // namespace cv
