// "cvmenued --publish": the image of a small CD read back with xorriso
// (every file with its bytes but the editor's first-use flag, the Joliet
// names, the label, the start-up file at the root, the build's player),
// the demo as it is, and runs that
// must write nothing: a menu error, a name a CD cannot hold, a label too
// long, a pipe in the CD root, an image file that is no file, a write the
// file system refuses.

#include "support/fixtures.h"
#include "support/isoread.h"
#include "support/program.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QtTest>

#include <csignal>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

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
        // The editor's first-use flag, in the letter case of another
        // system; a file of that name elsewhere is the author's own.
        writeFile(menu(), QStringLiteral("cvmenued.ini"), "flag\r\n");
        writeFile(root() + QStringLiteral("/docs"), QStringLiteral("CVMenuEd.INI"), "notes\r\n");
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
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// The player the build made, which --publish puts on the CD; empty while
// the build has none.
QString builtPlayer()
{
    const QString p = qEnvironmentVariable("CV_TEST_BINARY_DIR") + QStringLiteral("/player/corvplay.exe");
    return QFileInfo(p).isFile() ? p : QString();
}

// The path of a library mapped into this process whose path holds part.
QString mappedLibrary(const QByteArray &part)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return QString();
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const qsizetype at = line.indexOf('/');
        if (at >= 0 && line.indexOf(part) >= at)
            return QString::fromLocal8Bit(line.mid(at));
    }
    return QString();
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
        QVERIFY2(r.out.endsWith(QLatin1String(" bytes, volume SOMMER_CAF__2026, fits a CD (700 MB)\n")), qPrintable(r.out));
        QVERIFY2(r.err.contains(QLatin1String("100 %")), qPrintable(r.err));
        QCOMPARE(listOf(cd.tmp.path()), (QStringList{"cd", "out.iso"}));

        // Every file with its bytes (Rock Ridge names) but the editor's
        // first-use flag, the start-up file also at the root, and the
        // build's player when it has one.
        const QString ex = cd.tmp.filePath(QStringLiteral("ex"));
        QProcess x;
        x.start(xorriso, {"-osirrox", "on", "-indev", cd.tmp.filePath(QStringLiteral("out.iso")), "-extract", "/", ex});
        QVERIFY(x.waitForFinished(60000));
        QCOMPARE(x.exitCode(), 0);
        QMap<QString, QByteArray> want = Cd::files(cd.root());
        QVERIFY(want.remove(QStringLiteral("menu/cvmenued.ini")));
        want.insert(QStringLiteral("AutoRun.inf"), want.value(QStringLiteral("menu/AutoRun.inf")));
        if (!builtPlayer().isEmpty())
            want.insert(QStringLiteral("menu/corvplay.exe"), readAll(builtPlayer()));
        else
            QVERIFY2(r.err.contains(QLatin1String("warning: no menu player (corvplay.exe) was found")), qPrintable(r.err));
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

    // --web: the pages --export-web writes, beside the player in the
    // program directory, and a root page that leads to them; a name of the
    // program directory they would replace stops the image.
    void webVersionOnTheCd()
    {
        Cd cd;
        const Run w = runProgram(cd.tmp.path(), exe, {"--export-web", "web", "--dir", "cd/menu", "--cd-root", "cd"});
        QVERIFY2(w.exitCode == 0, qPrintable(w.err));
        const QMap<QString, QByteArray> pages = Cd::files(cd.tmp.filePath(QStringLiteral("web")));
        QVERIFY(pages.contains(QStringLiteral("index.html")) && pages.contains(QStringLiteral("back.png")));
        QDir(cd.tmp.filePath(QStringLiteral("web"))).removeRecursively();

        const Run r = runProgram(cd.tmp.path(), exe,
                                 {"--publish", "out.iso", "--dir", "cd/menu", "--cd-root", "cd", "--web"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
        for (const IsoTree tree : {IsoTree::RockRidge, IsoTree::Joliet}) {
            QString failure;
            const QMap<QString, QByteArray> image = isoFiles(cd.tmp.filePath(QStringLiteral("out.iso")), tree, &failure);
            QVERIFY2(!image.isEmpty(), qPrintable(failure));
            for (auto it = pages.constBegin(); it != pages.constEnd(); ++it)
                QVERIFY2(image.value(QStringLiteral("menu/") + it.key()) == *it, qPrintable(it.key()));
            const QByteArray root = image.value(QStringLiteral("index.html"));
            QVERIFY2(root.contains("url=menu/index.html") && root.contains("Sommer Caf\xc3\xa9 2026"), root.constData());
            // The disc's own files are all there as well.
            QVERIFY(image.contains(QStringLiteral("docs/README.TXT")));
        }

        // The program directory's own file of a page's name is kept: no image.
        writeFile(cd.menu(), QStringLiteral("Menu.JS"), "mine");
        const Run clash = runProgram(cd.tmp.path(), exe,
                                     {"--publish", "out2.iso", "--dir", "cd/menu", "--cd-root", "cd", "--web"});
        QCOMPARE(clash.exitCode, 1);
        QVERIFY2(clash.err.contains(QLatin1String("already holds menu/menu.js")), qPrintable(clash.err));
        QVERIFY(!QFileInfo::exists(cd.tmp.filePath(QStringLiteral("out2.iso"))));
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
        QTest::newRow("pipe in the CD root") << "fifo in root" << base << 1
                                             << "docs/pipe: is a named pipe, device or socket" << "";
        QTest::newRow("link out of the CD root") << "link out" << base << 1
                                                 << "docs/out.txt: is a link that leads out of the CD root" << "";
        QTest::newRow("bad label") << "" << base + QStringList{"--volume", "no way"} << 2 << "volume label" << "";
        QTest::newRow("label of 17") << "" << base + QStringList{"--volume", "ABCDEFGHIJKLMNOPQ"} << 2
                                     << "has 17 characters; a CD label holds at most 16" << "";
        QTest::newRow("image file is a pipe") << "fifo out" << base << 2 << "out.iso is a named pipe, not a regular file" << "";
        QTest::newRow("image file is a device node") << "node out" << base << 2 << "out.iso is a device, not a regular file" << "";
        QTest::newRow("program directory outside the CD root")
            << "" << QStringList{"--publish", "out.iso", "--dir", "cd/menu", "--cd-root", "cd/docs"} << 2
            << "does not lie inside the CD root" << "";
        // Nothing on stdout claims what a failed image would have held.
        QTest::newRow("file size limit") << "limit" << base << 1 << "out.iso cannot be written: File too large" << "";
        QTest::newRow("file size limit, its signal not ignored")
            << "limit, signal" << base << 1 << "out.iso cannot be written: File too large" << "";
        // The kernel takes part of a write before it refuses the rest.
        QTest::newRow("file size limit inside a write")
            << "limit, inside" << base << 1 << "out.iso cannot be written: File too large" << "";
        // The image library is loaded only to write the image: one that
        // cannot be loaded, or that lacks what the image needs, is named.
        QTest::newRow("image library not loadable")
            << "no library" << base << 1 << "the image writer cannot start: the CD image library libisofs.so.6 cannot be loaded" << "";
        QTest::newRow("image library without its functions")
            << "other library" << base << 1 << "the image writer cannot start: the CD image library libisofs.so.6 lacks iso_" << "";
    }
    void nothingWritten()
    {
        QFETCH(QString, fault);
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, err);
        QFETCH(QString, out);
        Cd cd;
        const QString docs = cd.root() + QStringLiteral("/docs");
        const QString iso = cd.tmp.filePath(QStringLiteral("out.iso"));
        if (fault == QLatin1String("missing"))
            QVERIFY(QFile::remove(docs + QStringLiteral("/README.TXT")));
        if (fault == QLatin1String("long"))
            writeFile(docs, QString(61, QLatin1Char('n')) + QStringLiteral(".txt"), "x");
        if (fault == QLatin1String("clash"))
            writeFile(docs, QStringLiteral("readme.txt"), "x");
        if (fault == QLatin1String("fifo in root"))
            QVERIFY(makeFifo(docs + QStringLiteral("/pipe")));
        if (fault == QLatin1String("link out"))
            QVERIFY(QFile::link(cd.tmp.path(), docs + QStringLiteral("/out.txt")));
        if (fault == QLatin1String("fifo out"))
            QVERIFY(makeFifo(iso));
        if (fault == QLatin1String("node out")) {
            if (::geteuid() != 0)
                QSKIP("only root makes a device node");
            QCOMPARE(::mknod(QFile::encodeName(iso).constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
        }
        // The loader finds the stand-in first.
        QTemporaryDir libs;
        const QByteArray libPath = qgetenv("LD_LIBRARY_PATH");
        const auto restoreLibPath = qScopeGuard([&] {
            if (libPath.isNull())
                qunsetenv("LD_LIBRARY_PATH");
            else
                qputenv("LD_LIBRARY_PATH", libPath);
        });
        if (fault == QLatin1String("no library") || fault == QLatin1String("other library")) {
            const QString standIn = libs.filePath(QStringLiteral("libisofs.so.6"));
            if (fault == QLatin1String("no library"))
                writeFile(libs.path(), QStringLiteral("libisofs.so.6"), "not a library\n");
            else
                QVERIFY(QFile::copy(mappedLibrary("/libz.so"), standIn)); // a real library, of other functions
            qputenv("LD_LIBRARY_PATH", QFile::encodeName(libs.path()));
        }
        struct stat before {};
        const bool outThere = ::lstat(QFile::encodeName(iso).constData(), &before) == 0;
        const bool limit = fault.startsWith(QLatin1String("limit"));
        const rlim_t size = fault == QLatin1String("limit, inside") ? 100000 : 65536;
        const Run r = runProgram(cd.tmp.path(), exe, args, limit ? size : RLIM_INFINITY,
                                 fault != QLatin1String("limit, signal"));
        QCOMPARE(r.exitCode, exitCode);
        QVERIFY2(r.err.contains(err), qPrintable(r.err));
        QVERIFY2(out.isEmpty() ? r.out.isEmpty() : r.out.startsWith(out), qPrintable(r.out));
        // No image, no piece of one; a pipe or node of that name as it was.
        if (outThere) {
            struct stat after {};
            QCOMPARE(::lstat(QFile::encodeName(iso).constData(), &after), 0);
            QCOMPARE(after.st_mode, before.st_mode);
            QCOMPARE(after.st_rdev, before.st_rdev);
            QCOMPARE(listOf(cd.tmp.path()), (QStringList{"cd", "out.iso"}));
        } else {
            QCOMPARE(listOf(cd.tmp.path()), QStringList{"cd"});
        }
    }

    // The demo directory that the build draws passes the check and makes
    // a CD image as it is: every file of it on the CD (with the build's
    // player and the start-up file that starts it, when there is one).
    void demoPublishedAsItIs()
    {
        const QString demo = qEnvironmentVariable("CV_TEST_BINARY_DIR") + QStringLiteral("/demo");
        if (!QFileInfo(demo + QStringLiteral("/CorvMn.ini")).isFile())
            QSKIP("the build draws the demo directory; ctest names the build");
        QTemporaryDir tmp;
        const Run check = runProgram(tmp.path(), exe, {"--check", "--dir", demo});
        QVERIFY2(check.exitCode == 0 && check.out.isEmpty(), qPrintable(check.out + check.err));
        const QString iso = tmp.filePath(QStringLiteral("demo.iso"));
        const Run r = runProgram(tmp.path(), exe, {"--publish", iso, "--dir", demo});
        QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
        QVERIFY2(r.out.contains(QLatin1String("volume DEMO_DISC, fits a CD")), qPrintable(r.out));
        QMap<QString, QByteArray> want = Cd::files(demo);
        if (!builtPlayer().isEmpty()) {
            want.insert(QStringLiteral("corvplay.exe"), readAll(builtPlayer()));
            want.insert(QStringLiteral("autorun.inf"),
                        "[autorun]\r\nopen=corvplay.exe\r\nicon=corvplay.exe\r\naction=Demo Disc\r\nlabel=DEMO_DISC\r\n");
        }
        QString why;
        QCOMPARE(isoFiles(iso, IsoTree::Joliet, &why), want);
        QCOMPARE(jolietLabel(iso), QStringLiteral("DEMO_DISC"));
    }

    // The player the build made is the one the CD carries, in the program
    // directory, started by the start-up file at the root.
    void buildsPlayerOnTheCd()
    {
        if (builtPlayer().isEmpty())
            QSKIP("the build has no player (player/corvplay.exe)");
        Cd cd;
        QVERIFY(QFile::remove(cd.menu() + QStringLiteral("/AutoRun.inf")));
        const Run r = runProgram(cd.tmp.path(), exe, {"--publish", "out.iso", "--dir", "cd/menu", "--cd-root", "cd"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
        QVERIFY2(r.out.contains(QLatin1String("is placed at menu\\corvplay.exe")), qPrintable(r.out));
        QString why;
        const QMap<QString, QByteArray> files = isoFiles(cd.tmp.filePath(QStringLiteral("out.iso")), IsoTree::Joliet, &why);
        QCOMPARE(files.value(QStringLiteral("menu/corvplay.exe")), readAll(builtPlayer()));
        QCOMPARE(files.value(QStringLiteral("autorun.inf")),
                 QByteArray("[autorun]\r\nopen=menu\\corvplay.exe\r\nicon=menu\\corvplay.exe\r\naction=Sommer Caf\xe9 "
                            "2026\r\nlabel=SOMMER_CAF__2026\r\n"));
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

    // --volume as the label box takes it: spaces around dropped, upper
    // case, up to the 16 characters the Joliet tree holds.
    void volumeLabelGiven_data()
    {
        QTest::addColumn<QString>("volume");
        QTest::addColumn<QString>("label");
        QTest::newRow("lower case") << "Spring_26" << "SPRING_26";
        QTest::newRow("spaces around") << "  spring_26 " << "SPRING_26";
        QTest::newRow("16 characters") << "abcdefghijklmnop" << "ABCDEFGHIJKLMNOP";
    }
    void volumeLabelGiven()
    {
        QFETCH(QString, volume);
        QFETCH(QString, label);
        Cd cd;
        const Run r = runProgram(cd.tmp.path(), exe,
                                 {"--publish", "out.iso", "--dir", "cd/menu", "--cd-root", "cd", "--volume", volume});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY2(r.out.contains(QStringLiteral("volume %1,").arg(label)), qPrintable(r.out));
        QCOMPARE(jolietLabel(cd.tmp.filePath(QStringLiteral("out.iso"))), label);
    }
};

QTEST_MAIN(TestPublish)
#include "tst_publish.moc"
