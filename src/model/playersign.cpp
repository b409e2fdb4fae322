/*
 * Signs a program file with the key of a PKCS#12 certificate by running two command line tools,
 * openssl and osslsigncode, as child processes. A password read from a file by readSignPassword()
 * is handed to signPlayer(), which first has openssl open the certificate and show its dates, and
 * only then has osslsigncode write the signed copy. signPlayerOnCd() applies this to one entry of
 * a CD plan and points that entry at the copy. The password reaches the tools on standard input,
 * not in their arguments. Failures come back as translated sentences for the user, not as
 * exceptions.
 */
#include "playersign.h"

#include "model/cdimage.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTimeZone>

#include <cerrno>
#include <cstring>

namespace cv {

namespace {

// Longest password file read.
constexpr qint64 kMaxPasswordBytes = 64 * 1024;

// The outcome of one tool run. exitCode stays -1 when the tool did not start, ran out of time or
// crashed, so a test for 0 covers these cases too; started tells the first from the others.
struct Ran {
    bool started = false;
    int exitCode = -1;
    QByteArray out, err;
};

// Runs a tool with `input` on its standard input (then closed), without the
// password's variable in its environment.
Ran run(const QString &exe, const QStringList &args, const QByteArray &input)
{
    Ran r;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QString::fromLatin1(kSignPasswordVariable));
    p.setProcessEnvironment(env);
    p.start(exe, args);
    if (!p.waitForStarted(30000))
        return r;
    // Set before the wait, so a tool that hangs is reported as failed and not as one that did not
    // run.
    r.started = true;
    p.write(input);
    // The tool sees the end of its input only once this is closed; one that reads to the end would
    // otherwise wait until the time runs out.
    p.closeWriteChannel();
    // After two minutes the tool is killed and reaped. out and err stay empty then, so firstLine()
    // yields its "no reason given".
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished(5000);
        return r;
    }
    // exitCode() means nothing after a crash, hence the -1.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

// The first line of what a tool said that tells something.
QString firstLine(const QByteArray &err)
{
    for (const QByteArray &l : err.split('\n')) {
        const QString t = QString::fromLocal8Bit(l).trimmed();
        if (!t.isEmpty())
            return t;
    }
    return QCoreApplication::translate("cv::PlayerSign", "no reason given");
}

QString tool(const char *name) { return QStandardPaths::findExecutable(QString::fromLatin1(name)); }

// "Jan  2 14:31:52 2027 GMT" as openssl prints a certificate's dates.
QDateTime opensslDate(const QString &text)
{
    // openssl pads a one-digit day with a second space; simplified() makes "Jan  2" into "Jan 2",
    // which the single "d" of the format matches. GMT is only literal text here, so the result is
    // parsed as local time and the next line relabels it as UTC without moving the clock reading.
    // Text that does not parse gives an invalid date, which signPlayer() checks for.
    QDateTime t = QLocale::c().toDateTime(text.simplified(), QStringLiteral("MMM d HH:mm:ss yyyy 'GMT'"));
    t.setTimeZone(QTimeZone::utc());
    return t;
}

// Why a file named by the author cannot be read (a link is followed): the
// words after its name; empty when *f is open.
QString fileProblem(const QString &path, QFile *f)
{
    const QFileInfo fi(path);
    if (!fi.exists())
        return QCoreApplication::translate("cv::PlayerSign", "is not there");
    if (!fi.isFile())
        return QCoreApplication::translate("cv::PlayerSign", "is not a file");
    if (!f->open(QIODevice::ReadOnly))
        return QCoreApplication::translate("cv::PlayerSign", "cannot be read: %1").arg(f->errorString());
    return QString();
}

// UTC is literal text in the format: t must already be in UTC, as opensslDate() returns it.
QString shown(const QDateTime &t) { return t.toString(QStringLiteral("yyyy-MM-dd HH:mm 'UTC'")); }

} // namespace

// Reads the password as raw bytes, with no change of encoding. On failure *error holds the whole
// sentence; an empty file is no failure and gives an empty password.
bool readSignPassword(const QString &file, QByteArray *password, QString *error)
{
    QFile f(file);
    if (const QString bad = fileProblem(file, &f); !bad.isEmpty()) {
        *error = QCoreApplication::translate("cv::PlayerSign", "the password file %1 %2").arg(QDir::toNativeSeparators(file), bad);
        return false;
    }
    *password = f.read(kMaxPasswordBytes + 1);
    // One byte more than the limit was asked for, so 65536 bytes pass and a longer file shows
    // itself by 65537 without being read whole.
    if (password->size() > kMaxPasswordBytes) {
        // Overwritten first, since clear() alone gives the memory back with its contents.
        password->fill('\0');
        password->clear();
        *error = QCoreApplication::translate("cv::PlayerSign", "the password file %1 is larger than a password").arg(QDir::toNativeSeparators(file));
        return false;
    }
    // Takes off one line end, as an editor leaves it: "abc\r\n" becomes "abc". The "\n" has to go
    // first for the "\r" to be last. Spaces and further blank lines stay part of the password.
    if (password->endsWith('\n'))
        password->chop(1);
    if (password->endsWith('\r'))
        password->chop(1);
    return true;
}

// Writes a signed copy of player to signedOut; player itself is only named as input. res.ok turns
// true at the very end, so each early return is a failure with res.error set.
SignResult signPlayer(const QString &player, const QString &certificate, const QByteArray &password,
                      const QString &signedOut)
{
    SignResult res;
    const QString cert = QDir::toNativeSeparators(certificate);
    {
        QFile f(certificate);
        if (const QString bad = fileProblem(certificate, &f); !bad.isEmpty()) {
            res.error = QCoreApplication::translate("cv::PlayerSign", "the certificate %1 %2").arg(cert, bad);
            return res;
        }
    }
    const QString openssl = tool("openssl"), osslsigncode = tool("osslsigncode");
    // findExecutable() returns an empty path for a tool it does not find. Both are checked before
    // either runs, and arg() fills both %1 with the name.
    for (const auto &[path, name] : {std::pair{openssl, "openssl"}, std::pair{osslsigncode, "osslsigncode"}}) {
        if (path.isEmpty()) {
            res.error = QCoreApplication::translate("cv::PlayerSign", "%1 is not installed, which signs the player; install the package %1")
                            .arg(QLatin1String(name));
            return res;
        }
    }

    // The certificate that goes with the key, opened with the password.
    QStringList args{QStringLiteral("pkcs12"), QStringLiteral("-in"), certificate, QStringLiteral("-clcerts"),
                     QStringLiteral("-nokeys"), QStringLiteral("-passin"), QStringLiteral("stdin")};
    Ran p12 = run(openssl, args, password);
    // The same arguments are tried once more with -legacy added. The first run goes without it
    // because an openssl before version 3 does not know that option.
    if (p12.started && p12.exitCode != 0 && p12.err.contains("unsupported")) {
        // A file made with the older ciphers that openssl 3 keeps apart.
        args << QStringLiteral("-legacy");
        p12 = run(openssl, args, password);
    }
    if (!p12.started) {
        res.error = QCoreApplication::translate("cv::PlayerSign", "openssl did not run, which reads the certificate");
        return res;
    }
    if (p12.exitCode != 0) {
        if (p12.err.contains("mac verify failure") || p12.err.contains("invalid password"))
            res.error = QCoreApplication::translate("cv::PlayerSign", "the certificate %1 does not open with this password").arg(cert);
        else
            res.error = QCoreApplication::translate("cv::PlayerSign", "the certificate %1 is no PKCS#12 file (.pfx) that can be read").arg(cert);
        return res;
    }
    // openssl can succeed without printing a certificate: -clcerts leaves out those that belong to
    // no key in the file.
    if (!p12.out.contains("-----BEGIN CERTIFICATE-----")) {
        res.error = QCoreApplication::translate("cv::PlayerSign", "the certificate %1 holds no certificate with its private key").arg(cert);
        return res;
    }
    const Ran x509 = run(openssl,
                         {QStringLiteral("x509"), QStringLiteral("-noout"), QStringLiteral("-subject"),
                          QStringLiteral("-startdate"), QStringLiteral("-enddate"), QStringLiteral("-nameopt"),
                          QStringLiteral("oneline")},
                         p12.out);
    QDateTime from, until;
    // The lines are told apart by their prefix, so their order does not matter; mid() skips its
    // length, 10 for "notBefore=".
    for (const QByteArray &line : x509.out.split('\n')) {
        const QString l = QString::fromUtf8(line).trimmed();
        if (l.startsWith(QLatin1String("notBefore=")))
            from = opensslDate(l.mid(10));
        else if (l.startsWith(QLatin1String("notAfter=")))
            until = opensslDate(l.mid(9));
        else if (l.startsWith(QLatin1String("subject=")))
            res.signer = l.mid(8).trimmed();
    }
    // Also catches an openssl that did not start, by its exit code of -1. A missing subject is no
    // error; signPlayerOnCd() has a substitute for it.
    if (x509.exitCode != 0 || !from.isValid() || !until.isValid()) {
        res.error = QCoreApplication::translate("cv::PlayerSign", "the certificate %1 cannot be read: its dates are not shown (%2)")
                        .arg(cert, firstLine(x509.err));
        return res;
    }
    const QDateTime now = QDateTime::currentDateTimeUtc();
    if (now > until) {
        res.error = QCoreApplication::translate("cv::PlayerSign", "the certificate %1 expired on %2; a player signed with it is not trusted")
                        .arg(cert, shown(until));
        return res;
    }
    if (now < from) {
        res.error = QCoreApplication::translate("cv::PlayerSign", "the certificate %1 is valid only from %2").arg(cert, shown(from));
        return res;
    }

    // The password on standard input: osslsigncode reads the file named.
    const Ran sign = run(osslsigncode,
                         {QStringLiteral("sign"), QStringLiteral("-pkcs12"), certificate, QStringLiteral("-readpass"),
                          QStringLiteral("/dev/stdin"), QStringLiteral("-h"), QStringLiteral("sha256"),
                          QStringLiteral("-n"), QStringLiteral("Corvela Graphic"), QStringLiteral("-in"), player,
                          QStringLiteral("-out"), signedOut},
                         password);
    // Success needs the output file as well as exit code 0. On failure whatever was written is
    // removed, so no partial copy is left at signedOut.
    if (!sign.started || sign.exitCode != 0 || !QFileInfo(signedOut).isFile()) {
        QFile::remove(signedOut);
        res.error = QCoreApplication::translate("cv::PlayerSign", "the menu player %1 cannot be signed: %2")
                        .arg(QDir::toNativeSeparators(player),
                             sign.started ? firstLine(sign.err + sign.out) : QCoreApplication::translate("cv::PlayerSign", "osslsigncode did not run"));
        return res;
    }
    res.ok = true;
    return res;
}

// Signs the player the plan puts on the CD into the folder dir and makes the
// plan take the signed copy; why not, or empty. *signer is the certificate's
// subject.
QString signPlayerOnCd(CdImagePlan *plan, const QString &certificate, const QByteArray &password,
                       const QString &dir, QString *signer)
{
    if (plan->playerOnCd.isEmpty())
        return QCoreApplication::translate("cv::PlayerSign", "the CD carries no menu player to sign");
    // The plan names the player with backslashes but its entries with slashes: "A\B.EXE" is looked
    // for as "A/B.EXE", with letter case counting.
    const QString onCd = QString(plan->playerOnCd).replace(QLatin1Char('\\'), QLatin1Char('/'));
    for (CdEntry &e : plan->entries) {
        if (e.image != onCd || e.folder || e.source.isEmpty())
            continue;
        const QString signedCopy = QDir(dir).filePath(QString::fromLatin1(kPlayerName));
        const SignResult r = signPlayer(e.source, certificate, password, signedCopy);
        if (!r.ok)
            return r.error;
        // Changed only after signing succeeded, so a failure leaves the plan as it was. The entry
        // holds just the path: dir must last until the plan's files have been read.
        e.source = signedCopy;
        *signer = r.signer.isEmpty() ? QCoreApplication::translate("cv::PlayerSign", "the certificate") : r.signer;
        return QString();
    }
    return QCoreApplication::translate("cv::PlayerSign", "the menu player %1 is not among the files of the CD").arg(plan->playerOnCd);
}

} // namespace cv
