// Undo and redo of each kind of change, and the arrow keys on the canvas.

#include "app/startup.h"
#include "document/editor.h"
#include "document/history.h"
#include "platform/fakedesktop.h"
#include "support/fixtures.h"
#include "ui/button/form3.h"
#include "ui/canvas/form1.h"
#include "ui/settings/form2.h"
#include "ui/textarea/form6.h"
#include "ui/textarea/form7.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

using namespace cv;
using namespace cvtest;

namespace {

// Four buttons, each with its own picture and command, so that a changed order shows in the saved
// values. Two menus made with this differ only in their captions.
QByteArray menuFile(const QString &caption)
{
    QStringList l = fixedLines();
    l[2] = caption;
    l[6] = QStringLiteral("60");  // anchor top
    l[7] = QStringLiteral("40");  // anchor left
    for (int i = 0; i < 4; ++i)
        l << record(QStringLiteral("b%1.bmp").arg(i), QStringLiteral("cmd%1.exe").arg(i));
    l << QString();
    return crlf(l);
}

// A started editor with the menu corv_a.ini open, on a directory that also holds corv_b.ini to
// change to. The constructor does all the setting up, so a test begins with QVERIFY(s.ok) and can
// then act on the windows at once.
struct Session {
    QTemporaryDir tmp;
    FakeDesktop desk;
    std::unique_ptr<Editor> ed;
    Session()
    {
        writeBitmap(dir(), QStringLiteral("back.bmp"), 640, 480, 0x808080);
        for (int i = 0; i < 4; ++i)
            writeBitmap(dir(), QStringLiteral("b%1.bmp").arg(i), 120, 40, 0x203040 + 0x101010 * unsigned(i));
        // Present before start-up, so that no first-use note or information screen gets in the
        // way.
        writeFile(dir(), QStringLiteral("CVMenuEd.INI"), "x\r\n");
        writeFile(dir(), QStringLiteral("corv_a.ini"), menuFile(QStringLiteral("Menu A")));
        writeFile(dir(), QStringLiteral("corv_b.ini"), menuFile(QStringLiteral("Menu B")));
        ed = std::make_unique<Editor>(desk);
        StartOptions o;
        o.programDir = dir();
        o.commandLine = QStringLiteral("corv_a.ini");
        ok = cv::startup(*ed, o);
        // Both hooks are replaced by functions that do nothing, so presses on the canvas cannot
        // bring up a dialog through them. Tests that need a dialog make it themselves.
        ed->openButtonDialog = [](int) {};
        ed->openTextDialog = [] {};
    }
    QString dir() const { return tmp.path(); }
    Form1 &canvas() { return *ed->form1; }
    Form2 &settings() { return *ed->form2; }
    // Lets queued work (the step taken after a gesture) run.
    void settle() { QCoreApplication::processEvents(); }
    // The initial value is set before the constructor's body runs, so the result of start-up
    // stored there is kept.
    bool ok = false;
};

using Action = std::function<void(Session &)>;

} // namespace

// Lets a function be a column of test data. The macro has to stand outside any namespace, and the
// alias keeps the commas of a template out of its argument.
Q_DECLARE_METATYPE(Action)
using BoxOf = std::function<QLineEdit *(Form2 &)>;
// A row names its box by a function because the rows are built before any Session, and so any
// Form2, exists.
Q_DECLARE_METATYPE(BoxOf)

class TestHistory : public QObject {
    Q_OBJECT
private slots:
    void undoAndRedoEachKind_data();
    void undoAndRedoEachKind();
    void aWholeDragIsOneStep();
    void typingIntoABoxIsOneStep();
    void readingAnotherMenuStartsANewHistory();
    void undoKeysInBothWindows();
    void undoKeysPassAnEmptyTextBox_data();
    void undoKeysPassAnEmptyTextBox();
    void arrowKeys_data();
    void arrowKeys();
};

// Each row is one change, done the way the author would do it where that is practical. It is
// stored as a function because the editor is only made later, in undoAndRedoEachKind(), which
// hands it a fresh Session.
void TestHistory::undoAndRedoEachKind_data()
{
    QTest::addColumn<Action>("change");
    QTest::newRow("gap scroll bar") << Action([](Session &s) { s.settings().HScroll2->setValue(30); });
    QTest::newRow("number of buttons") << Action([](Session &s) { s.settings().HScroll1->setValue(2); });
    QTest::newRow("caption typed") << Action([](Session &s) {
        s.settings().Text6->setFocus();
        QTest::keyClicks(s.settings().Text6, QStringLiteral("!"));
    });
    QTest::newRow("entry animation") << Action([](Session &s) {
        QComboBox *c = s.settings().Combo1;
        c->setCurrentIndex(5);
        // QComboBox sends activated only for a choice made by the user, not for setCurrentIndex(),
        // so the test sends it itself.
        emit c->activated(5);
        // Ends the animation at once, so that the button positions checked later are those of the
        // finished layout.
        s.canvas().finishAnimation();
    });
    QTest::newRow("canvas group drag") << Action([](Session &s) {
        QWidget *b = s.canvas().LButton[1];
        QTest::mousePress(b, Qt::LeftButton, {}, QPoint(10, 10));
        // Eight moves of 3 across and 1 down lead from (10, 10) to (34, 18), the point where the
        // button is let go.
        for (int i = 1; i <= 8; ++i)
            QTest::mouseMove(b, QPoint(10 + i * 3, 10 + i));
        QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(34, 18));
    });
    QTest::newRow("reorder with Shift") << Action([](Session &s) {
        QWidget *b = s.canvas().LButton[0];
        // The button is pulled 110 pixels down. The pictures are 40 high, so this is far enough to
        // reach another place in the order.
        QTest::mousePress(b, Qt::LeftButton, Qt::ShiftModifier, QPoint(10, 10));
        QTest::mouseMove(b, QPoint(10, 120));
        QTest::mouseRelease(b, Qt::LeftButton, Qt::ShiftModifier, QPoint(10, 120));
    });
    QTest::newRow("arrow key") << Action([](Session &s) { QTest::keyClick(&s.canvas(), Qt::Key_Down); });
    // Two changes, but they are made without returning to the event loop and so must end up as one
    // step.
    QTest::newRow("text area moved and resized") << Action([](Session &s) {
        s.ed->menu.FTX2 += 300; // as a handle drag leaves it
        s.canvas().TextSize();
        s.ed->menu.FTY1 += 150;
        s.canvas().TextSize();
    });
    // The dialog is filled in and accepted by clicking its button, without being run, so nothing
    // waits for the user.
    QTest::newRow("button dialog") << Action([](Session &s) {
        Form3 dlg(*s.ed, 2);
        dlg.Text1[1]->setText(QStringLiteral("http://www.example.org/"));
        dlg.Text1_3->setPlainText(QStringLiteral("new words"));
        dlg.Command1->click();
    });
    QTest::newRow("text area dialog") << Action([](Session &s) {
        Form6 dlg(*s.ed);
        dlg.Text1->setPlainText(QStringLiteral("another default"));
        dlg.Check1->setChecked(true);
        dlg.Command1->click();
    });
    QTest::newRow("colour picker") << Action([](Session &s) {
        Form7 dlg(*s.ed);
        dlg.Picture1_MouseDown(QPoint(5, 5));
    });
}

// Takes a copy of the menu before and after the change, then expects undo to give the first and
// redo the second, with the windows following each time.
void TestHistory::undoAndRedoEachKind()
{
    QFETCH(Action, change);
    Session s;
    QVERIFY(s.ok);
    const Menu before = s.ed->menu;
    change(s);
    s.settle();
    // Takes the step for changes that did not queue one themselves. Where settle() has already run
    // it, this must not add a second, as the count below shows.
    s.ed->history->checkpoint();
    const Menu after = s.ed->menu;
    // Without this a row whose action did nothing would compare equal menus and prove nothing
    // about undo.
    QVERIFY2(!sameSavedValues(before, after), "the action changed nothing");
    QCOMPARE(s.ed->history->stack()->count(), 1);

    // Lowered by hand, so that the check after undo() shows that undo itself raised it.
    s.ed->doc.Dirty = false;
    s.ed->history->undo();
    QVERIFY(sameSavedValues(s.ed->menu, before));
    QVERIFY(s.ed->doc.Dirty); // undoing is a change
    // the settings window shows the state undone to
    QCOMPARE(s.settings().HScroll1->value(), before.buttonCount);
    QCOMPARE(s.settings().HScroll2->value(), before.gap);
    QCOMPARE(s.settings().Text6->text(), before.caption);
    // and the canvas is laid out from it
    QCOMPARE(s.canvas().LButton[0]->pos(), QPoint(before.anchorLeft / 15, before.anchorTop / 15));

    s.ed->history->redo();
    QVERIFY(sameSavedValues(s.ed->menu, after));
    QCOMPARE(s.canvas().LButton[0]->pos(), QPoint(after.anchorLeft / 15, after.anchorTop / 15));
    // Undo and redo move along the stack and do not add to it.
    QCOMPARE(s.ed->history->stack()->count(), 1);
}

// The step may only be taken once the button is up. Events are processed after each move, which
// gives a step queued too early every chance to run and split the drag.
void TestHistory::aWholeDragIsOneStep()
{
    Session s;
    QVERIFY(s.ok);
    const Menu before = s.ed->menu;
    QWidget *b = s.canvas().LButton[0];
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(10, 10));
    for (int i = 1; i <= 20; ++i) {
        QTest::mouseMove(b, QPoint(10 + i, 10 + i));
        s.settle();
    }
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(30, 30));
    s.settle(); // the step is taken after the release, by itself
    QCOMPARE(s.ed->history->stack()->count(), 1);
    s.ed->history->undo();
    QCOMPARE(s.ed->menu.anchorLeft, before.anchorLeft);
    QCOMPARE(s.ed->menu.anchorTop, before.anchorTop);

    // A key let go in the middle of a drag does not cut it in two.
    s.ed->history->reset();
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(10, 10));
    for (int i = 1; i <= 20; ++i) {
        QTest::mouseMove(b, QPoint(10 + i, 10 + i));
        // Half way through the drag, with the mouse button still down.
        if (i == 10)
            QTest::keyRelease(&s.canvas(), Qt::Key_Shift);
        s.settle();
    }
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(30, 30));
    s.settle();
    QCOMPARE(s.ed->history->stack()->count(), 1);
    s.ed->history->undo();
    QCOMPARE(s.ed->menu.anchorLeft, before.anchorLeft);
    QCOMPARE(s.ed->menu.anchorTop, before.anchorTop);
}

// Typing that goes on in one box is joined into one step, even when events run between the keys.
void TestHistory::typingIntoABoxIsOneStep()
{
    Session s;
    QVERIFY(s.ok);
    QLineEdit *caption = s.settings().Text6;
    caption->setFocus();
    // Puts the cursor at the end with nothing selected, so that the keys add to the caption and do
    // not replace it.
    caption->end(false);
    for (const QChar c : QStringLiteral(" two")) {
        QTest::keyClick(caption, c.toLatin1());
        s.settle();
    }
    QCOMPARE(s.ed->menu.caption, QStringLiteral("Menu A two"));
    QCOMPARE(s.ed->history->stack()->count(), 1);
    // another kind of change ends the typing; typing again is a new step
    s.settings().HScroll2->setValue(33);
    // Takes the step of the gap now, so that the letter typed next cannot fall into it.
    s.ed->history->checkpoint();
    QTest::keyClick(caption, 'x');
    s.settle();
    // The steps are " two", the gap and "x". The first undo takes back the x, the second the gap
    // and the third the four characters typed first.
    QCOMPARE(s.ed->history->stack()->count(), 3);
    s.ed->history->undo();
    QCOMPARE(s.ed->menu.caption, QStringLiteral("Menu A two"));
    s.ed->history->undo();
    s.ed->history->undo();
    QCOMPARE(s.ed->menu.caption, QStringLiteral("Menu A"));
    QCOMPARE(caption->text(), QStringLiteral("Menu A"));
}

// The history belongs to the menu that is open. If its steps outlived the change of menu, undo
// would put values of Menu A into Menu B.
void TestHistory::readingAnotherMenuStartsANewHistory()
{
    Session s;
    QVERIFY(s.ok);
    s.settings().HScroll2->setValue(40);
    s.ed->history->checkpoint();
    QCOMPARE(s.ed->history->stack()->count(), 1);
    // Must be queued before the other menu is chosen, because the unsaved gap makes the editor
    // ask.
    s.desk.answers.enqueue(AnsNo); // do not save the change
    s.settings().Combo4->setCurrentIndex(s.settings().Combo4->findText(QStringLiteral("corv_b.ini")));
    emit s.settings().Combo4->activated(s.settings().Combo4->currentIndex());
    s.settle();
    QCOMPARE(s.ed->menu.caption, QStringLiteral("Menu B"));
    // The values differ from those of the menu before, but reading them must not be taken for a
    // change by the author.
    s.ed->history->checkpoint();
    QCOMPARE(s.ed->history->stack()->count(), 0);
    s.ed->history->undo(); // nothing to undo: the menu read stays
    QCOMPARE(s.ed->menu.caption, QStringLiteral("Menu B"));
}

// The same keys must work whichever window is active. Each round ends with the gap back at its
// first value, so the second round starts like the first; its new change takes the place of the
// step left undone.
void TestHistory::undoKeysInBothWindows()
{
    Session s;
    QVERIFY(s.ok);
    const int gap = s.ed->menu.gap;
    for (QWidget *w : {static_cast<QWidget *>(&s.settings()), static_cast<QWidget *>(&s.canvas())}) {
        s.settings().HScroll2->setValue(gap + 7);
        s.ed->history->checkpoint();
        w->activateWindow();
        // Shortcuts go by the active window, and activation can take a while, so the keys have to
        // wait for it.
        QVERIFY(QTest::qWaitForWindowActive(w));
        // keys through the window system, so that shortcuts see them
        QWindow *win = w->windowHandle();
        QTest::keyClick(win, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(s.ed->menu.gap, gap);
        QTest::keyClick(win, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(s.ed->menu.gap, gap + 7);
        QTest::keyClick(win, Qt::Key_Z, Qt::ControlModifier);
        // Ctrl+Shift+Z is a second key for redo, besides Ctrl+Y.
        QTest::keyClick(win, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(s.ed->menu.gap, gap + 7);
        QTest::keyClick(win, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(s.ed->menu.gap, gap);
    }
    // Ctrl+S saves as the Save button does
    s.desk.clear();
    s.settings().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&s.settings()));
    QTest::keyClick(s.settings().windowHandle(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(s.desk.texts(), QStringList{QStringLiteral("Menu Saved")});
    QVERIFY(!s.ed->doc.Dirty);
}

// An empty "typed" means that the box has nothing of its own to undo, and the key must then reach
// the history of the menu. The boxes include the edit lines inside the two combo boxes.
void TestHistory::undoKeysPassAnEmptyTextBox_data()
{
    using Box = BoxOf;
    QTest::addColumn<Box>("box");
    QTest::addColumn<QString>("typed"); // into the box first, from its end
    QTest::newRow("caption") << Box([](Form2 &f) { return f.Text6; }) << QString();
    QTest::newRow("rate") << Box([](Form2 &f) { return f.Text7; }) << QString();
    QTest::newRow("menu file") << Box([](Form2 &f) { return f.Combo4->lineEdit(); }) << QString();
    QTest::newRow("background") << Box([](Form2 &f) { return f.Combo3->lineEdit(); }) << QString();
    // The box's own typing is undone first, by the box.
    QTest::newRow("caption with typing") << Box([](Form2 &f) { return f.Text6; }) << QStringLiteral("xy");
}

// A line edit with the focus takes the undo keys for itself. With nothing typed they have to get
// through to the menu's history; with something typed the box goes first and the history stays
// where it is.
void TestHistory::undoKeysPassAnEmptyTextBox()
{
    using Box = BoxOf;
    QFETCH(Box, box);
    QFETCH(QString, typed);
    Session s;
    QVERIFY(s.ok);
    const int gap = s.ed->menu.gap;
    const QString caption = s.ed->menu.caption;
    // Three steps of the gap's arrow.
    for (int i = 1; i <= 3; ++i) {
        // Three pixels from the right end and half way up, which hits the arrow of the scroll bar
        // and moves it by one. settle() after each click makes it a step of its own.
        QTest::mouseClick(s.settings().HScroll2, Qt::LeftButton, {},
                          QPoint(s.settings().HScroll2->width() - 3, s.settings().HScroll2->height() / 2));
        s.settle();
    }
    QCOMPARE(s.ed->menu.gap, gap + 3);
    s.settings().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&s.settings()));
    QLineEdit *edit = box(s.settings());
    edit->setFocus(Qt::MouseFocusReason);
    // Clears any selection and goes to the end, so that typed letters are added and do not replace
    // the text.
    edit->end(false);
    QVERIFY(edit->hasFocus());
    QWindow *win = s.settings().windowHandle();
    if (!typed.isEmpty()) {
        QTest::keyClicks(edit, typed);
        s.settle();
        QTest::keyClick(win, Qt::Key_Z, Qt::ControlModifier);
        s.settle();
        // One key takes back both letters, and the gap still has its three steps.
        QCOMPARE(s.ed->menu.caption, caption);
        QCOMPARE(s.ed->menu.gap, gap + 3);
        return;
    }
    QTest::keyClick(win, Qt::Key_Z, Qt::ControlModifier);
    s.settle();
    QCOMPARE(s.ed->menu.gap, gap + 2);
    QTest::keyClick(win, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(win, Qt::Key_Z, Qt::ControlModifier);
    s.settle();
    QCOMPARE(s.ed->menu.gap, gap);
    // From gap + 0, Ctrl+Y gives gap + 1 and Ctrl+Shift+Z gives gap + 2.
    QTest::keyClick(win, Qt::Key_Y, Qt::ControlModifier);
    QTest::keyClick(win, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    s.settle();
    QCOMPARE(s.ed->menu.gap, gap + 2);
    QCOMPARE(s.ed->menu.caption, caption);
}

// A key moves the selected part by 1 pixel, or by 10 with Shift. The rows cover each part both
// ways.
void TestHistory::arrowKeys_data()
{
    QTest::addColumn<int>("selected"); // 0 buttons, 1 text area, 2 control area
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QPoint>("moved"); // pixels
    QTest::newRow("group right") << 0 << int(Qt::Key_Right) << false << QPoint(1, 0);
    QTest::newRow("group up, Shift") << 0 << int(Qt::Key_Up) << true << QPoint(0, -10);
    QTest::newRow("text area left") << 1 << int(Qt::Key_Left) << false << QPoint(-1, 0);
    QTest::newRow("text area down, Shift") << 1 << int(Qt::Key_Down) << true << QPoint(0, 10);
    QTest::newRow("control area right, Shift") << 2 << int(Qt::Key_Right) << true << QPoint(10, 0);
    QTest::newRow("control area up") << 2 << int(Qt::Key_Up) << false << QPoint(0, -1);
}

// A key must move the selected part only, keep its size, refresh the location display and leave
// one undo step.
void TestHistory::arrowKeys()
{
    QFETCH(int, selected);
    QFETCH(int, key);
    QFETCH(bool, shift);
    QFETCH(QPoint, moved);
    Session s;
    QVERIFY(s.ok);
    Form1 &f = s.canvas();
    // With 0 nothing is selected here: the buttons are what the keys move after start-up.
    if (selected == 1)
        f.showSelection(0, 7, true);
    else if (selected == 2)
        f.showSelection(8, 15, false);
    const Menu before = s.ed->menu;
    s.ed->doc.Dirty = false;
    QTest::keyClick(&f, Qt::Key(key), shift ? Qt::ShiftModifier : Qt::NoModifier);
    s.settle();
    // From pixels to the units of the menu: 10 pixels to the right are (150, 0).
    const QPoint d = moved * 15;
    const Menu &m = s.ed->menu;
    const QPoint anchor(m.anchorLeft - before.anchorLeft, m.anchorTop - before.anchorTop);
    const QPoint text(m.FTX1 - before.FTX1, m.FTY1 - before.FTY1);
    const QPoint ctrl(m.MNX1 - before.MNX1, m.MNY1 - before.MNY1);
    // All three parts are compared in each row, and those not selected must show a difference of
    // zero.
    QCOMPARE(anchor, selected == 0 ? d : QPoint());
    QCOMPARE(text, selected == 1 ? d : QPoint());
    QCOMPARE(ctrl, selected == 2 ? d : QPoint());
    // sizes unchanged
    QCOMPARE(m.FTX2 - m.FTX1, before.FTX2 - before.FTX1);
    QCOMPARE(m.MNY2 - m.MNY1, before.MNY2 - before.MNY1);
    QVERIFY(s.ed->doc.Dirty);
    // the location display shows the new place, in pixels
    const QPoint at = selected == 0 ? QPoint(m.anchorLeft, m.anchorTop)
                    : selected == 1 ? QPoint(m.FTX1, m.FTY1)
                                    : QPoint(m.MNX1, m.MNY1);
    QVERIFY2(f.Label1->text.contains(QString::number(at.x() / 15)) && f.Label1->text.contains(QString::number(at.y() / 15)),
             qPrintable(f.Label1->text));
    if (selected == 0)
        QCOMPARE(f.LButton[1]->pos() - f.LButton[0]->pos(),
                 QPoint(0, 40 + m.gap)); // the group moved as a whole
    // one undo step per key
    QCOMPARE(s.ed->history->stack()->count(), 1);
    s.ed->history->undo();
    QVERIFY(sameSavedValues(s.ed->menu, before));
}

// The tests use real windows, focus and shortcuts, so they need a QApplication and its event loop.
QTEST_MAIN(TestHistory)
#include "tst_history.moc"
