/*
 * Drives the openssl and osslsigncode programs to make a small certificate chain in a temporary
 * folder and to check a signed program against it. make() goes step by step, each using files of
 * the one before: authority, signing request, certificate, PKCS#12 file. The first step that fails
 * ends it, with openssl's words in error. The files live as long as the SigningKeys object, whose
 * folder they are in.
 */
#include "signingkeys.h"

#include "fixtures.h"

#include <QProcess>

namespace cvtest {

namespace {

// error must not be null; it is left alone on success. An openssl that cannot be started fails
// here too, with nothing after the colon.
bool openssl(const QString &dir, const QStringList &args, QString *error)
{
    QProcess p;
    p.setWorkingDirectory(dir);
    p.start(QStringLiteral("openssl"), args);
    if (p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
        return true;
    *error = QStringLiteral("openssl %1 failed: %2").arg(args.join(QLatin1Char(' ')),
                                                        QString::fromLocal8Bit(p.readAllStandardError()));
    return false;
}

} // namespace

bool SigningKeys::make(const QByteArray &password)
{
    const QString d = dir.path();
    writeFile(d, QStringLiteral("ext.cnf"), "extendedKeyUsage=codeSigning\nkeyUsage=digitalSignature\n");
    // The password is passed to openssl by file, so it does not turn up in the argument list that
    // a failure copies into error.
    writeFile(d, QStringLiteral("passout.txt"), password + '\n');
    if (!openssl(d, {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "ca.key", "-out", "ca.crt", "-days",
                     "30", "-subj", "/CN=Menu Test Authority"},
                 &error)
        || !openssl(d, {"req", "-newkey", "rsa:2048", "-nodes", "-keyout", "signer.key", "-out", "signer.csr", "-subj",
                        "/CN=Menu Test Signer"},
                    &error))
        return false;
    // Both certificates come from one key and one request and differ in their dates: -1 day puts
    // the end before the start of use.
    for (const auto &[name, days] : {std::pair{"signer", "10"}, std::pair{"expired", "-1"}}) {
        const QString crt = QLatin1String(name) + QStringLiteral(".crt");
        if (!openssl(d, {"x509", "-req", "-in", "signer.csr", "-CA", "ca.crt", "-CAkey", "ca.key", "-CAcreateserial",
                         "-days", days, "-extfile", "ext.cnf", "-out", crt},
                     &error)
            || !openssl(d, {"pkcs12", "-export", "-inkey", "signer.key", "-in", crt, "-certfile", "ca.crt", "-out",
                            QLatin1String(name) + QStringLiteral(".pfx"), "-passout", "file:passout.txt"},
                        &error))
            return false;
    }
    QFile::remove(path("passout.txt"));
    return true;
}

QString verifySignature(const QString &exe, const QString &caFile)
{
    QProcess v;
    v.start(QStringLiteral("osslsigncode"), {"verify", "-CAfile", caFile, "-in", exe});
    if (!v.waitForFinished(60000))
        return QStringLiteral("osslsigncode verify did not end");
    const QString said = QString::fromLocal8Bit(v.readAllStandardOutput() + v.readAllStandardError());
    // The exit code and the printed verdict must both agree. Since an empty string means success,
    // a silent failure gets a text of its own below.
    if (v.exitStatus() == QProcess::NormalExit && v.exitCode() == 0 && said.contains(QLatin1String("Signature verification: ok")))
        return QString();
    return said.isEmpty() ? QStringLiteral("osslsigncode verify failed") : said;
}

} // namespace cvtest
