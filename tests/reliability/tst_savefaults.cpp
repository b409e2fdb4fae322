// Saving when the file system says no: every way a save can fail leaves
// the old file byte for byte, no stray file, Dirty as it was, and one
// message. A save interrupted by the death of the process leaves the old
// menu or the new one, whole. Save As never leaves a menu as a stub.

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
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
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

} // namespace

class TestSaveFaults : public QObject {
    Q_OBJECT
private slots:
    void failedSaveKeepsOldFile_data();
    void failedSaveKeepsOldFile();
    void killedSaveLeavesAWholeMenu();
    void saveAsNeverLeavesAStub_data();
    void saveAsNeverLeavesAStub();
};

void TestSaveFaults::failedSaveKeepsOldFile_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("name"); // the name the save writes to

    const QString menu = QStringLiteral("corvmenu.ini");
    QTest::newRow("file cannot be created") << "open" << menu;
    QTest::newRow("disk full while writing") << "write" << menu;
    QTest::newRow("commit fails") << "commit" << menu;
    QTest::newRow("directory not writable") << "readonly-dir" << menu;
    QTest::newRow("a directory in the file's place") << "dir-in-place" << QStringLiteral("corvdir.ini");
    QTest::newRow("name too long for the file system")
        << "none" << QString(300, QLatin1Char('n')) + QStringLiteral(".ini");
    QTest::newRow("program directory removed") << "dir-gone" << menu;
}

void TestSaveFaults::failedSaveKeepsOldFile()
{
    QFETCH(QString, fault);
    QFETCH(QString, name);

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
    else if (fault == QLatin1String("readonly-dir")) {
        if (geteuid() == 0)
            QSKIP("running as root: permissions do not stop writes");
        QVERIFY(QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    }
    const QStringList before = fault == QLatin1String("dir-gone") ? QStringList() : listing(dir);
    if (fault == QLatin1String("dir-gone")) {
        ed.desk.setProgramDir(dir + QStringLiteral("/gone"));
        ed.doc.INIFile = QStringLiteral("corvmenu.ini");
    }

    const bool saved = ed.saveMenu();
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    QVERIFY(!saved);
    QCOMPARE(desk.texts(), QStringList{kUnable});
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

    QTest::newRow("first write cannot open") << 1 << int(WriteStage::Open) << true;
    QTest::newRow("first write, disk full") << 1 << int(WriteStage::Write) << true;
    QTest::newRow("save after it cannot open") << 2 << int(WriteStage::Open) << false;
    QTest::newRow("save after it fails to commit") << 2 << int(WriteStage::Commit) << false;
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

QTEST_MAIN(TestSaveFaults)
#include "tst_savefaults.moc"
