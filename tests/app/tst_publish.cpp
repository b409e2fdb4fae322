// "cvmenued --publish": the image of a small CD read back with xorriso
// (every file with its bytes, the Joliet names, the label, the start-up
// file at the root), and runs that must write nothing: a menu error, a
// name a CD cannot hold, a write the file system refuses.

#include "support/fixtures.h"
#include "support/program.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <csignal>
#include <signal.h>
#include <sys/resource.h>

using namespace cvtest;

namespace {

// A CD: cd/menu is the program directory with a clean start menu whose
// button leads to \docs\readme.txt, a CD start-up file and a Western name.
struct Cd {
    QTemporaryDir tmp;
    QString root() const { return tmp.filePath(QStringLiteral("cd")); }
    QString menu() const { return tmp.filePath(QStringLiteral("cd/menu")); }
    Cd()
    {
        QDir(tmp.path()).mkpath(QStringLiteral("cd/menu"));
        QDir(tmp.path()).mkpath(QStringLiteral("cd/docs"));
        writeBitmap(menu(), QStringLiteral("back.bmp"), 640, 480);
        writeBitmap(menu(), QStringLiteral("butt.bmp"), 100, 40);
        QStringList l = fixedLines() + record(QStringLiteral("butt.bmp"), QStringLiteral("\\docs\\readme.txt"));
        l[2] = QStringLiteral("Sommer Caf\u00e9 2026");
        writeFile(menu(), QStringLiteral("CorvMn.ini"), crlf(l + QStringList{QString()}));
        writeFile(menu(), QStringLiteral("AutoRun.inf"), "[autorun]\r\nopen=menu\\player.exe\r\n");
        writeFile(root() + QStringLiteral("/docs"), QStringLiteral("README.TXT"), "read me\r\n");
        writeFile(root() + QStringLiteral("/docs"), QStringLiteral("Caf\u00e9 Men\u00fc.txt"), QByteArray(5000, 'm'));
    }
    // Every file below dir, relative, with its bytes.
    static QMap<QString, QByteArray> files(const QString &dir)
    {
        QMap<QString, QByteArray> m;
        QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            m.insert(QDir(dir).relativeFilePath(f), readAll(f));
        }
        return m;
    }
};

QStringList listOf(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

class TestPublish : public QObject {
    Q_OBJECT
    QString exe, xorriso;
private slots:
    void initTestCase()
    {
        exe = qEnvironmentVariable("CV_EXE");
        if (exe.isEmpty())
            QSKIP("CV_EXE names the program; ctest sets it");
        xorriso = QStandardPaths::findExecutable(QStringLiteral("xorriso"));
        if (xorriso.isEmpty())
            QSKIP("xorriso reads the images back; scripts/install-deps.sh installs it");
    }

    void cleanCdReadsBack()
    {
        Cd cd;
        const Run r = runProgram(cd.tmp.path(), exe, {"--publish", "out.iso", "--dir", "cd/menu", "--cd-root", "cd"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
        QVERIFY2(r.out.contains(QLatin1String("AutoRun.inf is placed at the root of the image")), qPrintable(r.out));
        QVERIFY2(r.err.contains(QLatin1String("100 %")), qPrintable(r.err));
        QCOMPARE(listOf(cd.tmp.path()), (QStringList{"cd", "out.iso"}));

        // Every file with its bytes (Rock Ridge names), the start-up file
        // also at the root.
        const QString ex = cd.tmp.filePath(QStringLiteral("ex"));
        QProcess x;
        x.start(xorriso, {"-osirrox", "on", "-indev", cd.tmp.filePath(QStringLiteral("out.iso")), "-extract", "/", ex});
        QVERIFY(x.waitForFinished(60000));
        QCOMPARE(x.exitCode(), 0);
        QMap<QString, QByteArray> want = Cd::files(cd.root());
        want.insert(QStringLiteral("AutoRun.inf"), want.value(QStringLiteral("menu/AutoRun.inf")));
        QCOMPARE(Cd::files(ex), want);

        // The names the player's system reads: the Joliet tree.
        x.start(xorriso, {"-read_fs", "norock", "-indev", cd.tmp.filePath(QStringLiteral("out.iso")), "-find", "/",
                          "-type", "f"});
        QVERIFY(x.waitForFinished(60000));
        QStringList joliet = QString::fromUtf8(x.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (QString &j : joliet)
            j = j.mid(2, j.size() - 3); // '/name' -> name
        joliet.sort();
        QStringList wantNames = want.keys();
        wantNames.sort();
        QCOMPARE(joliet, wantNames);

        // The label: the start menu's caption made into one.
        x.start(xorriso, {"-indev", cd.tmp.filePath(QStringLiteral("out.iso")), "-pvd_info"});
        QVERIFY(x.waitForFinished(60000));
        const QString pvd = QString::fromUtf8(x.readAllStandardOutput() + x.readAllStandardError());
        QVERIFY2(pvd.contains(QLatin1String("Volume Id    : SOMMER_CAF__2026")), qPrintable(pvd));
    }

    void nothingWritten_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("err");
        QTest::addColumn<QString>("out");

        const QStringList base{"--publish", "out.iso", "--dir", "cd/menu", "--cd-root", "cd"};
        const QString n65 = QString(61, QLatin1Char('n')) + QStringLiteral(".txt");
        QTest::newRow("menu error") << "missing" << base << 1 << "the menus have errors"
                                    << "cd/menu/CorvMn.ini:33: error: button 0: the command \"\\docs\\readme.txt\" leads nowhere";
        QTest::newRow("over-long name") << "long" << base << 1 << "docs/" + n65 + ": the name has 65 characters" << "";
        QTest::newRow("case clash") << "clash" << base << 1 << "docs/readme.txt: differs from docs/README.TXT only in letter case" << "";
        QTest::newRow("bad label") << "" << base + QStringList{"--volume", "no way"} << 2 << "volume label" << "";
        QTest::newRow("program directory outside the CD root")
            << "" << QStringList{"--publish", "out.iso", "--dir", "cd/menu", "--cd-root", "cd/docs"} << 2
            << "does not lie inside the CD root" << "";
        QTest::newRow("file size limit") << "limit" << base << 1 << "out.iso cannot be written: File too large"
                                         << "the CD start-up file";
        QTest::newRow("file size limit, its signal not ignored")
            << "limit, signal" << base << 1 << "out.iso cannot be written: File too large" << "the CD start-up file";
        // The kernel takes part of a write before it refuses the rest.
        QTest::newRow("file size limit inside a write")
            << "limit, inside" << base << 1 << "out.iso cannot be written: File too large" << "the CD start-up file";
    }
    void nothingWritten()
    {
        QFETCH(QString, fault);
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, err);
        QFETCH(QString, out);
        Cd cd;
        if (fault == QLatin1String("missing"))
            QVERIFY(QFile::remove(cd.root() + QStringLiteral("/docs/README.TXT")));
        if (fault == QLatin1String("long"))
            writeFile(cd.root() + QStringLiteral("/docs"), QString(61, QLatin1Char('n')) + QStringLiteral(".txt"), "x");
        if (fault == QLatin1String("clash"))
            writeFile(cd.root() + QStringLiteral("/docs"), QStringLiteral("readme.txt"), "x");
        const bool limit = fault.startsWith(QLatin1String("limit"));
        const rlim_t size = fault == QLatin1String("limit, inside") ? 100000 : 65536;
        const Run r = runProgram(cd.tmp.path(), exe, args, limit ? size : RLIM_INFINITY,
                                 fault != QLatin1String("limit, signal"));
        QCOMPARE(r.exitCode, exitCode);
        QVERIFY2(r.err.contains(err), qPrintable(r.err));
        QVERIFY2(out.isEmpty() ? r.out.isEmpty() : r.out.startsWith(out), qPrintable(r.out));
        // No image, no piece of one.
        QCOMPARE(listOf(cd.tmp.path()), QStringList{"cd"});
    }

    // The demo directory that the build draws: its one error (the missing
    // \setup\setup.exe) stops the image; with that file added to a copy,
    // the image holds the whole directory.
    void demoDirectory()
    {
        const QString demo = qEnvironmentVariable("CV_TEST_BINARY_DIR") + QStringLiteral("/demo");
        if (!QFileInfo(demo + QStringLiteral("/CorvMn.ini")).isFile())
            QSKIP("the build draws the demo directory; ctest names the build");
        QTemporaryDir tmp;
        const QString copy = tmp.filePath(QStringLiteral("demo"));
        QProcess cp;
        cp.start(QStringLiteral("cp"), {"-r", demo, copy});
        QVERIFY(cp.waitForFinished(30000) && cp.exitCode() == 0);

        Run r = runProgram(tmp.path(), exe, {"--publish", "demo.iso", "--dir", "demo"});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.out.contains(QLatin1String("\\setup\\setup.exe")), qPrintable(r.out));
        QCOMPARE(listOf(tmp.path()), QStringList{"demo"});

        QDir(copy).mkpath(QStringLiteral("setup"));
        writeFile(copy + QStringLiteral("/setup"), QStringLiteral("setup.exe"), "MZ");
        r = runProgram(tmp.path(), exe, {"--publish", "demo.iso", "--dir", "demo"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
        const QString ex = tmp.filePath(QStringLiteral("ex"));
        QProcess x;
        x.start(xorriso, {"-osirrox", "on", "-indev", tmp.filePath(QStringLiteral("demo.iso")), "-extract", "/", ex});
        QVERIFY(x.waitForFinished(60000));
        QCOMPARE(Cd::files(ex), Cd::files(copy));
    }

    // Ctrl+C while the image is written: the unfinished image is removed.
    void interruptedRunLeavesNoFile()
    {
        Cd cd;
        // A large file that takes no room: the image takes a while to write.
        QFile big(cd.root() + QStringLiteral("/docs/big.bin"));
        QVERIFY(big.open(QIODevice::WriteOnly) && big.resize(qint64(1) << 30));
        big.close();
        QProcess p;
        p.setWorkingDirectory(cd.tmp.path());
        p.setReadChannel(QProcess::StandardError);
        p.start(exe, {"--publish", "out.iso", "--dir", "cd/menu", "--cd-root", "cd"});
        // The first progress line says the writing has begun.
        QByteArray err;
        while (!err.contains("writing the image") && p.waitForReadyRead(30000))
            err += p.readAllStandardError();
        QVERIFY2(err.contains("writing the image"), err.constData());
        ::kill(pid_t(p.processId()), SIGINT);
        QVERIFY(p.waitForFinished(60000));
        err += p.readAllStandardError();
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QVERIFY2(p.exitCode() == 130, err.constData());
        QVERIFY2(err.contains("interrupted; no image is written"), err.constData());
        QCOMPARE(listOf(cd.tmp.path()), QStringList{"cd"});
    }

    void volumeLabelGiven()
    {
        Cd cd;
        const Run r = runProgram(cd.tmp.path(), exe,
                                 {"--publish", "out.iso", "--dir", "cd/menu", "--cd-root", "cd", "--volume", "Spring_26"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY2(r.out.contains(QLatin1String("volume SPRING_26")), qPrintable(r.out));
        QProcess x;
        x.start(xorriso, {"-indev", cd.tmp.filePath(QStringLiteral("out.iso")), "-pvd_info"});
        QVERIFY(x.waitForFinished(60000));
        QVERIFY(QString::fromUtf8(x.readAllStandardOutput()).contains(QLatin1String("Volume Id    : SPRING_26")));
    }
};

QTEST_MAIN(TestPublish)
#include "tst_publish.moc"
