// Saving when the file system says no: every way a save can fail leaves
// the old file byte for byte, no stray file, Dirty as it was, and one
// message. A save interrupted by the death of the process leaves the old
// menu or the new one, whole. Save As never leaves a menu as a stub.
// Besides the faults the test desktop injects, the kernel's own refusals
// are driven in a child process: a file size limit, a user without the
// right to write, and (as root) a full tmpfs.

#include "app/startup.h"
#include "document/editor.h"
#include "model/menufile/menufile.h"
#include "platform/fakedesktop.h"
#include "savemenus.h"
#include "support/fixtures.h"
#include "ui/settings/form2.h"

#include <QComboBox>
#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <pwd.h>
#include <sys/mount.h>
#include <unistd.h>

using namespace cv;
using namespace cvtest;

namespace {

const QString kUnable = QStringLiteral("Unable to write, please check filename entered and try again");

// Fails the n-th whole-file write (counting from 1) at one stage.
class NthWriteFails : public FakeDesktop {
public:
    int failWrite = 0;
    WriteStage failStage = WriteStage::Open;
    int writes = 0;

protected:
    bool injectFault(WriteStage s) override
    {
        if (s == WriteStage::Open)
            ++writes;
        return writes == failWrite && s == failStage;
    }
};

QStringList listing(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                               QDir::Name);
}

// The message of a failed save: the fixed first line, and the reason on a
// second line when one is known.
QString unable(const QString &reason)
{
    return reason.isEmpty() ? kUnable : kUnable + QLatin1Char('\r') + reason;
}

// What the helper's --once run printed.
struct Outcome {
    bool ran = false;
    bool saved = true;
    bool dirty = false;
    QString box;
    QStringList messages;
    QString log; // everything, for a failure's report
};

Outcome runOnce(const QStringList &args)
{
    Outcome o;
    QProcess child;
    child.start(qEnvironmentVariable("CV_SAVE_HELPER"), QStringList{QStringLiteral("--once")} + args);
    if (!child.waitForFinished(60000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        o.log = QString::fromLocal8Bit(child.readAllStandardOutput() + child.readAllStandardError());
        return o;
    }
    o.ran = true;
    o.log = QString::fromLocal8Bit(child.readAllStandardOutput());
    for (const QString &line : o.log.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString value = line.section(QLatin1Char(' '), 1);
        if (line.startsWith(QLatin1String("saved ")))
            o.saved = value == QLatin1String("1");
        else if (line.startsWith(QLatin1String("dirty ")))
            o.dirty = value == QLatin1String("1");
        else if (line.startsWith(QLatin1String("box ")))
            o.box = value;
        else if (line.startsWith(QLatin1String("message ")))
            o.messages << QString(value).replace(QLatin1String("\\r"), QLatin1String("\r"));
    }
    return o;
}

// A program directory the helper starts the editor on: the flag file, the
// bitmaps, the default menu (small) and another menu (large). It lies in
// a directory every user may enter, so that a child that gave up root can
// work in it.
struct ProgramDir {
    QTemporaryDir root;
    QString dir;
    QByteArray mainMenu, otherMenu;

    bool make()
    {
        if (!root.isValid())
            return false;
        QFile::setPermissions(root.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                               | QFileDevice::ReadOther | QFileDevice::ExeOther
                                               | QFileDevice::ReadGroup | QFileDevice::ExeGroup);
        dir = root.filePath(QStringLiteral("prog"));
        if (!QDir().mkpath(dir))
            return false;
        writeFile(dir, Editor::kFlagFile, "flag\r\n");
        for (int i = 0; i < 2; ++i)
            writeBitmap(dir, QStringLiteral("b%1.bmp").arg(i));
        writeBitmap(dir, QStringLiteral("back.bmp"));
        mainMenu = buildMenuText(smallMenu(), 15);
        otherMenu = buildMenuText(largeMenu(), 15);
        writeFile(dir, QStringLiteral("CorvMn.ini"), mainMenu);
        writeFile(dir, QStringLiteral("corvother.ini"), otherMenu);
        return true;
    }
    QString path(const QString &name) const { return dir + QLatin1Char('/') + name; }
};

} // namespace

class TestSaveFaults : public QObject {
    Q_OBJECT
private slots:
    void failedSaveKeepsOldFile_data();
    void failedSaveKeepsOldFile();
    void killedSaveLeavesAWholeMenu();
    void saveAsNeverLeavesAStub_data();
    void saveAsNeverLeavesAStub();
    void kernelRefusesTheWrite_data();
    void kernelRefusesTheWrite();
    void userWithoutWriteRights_data();
    void userWithoutWriteRights();
    void fullTmpfs_data();
    void fullTmpfs();
};

void TestSaveFaults::failedSaveKeepsOldFile_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("name");   // the name the save writes to
    QTest::addColumn<QString>("reason"); // the message's second line

    // The injected faults say nothing about a cause; the others come from
    // the file system. (The rights of the directory and the file are tried
    // by a user that has none: userWithoutWriteRights.)
    const QString menu = QStringLiteral("corvmenu.ini");
    QTest::newRow("file cannot be created") << "open" << menu << QString();
    QTest::newRow("disk full while writing") << "write" << menu << QString();
    QTest::newRow("commit fails") << "commit" << menu << QString();
    QTest::newRow("a directory in the file's place")
        << "dir-in-place" << QStringLiteral("corvdir.ini") << QStringLiteral("A directory has that name.");
    QTest::newRow("name too long for the file system")
        << "none" << QString(300, QLatin1Char('n')) + QStringLiteral(".ini") << QStringLiteral("The name is too long.");
    QTest::newRow("program directory removed")
        << "dir-gone" << menu << QStringLiteral("The program directory is not there.");
}

void TestSaveFaults::failedSaveKeepsOldFile()
{
    QFETCH(QString, fault);
    QFETCH(QString, name);
    QFETCH(QString, reason);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString dir = root.filePath(QStringLiteral("prog"));
    QVERIFY(QDir().mkpath(dir));
    const QByteArray old = buildMenuText(smallMenu(), 15);
    const QString oldPath = writeFile(dir, QStringLiteral("corvmenu.ini"), old);

    FakeDesktop desk;
    desk.setProgramDir(dir);
    Editor ed(desk);
    ed.menu = largeMenu();
    ed.doc.INIFile = name;
    ed.doc.Dirty = true;

    if (fault == QLatin1String("open"))
        desk.failAt = WriteStage::Open;
    else if (fault == QLatin1String("write"))
        desk.failAt = WriteStage::Write;
    else if (fault == QLatin1String("commit"))
        desk.failAt = WriteStage::Commit;
    else if (fault == QLatin1String("dir-in-place"))
        QVERIFY(QDir(dir).mkdir(name));
    const QStringList before = fault == QLatin1String("dir-gone") ? QStringList() : listing(dir);
    if (fault == QLatin1String("dir-gone")) {
        ed.desk.setProgramDir(dir + QStringLiteral("/gone"));
        ed.doc.INIFile = QStringLiteral("corvmenu.ini");
    }

    const bool saved = ed.saveMenu();

    QVERIFY(!saved);
    QCOMPARE(desk.texts(), QStringList{unable(reason)});
    QCOMPARE(desk.messages.first().style, int(MsgOkOnly));
    QCOMPARE(desk.messages.first().title, QString());
    QCOMPARE(ed.doc.Dirty, true);
    QCOMPARE(readAll(oldPath), old);
    if (fault != QLatin1String("dir-gone"))
        QCOMPARE(listing(dir), before); // nothing new, not even a temporary file
    else
        QCOMPARE(listing(dir), QStringList{QStringLiteral("corvmenu.ini")});
    if (fault == QLatin1String("dir-in-place"))
        QVERIFY(QFileInfo(dir + QLatin1Char('/') + name).isDir());
}

// The child saves the large and the small menu in turn, as fast as it can;
// it is killed at a random moment, many times. The file must always hold
// one of the two menus, whole.
void TestSaveFaults::killedSaveLeavesAWholeMenu()
{
    const QString helper = qEnvironmentVariable("CV_SAVE_HELPER");
    if (helper.isEmpty())
        QSKIP("CV_SAVE_HELPER is not set (run through ctest)");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray small = buildMenuText(smallMenu(), 15);
    const QByteArray large = buildMenuText(largeMenu(), 15);
    const QString path = writeFile(dir.path(), QStringLiteral("corvkill.ini"), small);

    QRandomGenerator rng(20240611);
    int seenSmall = 0, seenLarge = 0;
    const int rounds = 60;
    for (int round = 0; round < rounds; ++round) {
        QProcess child;
        child.start(helper, {dir.path(), QStringLiteral("corvkill.ini")});
        QVERIFY2(child.waitForStarted(10000), qPrintable(child.errorString()));
        // Let it finish one to four saves, then kill it a moment later,
        // whatever the speed of the machine.
        const int saves = 1 + int(rng.bounded(4));
        for (int done = 0; done < saves;) {
            QVERIFY(child.canReadLine() || child.waitForReadyRead(20000));
            while (child.canReadLine() && done < saves) {
                child.readLine();
                ++done;
            }
        }
        QTest::qSleep(int(rng.bounded(3)));
        QCOMPARE(::kill(pid_t(child.processId()), SIGKILL), 0);
        QVERIFY(child.waitForFinished(10000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        const QByteArray now = readAll(path);
        QVERIFY2(now == small || now == large,
                 qPrintable(QStringLiteral("round %1: %2 bytes, neither menu").arg(round).arg(now.size())));
        (now == small ? seenSmall : seenLarge)++;
    }
    qInfo("after %d kills: small menu %d times, large menu %d times", rounds, seenSmall, seenLarge);
    // Both outcomes turn up, so the kills did land in the middle of the saves.
    QVERIFY(seenSmall > 0 && seenLarge > 0);
}

void TestSaveFaults::saveAsNeverLeavesAStub_data()
{
    QTest::addColumn<int>("failWrite"); // which write fails, from 1
    QTest::addColumn<int>("stage");
    QTest::addColumn<bool>("oldKept"); // the old menu is still there byte for byte

    // Save As writes the menu once; each stage of that one write fails.
    QTest::newRow("cannot open") << 1 << int(WriteStage::Open) << true;
    QTest::newRow("disk full") << 1 << int(WriteStage::Write) << true;
    QTest::newRow("fails to commit") << 1 << int(WriteStage::Commit) << true;
}

// Save As onto an existing menu, with one of its writes failing: the menu
// under that name is the old one or the new one, whole, never the one-line
// start of a menu file.
void TestSaveFaults::saveAsNeverLeavesAStub()
{
    QFETCH(int, failWrite);
    QFETCH(int, stage);
    QFETCH(bool, oldKept);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    writeFile(dir.path(), Editor::kFlagFile, "flag\r\n");
    for (int i = 0; i < 2; ++i)
        writeBitmap(dir.path(), QStringLiteral("b%1.bmp").arg(i));
    writeBitmap(dir.path(), QStringLiteral("back.bmp"));
    writeFile(dir.path(), QStringLiteral("CorvMn.ini"), buildMenuText(smallMenu(), 15));
    const QByteArray other = buildMenuText(largeMenu(), 15);
    const QString otherPath = writeFile(dir.path(), QStringLiteral("corvother.ini"), other);

    NthWriteFails desk;
    desk.setProgramDir(dir.path());
    Editor ed(desk);
    StartOptions opt;
    opt.programDir = dir.path();
    QVERIFY(cv::startup(ed, opt));
    QCOMPARE(ed.menu.caption, QStringLiteral("Small menu"));
    desk.clear();
    ed.doc.Dirty = true;

    desk.writes = 0;
    desk.failWrite = failWrite;
    desk.failStage = WriteStage(stage);
    desk.inputs.enqueue(QStringLiteral("corvother.ini"));
    ed.saveAs();

    QVERIFY(!ed.doc.busy);
    QVERIFY(desk.texts().contains(kUnable));
    QCOMPARE(ed.form2->Combo4->currentText(), QStringLiteral("CorvMn.ini")); // where later saves go
    QCOMPARE(ed.doc.Dirty, true);
    const QByteArray now = readAll(otherPath);
    QVERIFY(now != "Corvela Graphic\r\n");
    if (oldKept) {
        QCOMPARE(now, other);
        QCOMPARE(desk.texts(), QStringList{kUnable});
    } else {
        QVERIFY(now == other || now == buildMenuText(ed.menu, ed.doc.Twipp));
        // Whatever is there reads as a whole menu.
        Menu back;
        QVERIFY(parseMenu(back, now, 15, ReadHooks()).complete);
    }
    QCOMPARE(listing(dir.path()).size(), 6); // no stray temporary file
}

void TestSaveFaults::kernelRefusesTheWrite_data()
{
    QTest::addColumn<QString>("menu");   // what the editor saves: small (one write buffer) or large
    QTest::addColumn<qint64>("limit");  // the file size the process may write
    QTest::addColumn<QString>("saveAs"); // empty: Save; otherwise Save As onto this name

    // The limits cut each text in the middle, so the kernel stores part of
    // a write and refuses the rest.
    QTest::newRow("save, small menu") << "small" << qint64(200) << QString();
    QTest::newRow("save, large menu") << "large" << qint64(40000) << QString();
    QTest::newRow("save as onto a menu, small") << "small" << qint64(200) << QStringLiteral("corvother.ini");
    QTest::newRow("save as onto a menu, large") << "large" << qint64(40000) << QStringLiteral("corvother.ini");
    QTest::newRow("save as onto a menu in other letters")
        << "small" << qint64(200) << QStringLiteral("CORVOTHER.INI");
    QTest::newRow("save as, new name") << "large" << qint64(40000) << QStringLiteral("corvnew.ini");
}

// The kernel refuses to let the file grow past RLIMIT_FSIZE (EFBIG). The
// menu on disk keeps its old bytes, the menu stays changed, the box still
// names the menu read, and the author is told why.
void TestSaveFaults::kernelRefusesTheWrite()
{
    QFETCH(QString, menu);
    QFETCH(qint64, limit);
    QFETCH(QString, saveAs);
    if (qEnvironmentVariableIsEmpty("CV_SAVE_HELPER"))
        QSKIP("CV_SAVE_HELPER is not set (run through ctest)");
    ProgramDir p;
    QVERIFY(p.make());
    const QStringList before = listing(p.dir);

    QStringList args{p.dir, QStringLiteral("--fsize"), QString::number(limit), QStringLiteral("--menu"), menu};
    args << (saveAs.isEmpty() ? QStringList{QStringLiteral("save")} : QStringList{QStringLiteral("saveas"), saveAs});
    const Outcome o = runOnce(args);
    QVERIFY2(o.ran, qPrintable(o.log));

    QVERIFY2(!o.saved, qPrintable(o.log));
    QVERIFY(o.dirty);
    QCOMPARE(o.messages, QStringList{unable(QStringLiteral("The file is larger than this program may write."))});
    QCOMPARE(o.box, QStringLiteral("CorvMn.ini"));
    QCOMPARE(readAll(p.path(QStringLiteral("CorvMn.ini"))), p.mainMenu);
    QCOMPARE(readAll(p.path(QStringLiteral("corvother.ini"))), p.otherMenu);
    QCOMPARE(listing(p.dir), before);

    // The same save without the limit goes through, to the file on disk.
    args.removeAt(1);
    args.removeAt(1);
    const Outcome ok = runOnce(args);
    QVERIFY2(ok.ran && ok.saved && !ok.dirty, qPrintable(ok.log));
    QCOMPARE(ok.messages, QStringList{QStringLiteral("Menu Saved")});
    const QString target = saveAs.isEmpty() ? QStringLiteral("CorvMn.ini")
        : saveAs == QLatin1String("corvnew.ini") ? saveAs
                                                  : QStringLiteral("corvother.ini");
    QCOMPARE(ok.box, target);
    Menu back;
    QVERIFY(parseMenu(back, readAll(p.path(target)), 15, ReadHooks()).complete);
    QCOMPARE(back.caption, QStringLiteral("Saved by the helper"));
}

void TestSaveFaults::userWithoutWriteRights_data()
{
    QTest::addColumn<bool>("dirWritable");

    QTest::newRow("directory not writable") << false;
    QTest::newRow("menu file read-only") << true;
}

// Run by a user the permissions apply to: as root the child becomes
// nobody first. A read-only menu is not replaced even where the directory
// would let a new file be renamed over it.
void TestSaveFaults::userWithoutWriteRights()
{
    QFETCH(bool, dirWritable);
    if (qEnvironmentVariableIsEmpty("CV_SAVE_HELPER"))
        QSKIP("CV_SAVE_HELPER is not set (run through ctest)");
    ProgramDir p;
    QVERIFY(p.make());
    const QString menu = p.path(QStringLiteral("CorvMn.ini"));
    if (geteuid() == 0) {
        const passwd *pw = getpwnam("nobody");
        QVERIFY2(pw, "no user nobody");
        if (dirWritable) {
            QCOMPARE(::chown(QFile::encodeName(p.dir).constData(), pw->pw_uid, pw->pw_gid), 0);
            QCOMPARE(::chown(QFile::encodeName(menu).constData(), pw->pw_uid, pw->pw_gid), 0);
        }
    }
    const auto r = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    const auto x = QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    QVERIFY(QFile::setPermissions(menu, r));
    QVERIFY(QFile::setPermissions(p.dir, dirWritable ? (r | x | QFileDevice::WriteOwner) : (r | x)));
    const QStringList before = listing(p.dir);

    const Outcome o = runOnce({p.dir, QStringLiteral("--nobody"), QStringLiteral("save")});
    QFile::setPermissions(p.dir, r | x | QFileDevice::WriteOwner);
    QVERIFY2(o.ran, qPrintable(o.log));
    QVERIFY(!o.saved);
    QVERIFY(o.dirty);
    QCOMPARE(o.messages, QStringList{unable(QStringLiteral("You have no permission to write this file."))});
    QCOMPARE(readAll(menu), p.mainMenu);
    QCOMPARE(listing(p.dir), before);
}

void TestSaveFaults::fullTmpfs_data()
{
    QTest::addColumn<int>("freeBlocks"); // left free before the save
    QTest::addColumn<int>("descLength"); // the size of the saved menu, roughly

    QTest::newRow("nothing free, small menu") << 0 << 0;
    QTest::newRow("one block free, 6 KB menu") << 1 << 6000;
    QTest::newRow("two blocks free, 20 KB menu") << 2 << 20000;
}

// A real full disk: a tmpfs of 64 KB filled up to its last blocks. Only
// root may mount one.
void TestSaveFaults::fullTmpfs()
{
    QFETCH(int, freeBlocks);
    QFETCH(int, descLength);
    if (geteuid() != 0)
        QSKIP("mounting a tmpfs needs root");
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString dir = root.filePath(QStringLiteral("prog"));
    QVERIFY(QDir().mkpath(dir));
    if (::mount("tmpfs", QFile::encodeName(dir).constData(), "tmpfs", 0, "size=64k") != 0)
        QSKIP(qPrintable(QStringLiteral("mount is not allowed here: %1").arg(QString::fromLocal8Bit(strerror(errno)))));
    const auto unmount = qScopeGuard([&] { ::umount2(QFile::encodeName(dir).constData(), MNT_DETACH); });

    const QByteArray old = buildMenuText(smallMenu(), 15);
    const QString oldPath = writeFile(dir, QStringLiteral("CorvMn.ini"), old);
    // Fill the rest, one block at a time, then give back what the row asks.
    {
        QFile filler(dir + QStringLiteral("/filler"));
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size()) {
        }
        filler.close();
        const qint64 size = QFileInfo(filler).size();
        QVERIFY(size > 4096 * freeBlocks);
        QVERIFY(filler.resize(size - size % 4096 - 4096 * freeBlocks));
    }
    const QStringList before = listing(dir);

    FakeDesktop desk;
    desk.setProgramDir(dir);
    Editor ed(desk);
    ed.doc.INIFile = QStringLiteral("CorvMn.ini");
    QVERIFY(ed.readMenuFile());
    ed.doc.busy = false;
    ed.menu.DefTextStr = QString(descLength, QLatin1Char('d'));
    ed.menu.caption = QStringLiteral("Changed");
    ed.doc.Dirty = true;
    desk.clear();

    QVERIFY(!ed.saveMenu());
    QCOMPARE(desk.texts(), QStringList{unable(QStringLiteral("The disk is full."))});
    QVERIFY(ed.doc.Dirty);
    QCOMPARE(readAll(oldPath), old);
    QCOMPARE(listing(dir), before);
}

QTEST_MAIN(TestSaveFaults)
#include "tst_savefaults.moc"
