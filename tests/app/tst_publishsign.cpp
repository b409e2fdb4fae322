// "cvmenued --publish OUT.iso --sign CERT.pfx": the player on the image is
// signed with Authenticode (checked with "osslsigncode verify" against a
// certificate authority the test makes with openssl), the password never in
// a child's arguments or environment (each child's /proc seen through
// wrappers of openssl and osslsigncode) nor in any output, and the runs
// that must write nothing: a wrong password, an expired, missing or
// unusable certificate, no password given.

#include "support/fixtures.h"
#include "support/isoread.h"
#include "support/program.h"
#include "support/signingkeys.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <sys/stat.h>

using namespace cvtest;

namespace {

// A password as an author may have one: blanks and the characters a shell
// would act on.
const QByteArray kPassword = "pass word $(x);'\"*";

QString builtPlayer()
{
    const QString p = qEnvironmentVariable("CV_TEST_BINARY_DIR") + QStringLiteral("/player/corvplay.exe");
    return QFileInfo(p).isFile() ? p : QString();
}

// Sets an environment variable for the life of the object.
struct EnvGuard {
    QByteArray name, old;
    bool had;
    EnvGuard(const char *n, const QByteArray &value) : name(n), old(qgetenv(n)), had(qEnvironmentVariableIsSet(n))
    {
        qputenv(n, value);
    }
    ~EnvGuard()
    {
        if (had)
            qputenv(name.constData(), old);
        else
            qunsetenv(name.constData());
    }
};

} // namespace

class TestPublishSign : public QObject {
    Q_OBJECT
    QString exe;
    SigningKeys keys; // the authority, the certificates, the tool wrappers
    QString log;      // what each wrapped child's /proc held

    QString key(const char *name) const { return keys.path(name); }

    // A program directory with a clean start menu, the CD root itself.
    static QString makeCd(const QTemporaryDir &tmp)
    {
        const QString cd = tmp.filePath(QStringLiteral("cd"));
        QDir().mkpath(cd);
        writeBitmap(cd, QStringLiteral("back.bmp"), 640, 480);
        writeBitmap(cd, QStringLiteral("butt.bmp"), 100, 40);
        writeFile(cd, QStringLiteral("CorvMn.ini"),
                  crlf(fixedLines() + record(QStringLiteral("butt.bmp")) + QStringList{QString()}));
        return cd;
    }

    // The publish run with the wrappers first on PATH.
    Run publish(const QString &cwd, const QStringList &args)
    {
        QFile::remove(log);
        const EnvGuard path("PATH", QFile::encodeName(keys.path("bin")) + ':' + qgetenv("PATH"));
        return runProgram(cwd, exe, args);
    }

    // Every child's arguments and environment, as the wrappers saw them.
    QByteArray childrenSeen() const
    {
        QFile f(log);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void initTestCase()
    {
        exe = qEnvironmentVariable("CV_EXE");
        if (exe.isEmpty())
            QSKIP("CV_EXE names the program; ctest sets it");
        for (const char *tool : {"openssl", "osslsigncode", "xorriso"}) {
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                QSKIP("openssl, osslsigncode and xorriso are needed; scripts/install-deps.sh installs them");
        }
        if (builtPlayer().isEmpty())
            QSKIP("the build has no player (player/corvplay.exe)");
        QVERIFY2(keys.make(kPassword), qPrintable(keys.error));
        const QString d = keys.dir.path();
        writeFile(d, QStringLiteral("pass.txt"), kPassword + '\n');
        // Each tool, wrapped: its own /proc entry noted, then the tool run.
        QDir(d).mkdir(QStringLiteral("bin"));
        log = key("children.log");
        for (const char *tool : {"openssl", "osslsigncode"}) {
            const QString real = QStandardPaths::findExecutable(QLatin1String(tool));
            const QString w = writeFile(d + QStringLiteral("/bin"), QLatin1String(tool),
                                        "#!/bin/sh\n{ tr '\\0' ' ' < /proc/$$/cmdline; echo; tr '\\0' '\\n' < "
                                        "/proc/$$/environ; } >> '"
                                            + QFile::encodeName(log) + "'\nexec '" + QFile::encodeName(real)
                                            + "' \"$@\"\n");
            QVERIFY(QFile::setPermissions(w, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        }
    }

    // Signed with the password from a file or from the environment: the
    // image's player passes "osslsigncode verify" against the authority,
    // the build's own player is left unsigned.
    void signsThePlayerOnTheCd_data()
    {
        QTest::addColumn<bool>("fromFile");
        QTest::newRow("password file") << true;
        QTest::newRow("password in the environment") << false;
    }
    void signsThePlayerOnTheCd()
    {
        QFETCH(bool, fromFile);
        QTemporaryDir tmp;
        const QString cd = makeCd(tmp);
        const QByteArray before = readAll(builtPlayer());
        QStringList args{"--publish", "out.iso", "--dir", cd, "--sign", key("signer.pfx")};
        if (fromFile)
            args << "--sign-password-file" << key("pass.txt");
        const EnvGuard env("CVMENUED_SIGN_PASSWORD", fromFile ? QByteArray("not this one") : kPassword);
        const Run r = publish(tmp.path(), args);
        QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
        QVERIFY2(r.out.contains(QLatin1String("is signed by")), qPrintable(r.out));
        QVERIFY(!(r.out + r.err).toUtf8().contains(kPassword));

        QString why;
        const QMap<QString, QByteArray> files = isoFiles(tmp.filePath(QStringLiteral("out.iso")), IsoTree::Joliet, &why);
        QVERIFY2(files.contains(QStringLiteral("corvplay.exe")), qPrintable(why));
        const QString onCd = writeFile(tmp.path(), QStringLiteral("fromcd.exe"), files.value(QStringLiteral("corvplay.exe")));
        const QString bad = verifySignature(onCd, key("ca.crt"));
        QVERIFY2(bad.isEmpty(), qPrintable(bad));
        QCOMPARE(readAll(builtPlayer()), before);

        // Both tools ran, and no child had the password in its arguments
        // or its environment.
        const QByteArray seen = childrenSeen();
        QVERIFY2(seen.contains("osslsigncode sign") && seen.contains("pkcs12"), seen.constData());
        QVERIFY(!seen.contains(kPassword));
        QVERIFY(!seen.contains("CVMENUED_SIGN_PASSWORD"));
    }

    // A certificate or password that cannot sign: a message that names
    // the reason, and no image.
    void refusedWritesNothing_data()
    {
        QTest::addColumn<QString>("cert");       // in the key folder, or empty: no --sign
        QTest::addColumn<QByteArray>("password"); // written to a password file; "-": no password given
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("says");
        QTest::newRow("wrong password") << "signer.pfx" << QByteArray("pass word") << 1
                                        << "does not open with this password";
        QTest::newRow("expired certificate") << "expired.pfx" << kPassword << 1 << "expired on";
        QTest::newRow("missing certificate") << "none.pfx" << kPassword << 1 << "none.pfx is not there";
        QTest::newRow("a folder as the certificate") << "bin" << kPassword << 1 << "bin is not a file";
        QTest::newRow("not a PKCS#12 file") << "ca.crt" << kPassword << 1 << "is no PKCS#12 file";
        QTest::newRow("no password given") << "signer.pfx" << QByteArray("-") << 2 << "needs the certificate's password";
        QTest::newRow("password file without --sign") << "" << kPassword << 2 << "goes with --sign";
    }
    void refusedWritesNothing()
    {
        QFETCH(QString, cert);
        QFETCH(QByteArray, password);
        QFETCH(int, exitCode);
        QFETCH(QString, says);
        QTemporaryDir tmp;
        const QString cd = makeCd(tmp);
        QStringList args{"--publish", tmp.filePath(QStringLiteral("out.iso")), "--dir", cd};
        if (!cert.isEmpty())
            args << "--sign" << key(cert.toLatin1().constData());
        if (password != "-")
            args << "--sign-password-file" << writeFile(tmp.path(), QStringLiteral("pw"), password);
        const Run r = publish(tmp.path(), args);
        QCOMPARE(r.exitCode, exitCode);
        QVERIFY2(r.err.contains(says), qPrintable(r.err));
        QVERIFY(!(r.out + r.err).toUtf8().contains(password == "-" ? kPassword : password));
        QVERIFY(!QFileInfo::exists(tmp.filePath(QStringLiteral("out.iso"))));
        QVERIFY(!childrenSeen().contains(kPassword));
    }
};

QTEST_GUILESS_MAIN(TestPublishSign)
#include "tst_publishsign.moc"
