// The editor from the keyboard alone: the settings window's Tab order
// reaches every control in reading order (the information panel keeps Tab
// to itself while it covers them); on the canvas Tab steps the selection
// through the buttons, the text area and the control area with a focus
// mark, the arrows move what is selected, and Return, the Menu key and
// Shift+F10 open its dialog. Last, a whole job by keys: caption, one more
// button, its command, save.

#include "model/menufile/menufile.h"
#include "support/editorrig.h"
#include "ui/button/form3.h"
#include "ui/canvas/form1.h"
#include "ui/settings/settingsfixture.h"
#include "ui/settings/settingswidgets.h"
#include "ui/textarea/form6.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QAccessible>
#include <QtTest>

using namespace cv;

namespace {

// The widgets Tab visits from the focus widget on, until it comes round.
QList<QWidget *> tabWalk(QWidget *window, int limit = 80)
{
    QList<QWidget *> seen;
    QWidget *start = QApplication::focusWidget();
    for (int i = 0; i < limit; ++i) {
        QWidget *now = QApplication::focusWidget();
        if (!now || !window->isAncestorOf(now))
            break;
        if (i > 0 && now == start)
            break;
        seen << now;
        QTest::keyClick(now, Qt::Key_Tab);
    }
    return seen;
}

QString names(const QList<QWidget *> &ws)
{
    QStringList out;
    for (QWidget *w : ws)
        out << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
    return out.join(QLatin1Char(' '));
}

// A canvas over a 320 x 240 background with three buttons of 60 x 20.
struct CanvasRig : cvtest::EditorRig {
    QStringList opened; // what Return and friends opened
    CanvasRig()
    {
        cvtest::writeBitmap(dir(), QStringLiteral("back.bmp"), 320, 240);
        cvtest::writeBitmap(dir(), QStringLiteral("b.bmp"), 60, 20);
        ed.menu.background = QStringLiteral("back.bmp");
        ed.menu.buttonCount = 3;
        ed.menu.gap = 5;
        for (int i = 0; i < 3; ++i)
            ed.menu.buttons[i].ButtImage = QStringLiteral("b.bmp");
        ed.menu.anchorLeft = 20 * 15;
        ed.menu.anchorTop = 30 * 15;
        ed.menu.FTX1 = 150 * 15, ed.menu.FTY1 = 20 * 15, ed.menu.FTX2 = 300 * 15, ed.menu.FTY2 = 80 * 15;
        ed.menu.MNX1 = 250 * 15, ed.menu.MNY1 = 200 * 15, ed.menu.MNX2 = 310 * 15, ed.menu.MNY2 = 230 * 15;
        ed.doc.NoImage = true;
        ed.openButtonDialog = [this](int i) { opened << QStringLiteral("button %1").arg(i); };
        ed.openTextDialog = [this] { opened << QStringLiteral("text"); };
        canvas->GoForIt3();
        canvas->activateWindow();
        canvas->setFocus();
    }
};

} // namespace

class TestKeyboardJob : public QObject {
    Q_OBJECT
private slots:
    void settingsTabOrder();
    void infoPanelKeepsTab();
    void nudgeCellHeldByKey();
    void colourSlidersByKeys();
    void canvasTabSteps();
    void canvasArrowsMoveSelection();
    void canvasOpensSelected_data();
    void canvasOpensSelected();
    void wholeJobByKeys();
};

void TestKeyboardJob::settingsTabOrder()
{
    cvtest::Session s;
    s.put(QStringLiteral("corvA.ini"), cvtest::menuBytes(QStringLiteral("Menu A")));
    QVERIFY(s.start(QStringLiteral("corvA.ini")));
    Form2 *f = s.form();
    // The start-up gave the window the focus, on its first control.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f->Check2));

    const QList<QWidget *> walk = tabWalk(f);
    // Radio buttons of one group are one stop (the checked one).
    QList<QWidget *> expected = {f->Check2, f->Combo4,  f->Command2, f->Command3, f->Text6,
                                 f->Check1, f->Label8,  f->Combo3,   f->HScroll1, f->HScroll2,
                                 f->Option2[0], f->Combo1, f->Combo2, f->Text7, f->Command8};
    for (NudgeCell *c : f->Nudge)
        expected << c;
    expected << f->Option1[0] << f->Command1;
    QCOMPARE(names(walk), names(expected));

    // Reading order: each stop lies below the one before, or on its row
    // further right (the nudge pad and the "Where?" frame are two blocks).
    for (qsizetype i = 1; i < 15; ++i) {
        const QPoint a = expected[i - 1]->mapTo(f, QPoint(0, 0)), b = expected[i]->mapTo(f, QPoint(0, 0));
        QVERIFY2(b.y() > a.y() || (b.y() == a.y() && b.x() > a.x()), qPrintable(names({expected[i]})));
    }

    // The two scroll bars change their settings from the keyboard.
    const int count = f->HScroll1->value();
    f->HScroll1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(f->HScroll1, Qt::Key_Right); // Right and Up raise it, Left and Down lower it
    QCOMPARE(s.ed->menu.buttonCount, count + 1);
    QTest::keyClick(f->HScroll1, Qt::Key_Up);
    QCOMPARE(s.ed->menu.buttonCount, count + 2);
    QTest::keyClick(f->HScroll1, Qt::Key_Down);
    QTest::keyClick(f->HScroll1, Qt::Key_Left);
    QCOMPARE(s.ed->menu.buttonCount, count);
    QTest::keyClick(f->HScroll1, Qt::Key_Right);
    QCOMPARE(f->Label2->text(), QString::number(count + 1));
    QCOMPARE(s.ed->form1->LButton[count]->isVisible(), true); // laid out at once
    f->HScroll2->setFocus(Qt::TabFocusReason);
    QTest::keyClick(f->HScroll2, Qt::Key_Right);
    QCOMPARE(s.ed->menu.gap, f->HScroll2->value());

    // The link opens the information panel from the keyboard.
    f->Label8->setFocus(Qt::TabFocusReason);
    QTest::keyClick(f->Label8, Qt::Key_Return);
    QVERIFY(f->Frame4->isVisible());
}

void TestKeyboardJob::infoPanelKeepsTab()
{
    cvtest::Session s;
    s.put(QStringLiteral("corvA.ini"), cvtest::menuBytes(QStringLiteral("Menu A")));
    QVERIFY(s.start(QStringLiteral("corvA.ini")));
    Form2 *f = s.form();
    f->showInfoPanel(true);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f->Text4()));
    const QList<QWidget *> walk = tabWalk(f);
    QVERIFY(walk.size() >= 3);
    for (QWidget *w : walk)
        QVERIFY2(f->Frame4->isAncestorOf(w), qPrintable(names({w})));
    QVERIFY(walk.contains(f->Command4) && walk.contains(f->Command6));
    // The text box, made when the panel is first shown, comes first as if
    // made with the panel: among its children (a screen reader's order),
    // in the focus chain after the panel, and in the walk, the rest after
    // it in the order they were made.
    QList<QWidget *> made;
    for (QObject *o : f->Frame4->children())
        if (auto *w = qobject_cast<QWidget *>(o))
            made << w;
    QCOMPARE(made.first(), static_cast<QWidget *>(f->Text4()));
    QCOMPARE(names(walk), names(made));
    QCOMPARE(f->Frame4->nextInFocusChain(), static_cast<QWidget *>(f->Text4()));
    QAccessibleInterface *panel = QAccessible::queryAccessibleInterface(f->Frame4);
    QVERIFY(panel && panel->childCount() == made.size());
    QCOMPARE(panel->child(0)->object(), static_cast<QObject *>(f->Text4()));
    QCOMPARE(panel->child(0)->text(QAccessible::Name), QStringLiteral("Information"));
    // Done reading: the focus goes back to the settings.
    f->Command4->setFocus(Qt::TabFocusReason);
    QTest::keyClick(f->Command4, Qt::Key_Space);
    QVERIFY(!f->Frame4->isVisible());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f->Check2));
}

void TestKeyboardJob::nudgeCellHeldByKey()
{
    cvtest::Session s;
    s.put(QStringLiteral("corvA.ini"), cvtest::menuBytes(QStringLiteral("Menu A")));
    QVERIFY(s.start(QStringLiteral("corvA.ini")));
    Form2 *f = s.form();
    NudgeCell *right = f->Nudge[5];
    right->setFocus(Qt::TabFocusReason);
    const int left0 = s.ed->menu.anchorLeft;
    QTest::keyPress(right, Qt::Key_Space);
    QVERIFY(right->isDown());
    QVERIFY(f->Timer1->isActive());
    // Held past the first tick: the anchor moves right.
    QTRY_VERIFY(s.ed->menu.anchorLeft > left0);
    QTest::keyRelease(right, Qt::Key_Space);
    QVERIFY(!right->isDown());
    QVERIFY(!f->Timer1->isActive());
    const int after = s.ed->menu.anchorLeft;
    QTest::qWait(120);
    QCOMPARE(s.ed->menu.anchorLeft, after);
}

void TestKeyboardJob::colourSlidersByKeys()
{
    // Right raises a colour value, Left lowers it, as on the settings
    // window's scroll bars.
    cvtest::EditorRig r;
    Form6 dlg(r.ed, r.canvas.get());
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    for (QScrollBar *bar : dlg.SlideClr) {
        bar->setValue(100);
        bar->setFocus(Qt::TabFocusReason);
        QTest::keyClick(bar, Qt::Key_Right);
        QCOMPARE(bar->value(), 101);
        QTest::keyClick(bar, Qt::Key_Left);
        QTest::keyClick(bar, Qt::Key_Left);
        QCOMPARE(bar->value(), 99);
    }
}

void TestKeyboardJob::canvasTabSteps()
{
    CanvasRig r;
    Form1 *c = r.canvas.get();
    QVERIFY(QTest::qWaitForWindowActive(c));
    QCOMPARE(c->selectedElement(), int(Form1::NoElement));
    QVERIFY(!c->focusMark()->isVisible());

    const QList<int> forward = {0, 1, 2, Form1::TextElement, Form1::ControlElement, 0};
    for (int want : forward) {
        QTest::keyClick(c, Qt::Key_Tab);
        QCOMPARE(c->selectedElement(), want);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(c)); // Tab stays on the canvas
        if (want < Form1::TextElement) {
            // The mark frames the selected button, outside its picture.
            QVERIFY(c->focusMark()->isVisible());
            QVERIFY(c->focusMark()->geometry().contains(c->LButton[want]->geometry()));
            QVERIFY(c->focusMark()->geometry() != c->LButton[want]->geometry());
            QVERIFY(!c->Handl1[0]->isVisible() && !c->Handl1[8]->isVisible());
        } else {
            QVERIFY(!c->focusMark()->isVisible());
            QCOMPARE(c->Handl1[0]->isVisible(), want == Form1::TextElement);
            QCOMPARE(c->Handl1[8]->isVisible(), want == Form1::ControlElement);
        }
    }
    QTest::keyClick(c, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(c->selectedElement(), int(Form1::ControlElement));
    QTest::keyClick(c, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(c->selectedElement(), int(Form1::TextElement));

    // The mark is an editing aid: the menu's picture leaves it out, and it
    // shows only while the canvas has the keyboard.
    QTest::keyClick(c, Qt::Key_Tab);
    QTest::keyClick(c, Qt::Key_Tab); // button 1
    QVERIFY(c->focusMark()->isVisible());
    const QImage withMark = c->grab().toImage();
    const QImage menu = c->renderMenu();
    const QRect m = c->focusMark()->geometry();
    QVERIFY(withMark.pixel(m.topLeft()) != menu.pixel(m.topLeft()));
    QVERIFY(c->focusMark()->isVisible());
    c->clearFocus();
    QVERIFY(!c->focusMark()->isVisible());
}

void TestKeyboardJob::canvasArrowsMoveSelection()
{
    CanvasRig r;
    Form1 *c = r.canvas.get();
    QVERIFY(QTest::qWaitForWindowActive(c));
    QTest::keyClick(c, Qt::Key_Tab);
    QTest::keyClick(c, Qt::Key_Tab); // button 1: the group moves
    const int left = r.ed.menu.anchorLeft;
    QTest::keyClick(c, Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(r.ed.menu.anchorLeft, left + 10 * 15);
    QCOMPARE(c->selectedElement(), 1);
    QVERIFY(c->focusMark()->geometry().contains(c->LButton[1]->geometry())); // the mark follows
    QTest::keyClick(c, Qt::Key_Tab);
    QTest::keyClick(c, Qt::Key_Tab); // the text area
    const int ftx = r.ed.menu.FTX1, fty = r.ed.menu.FTY1;
    QTest::keyClick(c, Qt::Key_Down);
    QCOMPARE(r.ed.menu.FTY1, fty + 15);
    QCOMPARE(r.ed.menu.FTX1, ftx);
    QCOMPARE(r.ed.menu.anchorLeft, left + 10 * 15);
    QTest::keyClick(c, Qt::Key_Tab); // the control area
    const int mnx = r.ed.menu.MNX1;
    QTest::keyClick(c, Qt::Key_Left);
    QCOMPARE(r.ed.menu.MNX1, mnx - 15);
    QCOMPARE(r.ed.menu.FTY1, fty + 15);
}

void TestKeyboardJob::canvasOpensSelected_data()
{
    QTest::addColumn<int>("tabs");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("opened");
    const int none = int(Qt::NoModifier), shift = int(Qt::ShiftModifier);
    QTest::newRow("Return on button 3") << 3 << int(Qt::Key_Return) << none << QStringLiteral("button 2");
    QTest::newRow("Enter on button 1") << 1 << int(Qt::Key_Enter) << int(Qt::KeypadModifier)
                                       << QStringLiteral("button 0");
    QTest::newRow("Menu key on button 2") << 2 << int(Qt::Key_Menu) << none << QStringLiteral("button 1");
    QTest::newRow("Shift+F10 on button 2") << 2 << int(Qt::Key_F10) << shift << QStringLiteral("button 1");
    QTest::newRow("Return on the text area") << 4 << int(Qt::Key_Return) << none << QStringLiteral("text");
    QTest::newRow("Menu key on the text area") << 4 << int(Qt::Key_Menu) << none << QStringLiteral("text");
    QTest::newRow("Return on the control area") << 5 << int(Qt::Key_Return) << none << QStringLiteral("message");
    QTest::newRow("nothing selected") << 0 << int(Qt::Key_Return) << none << QString();
    QTest::newRow("F10 alone opens nothing") << 2 << int(Qt::Key_F10) << none << QString();
    QTest::newRow("Ctrl+Return opens nothing") << 2 << int(Qt::Key_Return) << int(Qt::ControlModifier) << QString();
}

void TestKeyboardJob::canvasOpensSelected()
{
    QFETCH(int, tabs);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, opened);
    CanvasRig r;
    Form1 *c = r.canvas.get();
    QVERIFY(QTest::qWaitForWindowActive(c));
    for (int i = 0; i < tabs; ++i)
        QTest::keyClick(c, Qt::Key_Tab);
    r.desk.clear();
    QTest::keyClick(c, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QStringList got = r.opened;
    if (!r.desk.messages.isEmpty()) {
        QVERIFY(r.desk.messages.first().text.startsWith(QStringLiteral("While this area will not be visible")));
        got << QStringLiteral("message");
    }
    QCOMPARE(got, opened.isEmpty() ? QStringList() : QStringList{opened});
    if (opened.startsWith(QStringLiteral("button")))
        QCOMPARE(c->CurButt, opened.mid(7).toInt());
}

void TestKeyboardJob::wholeJobByKeys()
{
    cvtest::Session s;
    s.put(QStringLiteral("corvA.ini"), cvtest::menuBytes(QStringLiteral("Menu A"), QStringLiteral("back.bmp"), 30, 20, 2));
    QVERIFY(s.start(QStringLiteral("corvA.ini")));
    Form2 *f = s.form();
    Form1 *c = s.ed->form1;
    auto key = [](Qt::Key k, Qt::KeyboardModifiers m = {}) {
        QWidget *w = QApplication::focusWidget();
        QVERIFY(w);
        QTest::keyClick(w, k, m);
    };
    auto tabTo = [&](QWidget *target) {
        for (int i = 0; i < 40 && QApplication::focusWidget() != target; ++i)
            key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), target);
    };

    // The caption.
    tabTo(f->Text6);
    key(Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Keyed Menu"));
    // One more button.
    tabTo(f->HScroll1);
    key(Qt::Key_Right);
    QCOMPARE(s.ed->menu.buttonCount, 3);
    // Over to the canvas; Tab to the new button; Return opens its dialog.
    key(Qt::Key_F6);
    QVERIFY(QTest::qWaitForWindowActive(c));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(c));
    for (int i = 0; i < 3; ++i)
        key(Qt::Key_Tab);
    QCOMPARE(c->selectedElement(), 2);
    // The dialog runs modally: the keys for it are typed once it is up.
    bool filled = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *dlg = qobject_cast<Form3 *>(QApplication::activeModalWidget());
        if (!dlg || !dlg->isActiveWindow() || !QApplication::focusWidget() || QApplication::focusWidget()->window() != dlg)
            return;
        poll.stop();
        QWidget *command = dlg->Text1[1];
        for (int i = 0; i < 30 && QApplication::focusWidget() != command; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (QApplication::focusWidget() != command) {
            dlg->reject();
            return;
        }
        QTest::keyClicks(command, QStringLiteral("http://www.example.com/"));
        filled = true;
        QTest::keyClick(command, Qt::Key_Return); // the default button: OK
    });
    poll.start();
    QTimer::singleShot(5000, [] {
        if (auto *dlg = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            dlg->reject(); // never left open: the test fails below instead
    });
    key(Qt::Key_Return);
    QVERIFY(filled);
    QCOMPARE(s.ed->menu.buttons[2].ButtCmd, QStringLiteral("http://www.example.com/"));
    // The keyboard is back on the canvas.
    QVERIFY(QTest::qWaitForWindowActive(c));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(c));
    // Back to the settings window, and save.
    key(Qt::Key_F6);
    QVERIFY(QTest::qWaitForWindowActive(f));
    key(Qt::Key_S, Qt::ControlModifier);
    QVERIFY2(s.desk.texts().contains(QStringLiteral("Menu Saved")), qPrintable(s.desk.texts().join(QLatin1Char('|'))));

    // What was written, read back.
    Menu back;
    parseMenu(back, s.bytes(QStringLiteral("corvA.ini")), 15, ReadHooks{});
    QCOMPARE(back.caption, QStringLiteral("Keyed Menu"));
    QCOMPARE(back.buttonCount, 3);
    QCOMPARE(back.buttons[2].ButtCmd, QStringLiteral("http://www.example.com/"));
    QCOMPARE(back.buttons[0].ButtCmd, QStringLiteral("prog0.exe"));
}

QTEST_MAIN(TestKeyboardJob)
#include "tst_keyboard_job.moc"
