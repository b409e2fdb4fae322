// The settings window driven as the author drives it: the menu-file
// switch, the default-menu switch, the name filter, the rate check, the
// entry animation and which changes mark the menu changed.

#include "ui/settings/settingsfixture.h"

#include "document/history.h"
#include "ui/button/form3.h"
#include "ui/canvas/form1.h"
#include "ui/settings/checkmenus.h"
#include "ui/settings/settingswidgets.h"

#include <QBuffer>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QStyleOptionComboBox>
#include <QtTest>

#include <functional>

using namespace cvtest;
using cv::AnsCancel;
using cv::AnsNo;
using cv::AnsYes;

namespace {

// Compared word for word with the text on the desk. The menu-file box and the check's list both
// ask it, and rateCheckedBeforeEverySave takes it out of the message list before comparing the
// rest.
const QString kSaveCurrent = QStringLiteral("Do you wish to save changes to current menu?");
// Asked when Check2 is ticked with unsaved changes. Yes then puts the changes into CorvMn.ini and
// leaves the file of the current menu as it was, so the wording differs from kSaveCurrent.
const QString kSaveDefault = QStringLiteral("Do you wish to save the changes to the current menu to the default menu?");

// Two menus A and B; the editor starts on A.
struct TwoMenus : Session {
    // The files are put in place before start(), so that they are there when the window first
    // fills its lists. withDefault decides whether CorvMn.ini exists, and with it whether ticking
    // Check2 loads that menu or first has to make it.
    TwoMenus(bool withDefault = false)
    {
        put(QStringLiteral("corvA.ini"), menuBytes(QStringLiteral("Menu A")));
        put(QStringLiteral("corvB.ini"), menuBytes(QStringLiteral("Menu B")));
        if (withDefault)
            put(QStringLiteral("CorvMn.ini"), menuBytes(QStringLiteral("Default Menu")));
    }
    // An unsaved change that shows in the file: the caption.
    void change()
    {
        // Without the selection the typed text would be added to the old caption instead of
        // replacing it.
        form()->Text6->selectAll();
        typeInto(form()->Text6, QStringLiteral("Changed"));
        // Typing a caption leaves Dirty false (see the "caption typed" row of dirtyTable), so the
        // helper sets the flag itself. Tests that need the question to come from the caption alone
        // must not use change().
        ed->doc.Dirty = true;
    }
};

} // namespace

// Each test builds a session of its own on the stack, so no file, message or editor state passes
// from one to the next. Qt Test pairs a slot with the one of the same name ending in _data and
// runs it once for each row that slot adds; renaming one of a pair without the other breaks the
// link.
class TestSettingsWindow : public QObject {
    Q_OBJECT
private slots:
    void startsClean();
    void switchMenuFile_data();
    void switchMenuFile();
    void switchWithoutChangesAsksNothing();
    void everyWayOutAsks_data();
    void everyWayOutAsks();
    void switchToVanishedFileKeepsTheMenu();
    void defaultSwitch_data();
    void defaultSwitch();
    void nameFilter_data();
    void nameFilter();
    void rateCheck_data();
    void rateCheck();
    void rateCheckOnlyWhenLeavingTheBox();
    void rateCheckedBeforeEverySave_data();
    void rateCheckedBeforeEverySave();
    void exitFromTheRateBoxAsksAtOnce();
    void dirtyTable_data();
    void dirtyTable();
    void entryAnimation_data();
    void entryAnimation();
    void backgroundChoice();
    void refusedBackgroundChoice_data();
    void refusedBackgroundChoice();
    void controlsShowTheMenu();
    void captionsFitTheirBoxes();
    void longEntriesShowWhole_data();
    void longEntriesShowWhole();
    void infoPanel();
    void pickTextColor();
};

// Checks the state the other tests take for granted: nothing marked changed, nothing busy, the
// refresh timer running, and the boxes filled from corvA.ini.
void TestSettingsWindow::startsClean()
{
    TwoMenus s;
    QVERIFY(s.start(QStringLiteral("corvA.ini")));
    QCOMPARE(s.ed->doc.Dirty, false);
    QCOMPARE(s.ed->doc.busy, false);
    QCOMPARE(s.form()->windowTitle(), QStringLiteral("Menu Editor - Corvela Graphic"));
    // The interval is in milliseconds, so the file lists are refreshed every two seconds.
    QCOMPARE(s.form()->Timer2->interval(), 2000);
    QVERIFY(s.form()->Timer2->isActive());
    QCOMPARE(s.form()->Combo4->currentText(), QStringLiteral("corvA.ini"));
    QCOMPARE(s.form()->Text6->text(), QStringLiteral("Menu A"));
    // Only the menus are offered: the flag file is an *.INI but no menu.
    QCOMPARE(items(s.form()->Combo4), QStringList({QStringLiteral("corvA.ini"), QStringLiteral("corvB.ini")}));
    // TwoMenus writes no bitmap; these two names come with the base session. Tests that pick
    // back.bmp or button.bmp rely on them being there.
    QCOMPARE(items(s.form()->Combo3), QStringList({QStringLiteral("back.bmp"), QStringLiteral("button.bmp")}));
    // The window cannot be maximised.
    QVERIFY(!(s.form()->windowFlags() & Qt::WindowMaximizeButtonHint));
    // Taking away the title-bar button does not stop a call from code, so the maximised state is
    // tried and checked separately.
    s.form()->showMaximized();
    QVERIFY(!(s.form()->windowState() & Qt::WindowMaximized));
}

void TestSettingsWindow::switchMenuFile_data()
{
    // Answers travel as int, which is why the rows cast the Ans constants: a column and the value
    // streamed into it must have the same type.
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("shownFile");
    QTest::addColumn<QString>("caption");   // of the menu now in the editor
    QTest::addColumn<QString>("fileACaption"); // line 3 of corvA.ini on disk afterwards
    QTest::addColumn<bool>("dirty");
    QTest::addColumn<QString>("saveAsFirst"); // typed into Save As before the change
    QTest::addColumn<QString>("changedFile"); // the file that keeps the change, if any
    // Yes keeps the changes in the menu being left, then loads the other.
    QTest::newRow("yes") << int(AnsYes) << "corvB.ini" << "Menu B" << "Changed" << false << "" << "corvA.ini";
    QTest::newRow("no") << int(AnsNo) << "corvB.ini" << "Menu B" << "Menu A" << false << "" << "";
    // Cancel is the one answer after which editor and disk differ: the editor shows "Changed", the
    // file still holds "Menu A", and Dirty stays true.
    QTest::newRow("cancel") << int(AnsCancel) << "corvA.ini" << "Changed" << "Menu A" << true << "" << "";
    // After Save As the menu being left is the new file; the one read
    // before keeps what it had.
    QTest::newRow("yes after save as") << int(AnsYes) << "corvB.ini" << "Menu B" << "Menu A" << false << "corvC"
                                       << "corvC.ini";
}

// Changes menu A, queues the answer, picks corvB.ini, and then compares three places: what the
// window shows, what the editor holds and what is on disk. A fault that touches just one of them,
// such as a box that shows B while the editor still holds A, is caught this way.
void TestSettingsWindow::switchMenuFile()
{
    QFETCH(int, answer);
    QFETCH(QString, shownFile);
    QFETCH(QString, caption);
    QFETCH(QString, fileACaption);
    QFETCH(bool, dirty);
    QFETCH(QString, saveAsFirst);
    QFETCH(QString, changedFile);

    TwoMenus s;
    QVERIFY(s.start(QStringLiteral("corvA.ini")));
    // The bytes are taken before the switch to prove that Yes saves to the file being left. Had
    // the new name been taken over before the save, menu A's change would land in corvB.ini.
    const QByteArray bBefore = s.bytes(QStringLiteral("corvB.ini"));
    if (!saveAsFirst.isEmpty()) {
        // The typed name has no extension, yet the row expects the change in corvC.ini, so Save As
        // has to complete the name.
        s.desk.inputs << saveAsFirst;
        s.ed->saveAs();
        QCOMPARE(s.desk.texts(), QStringList{QStringLiteral("Menu Saved")});
        // Drops "Menu Saved", so that the first message found below is the question asked by the
        // switch.
        s.desk.clear();
    }
    s.change();
    // The answer has to be queued before the pick, because the question is asked and answered
    // while choose() is still running.
    s.desk.answers << answer;
    QVERIFY(Session::choose(s.form()->Combo4, QStringLiteral("corvB.ini")));

    QVERIFY(!s.desk.messages.isEmpty());
    // Just the first message is examined. With Yes the save adds a "Menu Saved" after the
    // question, so comparing the whole list would fail for that answer.
    const auto &ask = s.desk.messages.first();
    QCOMPARE(ask.text, kSaveCurrent);
    QCOMPARE(ask.style, int(cv::MsgYesNoCancelQuestion));
    QVERIFY(ask.title.isEmpty() || ask.title == cv::kAppTitle);

    QCOMPARE(s.form()->Combo4->currentText(), shownFile);
    // Box and document must name the same file. After Cancel the box has already been moved to
    // corvB.ini by the pick and has to be set back, or the next save would go to the wrong menu.
    QCOMPARE(s.ed->doc.INIFile, shownFile);
    QCOMPARE(s.ed->menu.caption, caption);
    QCOMPARE(s.form()->Text6->text(), caption);
    QCOMPARE(s.ed->doc.Dirty, dirty);
    // The flag must be down again on every path, Cancel included.
    QCOMPARE(s.ed->doc.busy, false);
    // Splitting at the line feed leaves a carriage return at the end of each piece, which
    // trimmed() removes. value(2) is the third line, counted from 0, and gives an empty array
    // instead of an assertion when the file is too short.
    const QList<QByteArray> a = s.bytes(QStringLiteral("corvA.ini")).split('\n');
    QCOMPARE(QString::fromLatin1(a.value(2)).trimmed(), fileACaption);
    if (!changedFile.isEmpty())
        QCOMPARE(QString::fromLatin1(s.bytes(changedFile).split('\n').value(2)).trimmed(), QStringLiteral("Changed"));
    // The menu that was picked is never overwritten by the one being left.
    QCOMPARE(s.bytes(QStringLiteral("corvB.ini")), bBefore);
}

// Two rules in one: a clean menu is left without a question, and a name typed into the box is not
// a pick from its list.
void TestSettingsWindow::switchWithoutChangesAsksNothing()
{
    TwoMenus s;
    QVERIFY(s.start(QStringLiteral("corvA.ini")));
    QVERIFY(Session::choose(s.form()->Combo4, QStringLiteral("corvB.ini")));
    QVERIFY(s.desk.messages.isEmpty());
    QCOMPARE(s.ed->menu.caption, QStringLiteral("Menu B"));
    QCOMPARE(s.ed->doc.Dirty, false);

    // Typing an existing name and leaving the box picks nothing: the typed
    // name is where the next save goes.
    auto *f = s.form();
    f->Combo4->lineEdit()->selectAll();
    Session::typeInto(f->Combo4, QStringLiteral("corvA.ini"));
    // Moving the focus away ends the edit in the box. The name typed there is kept, while INIFile
    // and the loaded menu stay with corvB.ini.
    f->Text7->setFocus(Qt::TabFocusReason);
    QCOMPARE(s.ed->menu.caption, QStringLiteral("Menu B"));
    QCOMPARE(s.ed->doc.INIFile, QStringLiteral("corvB.ini"));
    QCOMPARE(f->Combo4->currentText(), QStringLiteral("corvA.ini"));
}

// Every way of leaving the menu asks about every kind of unsaved change,
// one that leaves Dirty as it is (the caption, its animation) too; the
// answer that keeps the work (Cancel, No at Exit) leaves the menu as it is.
void TestSettingsWindow::everyWayOutAsks_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("change");
    // Four ways out times five kinds of change give 20 rows. The row name joins both, as in "exit,
    // caption", and the test branches on the same strings, so a name changed here must be changed
    // there too.
    for (const char *way : {"menu-file box", "default menu", "check's list", "exit"}) {
        for (const char *change : {"caption", "caption animation", "button text", "field value", "background typed"})
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(way), QLatin1String(change))))
                << QString::fromLatin1(way) << QString::fromLatin1(change);
    }
}

// Makes one change, tries one way out and gives the answer that stays. Both if-chains end in a
// plain else, so an unknown change would be run as "field value" and an unknown way as "exit".
void TestSettingsWindow::everyWayOutAsks()
{
    QFETCH(QString, way);
    QFETCH(QString, change);
    TwoMenus s(true);
    // A missing background: the check lists menu B.
    s.put(QStringLiteral("corvB.ini"), menuBytes(QStringLiteral("Menu B"), QStringLiteral("gone.bmp")));
    // Started after corvB.ini is written a second time, so the editor meets the version with the
    // missing background. The default menu exists too, as the "default menu" way needs it.
    QVERIFY(s.start(QStringLiteral("corvA.ini")));
    auto *f = s.form();
    if (change == QLatin1String("caption")) {
        f->Text6->selectAll();
        Session::typeInto(f->Text6, QStringLiteral("Changed"));
    } else if (change == QLatin1String("caption animation")) {
        // The click is aimed at the left edge, where the check mark is. Without a position
        // mouseClick() hits the middle of the widget, which may lie beyond the part that reacts.
        QTest::mouseClick(f->Check1, Qt::LeftButton, {}, QPoint(6, 8));
    } else if (change == QLatin1String("background typed")) {
        // A bitmap that is not there yet: the canvas keeps its picture.
        f->Combo3->lineEdit()->clear();
        Session::typeInto(f->Combo3, QStringLiteral("later.bmp"));
        QCOMPARE(s.ed->menu.background, QStringLiteral("later.bmp"));
    } else if (change == QLatin1String("button text")) {
        // The button window is built directly on the editor for button 0 and lives until the end
        // of this branch, so it is gone before the way out is tried.
        cv::Form3 d(*s.ed, 0, f);
        d.Text1_3->setPlainText(QStringLiteral("Changed"));
        s.desk.answers << AnsYes; // the note on the command without "\": kept as it is
        d.Command1->click();
        QCOMPARE(s.ed->menu.buttons[0].ButtDesc, QStringLiteral("Changed"));
        // Forgets the note just answered; otherwise the check that the change itself raised no
        // message would fail.
        s.desk.clear();
    } else {
        f->HScroll2->setFocus(Qt::TabFocusReason);
        QTest::keyClick(f->HScroll2, Qt::Key_Right);
    }
    QVERIFY2(s.desk.messages.isEmpty(), qPrintable(s.desk.texts().join('\n')));
    // A copy, not a reference: it must keep the values as they were just before the way out, to be
    // compared with the menu afterwards.
    const cv::Menu changed = s.ed->menu;

    QString question = kSaveCurrent;
    int style = cv::MsgYesNoCancelQuestion; // Return answers Yes: the changes are saved
    // Queued for the ways that ask with Cancel. The check's list queues it again after a clear,
    // and Exit replaces it with No.
    s.desk.answers << AnsCancel;
    if (way == QLatin1String("menu-file box")) {
        QVERIFY(Session::choose(f->Combo4, QStringLiteral("corvB.ini")));
    } else if (way == QLatin1String("default menu")) {
        question = kSaveDefault;
        QTest::mouseClick(f->Check2, Qt::LeftButton, {}, QPoint(6, f->Check2->height() / 2));
    } else if (way == QLatin1String("check's list")) {
        // The check runs when its window is shown and lists menu B for the missing gone.bmp.
        // Messages up to this point are cleared, so that the list compared at the end holds the
        // question alone.
        cv::CheckMenus *d = cv::showCheckMenus(*s.ed, f);
        s.desk.clear();
        s.desk.answers << AnsCancel;
        // Stays -1 when no finding names corvB.ini, so the test stops at the QVERIFY below instead
        // of opening a row that does not exist.
        int row = -1;
        for (int i = 0; i < d->findings.size(); ++i) {
            if (d->findings.at(i).file == QLatin1String("corvB.ini"))
                row = i;
        }
        QVERIFY(row >= 0);
        // openRow() reports false because the question was cancelled and the menu not opened.
        QVERIFY(!d->openRow(row));
        d->close();
    } else {
        // Exit asks the other way round: No means stay. A Cancel left in the queue would be taken
        // as the answer before the No.
        s.desk.answers.clear();
        s.desk.answers << AnsNo;
        question = cv::Editor::exitQuestion();
        style = cv::MsgExitQuestion; // Return answers No
        QTest::mouseClick(f->Command1, Qt::LeftButton);
        QVERIFY(f->isVisible());
    }
    // Compares the complete list, so a second question or a "Menu Saved" after Cancel fails the
    // test as well.
    QCOMPARE(s.desk.texts(), QStringList{question});
    QCOMPARE(s.desk.messages.first().style, style);
    QCOMPARE(s.ed->doc.INIFile, QStringLiteral("corvA.ini"));
    // Compares the values that go into the file, and then unsavedChanges() rather than Dirty: for
    // a caption change Dirty is false although there is work to lose.
    QVERIFY(cv::sameSavedValues(s.ed->menu, changed));
    QVERIFY(s.ed->unsavedChanges());
}

// The file is deleted after the window has listed it, so the box still offers a name that can no
// longer be read. The pick has to be undone as a whole: menu, file name, box and Dirty.
void TestSettingsWindow::switchToVanishedFileKeepsTheMenu()
{
    TwoMenus s;
    QVERIFY(s.start(QStringLiteral("corvA.ini")));
    s.change();
    QVERIFY(QFile::remove(s.path(QStringLiteral("corvB.ini"))));
    // No gives up the change, but nothing could be loaded in its place, so the change and its
    // Dirty mark must still be there afterwards.
    s.desk.answers << AnsNo;
    QVERIFY(Session::choose(s.form()->Combo4, QStringLiteral("corvB.ini")));
    QVERIFY(s.desk.texts().contains(QStringLiteral("INI File not found.")));
    // Nothing was read: the editor still holds menu A with its change.
    QCOMPARE(s.ed->menu.caption, QStringLiteral("Changed"));
    QCOMPARE(s.ed->doc.INIFile, QStringLiteral("corvA.ini"));
    QCOMPARE(s.form()->Combo4->currentText(), QStringLiteral("corvA.ini"));
    QCOMPARE(s.ed->doc.Dirty, true);
    QCOMPARE(s.ed->doc.busy, false);
}

// Covers both the case where CorvMn.ini exists and the one where it has to be made. The 0 in the
// clean rows is never used as an answer, since the test queues one only when dirty is true.
void TestSettingsWindow::defaultSwitch_data()
{
    QTest::addColumn<bool>("defaultExists");
    QTest::addColumn<bool>("dirty");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("defaultCaption"); // caption loaded from the default menu
    // With a default menu: it is loaded; unsaved changes may go into it.
    QTest::newRow("exists, clean") << true << false << 0 << "Default Menu";
    // The unsaved change replaces what the default menu held: its caption becomes "Changed" and
    // "Default Menu" is gone, while corvA.ini keeps "Menu A".
    QTest::newRow("exists, changes saved into it") << true << true << int(AnsYes) << "Changed";
    QTest::newRow("exists, changes dropped") << true << true << int(AnsNo) << "Default Menu";
    // Without one: it is made as a copy of menu A as it is on disk.
    QTest::newRow("missing, clean") << false << false << 0 << "Menu A";
    QTest::newRow("missing, changes not saved") << false << true << int(AnsNo) << "Menu A";
    QTest::newRow("missing, changes saved") << false << true << int(AnsYes) << "Changed";
}

// Ticks Check2, checks the default menu now in the editor, then unticks it and expects menu A as
// it is on disk. The change made at the start is therefore gone from the editor at the end,
// whichever answer was given.
void TestSettingsWindow::defaultSwitch()
{
    QFETCH(bool, defaultExists);
    QFETCH(bool, dirty);
    QFETCH(int, answer);
    QFETCH(QString, defaultCaption);

    TwoMenus s(defaultExists);
    QVERIFY(s.start(QStringLiteral("corvA.ini")));
    const QByteArray aBefore = s.bytes(QStringLiteral("corvA.ini"));
    auto *f = s.form();
    if (dirty) {
        s.change();
        s.desk.answers << answer;
    }
    // Clicks near the left edge at half the height, so that the click meets the check mark
    // whatever the height of the box.
    QTest::mouseClick(f->Check2, Qt::LeftButton, {}, QPoint(6, f->Check2->height() / 2));
    QVERIFY(f->Check2->isChecked());
    // While the default menu is being edited the menu-file box is locked; unticking has to unlock
    // it again.
    QVERIFY(!f->Combo4->isEnabled());
    if (dirty) {
        // value(0) gives an empty message when none was shown, so a missing question fails the
        // comparison instead of ending the program in first().
        QCOMPARE(s.desk.messages.value(0).text, kSaveDefault);
        QCOMPARE(s.desk.messages.value(0).style, int(cv::MsgYesNoCancelQuestion));
    } else {
        QVERIFY(s.desk.messages.isEmpty());
    }
    QVERIFY(QFile::exists(s.path(QStringLiteral("CorvMn.ini"))));
    QCOMPARE(f->Combo4->currentText(), QStringLiteral("CorvMn.ini"));
    QCOMPARE(s.ed->doc.INIFile, QStringLiteral("CorvMn.ini"));
    QCOMPARE(s.ed->menu.caption, defaultCaption);
    QCOMPARE(s.ed->doc.Dirty, false);
    // The new default menu is a byte-for-byte copy of menu A in two rows, the clean one and the
    // one answered No. With Yes it holds the change, and an existing default menu never was a
    // copy.
    if (!defaultExists && !(dirty && answer == AnsYes))
        QCOMPARE(s.bytes(QStringLiteral("CorvMn.ini")), aBefore);
    // Menu A on disk is untouched either way.
    QCOMPARE(s.bytes(QStringLiteral("corvA.ini")), aBefore);

    // Unticking goes back to menu A.
    s.desk.clear();
    // The second click must ask nothing: the tick left the default menu loaded and Dirty false, so
    // there is nothing to lose.
    QTest::mouseClick(f->Check2, Qt::LeftButton, {}, QPoint(6, f->Check2->height() / 2));
    QVERIFY(!f->Check2->isChecked());
    QVERIFY(f->Combo4->isEnabled());
    QVERIFY(s.desk.messages.isEmpty());
    QCOMPARE(f->Combo4->currentText(), QStringLiteral("corvA.ini"));
    QCOMPARE(s.ed->menu.caption, QStringLiteral("Menu A"));
}

// The messages column counts one message for each refused character. For "c:/x" the c is taken,
// the colon and the slash are refused with a message apiece, and the x is taken: text "cx", two
// messages.
void TestSettingsWindow::nameFilter_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("messages");
    const QString kMenuBox = QStringLiteral("Combo4"), kImageBox = QStringLiteral("Combo3");
    QTest::newRow("menu: backslash") << kMenuBox << "ab\\c" << "abc" << 1;
    QTest::newRow("menu: slash and colon") << kMenuBox << "c:/x" << "cx" << 2;
    QTest::newRow("menu: plain name") << kMenuBox << "corvX.ini" << "corvX.ini" << 0;
    QTest::newRow("image: backslash") << kImageBox << "a\\b.bmp" << "ab.bmp" << 1;
    QTest::newRow("image: colon") << kImageBox << "d:" << "d" << 1;
}

void TestSettingsWindow::nameFilter()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(int, messages);

    TwoMenus s;
    QVERIFY(s.start(QStringLiteral("corvA.ini")));
    // The box is found by its object name, so the names in the rows must match those set in the
    // window. The QVERIFY stops the test before a null pointer is used.
    auto *combo = s.form()->findChild<QComboBox *>(box);
    QVERIFY(combo);
    combo->lineEdit()->clear();
    Session::typeInto(combo, typed);
    QCOMPARE(combo->currentText(), text);
    // A refused character must not move the cursor: after "ab\c" the text has three characters and
    // the cursor stands at 3.
    QCOMPARE(combo->lineEdit()->cursorPosition(), int(text.size()));
    QCOMPARE(s.desk.messages.size(), messages);
    const QString expected = box == QLatin1String("Combo4")
                                 ? QStringLiteral("You cannot enter path information into this box\r"
                                                  "So just don't you try...\r\r"
                                                  "You have to save the INI file to the\r"
                                                  "directory where this program is, Sorry.")
                                 : QStringLiteral("You cannot enter path information into this box\r\r"
                                                  "The image must be in the same directory as Corvela Graphic");
    // The two boxes explain themselves in different words, so each message is compared with the
    // text for its own box. Rows without messages skip the loop.
    for (const auto &m : s.desk.messages) {
        QCOMPARE(m.text, expected);
        QCOMPARE(m.style, int(cv::MsgOkOnly));
    }
    // Pasted text holding a path character does not get in either.
    combo->lineEdit()->insert(QStringLiteral("x\\y"));
    // The paste is refused as a whole, not just stripped of its backslash: "abc" stays "abc" and
    // does not become "abcxy".
    QCOMPARE(combo->currentText(), text);
}

// Three outcomes. Text that is no number becomes "30" with a message; a number that rounds to more
// than 6500 becomes "6500" silently; anything else stays exactly as typed, blanks and fractions
// included. There is no lower limit, so negative numbers pass.
void TestSettingsWindow::rateCheck_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("message");
    QTest::newRow("letters") << "abc" << "30" << true;
    QTest::newRow("empty") << "" << "30" << true;
    QTest::newRow("digits then letters") << "12x" << "30" << true;
    QTest::newRow("7000") << "7000" << "6500" << false;
    QTest::newRow("6501") << "6501" << "6500" << false;
    QTest::newRow("6500") << "6500" << "6500" << false;
    // The limit is tested on the rounded value, with halves going to the even neighbour. 6500.5
    // rounds to 6500, which is not above the limit, so the text stays; 6501.5 rounds to 6502 and
    // is cut to 6500.
    QTest::newRow("6500.5 rounds to even") << "6500.5" << "6500.5" << false;
    QTest::newRow("6501.5 rounds up") << "6501.5" << "6500" << false;
    // A number too large for 16 bits must be treated as too high, not overflow into an error or a
    // negative value. The 32768 row is the first value past that range.
    QTest::newRow("beyond 16 bits") << "99999999999" << "6500" << false;
    QTest::newRow("32768") << "32768" << "6500" << false;
    QTest::newRow("negative") << "-5" << "-5" << false;
    QTest::newRow("below 16 bits") << "-99999999999" << "-99999999999" << false;
    QTest::newRow("fraction") << "12.5" << "12.5" << false;
    QTest::newRow("blanks") << " 25 " << " 25 " << false;
}

// Types the rate key by key, leaves the box with Tab and compares the box, the menu and the
// messages.
void TestSettingsWindow::rateCheck()
{
    QFETCH(QString, typed);
    QFETCH(QString, after);
    QFETCH(bool, message);

    TwoMenus s;
    QVERIFY(s.start(QStringLiteral("corvA.ini")));
    int pickers = 0;
    s.ed->openColorPicker = [&] { ++pickers; };
    auto *f = s.form();
    f->Text7->setFocus(Qt::TabFocusReason);
    f->Text7->selectAll();
    // For the "empty" row keyClicks() types nothing, so the old rate has to be deleted explicitly
    // and not merely overwritten.
    QTest::keyClick(f->Text7, Qt::Key_Delete);
    QTest::keyClicks(f->Text7, typed);
    // Nothing is corrected during typing, or a half-typed number could not be finished.
    QCOMPARE(f->Text7->text(), typed);
    QTest::keyClick(f->Text7, Qt::Key_Tab); // leaves the box
    QVERIFY(!f->Text7->hasFocus());
    QCOMPARE(f->Text7->text(), after);
    // The correction must reach the menu too; changing just the box would leave the wrong rate to
    // be saved.
    QCOMPARE(s.ed->menu.rate, after);
    if (message) {
        QCOMPARE(s.desk.texts(), QStringList{QStringLiteral("The entry in this box must be numeric")});
        QCOMPARE(s.desk.messages.first().style, int(cv::MsgCritical));
    } else {
        QVERIFY(s.desk.messages.isEmpty());
    }
}

// Typing letters stays silent until the box is left. Command8 serves as the other control because
// its effect can be counted.
void TestSettingsWindow::rateCheckOnlyWhenLeavingTheBox()
{
    TwoMenus s;
    QVERIFY(s.start(QStringLiteral("corvA.ini")));
    int pickers = 0;
    // Replaces the real colour picker with a counter, so the click opens no window and its arrival
    // can be proved.
    s.ed->openColorPicker = [&] { ++pickers; };
    auto *f = s.form();
    f->Text7->setFocus(Qt::TabFocusReason);
    f->Text7->selectAll();
    QTest::keyClicks(f->Text7, QStringLiteral("abc"));
    QCOMPARE(f->Text7->text(), QStringLiteral("abc"));
    QVERIFY(s.desk.messages.isEmpty());
    // Leaving it by a click on a button checks it before the button acts.
    QTest::mouseClick(f->Command8, Qt::LeftButton);
    QCOMPARE(f->Text7->text(), QStringLiteral("30"));
    QCOMPARE(s.desk.messages.size(), 1);
    // The message shown while the focus moves must not swallow the click: the rate is corrected
    // first, and the button still acts once.
    QCOMPARE(pickers, 1);
}

using Action = std::function<void(Session &)>;
// Lets an Action be stored in a QVariant, which is how Qt Test keeps the columns of a row. The
// macro has to stand at global scope and ahead of the first use as a column.
Q_DECLARE_METATYPE(Action)

void TestSettingsWindow::rateCheckedBeforeEverySave_data()
{
    // How the save is asked for, with the rate box never left: the text is
    // put in as a paste would, and the focus is elsewhere (or in the box).
    QTest::addColumn<Action>("save");
    // The file that receives the menu: corvC.ini for Save As, and corvA.ini for the switch, since
    // Yes saves the menu being left.
    QTest::addColumn<QString>("file"); // where the menu goes
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("line30");
    QTest::addColumn<bool>("message");
    const Action button([](Session &s) { QTest::mouseClick(s.form()->Command2, Qt::LeftButton); });
    // From the box straight onto the button: one message, then the save.
    const Action buttonFromTheBox([](Session &s) {
        // Here the press on the button takes the focus from the box, so the rate is checked on
        // leaving and again by the save. The second check finds "30" and stays silent, which is
        // why one message is expected.
        s.form()->Text7->setFocus(Qt::MouseFocusReason);
        QTest::mouseClick(s.form()->Command2, Qt::LeftButton);
    });
    const Action ctrlSOnCanvas([](Session &s) {
        // Activation is asynchronous, so the key is sent after the canvas has really become the
        // active window; sent earlier, the shortcut might not be triggered.
        s.ed->form1->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(s.ed->form1));
        QTest::keyClick(s.ed->form1, Qt::Key_S, Qt::ControlModifier);
    });
    const Action ctrlSInTheBox([](Session &s) {
        // The focus stays in the box during the save, so no leaving of the box can correct the
        // rate. The save has to do it.
        s.form()->Text7->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(s.form()->Text7, Qt::Key_S, Qt::ControlModifier);
    });
    const Action saveAs([](Session &s) {
        s.desk.inputs << QStringLiteral("corvC");
        QTest::mouseClick(s.form()->Command3, Qt::LeftButton);
    });
    const Action switchYes([](Session &s) {
        // Makes sure the pick below has something to ask about; the Yes queued next then starts
        // the save under test.
        s.ed->doc.Dirty = true;
        s.desk.answers << AnsYes;
        QVERIFY(Session::choose(s.form()->Combo4, QStringLiteral("corvB.ini")));
    });
    QTest::newRow("Save, letters") << button << "corvA.ini" << "abc" << "30" << true;
    QTest::newRow("Save, too high") << button << "corvA.ini" << "7000" << "6500" << false;
    QTest::newRow("Save from the box") << buttonFromTheBox << "corvA.ini" << "abc" << "30" << true;
    QTest::newRow("Ctrl+S on the canvas") << ctrlSOnCanvas << "corvA.ini" << "qwe" << "30" << true;
    QTest::newRow("Ctrl+S in the box") << ctrlSInTheBox << "corvA.ini" << "99999" << "6500" << false;
    QTest::newRow("Save As") << saveAs << "corvC.ini" << "abc" << "30" << true;
    QTest::newRow("switch, Yes") << switchYes << "corvA.ini" << "x1" << "30" << true;
    QTest::newRow("Save, a good rate") << button << "corvA.ini" << "12" << "12" << false;
}

void TestSettingsWindow::rateCheckedBeforeEverySave()
{
    QFETCH(Action, save);
    QFETCH(QString, file);
    QFETCH(QString, typed);
    QFETCH(QString, line30);
    QFETCH(bool, message);

    TwoMenus s;
    QVERIFY(s.start(QStringLiteral("corvA.ini")));
    auto *f = s.form();
    // Keeps the focus out of the rate box before its text is set, so that the box is not left
    // during the save and the check cannot come from there, save for the two actions that enter it
    // on purpose.
    f->Text6->setFocus(Qt::MouseFocusReason);
    f->Text7->setText(typed);
    // The menu takes the raw text at once. Saved without a check, "abc" would go into the file as
    // it is.
    QCOMPARE(s.ed->menu.rate, typed);
    save(s);

    // The box shows the corrected rate unless another menu was read since.
    if (f->Combo4->currentText() == file) {
        QCOMPARE(f->Text7->text(), line30);
        QCOMPARE(s.ed->menu.rate, line30);
    }
    QStringList expected;
    if (message)
        expected << QStringLiteral("The entry in this box must be numeric");
    // The save asked for still happens after the correction.
    expected << QStringLiteral("Menu Saved");
    // Only the switch raises the save question, so it is removed to let one expected list serve
    // all rows. The order of the rest still counts: the correction comes before "Menu Saved".
    QStringList shown = s.desk.texts();
    shown.removeAll(kSaveCurrent);
    QCOMPARE(shown, expected);
    const QList<QByteArray> lines = s.bytes(file).split('\n');
    QCOMPARE(QString::fromLatin1(lines.value(29)).trimmed(), line30);
}

// Exit saves nothing, so leaving the rate box for it checks nothing: a
// message box shown in the middle of the press would take the release, and
// with it the click. The box is checked when it is left for anything else.
void TestSettingsWindow::exitFromTheRateBoxAsksAtOnce()
{
    // Follows the bad rate through both steps: Exit answered with No leaves "qwe" in the box and
    // in the menu, then Save turns it into "30" in the box and on disk.
    TwoMenus s;
    QVERIFY(s.start(QStringLiteral("corvA.ini")));
    auto *f = s.form();
    f->Text7->setFocus(Qt::MouseFocusReason);
    f->Text7->selectAll();
    QTest::keyClicks(f->Text7, QStringLiteral("qwe"));
    // Typing a rate marks the menu changed. Without that Exit would have nothing to ask, and the
    // test would prove nothing.
    QVERIFY(s.ed->doc.Dirty);
    s.desk.answers << AnsNo; // stay
    QTest::mouseClick(f->Command1, Qt::LeftButton);
    // The exit question is the one entry in the list, so no message about the rate came before it.
    QCOMPARE(s.desk.texts(),
             QStringList{QStringLiteral("Are you sure you want to exit without saving your changes?")});
    QVERIFY(f->isVisible());
    // Still unchecked; the next save corrects it first.
    QCOMPARE(f->Text7->text(), QStringLiteral("qwe"));
    QTest::mouseClick(f->Command2, Qt::LeftButton);
    QCOMPARE(f->Text7->text(), QStringLiteral("30"));
    const QList<QByteArray> lines = s.bytes(QStringLiteral("corvA.ini")).split('\n');
    QCOMPARE(QString::fromLatin1(lines.value(29)).trimmed(), QStringLiteral("30"));
}

// Lists what sets Dirty and what does not. A false here does not mean that the change may be lost:
// caption, its animation and an unknown background leave the flag alone, and everyWayOutAsks shows
// that they are still asked about.
void TestSettingsWindow::dirtyTable_data()
{
    QTest::addColumn<Action>("act");
    QTest::addColumn<bool>("dirty");
    // Builds an action that sends one key to the control of that object name. The pointer to the
    // name is copied, not the text, which works because the rows pass string literals that outlive
    // them.
    auto key = [](const char *name, Qt::Key k) {
        return Action([name, k](Session &s) {
            auto *w = s.form()->findChild<QWidget *>(QLatin1String(name));
            w->setFocus(Qt::TabFocusReason);
            QTest::keyClick(w, k);
        });
    };
    QTest::newRow("entry animation") << key("Combo1", Qt::Key_Down) << true;
    QTest::newRow("image animation") << key("Combo2", Qt::Key_Down) << true;
    QTest::newRow("rate typed") << Action([](Session &s) { Session::typeInto(s.form()->Text7, "5"); }) << true;
    QTest::newRow("number of buttons") << key("HScroll1", Qt::Key_Right) << true;
    QTest::newRow("gap") << key("HScroll2", Qt::Key_Right) << true;
    QTest::newRow("horizontal") << Action([](Session &s) {
        QTest::mouseClick(s.form()->Option2[1], Qt::LeftButton, {}, QPoint(6, 8));
    }) << true;
    QTest::newRow("screen corner") << Action([](Session &s) {
        QTest::mouseClick(s.form()->Option1[4], Qt::LeftButton, {}, s.form()->Option1[4]->rect().center());
    }) << true;
    QTest::newRow("background picked") << Action([](Session &s) {
        QVERIFY(Session::choose(s.form()->Combo3, QStringLiteral("button.bmp")));
    }) << true;
    // The caption goes to the menu and to the canvas title with each key, so "Menu A" plus x shows
    // as "Menu Ax" in both at once, yet Dirty stays false.
    QTest::newRow("caption typed") << Action([](Session &s) {
        Session::typeInto(s.form()->Text6, "x");
        QCOMPARE(s.ed->menu.caption, QStringLiteral("Menu Ax"));
        QCOMPARE(s.ed->form1->windowTitle(), QStringLiteral("Menu Ax"));
    }) << false;
    QTest::newRow("animate caption") << Action([](Session &s) {
        QTest::mouseClick(s.form()->Check1, Qt::LeftButton, {}, QPoint(6, 8));
        QVERIFY(s.form()->Check1->isChecked());
        QCOMPARE(s.ed->menu.animateCaption, 1);
    }) << false;
    // Typing a name with no bitmap behind it leaves Dirty alone; the flag is set when the name
    // matches a file, as backgroundChoice shows.
    QTest::newRow("unknown background typed") << Action([](Session &s) {
        s.form()->Combo3->lineEdit()->clear();
        Session::typeInto(s.form()->Combo3, "nothere.bmp");
    }) << false;
    // Ends with false for another reason than the rows above: the typed rate sets Dirty and the
    // save resets it.
    QTest::newRow("save clears") << Action([](Session &s) {
        Session::typeInto(s.form()->Text7, "5");
        QTest::mouseClick(s.form()->Command2, Qt::LeftButton);
        QVERIFY(s.desk.texts().contains(QStringLiteral("Menu Saved")));
    }) << false;
}

void TestSettingsWindow::dirtyTable()
{
    QFETCH(Action, act);
    QFETCH(bool, dirty);
    TwoMenus s;
    QVERIFY(s.start(QStringLiteral("corvA.ini")));
    // Starting from a clean document proves that a true at the end comes from the action.
    QCOMPARE(s.ed->doc.Dirty, false);
    act(s);
    QCOMPARE(s.ed->doc.Dirty, dirty);
}

// The rows test both ends of each half of the list. Entries up to 7 keep their number with LoadOrd
// 0; from 8 on, 7 is taken off and LoadOrd is 1, so 8 gives 1 and 14 gives 7.
void TestSettingsWindow::entryAnimation_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("animr");
    QTest::addColumn<int>("loadOrd");
    QTest::newRow("0") << 0 << 0 << 0;
    QTest::newRow("7") << 7 << 7 << 0;
    QTest::newRow("8") << 8 << 1 << 1;
    QTest::newRow("14") << 14 << 7 << 1;
}

void TestSettingsWindow::entryAnimation()
{
    QFETCH(int, index);
    QFETCH(int, animr);
    QFETCH(int, loadOrd);
    TwoMenus s;
    QVERIFY(s.start(QStringLiteral("corvA.ini")));
    auto *f = s.form();
    // Fifteen entries are the 0, the seven after it and the same seven again with LoadOrd 1.
    QCOMPARE(f->Combo1->count(), 15);
    QCOMPARE(f->Combo2->count(), 6);
    QVERIFY(Session::choose(f->Combo1, index));
    QCOMPARE(f->Animr, animr);
    QCOMPARE(f->LoadOrd, loadOrd);
    // The menu keeps the list index itself; Animr and LoadOrd are the window's split of it. Index
    // 14 is stored as 14, not as 7 and 1.
    QCOMPARE(s.ed->menu.entryAnim, index);
    QCOMPARE(s.ed->doc.Dirty, true);
}

// Types a background name in two parts, first one letter short and then complete, to show that the
// bitmap is loaded at the key that makes the name match.
void TestSettingsWindow::backgroundChoice()
{
    TwoMenus s;
    QVERIFY(s.start(QStringLiteral("corvA.ini")));
    auto *f = s.form();
    // Gives the flag a known value, so that a change made by the incomplete name would be noticed.
    s.ed->doc.NoImage = false;
    // A name that is not in the directory changes nothing on the canvas.
    f->Combo3->lineEdit()->clear();
    Session::typeInto(f->Combo3, QStringLiteral("BUTTON.BM"));
    QCOMPARE(s.ed->doc.NoImage, false);
    QCOMPARE(s.ed->doc.Dirty, false);
    // Completing it finds the bitmap regardless of case.
    QTest::keyClicks(f->Combo3, QStringLiteral("P"));
    // The menu keeps the spelling that was typed, "BUTTON.BMP", although the file is called
    // button.bmp.
    QCOMPARE(s.ed->menu.background, QStringLiteral("BUTTON.BMP"));
    // the canvas has loaded it: it takes the bitmap's size
    QCOMPARE(s.ed->doc.NoImage, false);
    QCOMPARE(s.ed->form1->size(), QSize(100, 30));
    QCOMPARE(s.ed->doc.Dirty, true);
}

void TestSettingsWindow::refusedBackgroundChoice_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("says");
    // Valid picture data under the wrong extension: the refusal must come from the content, since
    // the name ends in .bmp like that of a usable file.
    const QByteArray png = cvtest::pictureBytes(40, 30, "PNG", 0xff0000);
    QTest::newRow("png renamed") << png << "\"bad.bmp\" is not a BMP bitmap but a PNG";
    // The refusal quotes the width and height, so it has to come from the size the file states.
    QTest::newRow("15000 x 15000") << bmpHeaderOnly(15000, 15000) << "\"bad.bmp\" is 15000 x 15000 pixels";
}

// A background picked in the box that the canvas will not show is said at
// once, in the words of the read; the canvas keeps the picture it had.
void TestSettingsWindow::refusedBackgroundChoice()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, says);
    TwoMenus s;
    s.put(QStringLiteral("bad.bmp"), bytes);
    QVERIFY(s.start(QStringLiteral("corvA.ini")));
    // Messages shown during the start are dropped, so that the single message counted below
    // belongs to the pick.
    s.desk.clear();
    const QSize before = s.ed->form1->size();
    QVERIFY(Session::choose(s.form()->Combo3, QStringLiteral("bad.bmp")));
    // The menu takes the chosen name even though the picture is refused; only the canvas stays as
    // it was.
    QCOMPARE(s.ed->menu.background, QStringLiteral("bad.bmp"));
    QCOMPARE(s.desk.texts().size(), 1);
    // Compares just the beginning, which names the file and the reason, so the rest of the
    // sentence can change without breaking the test.
    QVERIFY2(s.desk.texts().first().startsWith(says), qPrintable(s.desk.texts().first()));
    QCOMPARE(s.ed->form1->size(), before);
    // Picking the usable one again says nothing more.
    s.desk.clear();
    QVERIFY(Session::choose(s.form()->Combo3, QStringLiteral("back.bmp")));
    QVERIFY2(s.desk.messages.isEmpty(), qPrintable(s.desk.texts().join(QLatin1Char('|'))));
}

void TestSettingsWindow::controlsShowTheMenu()
{
    Session s;
    QStringList l = fixedLines();
    l[2] = QStringLiteral("Shown");
    // The numbers select a control by its index: 3 checks Option1[3], and the 1 for horizontal
    // checks Option2[1].
    l[4] = QStringLiteral("3");  // bottom left
    l[5] = QStringLiteral("42"); // gap
    l[8] = QStringLiteral("1");  // horizontal
    // Entry 9 lies in the upper half of the list, so it is expected below as Animr 2 (9 less 7)
    // with LoadOrd 1.
    l[27] = QStringLiteral("9"); // entry animation
    l[28] = QStringLiteral("4"); // image animation
    l[29] = QStringLiteral("77");
    l[30] = QStringLiteral("1");
    // One record makes one button. HScroll1 and Label2 are expected to show the same 5.
    for (int i = 0; i < 5; ++i)
        l << record(QStringLiteral("button.bmp"));
    l << QString();
    s.put(QStringLiteral("corvS.ini"), crlf(l));
    QVERIFY(s.start(QStringLiteral("corvS.ini")));
    auto *f = s.form();
    QCOMPARE(f->Text6->text(), QStringLiteral("Shown"));
    QCOMPARE(f->Combo3->currentText(), QStringLiteral("back.bmp"));
    QVERIFY(f->Option1[3]->isChecked());
    QCOMPARE(f->HScroll2->value(), 42);
    QCOMPARE(f->Label4->text(), QStringLiteral("42"));
    QCOMPARE(f->HScroll1->value(), 5);
    QCOMPARE(f->Label2->text(), QStringLiteral("5"));
    QVERIFY(f->Option2[1]->isChecked());
    QCOMPARE(f->Combo1->currentIndex(), 9);
    QCOMPARE(f->Animr, 2);
    QCOMPARE(f->LoadOrd, 1);
    QCOMPARE(f->Combo2->currentIndex(), 4);
    QCOMPARE(f->Text7->text(), QStringLiteral("77"));
    QVERIFY(f->Check1->isChecked());
    // Filling the controls from a file runs the same controls that mark a change when the user
    // moves them. Loading must not leave that mark behind.
    QCOMPARE(s.ed->doc.Dirty, false);
    QVERIFY(s.startupMessages.isEmpty());
}

// Measures the text with the fonts in use on the machine running the test, so a wider face that
// cuts off a caption fails here.
void TestSettingsWindow::captionsFitTheirBoxes()
{
    TwoMenus s;
    QVERIFY(s.start(QStringLiteral("corvA.ini")));
    auto *f = s.form();
    // The sizes are written in units of 15 to the pixel: 3135 / 15 = 209 wide and 8145 / 15 = 543
    // high.
    QCOMPARE(f->size(), QSize(3135 / 15, 8145 / 15));
    int checked = 0;
    for (QLabel *l : f->findChildren<QLabel *>()) {
        // Labels without text have nothing to cut off, and the information panel is left out.
        // isVisibleTo() skips what is hidden inside the window.
        if (l->text().isEmpty() || l->parentWidget() == f->Frame4 || !l->isVisibleTo(f))
            continue;
        QVERIFY2(l->fontMetrics().horizontalAdvance(l->text()) <= l->width(), qPrintable(l->text()));
        QVERIFY2(l->fontMetrics().height() <= l->height() + 2, qPrintable(l->text()));
        ++checked;
    }
    for (QAbstractButton *b : f->findChildren<QAbstractButton *>()) {
        if (b->text().isEmpty() || !b->isVisibleTo(f))
            continue;
        // A push button's hint has a minimum width of its own; its caption
        // is what must fit.
        const int need = qobject_cast<QPushButton *>(b)
                             ? b->fontMetrics().horizontalAdvance(QString(b->text()).remove(QLatin1Char('&'))) + 6
                             : b->sizeHint().width();
        // For a push button the & is removed first, because it marks the shortcut letter and is
        // not drawn, and 6 pixels are added for the edges. Check boxes and radio buttons use their
        // size hint, which includes the mark.
        QVERIFY2(need <= b->width(), qPrintable(b->text()));
        ++checked;
    }
    // Guards against an empty success: if the loops skipped nearly everything, no comparison would
    // fail.
    QVERIFY(checked >= 15);
    // The animation lists use the window's face, and every entry shows
    // whole in the opened list.
    for (QComboBox *c : {f->Combo1, f->Combo2}) {
        QCOMPARE(c->font().family(), f->font().family());
        QCOMPARE(c->font().pointSize(), f->font().pointSize());
        // The list is opened before measuring, because its rows get their final place and width
        // only when it is laid out on the screen.
        c->showPopup();
        QAbstractItemView *view = c->view();
        QVERIFY(QTest::qWaitForWindowExposed(view->window()));
        // The style keeps a margin on both sides of an entry's text, hence the doubling. With a
        // frame margin of 2 it comes to 2 * (2 + 1) = 6 pixels that must fit beside the text.
        const int margin = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
        for (int i = 0; i < c->count(); ++i) {
            const QModelIndex mi = view->model()->index(i, 0);
            // A row may be wider than the part of the list that shows. The smaller of the two
            // widths is what the user can see.
            const int cell = std::min(view->visualRect(mi).width(), view->viewport()->width());
            QVERIFY2(view->fontMetrics().horizontalAdvance(c->itemText(i)) + margin <= cell,
                     qPrintable(c->itemText(i)));
        }
        c->hidePopup();
    }
    // Every control lies inside the window and inside its frame.
    for (QWidget *w : f->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        // Top-level children are skipped, since their geometry is in screen coordinates and cannot
        // be compared with the window's rectangle.
        if (w->isWindow() || !w->isVisibleTo(f))
            continue;
        QVERIFY2(f->rect().contains(w->geometry()), qPrintable(w->objectName()));
    }
}

void TestSettingsWindow::longEntriesShowWhole_data()
{
    // Fusion widens an opened list to its entries by itself; the Windows
    // style (like others a desktop may choose) makes it as wide as the box.
    QTest::addColumn<QString>("style");
    QTest::newRow("fusion") << "Fusion";
    QTest::newRow("windows") << "Windows";
}

void TestSettingsWindow::longEntriesShowWhole()
{
    QFETCH(QString, style);
    // The style belongs to the whole application, so its name is kept to put it back for the tests
    // that follow.
    const QString before = QApplication::style()->name();
    QApplication::setStyle(QStyleFactory::create(style));
    // A failed QVERIFY or QCOMPARE returns from the function at once, so the style is restored in
    // a destructor. It is declared before the session and therefore runs after it: the window is
    // already gone when the style changes back.
    struct Restore {
        QString name;
        ~Restore() { QApplication::setStyle(QStyleFactory::create(name)); }
    } restore{before};
    TwoMenus s;
    QVERIFY(s.start(QStringLiteral("corvA.ini")));
    auto *f = s.form();
    for (QComboBox *c : {f->Combo1, f->Combo2}) {
        // An entry far longer than the box, as a wider face would make one.
        const QString entry = c->itemText(c->count() - 1).repeated(3);
        c->addItem(entry);
        // Confirms that the made-up entry really is wider than the box; otherwise the check below
        // would pass without testing anything.
        QVERIFY(c->fontMetrics().horizontalAdvance(entry) > c->width());
        // The second round opens a list that already exists, so a width set just when the list is
        // first made would be caught.
        for (int open = 0; open < 2; ++open) { // and again, once made
            c->showPopup();
            QAbstractItemView *view = c->view();
            QVERIFY(QTest::qWaitForWindowExposed(view->window()));
            const QModelIndex mi = view->model()->index(c->count() - 1, 0);
            // The long entry is the last one and may lie below the visible rows; scrolling to it
            // makes its rectangle valid for the measurement.
            view->scrollTo(mi);
            const int cell = std::min(view->visualRect(mi).width(), view->viewport()->width());
            QVERIFY2(view->fontMetrics().horizontalAdvance(entry) <= cell,
                     qPrintable(QStringLiteral("%1: %2 of %3 px").arg(c->objectName()).arg(cell).arg(
                         view->fontMetrics().horizontalAdvance(entry))));
            // Widening for long entries must not turn into the opposite: the opened list is at
            // least as wide as its box.
            QVERIFY(view->window()->width() >= c->width());
            c->hidePopup();
        }
    }
}

// The panel starts hidden, opens by a click on Label8 and is closed by Command4.
void TestSettingsWindow::infoPanel()
{
    TwoMenus s;
    QVERIFY(s.start(QStringLiteral("corvA.ini")));
    auto *f = s.form();
    QVERIFY(!f->Frame4->isVisible());
    QTest::mouseClick(f->Label8, Qt::LeftButton);
    QVERIFY(f->Frame4->isVisible());
    QCOMPARE(f->Frame4->geometry(), f->tw(120, 120, 2895, 7935));
    // Paragraphs are separated by an empty line, so a text with single line breaks would give the
    // wrong count.
    const QStringList paras = f->Text4()->toPlainText().split(QStringLiteral("\n\n"));
    QCOMPARE(paras.size(), 6);
    QCOMPARE(paras.last(), QStringLiteral("Click on \"More Info\" to bring this up again at any time."));
    QTest::mouseClick(f->Command4, Qt::LeftButton);
    QVERIFY(!f->Frame4->isVisible());
}

// The callback is swapped for a counter before the click, so the test sees the request for the
// picker without opening one.
void TestSettingsWindow::pickTextColor()
{
    TwoMenus s;
    QVERIFY(s.start(QStringLiteral("corvA.ini")));
    int calls = 0;
    s.ed->openColorPicker = [&] { ++calls; };
    QTest::mouseClick(s.form()->Command8, Qt::LeftButton);
    QCOMPARE(calls, 1);
}

// Makes the main function with a QApplication and runs the private slots. The .moc include after
// it is needed because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestSettingsWindow)
#include "tst_settings_window.moc"
