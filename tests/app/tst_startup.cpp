// Start-up, save, save as, help and exit with the scripted desktop.

#include "app/startup.h"
#include "model/bitmapprobe.h"
#include "ui/canvas/form1.h"
#include "document/editor.h"
#include "document/recovery.h"
#include "model/menufile/menufile.h"
#include "platform/fakedesktop.h"
#include "support/fixtures.h"
#include "ui/settings/form2.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace cv;
using namespace cvtest;

namespace {

// Text of a menu file with the caption at index 2 and one record per button. The buttons share
// b.bmp, which Session puts in the directory, and differ in their commands: cmd0, cmd1 and so on.
QByteArray menuWith(const QString &caption, int buttons = 2)
{
    QStringList l = fixedLines();
    l[2] = caption;
    for (int i = 0; i < buttons; ++i)
        l << record(QStringLiteral("b.bmp"), QStringLiteral("cmd%1").arg(i));
    l << QString();
    return crlf(l);
}

// One program directory with a scripted desktop and an editor over it. The members are destroyed
// from the last to the first, so the editor goes before the desktop it was built with, and both go
// before the directory is deleted. Keep this order.
struct Session {
    QTemporaryDir tmp;
    FakeDesktop desk;
    std::unique_ptr<Editor> ed;

    // Without this file a start on menuWith's text would report its button images as not found,
    // and the tests that expect no message would fail.
    Session() { writeBitmap(dir(), QStringLiteral("b.bmp")); }
    QString dir() const { return tmp.path(); }
    // Runs the same start-up as the program and returns its verdict. The assignment builds the new
    // editor before it destroys an old one, so a test that starts twice on one directory resets ed
    // in between.
    bool start(const QString &cmdLine = QString())
    {
        ed = std::make_unique<Editor>(desk);
        StartOptions o;
        o.programDir = dir();
        o.commandLine = cmdLine;
        return cv::startup(*ed, o);
    }
    // Makes the start a later one, without the first-use note and the Information screen. What the
    // file holds does not matter here: the editor itself writes other text into it.
    void flag() { writeFile(dir(), QStringLiteral("CVMenuEd.INI"), "x\r\n"); }
};

} // namespace

// A test sets up its files, then queues inputs and answers before the call that will ask for them,
// because the scripted desktop replies from its queues at once. Afterwards it compares what the
// desktop recorded, which shows the messages with their order and wording.
class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void commandLineName_data();
    void commandLineName();
    void opensTheMenuOfTheCommandLine_data();
    void opensTheMenuOfTheCommandLine();
    void missingDefaultMenu();
    void missingDefaultMenuAndNoList();
    void firstUse();
    void badBitmapsAreSaidInOrder();
    void screenHeight_data();
    void screenHeight();
    void secondCopySaysSo();
    void versionLabels();
    void saveAsName_data();
    void saveAsName();
    void saveAsWritesTheNewFile();
    void saveAsCancelled();
    void saveAsRefusedName();
    void saveWritesAndClearsDirty();
    void failedSaveKeepsOldFile_data();
    void failedSaveKeepsOldFile();
    void exitQuestion_data();
    void exitQuestion();
    void sessionEndWithoutAQuestion();
    void help_data();
    void help();
};

void TestStartup::commandLineName_data()
{
    QTest::addColumn<QString>("cmd");
    QTest::addColumn<QString>("name");
    QTest::newRow("full path in quotes") << "\"C:\\menus\\corv_a.ini\"" << "corv_a.ini";
    QTest::newRow("posix path") << "/home/me/cd/corv_b.ini" << "corv_b.ini";
    QTest::newRow("bare name") << "corv_c.ini" << "corv_c.ini";
    // The colon ends the directory part just as a slash or a backslash does.
    QTest::newRow("drive and name") << "D:corv_d.ini" << "corv_d.ini";
    // After the backslash a.ini"" is left; one closing quote is dropped and the other stays in the
    // name.
    QTest::newRow("only one quote removed") << "x\\a.ini\"\"" << "a.ini\"";
    QTest::newRow("name with a space") << "/p/My Menu.ini" << "My Menu.ini";
}

void TestStartup::commandLineName()
{
    QFETCH(QString, cmd);
    QFETCH(QString, name);
    QCOMPARE(Editor::menuNameFromCommandLine(cmd), name);
}

void TestStartup::opensTheMenuOfTheCommandLine_data()
{
    QTest::addColumn<QString>("cmd");
    QTest::addColumn<QString>("onDisk"); // the name the editor then shows and saves to
    // The directory given is dropped: the file is looked for in the program directory, where this
    // test puts corv_x.ini.
    QTest::newRow("path elsewhere") << "\"/somewhere/else/corv_x.ini\"" << "corv_x.ini";
    QTest::newRow("bare") << "corv_x.ini" << "corv_x.ini";
    // The name is matched without regard to case, and the spelling on disk is taken over. A later
    // save then goes to the same file and not to a second one beside it.
    QTest::newRow("other case") << "CORV_X.INI" << "corv_x.ini";
}

void TestStartup::opensTheMenuOfTheCommandLine()
{
    QFETCH(QString, cmd);
    QFETCH(QString, onDisk);
    Session s;
    s.flag();
    writeFile(s.dir(), kStartMenu, menuWith(QStringLiteral("default")));
    // Three buttons against the default menu's two, so the count as well as the caption tells
    // which file was read.
    writeFile(s.dir(), QStringLiteral("corv_x.ini"), menuWith(QStringLiteral("from x"), 3));
    QVERIFY(s.start(cmd));
    QCOMPARE(s.ed->menu.caption, QStringLiteral("from x"));
    QCOMPARE(s.ed->menu.buttonCount, 3);
    QCOMPARE(s.ed->doc.INIFile, onDisk);
    QCOMPARE(s.ed->form2->Combo4->currentText(), onDisk);
    QVERIFY(s.desk.messages.isEmpty());
    QVERIFY(!s.ed->doc.busy);
    // Filling the windows from the file must not count as an edit, or leaving an untouched menu
    // would ask the exit question.
    QVERIFY(!s.ed->doc.Dirty);
    QVERIFY(s.ed->form2->isVisible());
    QVERIFY(s.ed->form2->windowFlags() & Qt::WindowStaysOnTopHint);
}

void TestStartup::missingDefaultMenu()
{
    Session s;
    s.flag();
    writeFile(s.dir(), QStringLiteral("corv_b.ini"), menuWith(QStringLiteral("bee")));
    // Written after corv_b.ini and yet the one opened, so the choice does not follow the order of
    // creation. The extension in capitals counts too.
    writeFile(s.dir(), QStringLiteral("corv_a.INI"), menuWith(QStringLiteral("ay")));
    writeFile(s.dir(), QStringLiteral("other.ini"), "[section]\r\nkey=1\r\n");
    QVERIFY(s.start());
    QCOMPARE(s.desk.texts(), QStringList{QStringLiteral("Could not locate default menu.")});
    QCOMPARE(s.desk.messages.at(0).style, int(MsgOkOnly));
    QCOMPARE(s.ed->doc.INIFile, QStringLiteral("corv_a.INI"));
    QCOMPARE(s.ed->menu.caption, QStringLiteral("ay"));
}

void TestStartup::missingDefaultMenuAndNoList()
{
    Session s;
    s.flag();
    // An empty directory is no reason to refuse: the start reports both failed lookups in turn and
    // still succeeds.
    QVERIFY(s.start());
    QCOMPARE(s.desk.texts(), QStringList({QStringLiteral("Could not locate default menu."),
                                          QStringLiteral("INI File not found.")}));
    QCOMPARE(s.ed->menu.buttonCount, Menu().buttonCount); // built-in defaults
}

void TestStartup::firstUse()
{
    // There is no call of flag() here; its absence is what makes this a first use.
    Session s;
    writeFile(s.dir(), kStartMenu, menuWith(QStringLiteral("d")));
    QVERIFY(s.start());
    QCOMPARE(s.desk.messages.size(), 1);
    const FakeDesktop::Message m = s.desk.messages.at(0);
    QCOMPARE(m.style, int(MsgInformation));
    QCOMPARE(m.title, QStringLiteral("Please Note"));
    QCOMPARE(m.text, QStringLiteral("Before begining, please read the Information screen fully, it\r"
                                    "will allow you to make full use of Corvela Graphic in a\r"
                                    "minimum amount time. Scroll down to read the text fully.\r\r"
                                    "Remember you can click \"More Info\" (the blue text) to bring\r"
                                    "the Information Screen up again"));
    QVERIFY(s.ed->form2->Frame4->isVisible());
    // The start writes the flag file itself, and the second start below depends on that file, as
    // the test does not create one.
    QCOMPARE(readAll(s.dir() + QStringLiteral("/CVMenuEd.INI")),
             Editor::kFlagText.toLatin1() + "\r\n");
    // with the flag present, the next start shows neither
    s.desk.clear();
    // The first editor has to be gone before start() builds the second. The directory stays, and
    // the flag file with it.
    s.ed.reset();
    QVERIFY(s.start());
    QVERIFY(s.desk.messages.isEmpty());
    QVERIFY(!s.ed->form2->Frame4->isVisible());
}

void TestStartup::badBitmapsAreSaidInOrder()
{
    // The start menu's bitmaps are decoded beside the windows; what the
    // read says of them is said as the read comes to each, in its words.
    Session s;
    s.flag();
    const QString dir = s.dir();
    // The first 300 bytes of a 50 x 50 picture: it begins properly, but most of its pixels are
    // missing.
    writeFile(dir, QStringLiteral("cut.bmp"), pictureBytes(50, 50).left(300));
    writeFile(dir, QStringLiteral("png.bmp"), pictureBytes(40, 30, "PNG"));
    // Opening a pipe to read waits for a writer, and there is none. A start that opened it in the
    // ordinary way would hang here instead of refusing it.
    QVERIFY(makeFifo(dir + QStringLiteral("/pipe.bmp")));
    // A header that claims 225 million pixels, with no pixel data behind it.
    writeFile(dir, QStringLiteral("over.bmp"), bmpHeaderOnly(15000, 15000));
    writeBitmap(dir, QStringLiteral("good.bmp"), 60, 20, 0x00ff00);
    QStringList l = fixedLines();
    // This is the menu's background. The file names it before the buttons, yet its message is
    // expected last, after theirs.
    l[3] = QStringLiteral("over.bmp");
    // Buttons count from 0, so gone2.bmp is button 5. GOOD.BMP finds good.bmp in spite of its
    // case. The second cut.bmp, on button 6, adds no message, as a bad file is reported once.
    for (const char *image : {"gone.bmp", "cut.bmp", "GOOD.BMP", "png.bmp", "pipe.bmp", "gone2.bmp", "cut.bmp"})
        l << record(QString::fromLatin1(image), QStringLiteral("http://x/"));
    l << QString();
    writeFile(dir, kStartMenu, crlf(l));
    // Asks the probe for its own words, so this test checks the order and the number of messages
    // and leaves the wording to probeBitmap.
    const auto said = [&dir](const char *name) {
        return cv::probeBitmap(dir + QLatin1Char('/') + QLatin1String(name)).message(QString::fromLatin1(name));
    };
    const QStringList expected = {
        QStringLiteral("Button 0 image not found!"),
        said("cut.bmp"),
        said("png.bmp"),
        said("pipe.bmp"),
        QStringLiteral("Button 5 image not found!"),
        said("over.bmp"),
    };
    // An empty message would mean that the probe accepts the file; the fixture would then be at
    // fault, and not the start-up compared below.
    for (const QString &m : expected)
        QVERIFY2(!m.isEmpty(), "every bad bitmap is refused");
    QVERIFY(s.start());
    QCOMPARE(s.desk.texts(), expected);
    // The one usable bitmap is on its button; the others keep theirs.
    Form1 *canvas = s.ed->form1;
    QCOMPARE(canvas->LButton[2]->picture.toImage().pixel(5, 5), qRgb(0, 255, 0));
    QCOMPARE(canvas->LButton[2]->picture.size(), QSize(60, 20));
    // Button 1 had a damaged file and button 0 none, and both show the same picture: a refused
    // bitmap leaves a button just as a missing one does.
    QCOMPARE(canvas->LButton[1]->picture.toImage(), canvas->LButton[0]->picture.toImage());
    QVERIFY(!canvas->showsBackground());
}

void TestStartup::screenHeight_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<bool>("runs");
    QTest::newRow("800 x 600") << QSize(800, 600) << true;
    QTest::newRow("590 high") << QSize(640, 590) << true;
    // With the row above this puts the limit over 576 and at no more than 590, although the
    // message asks for 800 x 600.
    QTest::newRow("576 high") << QSize(1024, 576) << false;
    // The width plays no part: 320 is far below the 800 of the message, and the editor still
    // starts.
    QTest::newRow("narrow but high") << QSize(320, 1000) << true;
}

void TestStartup::screenHeight()
{
    QFETCH(QSize, screen);
    QFETCH(bool, runs);
    Session s;
    s.flag();
    writeFile(s.dir(), kStartMenu, menuWith(QStringLiteral("d")));
    s.desk.screen = screen;
    QCOMPARE(s.start(), runs);
    if (runs) {
        QVERIFY(s.desk.messages.isEmpty());
    } else {
        QCOMPARE(s.desk.texts(), QStringList{QStringLiteral(
                                     "Your screen resolution is too low to run the Menu Editor.\r"
                                     "It requires an 800 x 600 pixel screen or better.\r\r"
                                     "Please adjust your display and retry.")});
        // The refusal has to come before the window is shown and before the menu is read; the
        // caption "d" in the file would give a late check away.
        QVERIFY(!s.ed->form2->isVisible());
        QCOMPARE(s.ed->menu.caption, Menu().caption); // nothing was read
    }
}

void TestStartup::secondCopySaysSo()
{
    Session s;
    writeFile(s.dir(), kStartMenu, menuWith(QStringLiteral("d")));
    // The flag file is left out on purpose. A refused second copy must not use up the first-use
    // note, so the last check wants no flag file to have been written.
    s.desk.otherInstance = true;
    QVERIFY(!s.start());
    QCOMPARE(s.desk.texts(), QStringList{QStringLiteral("The menu editor is already open on the program directory "
                                                        "%1. Please use its windows.")
                                             .arg(QDir::toNativeSeparators(s.desk.programDir()))});
    // Whether the window was built before the refusal is left open; it just must not be visible.
    QVERIFY(s.ed->form2 == nullptr || !s.ed->form2->isVisible());
    QVERIFY(!QFile::exists(s.dir() + QStringLiteral("/CVMenuEd.INI")));
}

void TestStartup::versionLabels()
{
    Session s;
    s.flag();
    // No menu file is present, so this start also reports the missing menu. The labels and the
    // title must be set all the same.
    QVERIFY(s.start());
    QCOMPARE(s.ed->form2->Label10[0]->text(), QStringLiteral("Ver: 5.0"));
    QCOMPARE(s.ed->form2->Label10[1]->text(), QStringLiteral("Rev: 0"));
    QCOMPARE(s.ed->form2->windowTitle(), QStringLiteral("Menu Editor - Corvela Graphic"));
}

void TestStartup::saveAsName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("name");
    QTest::newRow("no dot") << "corv_new" << "corv_new.ini";
    QTest::newRow("txt extension") << "corv_new.txt" << "corv_new.ini";
    QTest::newRow("capital INI") << "corv_new.INI" << "corv_new.ini";
    QTest::newRow("already .ini") << "corv_new.ini" << "corv_new.ini";
    // Everything from the first dot on is replaced, so both b and c are lost. A name that already
    // ends in .ini is exempt, which is why a.b.ini in the next row keeps its inner dot.
    QTest::newRow("from the first dot") << "a.b.c" << "a.ini";
    QTest::newRow("dots before .ini kept") << "a.b.ini" << "a.b.ini";
}

void TestStartup::saveAsName()
{
    QFETCH(QString, typed);
    QFETCH(QString, name);
    QCOMPARE(Editor::saveAsName(typed), name);
}

void TestStartup::saveAsWritesTheNewFile()
{
    Session s;
    s.flag();
    writeFile(s.dir(), kStartMenu, menuWith(QStringLiteral("orig"), 3));
    QVERIFY(s.start());
    s.ed->doc.Dirty = true;
    // The reply must be queued before saveAs() runs; with an empty queue the prompt counts as
    // cancelled, as in saveAsCancelled.
    s.desk.inputs.enqueue(QStringLiteral("corv_copy.txt"));
    s.ed->saveAs();
    QCOMPARE(s.desk.prompts.size(), 1);
    QCOMPARE(s.desk.prompts.at(0).title, QStringLiteral("Save Menu AS..."));
    QCOMPARE(s.desk.prompts.at(0).prefill, kStartMenu);
    QVERIFY(s.desk.prompts.at(0).prompt.startsWith(
        QStringLiteral("Enter the name you wish to save this menu to below.\r\rFilename must conform")));
    QCOMPARE(s.desk.texts(), QStringList{QStringLiteral("Menu Saved")});
    // The text of this box is the name that a plain save writes to, so later saves go to the copy
    // although INIFile still holds the old name.
    QCOMPARE(s.ed->form2->Combo4->currentText(), QStringLiteral("corv_copy.ini"));
    QVERIFY(s.ed->form2->Combo4->findText(QStringLiteral("corv_copy.ini")) >= 0);
    QCOMPARE(readAll(s.dir() + QStringLiteral("/corv_copy.ini")), buildMenuText(s.ed->menu, 15));
    QCOMPARE(s.ed->doc.INIFile, kStartMenu); // the file read last
    QVERIFY(!s.ed->doc.Dirty);
    QVERIFY(!s.ed->doc.busy);
}

void TestStartup::saveAsCancelled()
{
    Session s;
    s.flag();
    writeFile(s.dir(), kStartMenu, menuWith(QStringLiteral("orig")));
    QVERIFY(s.start());
    const QByteArray before = readAll(s.dir() + QLatin1Char('/') + kStartMenu);
    s.ed->doc.Dirty = true;
    s.ed->saveAs(); // no input queued: Cancel
    QCOMPARE(s.desk.beeps, 1);
    QVERIFY(s.desk.messages.isEmpty());
    QVERIFY(!s.ed->doc.busy);
    // A cancelled save must leave the changes marked as unsaved, or the exit would let them go
    // without a question.
    QVERIFY(s.ed->doc.Dirty);
    QCOMPARE(readAll(s.dir() + QLatin1Char('/') + kStartMenu), before);
    // The three are b.bmp, the flag file and the start menu; a fourth would be something the
    // cancelled save left behind.
    QCOMPARE(QDir(s.dir()).entryList(QDir::Files).size(), 3);
}

void TestStartup::saveAsRefusedName()
{
    Session s;
    s.flag();
    writeFile(s.dir(), kStartMenu, menuWith(QStringLiteral("orig")));
    QVERIFY(s.start());
    QTemporaryDir outside;
    // saveAsName would turn this into a path ending in evil.ini, outside the program directory.
    // The name has to be refused before anything is created there.
    s.desk.inputs.enqueue(outside.path() + QStringLiteral("/evil"));
    s.ed->saveAs();
    QCOMPARE(s.desk.texts(),
             QStringList{QStringLiteral("Unable to write, please check filename entered and try again\rA menu file's name is a plain "
                                         "file name in the program directory, without \"/\", \"\\\" or \":\".")});
    QVERIFY(QDir(outside.path()).entryList(QDir::Files).isEmpty());
    QVERIFY(!s.ed->doc.busy);
}

void TestStartup::saveWritesAndClearsDirty()
{
    Session s;
    s.flag();
    writeFile(s.dir(), kStartMenu, menuWith(QStringLiteral("orig"), 2));
    QVERIFY(s.start());
    // Set in the model directly, past the windows, so the save has to take its text from the menu
    // and not from a text field.
    s.ed->menu.caption = QStringLiteral("changed");
    s.ed->doc.Dirty = true;
    QVERIFY(s.ed->saveMenu());
    QCOMPARE(s.desk.texts(), QStringList{QStringLiteral("Menu Saved")});
    QCOMPARE(s.desk.messages.at(0).style, int(MsgOkOnly));
    QVERIFY(s.desk.messages.at(0).title.isEmpty()); // the application title
    QVERIFY(!s.ed->doc.Dirty);
    const QByteArray saved = readAll(s.dir() + QLatin1Char('/') + kStartMenu);
    // The line ends on both sides make sure that the caption fills a line of its own.
    QVERIFY(saved.contains("\r\nchanged\r\n"));
    QVERIFY(saved.endsWith("\r\n\r\n\r\n"));
}

void TestStartup::failedSaveKeepsOldFile_data()
{
    QTest::addColumn<QString>("target");
    // The stage at which the desktop makes the write fail, as an int so that -1 can stand for a
    // directory without write permission. With None the write itself is left alone, and the
    // target's name has to cause the failure.
    QTest::addColumn<int>("fault");
    QTest::newRow("a directory in the file's place") << "corv_dir.ini" << int(WriteStage::None);
    QTest::newRow("name with a path") << "../corv_up.ini" << int(WriteStage::None);
    QTest::newRow("empty name") << "" << int(WriteStage::None);
    QTest::newRow("cannot create") << kStartMenu << int(WriteStage::Open);
    QTest::newRow("disk full while writing") << kStartMenu << int(WriteStage::Write);
    QTest::newRow("commit fails") << kStartMenu << int(WriteStage::Commit);
    QTest::newRow("directory not writable") << kStartMenu << -1;
}

void TestStartup::failedSaveKeepsOldFile()
{
    QFETCH(QString, target);
    QFETCH(int, fault);
    Session s;
    s.flag();
    writeFile(s.dir(), kStartMenu, menuWith(QStringLiteral("orig")));
    // Made for every row, before the file list is taken, so that the list can be compared in the
    // same way whatever the target is.
    QDir(s.dir()).mkdir(QStringLiteral("corv_dir.ini"));
    QVERIFY(s.start());
    const QByteArray before = readAll(s.dir() + QLatin1Char('/') + kStartMenu);
    // Taken after the start, so a difference at the end comes from the failed save, such as a
    // half-written file left behind.
    const QStringList filesBefore = QDir(s.dir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    if (fault == -1) {
        QFile::setPermissions(s.dir(), QFile::ReadOwner | QFile::ExeOwner);
        // An account like root may write in spite of the permissions, and the save would then
        // succeed. If the probe can be created, it is removed, the permissions are put back and
        // the row is skipped.
        QFile probe(s.dir() + QStringLiteral("/probe"));
        if (probe.open(QIODevice::WriteOnly)) {
            probe.remove();
            QFile::setPermissions(s.dir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QSKIP("running with rights that ignore directory permissions");
        }
    } else {
        // Set after the start, so that the start itself does not meet the fault.
        s.desk.failAt = WriteStage(fault);
    }
    s.ed->form2->Combo4->setEditText(target);
    s.ed->menu.caption = QStringLiteral("new");
    s.ed->doc.Dirty = true;
    QVERIFY(!s.ed->saveMenu());
    // Put back before the checks: a failed check returns at once, and the temporary directory
    // could not be emptied without write permission.
    QFile::setPermissions(s.dir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The fixed first line; the second, when there is one, says why.
    QCOMPARE(s.desk.texts().size(), 1);
    QCOMPARE(s.desk.texts().first().section(QLatin1Char('\r'), 0, 0),
             QStringLiteral("Unable to write, please check filename entered and try again"));
    QVERIFY(s.ed->doc.Dirty);
    QCOMPARE(readAll(s.dir() + QLatin1Char('/') + kStartMenu), before);
    QCOMPARE(QDir(s.dir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), filesBefore);
}

// Every way out asks the exit question when the menu holds unsaved
// changes; No (the box's default) keeps the editor, Save ends it only when
// the save succeeded, and the recovery copy goes only when the author
// gave the changes up.
void TestStartup::exitQuestion_data()
{
    // The five rows of the loop run for each of the four ways out, so the ways have to agree. In
    // these rows dirty means unsaved work, which is not quite the Dirty flag: the two rows after
    // the loop have the one without the other.
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("dirty");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("saveFails");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<QString>("onDisk"); // the caption in the file afterwards
    QTest::addColumn<bool>("copyKept");
    const QStringList ways{"Exit", "title bar", "canvas", "session"};
    for (const QString &w : ways) {
        const QByteArray n = w.toUtf8();
        // No is queued although nothing should be asked. If the question came up after all, the
        // editor would stay open and the row would fail.
        QTest::newRow(n + ": clean closes at once") << w << false << int(AnsNo) << false << true << "orig" << false;
        QTest::newRow(n + ": Yes discards") << w << true << int(AnsYes) << false << true << "orig" << false;
        QTest::newRow(n + ": No stays") << w << true << int(AnsNo) << false << false << "orig" << true;
        QTest::newRow(n + ": Save saves, then ends") << w << true << int(AnsSave) << false << true << "changed" << false;
        // Here the author chose to save and the save failed, so nothing was given up: the editor
        // stays, the file keeps its old caption and the recovery copy remains.
        QTest::newRow(n + ": a failed save stays") << w << true << int(AnsSave) << true << false << "orig" << true;
    }
    // A caption typed leaves Dirty as it is; it is unsaved work all the same.
    QTest::newRow("caption alone: Exit, No stays") << "Exit" << true << int(AnsNo) << false << false << "orig" << true;
    QTest::newRow("caption alone: title bar, Save") << "title bar" << true << int(AnsSave) << false << true << "changed" << false;
}

void TestStartup::exitQuestion()
{
    QFETCH(QString, way);
    QFETCH(bool, dirty);
    QFETCH(int, answer);
    QFETCH(bool, saveFails);
    QFETCH(bool, closes);
    QFETCH(QString, onDisk);
    QFETCH(bool, copyKept);
    Session s;
    s.flag();
    writeFile(s.dir(), kStartMenu, menuWith(QStringLiteral("orig")));
    QVERIFY(s.start());
    QVERIFY(s.ed->form2->isVisible());
    // These rows change the caption and leave Dirty false, so the exit has to notice the change by
    // some other means than the flag.
    const bool captionAlone = QByteArray(QTest::currentDataTag()).startsWith("caption alone");
    if (dirty) {
        s.ed->menu.caption = QStringLiteral("changed");
        s.ed->doc.Dirty = !captionAlone;
        // Writes the recovery copy now, so that there is one whose fate can be followed.
        s.ed->recovery->keepNow();
    }
    // Read while the editor exists, as the path is needed again after it has been destroyed. It is
    // empty when there was nothing to keep.
    const QString copy = s.ed->recovery->keptPath();
    QCOMPARE(copy.isEmpty(), !dirty);
    if (saveFails)
        s.desk.failAt = WriteStage::Open;
    s.desk.answers.enqueue(answer);
    bool ended = false;
    if (way == QLatin1String("Exit"))
        s.ed->form2->Command1->click();
    else if (way == QLatin1String("title bar"))
        s.ed->form2->close();
    else if (way == QLatin1String("canvas"))
        s.ed->form1->close();
    else
        ended = s.ed->sessionEnding(true);
    QVERIFY(!s.desk.messages.isEmpty() || !dirty);
    if (dirty) {
        QCOMPARE(s.desk.messages.at(0).text, Editor::exitQuestion());
        QCOMPARE(s.desk.messages.at(0).style, int(MsgExitQuestion));
        // Then only what the save has to say.
        const QString said = s.desk.messages.size() > 1 ? s.desk.messages.at(1).text : QString();
        // Save brings a second message, good or bad; Yes and No end with the question itself.
        QCOMPARE(s.desk.messages.size(), answer == AnsSave ? 2 : 1);
        if (answer == AnsSave)
            QCOMPARE(said.section(QLatin1Char('\r'), 0, 0),
                     saveFails ? QStringLiteral("Unable to write, please check filename entered and try again")
                               : QStringLiteral("Menu Saved"));
    } else {
        QVERIFY(s.desk.messages.isEmpty());
    }
    if (way == QLatin1String("session"))
        QCOMPARE(ended, closes); // the session's end goes on, or is called off
    else
        QCOMPARE(s.ed->form2->isVisible(), !closes);
    // Only a save that succeeded clears the flag. After Yes it is still set although the window is
    // closed, and in the caption rows it was false from the outset.
    QCOMPARE(s.ed->doc.Dirty, dirty && !captionAlone && !(answer == AnsSave && !saveFails));
    Menu saved;
    // The file is read back through the parser, so the check is on the caption it holds, and an
    // incomplete file fails too.
    QVERIFY(parseMenu(saved, readAll(s.dir() + QLatin1Char('/') + kStartMenu), 15, ReadHooks()).complete);
    QCOMPARE(saved.caption, onDisk);
    if (!copy.isEmpty())
        QCOMPARE(QFileInfo::exists(copy), copyKept);
    // The editor ends; what the author did not give up stays for the next
    // start.
    s.ed.reset();
    if (!copy.isEmpty())
        QCOMPARE(QFileInfo::exists(copy), copyKept);
    // Clears away what the rows with a kept copy leave. Where the copy has already gone, remove()
    // just returns false.
    if (!copy.isEmpty())
        QFile::remove(copy);
}

// A session that ends without room for a question ends; the changes stay
// in the recovery copy, brought up to date, for the next start to offer.
void TestStartup::sessionEndWithoutAQuestion()
{
    Session s;
    s.flag();
    writeFile(s.dir(), kStartMenu, menuWith(QStringLiteral("orig")));
    QVERIFY(s.start());
    s.ed->menu.caption = QStringLiteral("changed");
    s.ed->doc.Dirty = true;
    // keepNow() is not called first: sessionEnding(false) has to write the change into the copy
    // itself, and it must agree to the end without a message.
    QVERIFY(s.ed->sessionEnding(false));
    QVERIFY(s.desk.messages.isEmpty());
    // Copies are looked up by program directory, as a next start would have to find them without
    // knowing the old editor.
    const QList<Recovery::Copy> copies = Recovery::copiesFor(s.dir());
    QCOMPARE(copies.size(), 1);
    Menu kept;
    QVERIFY(parseMenu(kept, copies.first().text, 15, ReadHooks()).complete);
    QCOMPARE(kept.caption, QStringLiteral("changed"));
    s.ed.reset();
    // Destroying the editor must not take the copy along. The list fetched above still holds its
    // path for the removal below.
    QCOMPARE(Recovery::copiesFor(s.dir()).size(), 1);
    QFile::remove(copies.first().path);
}

void TestStartup::help_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("opened");
    // With both present the HTML manual is opened and the old help file is passed over.
    QTest::newRow("manual") << QStringList{"CorvMn.html", "CorvMn.hlp"} << "CorvMn.html";
    // The odd case is deliberate: the file is found in spite of it, and the path opened must carry
    // the spelling on disk.
    QTest::newRow("only the old help file") << QStringList{"corvmn.HLP"} << "corvmn.HLP";
    QTest::newRow("none") << QStringList{} << "";
}

void TestStartup::help()
{
    QFETCH(QStringList, files);
    QFETCH(QString, opened);
    Session s;
    s.flag();
    writeFile(s.dir(), kStartMenu, menuWith(QStringLiteral("orig")));
    for (const QString &f : files)
        writeFile(s.dir(), f, "help");
    QVERIFY(s.start());
    s.ed->help();
    if (opened.isEmpty()) {
        QVERIFY(s.desk.opened.isEmpty());
        QCOMPARE(s.desk.texts(), QStringList{QStringLiteral(
                                     "Help File is missing, please visit our site to get the latest version.")});
    } else {
        // The full path in the program directory is handed over once, with no message beside it.
        QCOMPARE(s.desk.opened, QStringList{s.dir() + QLatin1Char('/') + opened});
        QVERIFY(s.desk.messages.isEmpty());
    }
}

// Unlike a test that only drives other processes, this one builds the editor's widgets in its own
// process and so needs a QApplication.
QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
