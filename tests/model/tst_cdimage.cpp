// The CD image's plan and write on the real file system, read back with
// xorriso: labels, names a CD cannot hold, links, unreadable and special
// files, the file written to, files that change while the image is
// written, modes and dates, the media the image fits, the menu player and
// the CD start-up file, and a cancelled write that leaves no file.

#include "model/cdfilestream.h"
#include "model/cdimage.h"
#include "model/menufile/menufile.h"
#include "support/fixtures.h"
#include "support/isoread.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <fcntl.h>
#include <unistd.h>

using namespace cvtest;

namespace {

// Hidden and System bring in dot files, pipes, sockets, device nodes and broken links. Without
// them a leftover temporary file could go unnoticed where a test expects an empty folder. The
// entries come sorted by name, so tests can compare them with a fixed list.
QStringList listOf(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Opens a folder to everyone (a QTemporaryDir is its owner's only), so that
// the user nobody can walk it.
void openToAll(const QString &dir) { ::chmod(QFile::encodeName(dir).constData(), 0755); }

// Binding a Unix socket to a path creates its node in the file system, and the node stays after
// the descriptor is closed. The test needs only that node; nothing listens on it.
bool makeSocket(const QString &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un a {};
    a.sun_family = AF_UNIX;
    const QByteArray p = QFile::encodeName(path);
    // The comparison is strict so that one byte of sun_path is left over. The structure starts
    // zeroed, and that byte ends the path, which the copy below brings without its terminator.
    if (fd < 0 || size_t(p.size()) >= sizeof a.sun_path)
        return false;
    std::memcpy(a.sun_path, p.constData(), size_t(p.size()));
    const bool ok = ::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0;
    ::close(fd);
    return ok;
}

// A character device node like /dev/null, made in a test's own folder.
bool makeNode(const QString &path)
{
    return ::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
}

// The plan and image of a CD root without a player; the plan's errors
// must be none.
QString writeImage(const QString &root, const QString &iso, const QString &player = QString(),
                   const QString &programDir = QString())
{
    // An empty programDir means that the root is itself the program directory. The result is empty
    // on success and otherwise the plan's errors or the write's, so a QCOMPARE with an empty
    // string prints the reason when it fails.
    const cv::CdImagePlan p =
        cv::planCdImage(programDir.isEmpty() ? root : programDir, root, QStringLiteral("L"), iso, player);
    if (!p.errors.isEmpty())
        return p.errors.join(QLatin1Char('\n'));
    const cv::CdImageResult r = cv::writeCdImage(p, iso);
    return r.ok ? QString() : r.error;
}

} // namespace

class TestCdImage : public QObject {
    Q_OBJECT
private slots:
    void labelFromCaption_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("label");
        QTest::newRow("words") << "My Demo Disc" << "MY_DEMO_DISC";
        QTest::newRow("blanks around") << "  Menu  " << "MENU";
        QTest::newRow("digits and underscore kept") << "cd_2 of 3" << "CD_2_OF_3";
        QTest::newRow("accents and signs") << QStringLiteral("Caf\u00e9 & Bar!") << "CAF____BAR_";
        QTest::newRow("outside the plane is one character") << QStringLiteral("a\U0001F600b") << "A_B";
        QTest::newRow("cut at 16, what Joliet holds") << QString(40, QLatin1Char('x')) << QString(16, QLatin1Char('X'));
        QTest::newRow("empty") << "" << "CDROM";
    }
    void labelFromCaption()
    {
        QFETCH(QString, caption);
        QFETCH(QString, label);
        QCOMPARE(cv::volumeLabelFromCaption(caption), label);
        QCOMPARE(cv::volumeLabelProblem(label), QString());
    }

    // The label box and --volume share one rule: spaces around dropped,
    // upper case, then 1 to 16 of A-Z, 0-9 and _.
    void typedLabels_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("problem"); // empty: the label is used
        QTest::newRow("16 characters") << "abcdefghijklmnop" << "ABCDEFGHIJKLMNOP" << "";
        QTest::newRow("17 characters") << "abcdefghijklmnopq" << "ABCDEFGHIJKLMNOPQ" << "has 17 characters; a CD label holds at most 16";
        QTest::newRow("spaces around") << "  spring_26 " << "SPRING_26" << "";
        QTest::newRow("space inside") << "no way" << "NO WAY" << "holds \" \"";
        QTest::newRow("only spaces") << "   " << "" << "is empty";
    }
    void typedLabels()
    {
        QFETCH(QString, typed);
        QFETCH(QString, label);
        QFETCH(QString, problem);
        QCOMPARE(cv::typedVolumeLabel(typed), label);
        const QString said = cv::volumeLabelProblem(label);
        if (problem.isEmpty())
            QCOMPARE(said, QString());
        else
            QVERIFY2(said.contains(problem), qPrintable(said));
    }

    // The label is what the Joliet tree holds, the one Windows shows.
    void labelInTheJolietTree()
    {
        if (xorrisoPath().isEmpty())
            QSKIP("xorriso reads the image back; scripts/install-deps.sh installs it");
        QTemporaryDir cd, out;
        writeFile(cd.path(), QStringLiteral("a.txt"), "a");
        // Full length and with no letter twice, so a label cut short or mixed up on its way into
        // the image would show.
        const QString label = QStringLiteral("ABCDEFGHIJKLMNOP");
        // With an empty second argument the program directory itself is the CD root. The last
        // argument, the image's own path, may also be empty while planning.
        const cv::CdImagePlan p = cv::planCdImage(cd.path(), QString(), label, QString());
        QCOMPARE(p.errors, QStringList());
        const QString iso = out.filePath(QStringLiteral("cd.iso"));
        const cv::CdImageResult r = cv::writeCdImage(p, iso);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(jolietLabel(iso), label);
    }

    void mediaFit_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("fit");
        // Capacities are counted in blocks of 2048 bytes: 737,280,000 bytes for the CD,
        // 4,700,372,992 for the DVD and 8,547,991,552 for the double-layer one. The factors are
        // widened first, because the two DVD products do not fit 32 bits.
        const qint64 cd = qint64(360000) * 2048, dvd = qint64(2295104) * 2048, dl = qint64(4173824) * 2048;
        QTest::newRow("small") << qint64(1 << 20) << "fits a CD (700 MB)";
        QTest::newRow("a full CD") << cd << "fits a CD (700 MB)";
        // Each limit includes its last byte, so a full disc still fits and one byte more moves the
        // image on to the next medium.
        QTest::newRow("one byte more") << cd + 1 << "too large for a CD; fits a DVD (4.7 GB)";
        QTest::newRow("a full DVD") << dvd << "too large for a CD; fits a DVD (4.7 GB)";
        QTest::newRow("beyond a DVD") << dvd + 1 << "too large for a CD; fits a double-layer DVD (8.5 GB)";
        QTest::newRow("a full double-layer DVD") << dl << "too large for a CD; fits a double-layer DVD (8.5 GB)";
        QTest::newRow("12 GiB") << (qint64(12) << 30) << "too large for a CD, a DVD and a double-layer DVD";
    }
    void mediaFit()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, fit);
        QCOMPARE(cv::mediaFit(bytes), fit);
    }

    // The size is known before anything is written: an image that fits no
    // CD is asked about first, and refusing it writes nothing.
    void sizeAskedBeforeWriting()
    {
        QTemporaryDir cd, out;
        // 750 MiB is 786,432,000 bytes, more than the 737,280,000 of a CD. The file is sparse, so
        // the test does not need that much disk.
        QVERIFY(makeSparse(cd.filePath(QStringLiteral("big.bin")), qint64(750) << 20));
        const cv::CdImagePlan p = cv::planCdImage(cd.path(), QString(), QStringLiteral("L"), QString());
        QCOMPARE(p.errors, QStringList());
        qint64 asked = 0;
        int progressCalls = 0;
        // The first callback reports progress and the second is asked about the total size.
        // Answering false to the second refuses the image.
        const cv::CdImageResult r = cv::writeCdImage(
            p, out.filePath(QStringLiteral("cd.iso")), [&](qint64, qint64) { return ++progressCalls > 0; },
            [&](qint64 total) {
                asked = total;
                return false;
            });
        QVERIFY(r.cancelled);
        // The total is more than the file alone, since the image also holds its own directory
        // structures.
        QVERIFY(asked > (qint64(750) << 20));
        QVERIFY(!cv::fitsCd(asked));
        // No progress call and an empty folder together show that the question came ahead of the
        // first block.
        QCOMPARE(progressCalls, 0);
        QCOMPARE(listOf(out.path()), QStringList());
    }

    void namesACdCannotHold_data()
    {
        QTest::addColumn<QStringList>("files"); // below the CD root; the program directory is "menu"
        QTest::addColumn<QString>("named");     // the file the one error names; empty: no error

        // The extension counts: 60 letters and ".txt" make 64 characters, the most that is
        // accepted, and 61 make 65.
        const QString n64 = QString(60, QLatin1Char('a')) + QStringLiteral(".txt");
        const QString n65 = QString(61, QLatin1Char('a')) + QStringLiteral(".txt");
        QTest::newRow("64 characters fit") << QStringList{n64} << "";
        QTest::newRow("65 characters") << QStringList{n65} << n65;
        QTest::newRow("long name deep down") << QStringList{"docs/sub/" + n65} << "docs/sub/" + n65;
        // The two names are distinct here but equal once case is ignored. The pair gives a single
        // error, not one for each name.
        QTest::newRow("case clash") << QStringList{"Read.txt", "READ.TXT"} << "Read.txt";
        QTest::newRow("case clash of a file and a directory") << QStringList{"data", "DATA/x.txt"} << "data";
        QTest::newRow("same name in two directories is fine") << QStringList{"a/x.txt", "b/x.txt"} << "";
        // ISO 9660 itself uses the semicolon to set a version number off from a file name.
        QTest::newRow("semicolon") << QStringList{"v;1.txt"} << "v;1.txt";
        QTest::newRow("colon") << QStringList{"a:b.txt"} << "a:b.txt";
        QTest::newRow("question mark") << QStringList{"what?.txt"} << "what?.txt";
        QTest::newRow("control character") << QStringList{"tab\there.txt"} << "tab\there.txt";
        // Joliet keeps names in UCS-2, which has no room for a character beyond the basic plane.
        // The accented letters of the next row lie within it.
        QTest::newRow("outside UCS-2") << QStringList{QStringLiteral("smile\U0001F600.txt")}
                                       << QStringLiteral("smile\U0001F600.txt");
        QTest::newRow("Western letters are fine") << QStringList{QStringLiteral("Caf\u00e9 \u00fcber.txt")} << "";
        // No error is expected. The root already has a start-up file, whatever its spelling, so
        // the one in "menu" is not placed there and the two never meet in one folder.
        QTest::newRow("start-up file clashes with the root's own")
            << QStringList{"menu/autorun.inf", "Autorun.Inf"} << "";
    }
    void namesACdCannotHold()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, named);
        QTemporaryDir tmp;
        QDir root(tmp.path());
        // Made for every row, also those whose files lie elsewhere, because the program directory
        // passed to the plan has to exist inside the root.
        root.mkpath(QStringLiteral("menu"));
        for (const QString &f : files) {
            root.mkpath(QFileInfo(root.filePath(f)).path());
            writeFile(tmp.path(), f, "x");
        }
        const cv::CdImagePlan p =
            cv::planCdImage(root.filePath(QStringLiteral("menu")), tmp.path(), QStringLiteral("L"), QString());
        if (named.isEmpty()) {
            QCOMPARE(p.errors, QStringList());
        } else {
            // Exactly one error, which opens with the path relative to the CD root and a colon. A
            // second message about the same fault would fail the row.
            QCOMPARE(p.errors.size(), 1);
            QVERIFY2(p.errors.first().startsWith(named + QLatin1Char(':')), qPrintable(p.errors.first()));
        }
    }

    void startupFile_data()
    {
        QTest::addColumn<QString>("inProgram"); // the start-up file in the program directory, or empty
        QTest::addColumn<QString>("atRoot");    // already at the CD root, or empty
        QTest::addColumn<bool>("programIsRoot");
        QTest::addColumn<QString>("placed");    // placed at the image's root from the program directory
        // The file is found whatever its case and goes to the root with its own spelling.
        QTest::newRow("moved to the root") << "AutoRun.INF" << "" << false << "AutoRun.INF";
        QTest::newRow("root has its own") << "autorun.inf" << "AUTORUN.INF" << false << "";
        // The start-up file is at the root already, so there is nothing to place.
        QTest::newRow("program directory is the root") << "autorun.inf" << "" << true << "";
        QTest::newRow("none") << "" << "" << false << "";
    }
    void startupFile()
    {
        QFETCH(QString, inProgram);
        QFETCH(QString, atRoot);
        QFETCH(bool, programIsRoot);
        QFETCH(QString, placed);
        QTemporaryDir tmp;
        QDir(tmp.path()).mkpath(QStringLiteral("menu"));
        const QString prog = programIsRoot ? tmp.path() : tmp.filePath(QStringLiteral("menu"));
        if (!inProgram.isEmpty())
            writeFile(prog, inProgram, "[autorun]\r\n");
        if (!atRoot.isEmpty())
            writeFile(tmp.path(), atRoot, "[autorun]\r\n");
        const cv::CdImagePlan p = cv::planCdImage(prog, tmp.path(), QStringLiteral("L"), QString());
        QCOMPARE(p.errors, QStringList());
        // startupFile is a path, of which only the name matters here. For an empty path the name
        // is empty too, which is what the rows without a placed file expect.
        QCOMPARE(QFileInfo(p.startupFile).fileName(), placed);
    }

    // A link inside the CD root is on the CD as the content it leads to,
    // in every tree; one that leads out, nowhere or in a loop is an error
    // before anything is written.
    void links_data()
    {
        QTest::addColumn<QString>("link");   // below the CD root
        QTest::addColumn<QString>("target"); // as the link holds it
        QTest::addColumn<QString>("error");  // empty: the link's path holds the content of `content`
        QTest::addColumn<QString>("content");
        QTest::newRow("beside it") << "menu/DemoWeb.bmp" << "WebButton.bmp" << "" << "menu/WebButton.bmp";
        QTest::newRow("to the current version") << "setup/setup.exe" << "setup-1.0.exe" << "" << "setup/setup-1.0.exe";
        QTest::newRow("up and down") << "menu/logo.bmp" << "../art/logo.bmp" << "" << "art/logo.bmp";
        QTest::newRow("a folder") << "manual" << "docs" << "" << "docs/readme.txt";
        // OUTSIDE stands for the absolute path of a file beyond the root. That path is known only
        // once links() has made its temporary directory, and is put in there.
        QTest::newRow("out of the root") << "docs/outside.txt" << "OUTSIDE" << "is a link that leads out of the CD root" << "";
        QTest::newRow("nowhere") << "docs/gone.txt" << "missing.txt" << "is a link that leads nowhere" << "";
        // This row gives only half of the loop; the body adds the link from b.txt back to a.txt.
        QTest::newRow("in a loop of links") << "docs/a.txt" << "b.txt" << "is a link that leads in a loop" << "";
        // Seen from "docs", ".." is the CD root, which holds "docs" again, so following the link
        // would never end.
        QTest::newRow("to a folder holding it") << "docs/up" << ".." << "is a link that leads in a loop" << "";
    }
    void links()
    {
        QFETCH(QString, link);
        QFETCH(QString, target);
        QFETCH(QString, error);
        QFETCH(QString, content);
        if (xorrisoPath().isEmpty())
            QSKIP("xorriso reads the image back; scripts/install-deps.sh installs it");
        QTemporaryDir tmp, out;
        const QString root = tmp.filePath(QStringLiteral("cd"));
        for (const char *d : {"cd/menu", "cd/setup", "cd/art", "cd/docs", "elsewhere"})
            QDir(tmp.path()).mkpath(QString::fromLatin1(d));
        writeFile(root + QStringLiteral("/menu"), QStringLiteral("WebButton.bmp"), "web button");
        writeFile(root + QStringLiteral("/setup"), QStringLiteral("setup-1.0.exe"), "MZ setup");
        writeFile(root + QStringLiteral("/art"), QStringLiteral("logo.bmp"), "logo");
        writeFile(root + QStringLiteral("/docs"), QStringLiteral("readme.txt"), "read me");
        const QString outside = writeFile(tmp.filePath(QStringLiteral("elsewhere")), QStringLiteral("x.txt"), "outside");
        const QString linkPath = root + QLatin1Char('/') + link;
        // The target is stored as written, and a relative one is resolved from the folder that
        // holds the link, not from the working directory. That is why "../art/logo.bmp" works from
        // "menu".
        QVERIFY(::symlink(QFile::encodeName(target == QLatin1String("OUTSIDE") ? outside : target).constData(),
                          QFile::encodeName(linkPath).constData())
                == 0);
        if (target == QLatin1String("b.txt"))
            QVERIFY(QFile::link(QStringLiteral("a.txt"), root + QStringLiteral("/docs/b.txt")));

        const cv::CdImagePlan p = cv::planCdImage(root, QString(), QStringLiteral("L"), QString());
        const QString iso = out.filePath(QStringLiteral("cd.iso"));
        if (!error.isEmpty()) {
            // The message names the link by its path below the root, not the file it leads to.
            QVERIFY2(!p.errors.isEmpty() && p.errors.first().startsWith(link + QStringLiteral(": ") + error),
                     qPrintable(p.errors.join(QLatin1Char('|'))));
            // Writing goes ahead in the test although the plan has errors, to show that
            // writeCdImage refuses such a plan by itself.
            QVERIFY(!cv::writeCdImage(p, iso).ok);
            QCOMPARE(listOf(out.path()), QStringList());
            return;
        }
        QCOMPARE(p.errors, QStringList());
        const cv::CdImageResult r = cv::writeCdImage(p, iso);
        QVERIFY2(r.ok, qPrintable(r.error));
        const QByteArray want = readAll(root + QLatin1Char('/') + content);
        // isDir() looks through the link. For the link "manual" the file to look for in the image
        // is therefore "manual/readme.txt".
        const QString inImage = QFileInfo(linkPath).isDir() ? link + QStringLiteral("/readme.txt") : link;
        QString why;
        // Rock Ridge and Joliet both keep full names, so the content can be looked up by path in
        // each tree.
        for (const IsoTree t : {IsoTree::RockRidge, IsoTree::Joliet}) {
            const QMap<QString, QByteArray> files = isoFiles(iso, t, &why);
            QVERIFY2(!files.isEmpty(), qPrintable(why));
            QCOMPARE(files.value(inImage), want);
        }
        // Plain ISO 9660 names are shortened; the content is there twice.
        const QList<QByteArray> plain = isoFiles(iso, IsoTree::Iso9660, &why).values();
        // Every file of the tree has different content, so the bytes sought must turn up exactly
        // twice: once for the original and once for the link.
        QCOMPARE(plain.count(want), 2);
    }

    // Run as a user who may not read them, a file or folder of mode 000
    // stops the image, named; a readable one does not.
    void unreadableAsNobody_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("error"); // empty: no error
        QTest::newRow("file of mode 000") << "docs/secret.txt" << false << 0 << "docs/secret.txt: cannot be read (Permission denied)";
        QTest::newRow("folder of mode 000") << "docs/private" << true << 0
                                            << "docs/private: the folder cannot be read (Permission denied)";
        QTest::newRow("readable file") << "docs/open.txt" << false << 0644 << "";
    }
    void unreadableAsNobody()
    {
        QFETCH(QString, entry);
        QFETCH(bool, folder);
        QFETCH(int, mode);
        QFETCH(QString, error);
        if (::geteuid() != 0)
            QSKIP("needs root to drop to the user nobody; as an ordinary user mode 000 holds already");
        QTemporaryDir tmp;
        // Every folder on the way has to admit other users. Otherwise the plan would stumble over
        // a parent and not over the entry under test.
        openToAll(tmp.path());
        const QString root = tmp.filePath(QStringLiteral("cd"));
        QDir(root).mkpath(QStringLiteral("docs"));
        openToAll(root);
        openToAll(root + QStringLiteral("/docs"));
        writeFile(root + QStringLiteral("/docs"), QStringLiteral("readme.txt"), "read me");
        ::chmod(QFile::encodeName(root + QStringLiteral("/docs/readme.txt")).constData(), 0644);
        const QString path = root + QLatin1Char('/') + entry;
        if (folder) {
            QVERIFY(QDir().mkdir(path));
            // The file goes in while the folder is still open. The expected error names the folder
            // alone, as what lies in a closed folder cannot be listed.
            writeFile(path, QStringLiteral("inside.txt"), "inside");
        } else {
            writeFile(QFileInfo(path).path(), QFileInfo(path).fileName(), "words");
        }
        // The mode is set after the content is written, so that the preparation does not depend on
        // it.
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
        const QString outDir = tmp.filePath(QStringLiteral("out"));
        // The output folder is made by root but the image is written by nobody, hence the mode
        // 0777 below.
        QVERIFY(QDir().mkdir(outDir));
        ::chmod(QFile::encodeName(outDir).constData(), 0777);

        // 0: the plan says exactly the error and the write makes nothing;
        // 1: the plan is clean and the image is written; else a failure.
        const int rc = asNobody([&] {
            // Both calls run inside the callback, since the plan and the write each have to meet
            // the permissions as nobody.
            const cv::CdImagePlan p = cv::planCdImage(root, QString(), QStringLiteral("L"), QString());
            const cv::CdImageResult r = cv::writeCdImage(p, outDir + QStringLiteral("/cd.iso"));
            // The whole list is compared, so any further error, such as one about the file inside
            // the closed folder, gives 2 and fails the row. The code 3 marks a readable file that
            // was refused.
            if (!error.isEmpty())
                return p.errors == QStringList{error} && !r.ok ? 0 : 2;
            return p.errors.isEmpty() && r.ok ? 1 : 3;
        });
        QCOMPARE(rc, error.isEmpty() ? 1 : 0);
        QCOMPARE(listOf(outDir), error.isEmpty() ? QStringList{"cd.iso"} : QStringList());
        ::chmod(QFile::encodeName(path).constData(), 0755); // for the clean-up
    }

    // A pipe, socket or device node in the CD root is an error before
    // anything is written.
    void specialFilesInTheRoot_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("named pipe") << "fifo";
        QTest::newRow("socket") << "socket";
        QTest::newRow("device node") << "node";
    }
    void specialFilesInTheRoot()
    {
        QFETCH(QString, kind);
        QTemporaryDir cd, out;
        writeFile(cd.path(), QStringLiteral("a.txt"), "a");
        const QString path = cd.filePath(QStringLiteral("thing"));
        if (kind == QLatin1String("node") && ::geteuid() != 0)
            QSKIP("only root makes a device node");
        // Each helper makes its node at the same path, so the three rows share one expected
        // message.
        const bool made = kind == QLatin1String("fifo") ? makeFifo(path)
            : kind == QLatin1String("socket")           ? makeSocket(path)
                                                        : makeNode(path);
        QVERIFY(made);
        const cv::CdImagePlan p = cv::planCdImage(cd.path(), QString(), QStringLiteral("L"), QString());
        // The message is the same for all three kinds and is the only one; the ordinary a.txt
        // beside the node is not named.
        QCOMPARE(p.errors, QStringList{"thing: is a named pipe, device or socket; a CD holds only files and folders"});
        QVERIFY(!cv::writeCdImage(p, out.filePath(QStringLiteral("cd.iso"))).ok);
        QCOMPARE(listOf(out.path()), QStringList());
    }

    // The image is written only as a new file or over an older regular
    // one: a pipe, a device node, a folder or a link of that name stays.
    void imageFileThatIsNoFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("says"); // empty: written
        QTest::newRow("named pipe") << "fifo" << "is a named pipe, not a regular file";
        QTest::newRow("device node") << "node" << "is a device, not a regular file";
        QTest::newRow("folder") << "folder" << "is a folder, not a regular file";
        QTest::newRow("link to a file") << "link" << "is a link, not a regular file";
        QTest::newRow("an older image") << "file" << "";
    }
    void imageFileThatIsNoFile()
    {
        QFETCH(QString, kind);
        QFETCH(QString, says);
        if (kind == QLatin1String("node") && ::geteuid() != 0)
            QSKIP("only root makes a device node");
        QTemporaryDir cd, out;
        writeFile(cd.path(), QStringLiteral("a.txt"), "a");
        const QString iso = out.filePath(QStringLiteral("cd.iso"));
        // This file has two uses: it is what the link row points to, and its content shows whether
        // a write went through the link.
        const QString other = writeFile(out.path(), QStringLiteral("other.txt"), "kept");
        struct stat before {};
        if (kind == QLatin1String("fifo"))
            QVERIFY(makeFifo(iso));
        else if (kind == QLatin1String("node"))
            QVERIFY(makeNode(iso));
        else if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkdir(iso));
        else if (kind == QLatin1String("link"))
            QVERIFY(QFile::link(other, iso));
        else
            writeFile(out.path(), QStringLiteral("cd.iso"), "old image");
        // lstat looks at the link itself where stat would look at the file behind it. The state is
        // taken before the write, to be compared afterwards.
        QCOMPARE(::lstat(QFile::encodeName(iso).constData(), &before), 0);

        // imageTargetProblem can be asked ahead of any plan, and has to agree with what the write
        // later does.
        QCOMPARE(cv::imageTargetProblem(iso).isEmpty(), says.isEmpty());
        const cv::CdImagePlan p = cv::planCdImage(cd.path(), QString(), QStringLiteral("L"), iso);
        const cv::CdImageResult r = cv::writeCdImage(p, iso);
        struct stat after {};
        QCOMPARE(::lstat(QFile::encodeName(iso).constData(), &after), 0);
        if (says.isEmpty()) {
            QVERIFY2(r.ok, qPrintable(r.error));
            QVERIFY(S_ISREG(after.st_mode));
            // The reported byte count has to match the file on disk, which also shows that nothing
            // of the older image is left over at its end.
            QCOMPARE(QFileInfo(iso).size(), r.bytes);
        } else {
            QVERIFY(!r.ok);
            QVERIFY2(r.error.contains(says), qPrintable(r.error));
            // Type and mode, device number and inode together show that the node is the same one.
            // A node deleted and made anew would normally differ in its inode.
            QCOMPARE(after.st_mode, before.st_mode);
            QCOMPARE(after.st_rdev, before.st_rdev);
            QCOMPARE(after.st_ino, before.st_ino);
            QCOMPARE(readAll(other), QByteArray("kept"));
        }
        // The list is the same in every row: the entry keeps its name whether it was replaced or
        // refused, and no temporary file stays beside it.
        QCOMPARE(listOf(out.path()), (QStringList{"cd.iso", "other.txt"}));
    }

    // A file cut, grown or rewritten by another process while the image is
    // written fails the run, naming it, and leaves no file.
    void fileChangedWhileWritten_data()
    {
        QTest::addColumn<QStringList>("change"); // the command run, with FILE for the file
        QTest::addColumn<QString>("says");
        QTest::newRow("cut") << QStringList{"truncate", "-s", "1000", "FILE"} << "changed its size while the image was written";
        QTest::newRow("grown") << QStringList{"truncate", "-s", "+1M", "FILE"} << "changed its size while the image was written";
        // dd puts ten zero bytes over the first ten letters, and notrunc keeps the rest. The size
        // stays at 4 MiB, so a comparison of sizes cannot notice this change, and the row expects
        // the other message.
        QTest::newRow("rewritten in place")
            << QStringList{"dd", "if=/dev/zero", "of=FILE", "bs=1", "count=10", "conv=notrunc", "status=none"}
            << "was changed while the image was written";
    }
    void fileChangedWhileWritten()
    {
        QFETCH(QStringList, change);
        QFETCH(QString, says);
        QTemporaryDir cd, out;
        // Four mebibytes give the write enough progress calls for the change to fall in the middle
        // of it.
        const QString big = writeFile(cd.path(), QStringLiteral("big.bin"), QByteArray(4 << 20, 'b'));
        // A file's time changes in steps of the file system's clock: make
        // the rewrite's time surely another.
        const timespec past[2] = {{1000000000, 0}, {1000000000, 0}};
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(big).constData(), past, 0), 0);
        // The rows are built before the file exists, so its path replaces the word FILE here. In
        // the dd row that happens inside "of=FILE".
        for (QString &a : change)
            a.replace(QStringLiteral("FILE"), big);
        // The plan is made from the unchanged file; the change comes only once the write is under
        // way.
        const cv::CdImagePlan p = cv::planCdImage(cd.path(), QString(), QStringLiteral("L"), QString());
        QCOMPARE(p.errors, QStringList());
        int calls = 0;
        int ran = -1;
        const cv::CdImageResult r = cv::writeCdImage(p, out.filePath(QStringLiteral("cd.iso")), [&](qint64, qint64) {
            // The command runs inside the third progress call, and execute() returns only when it
            // has ended, so the file is changed by the time the write goes on. Later calls leave
            // it alone.
            if (++calls == 3)
                ran = QProcess::execute(change.first(), change.mid(1));
            return true;
        });
        // `ran` starts at -1 and becomes the command's exit code. Zero shows both that the third
        // call came and that the command worked; without this check a missing tool could look like
        // a fault of the write.
        QCOMPARE(ran, 0);
        QVERIFY(!r.ok);
        QVERIFY2(r.error.startsWith(QStringLiteral("big.bin: ") + says), qPrintable(r.error));
        QCOMPARE(listOf(out.path()), QStringList());
    }

    // A file that is gone, or a named pipe, by the time the image is
    // written (after the walk found a file there): the run fails at once,
    // naming it, never waiting on the pipe, and leaves no file.
    void fileReplacedAfterThePlan_data()
    {
        QTest::addColumn<bool>("pipe");
        QTest::addColumn<QString>("says");
        QTest::newRow("removed") << false << "notes.txt: cannot be read (No such file or directory)";
        QTest::newRow("a named pipe in its place") << true << "notes.txt: was changed since the CD root was looked "
                                                              "at: it is no file now";
    }
    void fileReplacedAfterThePlan()
    {
        QFETCH(bool, pipe);
        QFETCH(QString, says);
        QTemporaryDir cd, out;
        const QString notes = writeFile(cd.path(), QStringLiteral("notes.txt"), "notes");
        const cv::CdImagePlan p = cv::planCdImage(cd.path(), QString(), QStringLiteral("L"), QString());
        QCOMPARE(p.errors, QStringList());
        QVERIFY(QFile::remove(notes));
        if (pipe)
            QVERIFY(makeFifo(notes));
        const cv::CdImageResult r = cv::writeCdImage(p, out.filePath(QStringLiteral("cd.iso")));
        QVERIFY(!r.ok);
        QCOMPARE(r.error, says);
        QCOMPARE(listOf(out.path()), QStringList());
    }

    // Each file keeps its modification time in every tree, and in the Rock
    // Ridge tree its permissions and owner, as "xorriso -as mkisofs -R -J"
    // keeps them: the Joliet and ISO 9660 trees, which Windows reads, list
    // the same records (dates, flags, sizes, places, names) as xorriso's.
    // The image is ISO level 3 (files of 4 GiB and more, on a DVD), so
    // xorriso is asked for that level too: at its default level 1 the ISO
    // 9660 tree holds 8.3 names instead.
    void modesAndDatesAsMkisofs()
    {
        if (xorrisoPath().isEmpty() || isoinfoPath().isEmpty())
            QSKIP("xorriso makes the image to compare with and isoinfo lists it; scripts/install-deps.sh installs "
                  "both");
        QTemporaryDir tmp;
        const QString root = tmp.filePath(QStringLiteral("cd"));
        QDir(root).mkpath(QStringLiteral("bin"));
        QDir(root).mkpath(QStringLiteral("private"));
        struct F {
            const char *path;
            mode_t mode;
            time_t when;
        };
        const F files[] = {{"bin/setup.exe", 0755, 1262304000},  {"readme.txt", 0644, 1300000000},
                           {"private/notes.txt", 0600, 946684800}, {"locked.txt", 0444, 1500000000},
                           {"café.txt", 0644, 1600000000},       {".hidden", 0644, 1650000000},
                           {"bin", 0750, 1400000000},            {"private", 0700, 1100000000},
                           {"", 0755, 1200000000}};
        writeFile(root + QStringLiteral("/bin"), QStringLiteral("setup.exe"), "MZ");
        writeFile(root, QStringLiteral("readme.txt"), "read me");
        writeFile(root + QStringLiteral("/private"), QStringLiteral("notes.txt"), "notes");
        writeFile(root, QStringLiteral("locked.txt"), "locked");
        writeFile(root, QStringLiteral("café.txt"), "accented");
        writeFile(root, QStringLiteral(".hidden"), "dot");
        for (const F &f : files) {
            const QByteArray path = QFile::encodeName(root + QLatin1Char('/') + QString::fromUtf8(f.path));
            const timespec t[2] = {{f.when, 0}, {f.when, 0}};
            QCOMPARE(::chmod(path.constData(), f.mode), 0);
            QCOMPARE(::utimensat(AT_FDCWD, path.constData(), t, 0), 0);
        }
        const QString ours = tmp.filePath(QStringLiteral("ours.iso")), theirs = tmp.filePath(QStringLiteral("theirs.iso"));
        QCOMPARE(writeImage(root, ours), QString());
        QProcess x;
        x.start(xorrisoPath(), {"-as", "mkisofs", "-iso-level", "3", "-R", "-J", "-o", theirs, root});
        QVERIFY(x.waitForFinished(60000));
        QCOMPARE(x.exitCode(), 0);
        const QStringList listing = isoListing(ours);
        QVERIFY(listing.size() > 6);
        QCOMPARE(listing, isoListing(theirs));
        for (const IsoTree tree : {IsoTree::Joliet, IsoTree::Iso9660}) {
            QString why;
            const QStringList mine = isoinfoListing(ours, tree, &why);
            QVERIFY2(mine.size() > 6, qPrintable(why));
            // The dates are there to be compared: none is the day of the burn.
            QVERIFY(mine.filter(QLocale::c().toString(QDate::currentDate(), QStringLiteral("MMM d yyyy"))).isEmpty());
            QCOMPARE(mine, isoinfoListing(theirs, tree));
        }
    }

    // The menu player goes into the program directory of the image, and
    // the start-up file that starts it to the root, unless the CD brings
    // its own; the program directory's own player is kept.
    void playerAndStartupFile_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("playerOnCd"); // in the image (Joliet), empty: none
        QTest::addColumn<QString>("playerFrom"); // "stand-in" or "own"
        QTest::addColumn<QString>("autorun");    // the root's autorun.inf, empty: none
        // The start-up file has CRLF line ends, and its paths start at the CD root with
        // backslashes. The label line repeats the volume label given to the plan.
        const QString made = QStringLiteral("[autorun]\r\nopen=menu\\corvplay.exe\r\nicon=menu\\corvplay.exe\r\nlabel=MY_CD\r\n");
        QTest::newRow("player added, start-up file made") << "" << "menu/corvplay.exe" << "stand-in" << made;
        // The player is recognised whatever its case, and the generated start-up file repeats the
        // spelling found on disk.
        QTest::newRow("program directory's own player kept")
            << "own player" << "menu/CorvPlay.EXE" << "own"
            << "[autorun]\r\nopen=menu\\CorvPlay.EXE\r\nicon=menu\\CorvPlay.EXE\r\nlabel=MY_CD\r\n";
        // The root's file opens something else, yet the player is still added to the program
        // directory.
        QTest::newRow("the root's start-up file kept") << "root autorun" << "menu/corvplay.exe" << "stand-in"
                                                       << "[autorun]\r\nopen=setup.exe\r\n";
        QTest::newRow("program directory's start-up file at the root")
            << "program autorun" << "menu/corvplay.exe" << "stand-in" << "[autorun]\r\nopen=menu\\own.exe\r\n";
        // With the program directory as the root, the paths in the start-up file have no folder in
        // front.
        QTest::newRow("program directory is the root")
            << "flat" << "corvplay.exe" << "stand-in"
            << "[autorun]\r\nopen=corvplay.exe\r\nicon=corvplay.exe\r\nlabel=MY_CD\r\n";
        // Without a player no start-up file is made either, as it would have nothing to open. The
        // image is still written, with a warning in place of an error.
        QTest::newRow("no player found") << "no player" << "" << "" << "";
    }
    void playerAndStartupFile()
    {
        QFETCH(QString, setup);
        QFETCH(QString, playerOnCd);
        QFETCH(QString, playerFrom);
        QFETCH(QString, autorun);
        if (xorrisoPath().isEmpty())
            QSKIP("xorriso reads the image back; scripts/install-deps.sh installs it");
        QTemporaryDir tmp;
        const QString root = tmp.filePath(QStringLiteral("cd"));
        const QString prog = setup == QLatin1String("flat") ? root : root + QStringLiteral("/menu");
        QDir().mkpath(prog);
        writeFile(prog, QStringLiteral("CorvMn.ini"), "menu");
        const QString standIn = writeFile(tmp.path(), QStringLiteral("corvplay.exe"), "MZ stand-in player");
        if (setup == QLatin1String("own player"))
            writeFile(prog, QStringLiteral("CorvPlay.EXE"), "MZ own player");
        if (setup == QLatin1String("root autorun"))
            writeFile(root, QStringLiteral("autorun.inf"), "[autorun]\r\nopen=setup.exe\r\n");
        if (setup == QLatin1String("program autorun"))
            writeFile(prog, QStringLiteral("AUTORUN.INF"), "[autorun]\r\nopen=menu\\own.exe\r\n");
        const cv::CdImagePlan p = cv::planCdImage(prog, root, QStringLiteral("MY_CD"), QString(),
                                                  setup == QLatin1String("no player") ? QString() : standIn);
        QCOMPARE(p.errors, QStringList());
        // A warning is due exactly when no player gets onto the CD.
        QCOMPARE(p.warnings.isEmpty(), !playerOnCd.isEmpty());
        if (playerOnCd.isEmpty())
            QVERIFY(p.warnings.first().contains(QLatin1String("will not start its menu by itself")));
        const QString iso = tmp.filePath(QStringLiteral("cd.iso"));
        const cv::CdImageResult r = cv::writeCdImage(p, iso);
        QVERIFY2(r.ok, qPrintable(r.error));

        QString why;
        const QMap<QString, QByteArray> files = isoFiles(iso, IsoTree::Joliet, &why);
        QVERIFY2(!files.isEmpty(), qPrintable(why));
        // The expected content starts as a copy of the folder on disk, and what the plan adds is
        // put on top. Because whole maps are compared at the end, a file too many in the image
        // fails the test just as a missing one does.
        QMap<QString, QByteArray> want;
        QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            want.insert(QDir(root).relativeFilePath(f), readAll(f));
        }
        // For the program directory's own player this key is in the map already and gets the same
        // bytes again, so a second player under the other spelling would show up as an extra file.
        if (!playerOnCd.isEmpty())
            want.insert(playerOnCd, playerFrom == QLatin1String("own") ? QByteArray("MZ own player")
                                                                       : QByteArray("MZ stand-in player"));
        // The start-up file is copied and not moved: the walk above has already entered it under
        // "menu", and the same content is expected at the root as well, in its own upper-case
        // spelling.
        if (setup == QLatin1String("program autorun"))
            want.insert(QStringLiteral("AUTORUN.INF"), autorun.toLatin1());
        else if (!autorun.isEmpty())
            want.insert(QStringLiteral("autorun.inf"), autorun.toLatin1());
        QCOMPARE(files, want);
    }

    // Files are read in large blocks: every size around a block's edge
    // comes back whole, in every tree, and one file reached twice (through
    // a link) is the same bytes in both places.
    void fileContentsWhole_data()
    {
        QTest::addColumn<qint64>("size");
        const qint64 block = qint64(cv::kCdReadBlock);
        for (const qint64 n : {qint64(0), qint64(1), qint64(2047), qint64(2048), qint64(2049), block - 1, block,
                               block + 1, 3 * block + 1234})
            QTest::addRow("%lld bytes", static_cast<long long>(n)) << n;
    }
    void fileContentsWhole()
    {
        QFETCH(qint64, size);
        if (xorrisoPath().isEmpty())
            QSKIP("xorriso reads the image back; scripts/install-deps.sh installs it");
        QTemporaryDir tmp;
        const QString root = tmp.filePath(QStringLiteral("cd"));
        QDir().mkpath(root + QStringLiteral("/data"));
        QByteArray bytes(size, Qt::Uninitialized);
        quint32 x = 2463534242u;
        for (char &c : bytes) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            c = char(x);
        }
        writeFile(root + QStringLiteral("/data"), QStringLiteral("file.bin"), bytes);
        writeFile(root, QStringLiteral("after.txt"), "the file after it");
        QVERIFY(QFile::link(QStringLiteral("data/file.bin"), root + QStringLiteral("/again.bin")));
        const QString iso = tmp.filePath(QStringLiteral("cd.iso"));
        QCOMPARE(writeImage(root, iso), QString());
        for (const IsoTree tree : {IsoTree::Joliet, IsoTree::RockRidge}) {
            QString why;
            const QMap<QString, QByteArray> files = isoFiles(iso, tree, &why);
            QVERIFY2(!files.isEmpty(), qPrintable(why));
            QCOMPARE(files.value(QStringLiteral("data/file.bin")).size(), size);
            QVERIFY(files.value(QStringLiteral("data/file.bin")) == bytes);
            QVERIFY(files.value(QStringLiteral("again.bin")) == bytes);
            QCOMPARE(files.value(QStringLiteral("after.txt")), QByteArray("the file after it"));
        }
        // Stored once: the link costs the image no more than its record.
        QVERIFY(QFile::remove(root + QStringLiteral("/again.bin")));
        const QString without = tmp.filePath(QStringLiteral("without.iso"));
        QCOMPARE(writeImage(root, without), QString());
        QVERIFY2(QFileInfo(iso).size() - QFileInfo(without).size() <= 2048,
                 qPrintable(QStringLiteral("%1 against %2 bytes").arg(QFileInfo(iso).size()).arg(QFileInfo(without).size())));
    }

    // The start-up file made for the CD, as read back from the image:
    // paths with a blank quoted (else Windows runs the text before the
    // blank), the start menu's caption as AutoPlay's words for it, the
    // label; Western letters in the Western code page, and none at all for
    // a path that code page cannot hold.
    void madeStartupFile_data()
    {
        QTest::addColumn<QString>("programDir"); // below the CD root
        QTest::addColumn<QString>("caption");    // of the start menu
        QTest::addColumn<QByteArray>("autorun"); // at the image's root; empty: none
        QTest::newRow("blank in the path")
            << "Menu Files" << "Demo Disc"
            << QByteArray("[autorun]\r\nopen=\"Menu Files\\corvplay.exe\"\r\nicon=\"Menu Files\\corvplay.exe\"\r\n"
                          "action=Demo Disc\r\nlabel=MY_CD\r\n");
        QTest::newRow("nested, a blank in the inner folder")
            << "cd/Start Here" << "Go"
            << QByteArray("[autorun]\r\nopen=\"cd\\Start Here\\corvplay.exe\"\r\nicon=\"cd\\Start Here\\corvplay.exe\"\r\n"
                          "action=Go\r\nlabel=MY_CD\r\n");
        QTest::newRow("no blank, no caption")
            << "menu" << ""
            << QByteArray("[autorun]\r\nopen=menu\\corvplay.exe\r\nicon=menu\\corvplay.exe\r\nlabel=MY_CD\r\n");
        QTest::newRow("Western letters")
            << "Menü €" << "Déjà vu, 5 €"
            << QByteArray("[autorun]\r\nopen=\"Men\xfc \x80\\corvplay.exe\"\r\nicon=\"Men\xfc \x80\\corvplay.exe\"\r\n"
                          "action=D\xe9j\xe0 vu, 5 \x80\r\nlabel=MY_CD\r\n");
        QTest::newRow("caption Windows would read otherwise")
            << "menu" << "  @\"Best\" of \"Rest\"  "
            << QByteArray("[autorun]\r\nopen=menu\\corvplay.exe\r\nicon=menu\\corvplay.exe\r\n"
                          "action=\"\"Best\" of \"Rest\"\"\r\nlabel=MY_CD\r\n");
        QTest::newRow("letters outside the code page") << "Меню" << "Menu" << QByteArray();
    }
    void madeStartupFile()
    {
        QFETCH(QString, programDir);
        QFETCH(QString, caption);
        QFETCH(QByteArray, autorun);
        if (xorrisoPath().isEmpty())
            QSKIP("xorriso reads the image back; scripts/install-deps.sh installs it");
        QTemporaryDir tmp;
        const QString root = tmp.filePath(QStringLiteral("cd"));
        const QString prog = root + QLatin1Char('/') + programDir;
        QDir().mkpath(prog);
        QStringList lines = fixedLines();
        lines[2] = caption;
        QByteArray menu;
        for (const QString &l : lines)
            menu += cv::encode1252(l) + "\r\n";
        writeFile(prog, QStringLiteral("CorvMn.ini"), menu);
        const QString standIn = writeFile(tmp.path(), QStringLiteral("corvplay.exe"), "MZ stand-in player");
        const cv::CdImagePlan p = cv::planCdImage(prog, root, QStringLiteral("MY_CD"), QString(), standIn);
        QCOMPARE(p.errors, QStringList());
        QCOMPARE(p.madeStartupFile, !autorun.isEmpty());
        const QString iso = tmp.filePath(QStringLiteral("cd.iso"));
        const cv::CdImageResult r = cv::writeCdImage(p, iso);
        QVERIFY2(r.ok, qPrintable(r.error));
        QString why;
        const QMap<QString, QByteArray> files = isoFiles(iso, IsoTree::Joliet, &why);
        QVERIFY2(!files.isEmpty(), qPrintable(why));
        QVERIFY(files.contains(programDir + QStringLiteral("/corvplay.exe")));
        QCOMPARE(files.value(QStringLiteral("autorun.inf")), autorun);
    }

    void programDirectoryOutsideTheRoot()
    {
        // Two separate temporary directories, so neither lies inside the other.
        QTemporaryDir a, b;
        const cv::CdImagePlan p = cv::planCdImage(a.path(), b.path(), QStringLiteral("L"), QString());
        QCOMPARE(p.errors.size(), 1);
        QVERIFY(p.errors.first().contains(QLatin1String("does not lie inside the CD root")));
    }

    void badLabelIsAnError()
    {
        QTemporaryDir a;
        // The plan takes the label as it is, without the trimming and upper-casing that
        // typedVolumeLabel does. This one has lower-case letters and a blank, which together give
        // a single error.
        const cv::CdImagePlan p = cv::planCdImage(a.path(), QString(), QStringLiteral("lower case"), QString());
        QCOMPARE(p.errors.size(), 1);
        QVERIFY(p.errors.first().contains(QLatin1String("volume label")));
    }

    // A path the Joliet tree cannot hold is left out of it by the image
    // library; the image is refused instead, naming the file.
    void pathTooLongForJoliet()
    {
        QTemporaryDir cd, out;
        // Each part stays within 64 characters, but the whole path has 40 + 1 + 40 + 1 + 54 = 136.
        // A check of names one by one therefore lets it pass.
        const QString rel = QString(40, QLatin1Char('a')) + QLatin1Char('/') + QString(40, QLatin1Char('b'));
        QVERIFY(QDir(cd.path()).mkpath(rel));
        const QString file = rel + QLatin1Char('/') + QString(50, QLatin1Char('c')) + QStringLiteral(".txt");
        writeFile(cd.path(), file, "x");
        writeFile(cd.path(), QStringLiteral("short.txt"), "y");
        const cv::CdImagePlan p = cv::planCdImage(cd.path(), QString(), QStringLiteral("L"), QString());
        QCOMPARE(p.errors, QStringList()); // every name fits on its own
        const cv::CdImageResult r = cv::writeCdImage(p, out.filePath(QStringLiteral("cd.iso")));
        // The plan was clean, so this refusal comes from the write itself.
        QVERIFY(!r.ok);
        QVERIFY2(r.error.startsWith(file + QStringLiteral(": the path is longer")), qPrintable(r.error));
        // The short file fits the Joliet tree and must not be blamed with the long one.
        QVERIFY(!r.error.contains(QLatin1String("short.txt")));
        QVERIFY(QDir(out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    }

    // Cancelling at any point leaves neither the image nor its temporary
    // file; a run to the end gives the whole image.
    void cancelLeavesNoFile_data()
    {
        QTest::addColumn<int>("cancelAt"); // progress call that answers false; -1 never
        QTest::newRow("before the first block") << 0;
        QTest::newRow("in the middle") << 3;
        QTest::newRow("not cancelled") << -1;
    }
    void cancelLeavesNoFile()
    {
        QFETCH(int, cancelAt);
        QTemporaryDir cd, out;
        QByteArray big(4 << 20, 'z'); // four times the piece the image is written in: several progress calls
        writeFile(cd.path(), QStringLiteral("big.bin"), big);
        const cv::CdImagePlan p = cv::planCdImage(cd.path(), QString(), QStringLiteral("L"), QString());
        QCOMPARE(p.errors, QStringList());
        const QString iso = out.filePath(QStringLiteral("cd.iso"));
        int calls = 0;
        qint64 lastTotal = 0, lastDone = 0;
        const cv::CdImageResult r = cv::writeCdImage(p, iso, [&](qint64 done, qint64 total) {
            lastDone = done;
            lastTotal = total;
            return calls++ != cancelAt;
        });
        if (cancelAt >= 0) {
            QVERIFY(r.cancelled);
            QVERIFY(!r.ok);
            QVERIFY(calls > cancelAt);
            QVERIFY(QDir(out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
        } else {
            QVERIFY2(r.ok, qPrintable(r.error));
            QVERIFY(r.bytes > big.size());
            QCOMPARE(QFileInfo(iso).size(), r.bytes);
            QCOMPARE(lastDone, lastTotal);
            QCOMPARE(QDir(out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                     QStringList{"cd.iso"});
        }
    }
};

// Creates the application object before the tests run; its class depends on which Qt modules the
// test is built with.
QTEST_MAIN(TestCdImage)
#include "tst_cdimage.moc"
