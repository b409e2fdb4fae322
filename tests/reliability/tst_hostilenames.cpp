// Names that try to leave the program directory, in a menu file and on the
// command line. Files planted just outside a temporary program directory
// are watched with inotify: none of them is ever opened, read or written,
// and the names are never found.

#include "app/startup.h"
#include "document/editor.h"
#include "model/menufile/menufile.h"
#include "platform/fakedesktop.h"
#include "support/fixtures.h"
#include "ui/settings/form2.h"

#include <QComboBox>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

using namespace cv;
using namespace cvtest;

namespace {

// Reports every file in one directory that anything opens, reads, writes,
// creates, deletes or renames (directories are not reported).
class DirWatch {
public:
    explicit DirWatch(const QString &dir)
    {
        m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_fd >= 0)
            m_wd = inotify_add_watch(m_fd, QFile::encodeName(dir).constData(),
                                     IN_OPEN | IN_ACCESS | IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE
                                         | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO);
    }
    ~DirWatch()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool ok() const { return m_fd >= 0 && m_wd >= 0; }
    QStringList touched()
    {
        QStringList out;
        alignas(inotify_event) char buf[64 * 1024];
        for (;;) {
            const ssize_t n = ::read(m_fd, buf, sizeof buf);
            if (n <= 0)
                break;
            for (char *p = buf; p < buf + n;) {
                const auto *e = reinterpret_cast<const inotify_event *>(p);
                if (!(e->mask & IN_ISDIR) && e->len > 0)
                    out << QFile::decodeName(e->name);
                p += sizeof(inotify_event) + e->len;
            }
        }
        out.removeDuplicates();
        return out;
    }

private:
    int m_fd = -1;
    int m_wd = -1;
};

// A temporary root holding the program directory "prog" and, beside it,
// the files a hostile name aims at.
struct Planted {
    QTemporaryDir root;
    QString prog;
    QString outsideMenu, outsideBitmap;
    QByteArray outsideMenuBytes, outsideBitmapBytes;

    Planted()
    {
        prog = root.filePath(QStringLiteral("prog"));
        QDir().mkpath(prog);
        QStringList outside = fixedLines();
        outside[2] = QStringLiteral("Outside");
        outside << record(QStringLiteral("x.bmp")) << QString();
        outsideMenu = writeFile(root.path(), QStringLiteral("x.ini"), crlf(outside));
        outsideBitmap = writeBitmap(root.path(), QStringLiteral("x.bmp"), 77, 33);
        writeFile(root.path(), QStringLiteral("passwd"), "root:x:0:0::/root:/bin/sh\n");
        outsideMenuBytes = readAll(outsideMenu);
        outsideBitmapBytes = readAll(outsideBitmap);

        QStringList inside = fixedLines();
        inside[2] = QStringLiteral("Inside");
        inside << record(QStringLiteral("b.bmp")) << QString();
        writeFile(prog, QStringLiteral("x.ini"), crlf(inside));
        writeBitmap(prog, QStringLiteral("b.bmp"));
        writeBitmap(prog, QStringLiteral("keep.bmp"));
        writeFile(prog, Editor::kFlagFile, "flag\r\n");
    }
    bool untouched() const
    {
        return readAll(outsideMenu) == outsideMenuBytes && readAll(outsideBitmap) == outsideBitmapBytes;
    }
};

void addNameRows(const QString &root)
{
    QTest::addColumn<QString>("name");
    QTest::newRow("..\\..\\x.bmp") << QStringLiteral("..\\..\\x.bmp");
    QTest::newRow("..\\x.bmp") << QStringLiteral("..\\x.bmp");
    QTest::newRow("../x.bmp") << QStringLiteral("../x.bmp");
    QTest::newRow("absolute path of the planted file") << root + QStringLiteral("/x.bmp");
    QTest::newRow("/etc/passwd") << QStringLiteral("/etc/passwd");
    QTest::newRow("C:\\x.bmp") << QStringLiteral("C:\\x.bmp");
    QTest::newRow("C:x.bmp") << QStringLiteral("C:x.bmp");
    QTest::newRow("..") << QStringLiteral("..");
    QTest::newRow(".") << QStringLiteral(".");
    QTest::newRow("NUL before a path") << QString::fromLatin1("b.bmp\0/../../x.bmp", 18);
    QTest::newRow("NUL at the end") << QString::fromLatin1("b.bmp\0", 6);
    QTest::newRow("very long climb") << QStringLiteral("../").repeated(5000) + QStringLiteral("x.bmp");
    QTest::newRow("very long name") << QString(100000, QLatin1Char('a')) + QStringLiteral(".bmp");
}

} // namespace

class TestHostileNames : public QObject {
    Q_OBJECT
private slots:
    void namesInAMenuFile_data();
    void namesInAMenuFile();
    void namesOnTheCommandLine_data();
    void namesOnTheCommandLine();
    void namesToSaveUnder_data();
    void namesToSaveUnder();
    void filesThatLeadElsewhere_data();
    void filesThatLeadElsewhere();

private:
    QString m_rootHint = QStringLiteral("/tmp/ROOT"); // rows name the planted file by this
};

void TestHostileNames::namesInAMenuFile_data() { addNameRows(m_rootHint); }

// The name stands on the background line and in the first button record.
void TestHostileNames::namesInAMenuFile()
{
    QFETCH(QString, name);
    Planted p;
    QVERIFY(p.root.isValid());
    name.replace(m_rootHint, p.root.path());

    QStringList lines = fixedLines();
    lines[3] = name;
    lines << record(name) << QString();
    QByteArray data;
    for (const QString &l : lines)
        data += l.toLatin1() + "\r\n"; // NULs and all
    writeFile(p.prog, QStringLiteral("corvbad.ini"), data);

    FakeDesktop desk;
    desk.setProgramDir(p.prog);
    Editor ed(desk);
    ed.menu.background = QStringLiteral("keep.bmp");
    ed.doc.INIFile = QStringLiteral("corvbad.ini");

    DirWatch watch(p.root.path());
    QVERIFY(watch.ok());

    QCOMPARE(desk.lookup(name), QString());
    QCOMPARE(ed.findBitmap(name), QString());

    // The read as the editor does it, with the picture loader recorded.
    ReadHooks hooks = ed.readHooks(false);
    QStringList loaded;
    hooks.loadButtonImage = [&](int, const QString &disk) { loaded << disk; };
    QByteArray onDisk;
    QVERIFY(desk.readFile(QStringLiteral("corvbad.ini"), &onDisk));
    const ReadResult r = parseMenu(ed.menu, onDisk, 15, hooks);
    QVERIFY(r.complete);
    QCOMPARE(loaded, QStringList());
    QCOMPARE(desk.texts(), QStringList{QStringLiteral("Button 0 image not found!")});
    // Both names are kept as text, as the file has them, and never looked for.
    QCOMPARE(ed.menu.background, name);
    QCOMPARE(ed.menu.buttons[0].ButtImage, name);

    // The editor's own read, and a save of what it read.
    desk.clear();
    QVERIFY(ed.readMenuFile());
    ed.doc.INIFile = QStringLiteral("corvbad.ini");
    QVERIFY(ed.saveMenu());

    QCOMPARE(watch.touched(), QStringList());
    QVERIFY(p.untouched());
}

void TestHostileNames::namesOnTheCommandLine_data()
{
    QTest::addColumn<QString>("cmd");
    QTest::addColumn<QString>("iniFile");
    QTest::addColumn<bool>("found"); // prog/x.ini is read

    const QString R = m_rootHint;
    QTest::newRow("..\\..\\x.ini") << "..\\..\\x.ini" << "x.ini" << true;
    QTest::newRow("../x.ini") << "../x.ini" << "x.ini" << true;
    QTest::newRow("C:\\x.ini") << "C:\\x.ini" << "x.ini" << true;
    QTest::newRow("C:x.ini") << "C:x.ini" << "x.ini" << true;
    QTest::newRow("absolute path of the planted menu") << R + "/x.ini" << "x.ini" << true;
    QTest::newRow("quoted absolute path") << "\"" + R + "/x.ini\"" << "x.ini" << true;
    QTest::newRow("Windows path in quotes") << "\"C:\\Program Files\\Menu\\x.ini\"" << "x.ini" << true;
    QTest::newRow("/etc/passwd") << "/etc/passwd" << "passwd" << false;
    QTest::newRow("planted file without a menu") << R + "/passwd" << "passwd" << false;
    QTest::newRow("..") << ".." << ".." << false;
    QTest::newRow("climbing to ..") << "prog\\.." << ".." << false;
    QTest::newRow("a drive alone") << "C:" << "" << false;
    QTest::newRow("NUL inside") << QString::fromLatin1("x.ini\0/../x.ini", 15) << "x.ini" << true;
    QTest::newRow("NUL at the end") << QString::fromLatin1("x.ini\0", 6) << QString::fromLatin1("x.ini\0", 6)
                                    << false;
    QTest::newRow("very long climb") << QStringLiteral("../").repeated(5000) + "x.ini" << "x.ini" << true;
    QTest::newRow("very long name") << QString(1000, 'a') << QString(1000, 'a') << false;
}

// Start-up with a hostile command line reads only from the program
// directory, and a save afterwards writes only there.
void TestHostileNames::namesOnTheCommandLine()
{
    QFETCH(QString, cmd);
    QFETCH(QString, iniFile);
    QFETCH(bool, found);
    Planted p;
    QVERIFY(p.root.isValid());
    cmd.replace(m_rootHint, p.root.path());

    QCOMPARE(Editor::menuNameFromCommandLine(cmd), iniFile);

    DirWatch watch(p.root.path());
    QVERIFY(watch.ok());
    FakeDesktop desk;
    Editor ed(desk);
    StartOptions opt;
    opt.programDir = p.prog;
    opt.commandLine = cmd;
    QVERIFY(cv::startup(ed, opt));

    QCOMPARE(ed.doc.INIFile, iniFile);
    QCOMPARE(ed.form2->Combo4->currentText(), iniFile);
    QCOMPARE(desk.texts().contains(QStringLiteral("INI File not found.")), !found);
    if (found)
        QCOMPARE(ed.menu.caption, QStringLiteral("Inside"));
    else
        QCOMPARE(ed.menu.caption, Menu().caption);

    desk.clear();
    const bool saved = ed.saveMenu();
    // Saving writes the bare name into the program directory (completed
    // to a menu file's name the editor finds again), or refuses.
    QCOMPARE(saved, Desktop::isBareName(iniFile) && iniFile.size() < 256);
    const QString written = iniFile.endsWith(QLatin1String(".ini"), Qt::CaseInsensitive) ? iniFile
                                                                                        : Editor::saveAsName(iniFile);
    if (saved)
        QVERIFY(QFileInfo::exists(p.prog + QLatin1Char('/') + written));

    QCOMPARE(watch.touched(), QStringList());
    QVERIFY(p.untouched());
}

void TestHostileNames::namesToSaveUnder_data()
{
    QTest::addColumn<QString>("name");
    const QString R = m_rootHint;
    QTest::newRow("../x.ini") << "../x.ini";
    QTest::newRow("..\\x.ini") << "..\\x.ini";
    QTest::newRow("absolute path of the planted menu") << R + "/x.ini";
    QTest::newRow("C:\\x.ini") << "C:\\x.ini";
    QTest::newRow("..") << "..";
    QTest::newRow("NUL inside") << QString::fromLatin1("y.ini\0/../x.ini", 15);
}

// A name typed into the menu-file box is refused when it is not bare.
void TestHostileNames::namesToSaveUnder()
{
    QFETCH(QString, name);
    Planted p;
    QVERIFY(p.root.isValid());
    name.replace(m_rootHint, p.root.path());
    const QStringList before = QDir(p.prog).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

    DirWatch watch(p.root.path());
    QVERIFY(watch.ok());
    FakeDesktop desk;
    desk.setProgramDir(p.prog);
    Editor ed(desk);
    ed.doc.INIFile = name;
    ed.doc.Dirty = true;
    QVERIFY(!ed.saveMenu());
    // Refused with the reason.
    QCOMPARE(desk.texts(),
             QStringList{QStringLiteral("Unable to write, please check filename entered and try again\rA menu file's name is a plain "
                                         "file name in the program directory, without \"/\", \"\\\" or \":\".")});
    QVERIFY(ed.doc.Dirty);
    QCOMPARE(QDir(p.prog).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
    QCOMPARE(watch.touched(), QStringList());
    QVERIFY(p.untouched());
}

void TestHostileNames::filesThatLeadElsewhere_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("usable"); // found, listed, read and replaced

    QTest::newRow("menu linked to a file outside") << "link-out" << "corvlink.ini" << false;
    QTest::newRow("bitmap linked to a file outside") << "link-out-bmp" << "link.bmp" << false;
    QTest::newRow("dangling link to a new file outside") << "dangling" << "corvnew.ini" << false;
    QTest::newRow("link through a folder outside") << "link-dir" << "corvvia.ini" << false;
    QTest::newRow("named pipe") << "fifo" << "corvpipe.ini" << false;
    QTest::newRow("link to a menu beside it") << "link-in" << "corvsib.ini" << true;
}

// Entries of the program directory that lead out of it, and ones that are
// no files at all: none is found, listed, read or written through.
void TestHostileNames::filesThatLeadElsewhere()
{
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QFETCH(bool, usable);
    Planted p;
    QVERIFY(p.root.isValid());
    const QString entry = p.prog + QLatin1Char('/') + name;
    const QString newOutside = p.root.filePath(QStringLiteral("new.ini"));
    if (kind == QLatin1String("link-out"))
        QVERIFY(QFile::link(p.outsideMenu, entry));
    else if (kind == QLatin1String("link-out-bmp"))
        QVERIFY(QFile::link(p.outsideBitmap, entry));
    else if (kind == QLatin1String("dangling"))
        QVERIFY(QFile::link(newOutside, entry));
    else if (kind == QLatin1String("link-dir")) {
        QVERIFY(QFile::link(p.root.path(), p.prog + QStringLiteral("/up")));
        QVERIFY(QFile::link(p.prog + QStringLiteral("/up/x.ini"), entry));
    } else if (kind == QLatin1String("fifo")) {
        QCOMPARE(::mkfifo(QFile::encodeName(entry).constData(), 0600), 0);
    } else if (kind == QLatin1String("link-in"))
        QVERIFY(QFile::link(QStringLiteral("x.ini"), entry));

    DirWatch watch(p.root.path());
    QVERIFY(watch.ok());
    FakeDesktop desk;
    desk.setProgramDir(p.prog);

    QCOMPARE(desk.lookup(name), usable ? name : QString());
    QCOMPARE(desk.lookup(name.toUpper()), usable ? name : QString());
    const QString pattern = name.endsWith(QLatin1String(".bmp")) ? QStringLiteral("*.bmp") : QStringLiteral("*.INI");
    QCOMPARE(desk.listFiles(pattern).contains(name), usable);
    QByteArray data;
    QCOMPARE(desk.readFile(name, &data), usable); // a pipe must not block here
    if (name.endsWith(QLatin1String(".bmp")))
        QCOMPARE(Editor(desk).findBitmap(name), QString());

    // Read and save as the editor does.
    Editor ed(desk);
    ed.doc.INIFile = name;
    if (!name.endsWith(QLatin1String(".bmp"))) {
        QCOMPARE(ed.readMenuFile(), usable);
        if (usable)
            QCOMPARE(ed.menu.caption, QStringLiteral("Inside"));
        else
            QCOMPARE(desk.texts(), QStringList{QStringLiteral("INI File not found.")});
    }
    desk.clear();
    if (name.endsWith(QLatin1String(".bmp"))) {
        // Not a menu file's name: the save goes to the name the save-as
        // rule makes of it, and the bitmap stays as it is.
        QVERIFY(ed.saveMenu());
        QVERIFY(QFileInfo(p.prog + QStringLiteral("/link.ini")).isFile());
    } else {
        QCOMPARE(ed.saveMenu(), usable);
    }
    if (!usable && !name.endsWith(QLatin1String(".bmp"))) {
        // Refused, saying why as the read and the check say it.
        const QString why = kind == QLatin1String("fifo") ? QStringLiteral("is a named pipe, device or socket, not a file")
                            : kind == QLatin1String("dangling")
                                ? QStringLiteral("is a link that leads nowhere (its target is missing, or the links form a loop)")
                                : QStringLiteral("is a link that leads out of the program directory");
        QCOMPARE(desk.texts(),
                 QStringList{QStringLiteral("Unable to write, please check filename entered and try again\r\"%1\" %2; "
                                            "it is not replaced.")
                                 .arg(name, why)});
    }
    const QFileInfo after(entry);
    if (kind != QLatin1String("link-in"))
        QVERIFY(after.isSymLink() || kind == QLatin1String("fifo"));

    QCOMPARE(watch.touched(), QStringList());
    QVERIFY(p.untouched());
    QVERIFY(!QFileInfo::exists(newOutside));
}

QTEST_MAIN(TestHostileNames)
#include "tst_hostilenames.moc"
