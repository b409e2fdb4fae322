// Recovery of unsaved changes: an editor killed with SIGKILL after a change
// leaves a copy in the user's data directory, which the next start on that
// directory offers (Yes loads it as a changed menu, No deletes it, Escape
// loads it). Saving,
// reading another menu and exiting without saving by the author's choice
// take the copy away; an end the author did not choose keeps it (see
// tst_startup); a menu read only in part gets none; the program directory
// never holds one.

#include "app/startup.h"
#include "document/editor.h"
#include "document/recovery.h"
#include "model/menufile/menufile.h"
#include "model/safefile.h"
#include "platform/fakedesktop.h"
#include "platform/qtdesktop.h"
#include "savemenus.h"
#include "support/fixtures.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace cv;
using namespace cvtest;

namespace {

// The small menu's program directory with a second menu "corv_02.ini";
// a MENU given is the text of CorvMn.ini instead.
void makeProgramDir(const QString &dir, const QByteArray &menu = QByteArray())
{
    cvtest::makeProgramDir(dir, smallMenu());
    writeFile(dir, QStringLiteral("corv_02.ini"), buildMenuText(smallMenu(), 15));
    if (!menu.isEmpty())
        writeFile(dir, QStringLiteral("CorvMn.ini"), menu);
}

QStringList recoveryFiles()
{
    return QDir(Recovery::directory()).entryList({QStringLiteral("*.recover")}, QDir::Files);
}

bool waitFor(const std::function<bool()> &cond, int ms)
{
    for (int waited = 0; waited < ms; waited += 50) {
        if (cond())
            return true;
        QTest::qWait(50);
    }
    return cond();
}

} // namespace

class TestRecovery : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void afterKill_data();
    void afterKill();
    void copyGoes_data();
    void copyGoes();
    void noCopyOfPartialRead();

private:
    QTemporaryDir m_data;
};

void TestRecovery::initTestCase()
{
    QVERIFY(m_data.isValid());
    // The user's data directory, of this test alone; the child editors
    // inherit it.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_data.path()));
    QCoreApplication::setApplicationName(QStringLiteral("cvmenued"));
    QVERIFY(Recovery::directory().startsWith(m_data.path()));
}

void TestRecovery::init()
{
    QDir(Recovery::directory()).removeRecursively();
}

void TestRecovery::afterKill_data()
{
    QTest::addColumn<int>("answer"); // 0: Escape on the real message box
    QTest::newRow("Yes restores") << int(AnsYes);
    QTest::newRow("No deletes") << int(AnsNo);
    QTest::newRow("Escape restores") << 0;
}

void TestRecovery::afterKill()
{
    QFETCH(int, answer);
    const QString helper = qEnvironmentVariable("CV_SAVE_HELPER");
    if (helper.isEmpty())
        QSKIP("CV_SAVE_HELPER is not set (run through ctest)");
    QTemporaryDir prog;
    makeProgramDir(prog.path());
    const QByteArray onDisk = readAll(prog.filePath(QStringLiteral("CorvMn.ini")));

    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(helper, {QStringLiteral("--change"), prog.path()});
    QVERIFY(child.waitForStarted(10000));
    // The copy comes a few seconds after the change.
    QVERIFY2(waitFor([] { return recoveryFiles().size() == 1; }, 20000), "no recovery copy was written");
    QCOMPARE(::kill(pid_t(child.processId()), SIGKILL), 0);
    QVERIFY(child.waitForFinished(10000));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    // Nothing of it is in the program directory, and the menu is as it was.
    QCOMPARE(readAll(prog.filePath(QStringLiteral("CorvMn.ini"))), onDisk);
    for (const QString &n : QDir(prog.path()).entryList(QDir::Files | QDir::Hidden))
        QVERIFY2(!n.contains(QLatin1String("recover")), qPrintable(n));

    // The next start on the directory offers it.
    FakeDesktop fake;
    QtDesktop real;
    const bool escape = answer == 0;
    QStringList texts;
    if (!escape) {
        fake.answers.enqueue(answer);
    } else {
        // The author presses Escape on the question, once it is there.
        auto *poll = new QTimer(this);
        connect(poll, &QTimer::timeout, this, [poll, &texts] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            poll->deleteLater();
            poll->stop();
            texts << box->text();
            box->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(box));
            QTest::keyClick(box->windowHandle(), Qt::Key_Escape);
        });
        poll->start(20);
        // Any other box would wait for ever: closed unanswered, it fails
        // the count below.
        QTimer::singleShot(10000, [] {
            if (QWidget *w = QApplication::activeModalWidget())
                w->close();
        });
        answer = AnsYes;
    }
    Editor ed(escape ? static_cast<Desktop &>(real) : fake);
    StartOptions o;
    o.programDir = prog.path();
    QVERIFY(startup(ed, o));
    if (!escape)
        texts = fake.texts();
    QCOMPARE(texts.size(), 1);
    QVERIFY2(texts[0].startsWith(QLatin1String("Unsaved changes to CorvMn.ini from "))
                 && texts[0].endsWith(QLatin1String(" were recovered. Restore them?")),
             qPrintable(texts[0]));
    if (answer == AnsYes) {
        QCOMPARE(ed.menu.caption, QStringLiteral("Changed by the helper"));
        QVERIFY(ed.doc.Dirty);
        QCOMPARE(recoveryFiles().size(), 1); // kept until the save
        fake.clear();
        QVERIFY(ed.saveMenu());
        Menu saved;
        QVERIFY(parseMenu(saved, readAll(prog.filePath(QStringLiteral("CorvMn.ini"))), 15, ReadHooks()).complete);
        QCOMPARE(saved.caption, QStringLiteral("Changed by the helper"));
        QVERIFY(recoveryFiles().isEmpty());
    } else {
        QCOMPARE(ed.menu.caption, smallMenu().caption);
        QVERIFY(!ed.doc.Dirty);
        QVERIFY(recoveryFiles().isEmpty());
    }
}

void TestRecovery::copyGoes_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("saved") << "save";
    QTest::newRow("another menu read (the changes discarded)") << "read another";
    QTest::newRow("exit without saving, the author's choice") << "end";
    QTest::newRow("the change undone by hand: nothing unsaved") << "clean";
}

void TestRecovery::copyGoes()
{
    QFETCH(QString, how);
    QTemporaryDir prog;
    makeProgramDir(prog.path());
    FakeDesktop desk;
    auto ed = std::make_unique<Editor>(desk);
    StartOptions o;
    o.programDir = prog.path();
    QVERIFY(startup(*ed, o));
    ed->menu.caption = QStringLiteral("Changed here");
    ed->doc.Dirty = true;
    ed->recovery->keepNow();
    const QString kept = ed->recovery->keptPath();
    QVERIFY(QFileInfo::exists(kept));
    QVERIFY(Recovery::copiesFor(prog.path()).value(0).text == buildMenuText(ed->menu, ed->doc.Twipp));
    // Another program directory sees none of it.
    QTemporaryDir other;
    QVERIFY(Recovery::copiesFor(other.path()).isEmpty());

    if (how == QLatin1String("save")) {
        QVERIFY(ed->saveMenu());
    } else if (how == QLatin1String("read another")) {
        ed->doc.INIFile = QStringLiteral("corv_02.ini");
        QVERIFY(ed->readMenuFile());
    } else if (how == QLatin1String("end")) {
        desk.answers.enqueue(AnsYes);
        ed->exitRequest();
        QCOMPARE(desk.texts().value(0), Editor::exitQuestion());
        ed.reset();
    } else {
        ed->menu.caption = smallMenu().caption;
        ed->doc.Dirty = false;
        ed->recovery->keepNow();
    }
    QVERIFY(!QFileInfo::exists(kept));
    QVERIFY(recoveryFiles().isEmpty());
}

void TestRecovery::noCopyOfPartialRead()
{
    QTemporaryDir prog;
    QList<QByteArray> lines = splitLines(buildMenuText(smallMenu(), 15));
    lines[5] = "not a number"; // the reading stops here
    makeProgramDir(prog.path(), lines.join("\r\n") + "\r\n");
    FakeDesktop desk;
    Editor ed(desk);
    StartOptions o;
    o.programDir = prog.path();
    QVERIFY(startup(ed, o));
    QVERIFY(ed.doc.partial);
    ed.menu.caption = QStringLiteral("Changed here");
    ed.doc.Dirty = true;
    ed.recovery->keepNow();
    QVERIFY(ed.recovery->keptPath().isEmpty());
    QVERIFY(recoveryFiles().isEmpty());
}

QTEST_MAIN(TestRecovery)
#include "tst_recovery.moc"
