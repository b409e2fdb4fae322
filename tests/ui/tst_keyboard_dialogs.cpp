// Every dialog from the keyboard alone: Tab reaches each control (and only
// controls the author can see), Escape closes without storing, Return on
// OK (or in a field, through the default button) stores. The colour
// picker takes its colour under a cross-hair moved by the arrow keys.

#include "document/editor.h"
#include "platform/fakedesktop.h"
#include "support/editorrig.h"
#include "support/fixtures.h"
#include "ui/button/form3.h"
#include "ui/button/form4.h"
#include "ui/canvas/form1.h"
#include "ui/filechooser/getfile.h"
#include "ui/settings/checkmenus.h"
#include "ui/textarea/form6.h"
#include "ui/textarea/form7.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <memory>

using namespace cv;
using cvtest::writeBitmap;
using cvtest::writeFile;

namespace {

// A program directory with a background, a button bitmap and a menu that
// names a missing bitmap (so the menu check has a finding), a scripted
// desktop, the editor and its canvas.
struct Rig : cvtest::EditorRig {
    // The menu open in the editor is filled in by hand and is not the one in CorvMn.ini: the open
    // one has two buttons on btn.bmp, the one on disk a record naming lost.bmp. The dialog tests
    // check what is stored against the open menu.
    Rig()
    {
        writeBitmap(dir(), QStringLiteral("back.bmp"), 200, 150);
        writeBitmap(dir(), QStringLiteral("btn.bmp"), 40, 20);
        // returnInAListActsThere looks for this directory by name in the tree and opens it.
        QDir(dir()).mkdir(QStringLiteral("sub"));
        writeFile(dir() + QStringLiteral("/sub"), QStringLiteral("inner.txt"), "x");
        QStringList menu = cvtest::fixedLines() + cvtest::record(QStringLiteral("lost.bmp"));
        writeFile(dir(), QStringLiteral("CorvMn.ini"), cvtest::crlf(menu + QStringList{QString()}));
        ed.menu.background = QStringLiteral("back.bmp");
        ed.menu.buttonCount = 2;
        ed.menu.buttons[0].ButtImage = QStringLiteral("btn.bmp");
        ed.menu.buttons[0].ButtCmd = QStringLiteral("\\x.exe");
        ed.menu.buttons[1].ButtImage = QStringLiteral("btn.bmp");
    }
};

// One dialog as the table drives it.
struct Case {
    // Owns the dialog; the pointers in reach, ok and edit are to widgets inside it and die with
    // it. The dialog and stored also refer to the Rig, so a Case must be declared after its Rig to
    // be destroyed before it.
    std::unique_ptr<QDialog> dlg;
    // Every control Tab must reach; a group (radio buttons) counts as
    // reached when any of its members takes the focus.
    QList<QList<QWidget *>> reach;
    QPushButton *ok = nullptr;      // OK, or the button that closes
    QWidget *edit = nullptr;        // where a change is typed (none: nothing to store)
    QString typed;
    bool returnInEditIsOk = false;  // a one-line field: Return there is OK
    // Left empty where there is nothing to store, so callers test it before calling it.
    std::function<bool()> stored;   // the change has reached the menu or the results
};

using Factory = std::function<Case(Rig &)>;

// The dialog is made for button 0, the same one stored looks at. Browsing swaps one expected stop
// for four: Command4 drops out and the browser's own controls come in, 15 stops against 12.
Case form3(Rig &r, bool browsing)
{
    r.canvas->BrowseState = browsing;
    auto *d = new Form3(r.ed, 0);
    Case c;
    c.dlg.reset(d);
    // The list type is spelled out because the controls are of different classes and only share
    // QWidget as a base. Each goes into a group of its own, so each must take the focus itself.
    for (QWidget *w : std::initializer_list<QWidget *>{d->Text1[1], d->Command7, d->Command8, d->Text1[0],
                                                       d->Text1[2], d->Label3, d->Text1_3, d->Check1,
                                                       d->Command1, d->Command3, d->Command2})
        c.reach << QList<QWidget *>{w};
    if (!browsing) // the browser's own button is disabled while it is open
        c.reach << QList<QWidget *>{d->Command4};
    if (browsing) {
        for (QWidget *w : std::initializer_list<QWidget *>{d->browser().VScroll1, d->browser().Command5, d->browser().Command6, d->browser().Check2})
            c.reach << QList<QWidget *>{w};
    }
    c.ok = d->Command1;
    c.edit = d->Text1[2];
    c.typed = QStringLiteral("-x");
    c.returnInEditIsOk = true;
    c.stored = [&r] { return r.ed.menu.buttons[0].ButtArg == QStringLiteral("-x"); };
    return c;
}

// One button and no field: edit and stored stay empty, so the tests check only that the dialog
// closes and with what result.
Case form4(Rig &r)
{
    auto *d = new Form4(r.desk);
    Case c;
    c.dlg.reset(d);
    c.reach << QList<QWidget *>{d->Command1};
    c.ok = d->Command1;
    return c;
}

// returnInEditIsOk stays false, so returnOnOkStores tries this dialog only through Command1. The
// four oStyle buttons form one group because Tab stops at just one button of an exclusive set; the
// arrow keys move between the rest.
Case form6(Rig &r)
{
    auto *d = new Form6(r.ed);
    Case c;
    c.dlg.reset(d);
    c.reach << QList<QWidget *>{d->Text1};
    for (int i = 0; i < 3; ++i)
        c.reach << QList<QWidget *>{d->SlideClr[i]} << QList<QWidget *>{d->Command3[i]};
    c.reach << QList<QWidget *>{d->Combo1}
            << QList<QWidget *>{d->oStyle[0], d->oStyle[1], d->oStyle[2], d->oStyle[3]}
            << QList<QWidget *>{d->Check1} << QList<QWidget *>{d->Command1} << QList<QWidget *>{d->Command2};
    c.ok = d->Command1;
    c.edit = d->Text1;
    c.typed = QStringLiteral("Typed");
    c.stored = [&r] { return r.ed.menu.DefTextStr.contains(QStringLiteral("Typed")); };
    return c;
}

Case getFile(Rig &r)
{
    auto *d = new GetFile(r.desk, r.dir());
    d->setVolumes({QStringLiteral("/")});
    d->setDirectory(r.dir());
    // Both results are static and outlive the dialog. Without this reset, a "typed.exe" left by an
    // earlier case would make stored true before anything was typed.
    GetFile::Cancelled = false;
    GetFile::ChosenFile = QStringLiteral("before");
    Case c;
    c.dlg.reset(d);
    for (QWidget *w : std::initializer_list<QWidget *>{d->Text1, d->File1, d->Drive1, d->Dir1, d->Command1,
                                                       d->Command2})
        c.reach << QList<QWidget *>{w};
    c.ok = d->Command1;
    c.edit = d->Text1;
    c.typed = QStringLiteral("typed.exe");
    c.returnInEditIsOk = true;
    c.stored = [] { return !GetFile::Cancelled && GetFile::ChosenFile == QStringLiteral("typed.exe"); };
    return c;
}

// refresh fills the list from the menus in the rig's directory. Nothing is typed or stored here,
// and ok is the closing button.
Case checkMenusCase(Rig &r)
{
    auto *d = new CheckMenus(r.ed);
    d->refresh();
    Case c;
    c.dlg.reset(d);
    for (QWidget *w : std::initializer_list<QWidget *>{d->List1, d->Command1, d->Command2})
        c.reach << QList<QWidget *>{w};
    c.ok = d->Command2; // Close
    return c;
}

// Null when no widget of the program has the focus; open rejects that and within counts it as no
// match.
QWidget *focused() { return QApplication::focusWidget(); }

// Descendants count too, since a compound control may hand the focus to a widget inside it.
bool within(QWidget *group, QWidget *w)
{
    return w && (w == group || group->isAncestorOf(w));
}

// Presses Tab until `target` has the focus; false when it never does.
bool tabTo(QWidget *target)
{
    // The focus is tested before each press, so no Tab is sent when the target already has it. The
    // limit of 60 turns a Tab chain that never gets there into a failure instead of an endless
    // loop.
    for (int i = 0; i < 60 && !within(target, focused()); ++i)
        QTest::keyClick(focused(), Qt::Key_Tab);
    return within(target, focused());
}

// The focus widget is only set once the window is active, hence the wait before asking for it. The
// last check makes sure that keys sent next go to this dialog and not to another window.
bool open(QDialog *d)
{
    d->show();
    d->activateWindow();
    return QTest::qWaitForWindowActive(d) && focused() && d->isAncestorOf(focused());
}

} // namespace

// Lets a Factory be a column of the test table. The macro has to stand at global scope, so it
// comes after the unnamed namespace closes.
Q_DECLARE_METATYPE(Factory)

class TestKeyboardDialogs : public QObject {
    Q_OBJECT
private slots:
    // Qt Test does not run a slot ending in _data as a test; it calls it for the test of the same
    // name. So each of the three tests below has its own _data slot, passing on to this shared
    // table.
    void dialogs_data();
    void tabReachesEveryControl_data() { dialogs_data(); }
    void tabReachesEveryControl();
    void escapeClosesWithoutStoring_data() { dialogs_data(); }
    void escapeClosesWithoutStoring();
    void returnOnOkStores_data() { dialogs_data(); }
    void returnOnOkStores();
    void returnInAListActsThere();
    void colourPickerByKeys_data();
    void colourPickerByKeys();
};

// The rows hold functions that make a dialog, not dialogs, because each needs the Rig of the
// running test and returnOnOkStores makes one twice. form3 is wrapped in lambdas to fix its second
// argument.
void TestKeyboardDialogs::dialogs_data()
{
    QTest::addColumn<Factory>("make");
    QTest::newRow("Button Properties") << Factory([](Rig &r) { return form3(r, false); });
    QTest::newRow("Button Properties, browsing") << Factory([](Rig &r) { return form3(r, true); });
    QTest::newRow("Quick Command Card") << Factory(form4);
    QTest::newRow("Text Area Properties") << Factory(form6);
    QTest::newRow("File Location") << Factory(getFile);
    QTest::newRow("Check Menus") << Factory(checkMenusCase);
}

// Walks the Tab chain first, recording each stop, and then compares the stops with c.reach. The
// longest list has 15 groups, so 60 steps leave room to go round more than once.
void TestKeyboardDialogs::tabReachesEveryControl()
{
    QFETCH(Factory, make);
    Rig r;
    Case c = make(r);
    QVERIFY(open(c.dlg.get()));
    QList<QWidget *> seen;
    for (int i = 0; i < 60; ++i) {
        QWidget *w = focused();
        QVERIFY(w);
        // The focus never goes where the author cannot see it.
        QVERIFY2(w->isVisible(), qPrintable(w->objectName()));
        // isVisible stays true for a widget placed beyond the dialog's edge, so the position is
        // checked as well. A control that is partly inside passes.
        const QRect inDialog(w->mapTo(c.dlg.get(), QPoint(0, 0)), w->size());
        QVERIFY2(c.dlg->rect().intersects(inDialog),
                 qPrintable(QStringLiteral("%1 lies outside the window").arg(w->objectName())));
        seen << w;
        QTest::keyClick(w, Qt::Key_Tab);
    }
    for (const QList<QWidget *> &group : c.reach) {
        bool reached = false;
        for (QWidget *g : group)
            for (QWidget *w : seen)
                reached = reached || within(g, w);
        QVERIFY2(reached, qPrintable(QStringLiteral("not reached: %1 (%2)")
                                         .arg(group.first()->objectName(),
                                              QString::fromLatin1(group.first()->metaObject()->className()))));
    }
}

// The change is typed first, so that a dialog storing on Escape would be caught.
void TestKeyboardDialogs::escapeClosesWithoutStoring()
{
    QFETCH(Factory, make);
    Rig r;
    Case c = make(r);
    QVERIFY(open(c.dlg.get()));
    if (c.edit) {
        QVERIFY(tabTo(c.edit));
        QTest::keyClicks(focused(), c.typed);
    }
    QTest::keyClick(focused(), Qt::Key_Escape);
    QVERIFY(!c.dlg->isVisible());
    // Rejected is also the result of a dialog that has not finished, so it proves something only
    // together with the visibility check above.
    QCOMPARE(c.dlg->result(), int(QDialog::Rejected));
    if (c.stored)
        QVERIFY(!c.stored());
    QVERIFY(r.desk.messages.isEmpty());
}

void TestKeyboardDialogs::returnOnOkStores()
{
    QFETCH(Factory, make);
    // Each pass makes a new Rig and dialog, since the first one closes its dialog and changes what
    // is stored. Rows without a one-line field run only the second pass.
    for (const bool fromEdit : {false, true}) {
        Rig r;
        Case c = make(r);
        if (fromEdit && !c.returnInEditIsOk)
            continue;
        QVERIFY(open(c.dlg.get()));
        if (c.edit) {
            QVERIFY(tabTo(c.edit));
            QTest::keyClicks(focused(), c.typed);
        }
        // When fromEdit is set the focus stays in the field, so Return has to get to OK through
        // the default button.
        if (!fromEdit)
            QVERIFY(tabTo(c.ok));
        QTest::keyClick(focused(), Qt::Key_Return);
        QVERIFY2(!c.dlg->isVisible(), fromEdit ? "Return in the field" : "Return on OK");
        QVERIFY(r.desk.messages.isEmpty());
        // With nothing stored, the result must be Accepted, unless the button is a Close button,
        // whose result is left open.
        if (c.stored)
            QVERIFY(c.stored());
        else
            QVERIFY(c.dlg->result() == QDialog::Accepted || c.ok->text().contains(QLatin1String("Close")));
    }
}

// Return in the directory tree opens the directory and in the findings
// list opens the menu; neither also presses the dialog's default button.
void TestKeyboardDialogs::returnInAListActsThere()
{
    {
        Rig r;
        GetFile d(r.desk, r.dir());
        d.setVolumes({QStringLiteral("/")});
        d.setDirectory(r.dir());
        GetFile::ChosenFile = QStringLiteral("before");
        QVERIFY(open(&d));
        QVERIFY(tabTo(d.Dir1));
        QTreeWidgetItem *sub = nullptr;
        // Visits the whole tree and keeps the last item named "sub"; comparing the full path below
        // would show up a directory of that name elsewhere.
        QTreeWidgetItemIterator it(d.Dir1);
        for (; *it; ++it)
            if ((*it)->text(0) == QStringLiteral("sub"))
                sub = *it;
        QVERIFY(sub);
        // Only selects the item; it is the Return that has to open it.
        d.Dir1->setCurrentItem(sub);
        QTest::keyClick(focused(), Qt::Key_Return);
        QVERIFY(d.isVisible());
        QCOMPARE(d.currentDir(), QDir(r.dir()).filePath(QStringLiteral("sub")));
        QCOMPARE(GetFile::ChosenFile, QStringLiteral("before"));
    }
    {
        Rig r;
        CheckMenus d(r.ed);
        d.refresh();
        // With no finding in the list, Return would have nothing to open and the checks below
        // would mean nothing.
        QVERIFY(d.List1->topLevelItemCount() > 0);
        QVERIFY(open(&d));
        QVERIFY(tabTo(d.List1));
        // The rig's menu is no file's: leaving it asks, and No gives it up.
        r.desk.answers << cv::AnsNo;
        // The question comes up while this call runs, so its answer had to be queued beforehand.
        QTest::keyClick(focused(), Qt::Key_Return);
        // value(0) gives an empty string when nothing was asked, so the comparison fails cleanly
        // instead of reading past the list.
        QCOMPARE(r.desk.texts().value(0), QStringLiteral("Do you wish to save changes to current menu?"));
        QCOMPARE(r.ed.doc.INIFile, QStringLiteral("CorvMn.ini"));
        QVERIFY(d.isVisible());
    }
}

void TestKeyboardDialogs::colourPickerByKeys_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QColor>("taken"); // invalid: nothing taken
    // The cross-hair starts at the middle of the picture (60 x 40): the
    // left half is red, the right half blue.
    const int L = Qt::Key_Left, R = Qt::Key_Right, U = Qt::Key_Up, D = Qt::Key_Down;
    // Columns 0 to 29 are red and 30 to 59 blue, so the middle, x = 30, is the first blue column:
    // one step left gives 29, red, and a step back gives blue again.
    QTest::newRow("Return at the start") << QList<int>{Qt::Key_Return} << QColor(Qt::blue);
    QTest::newRow("one left") << QList<int>{L, Qt::Key_Return} << QColor(Qt::red);
    QTest::newRow("left then back right") << QList<int>{L, R, Qt::Key_Enter} << QColor(Qt::blue);
    QTest::newRow("up and down stay in the column") << QList<int>{L, U, U, D, Qt::Key_Return} << QColor(Qt::red);
    // More steps than the 30 columns left of the start, so at a pixel a step the last ones push
    // against column 0.
    QTest::newRow("stops at the edge") << QList<int>{L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L,
                                                     L, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L,
                                                     Qt::Key_Return}
                                       << QColor(Qt::red);
    QTest::newRow("Escape takes nothing") << QList<int>{L, Qt::Key_Escape} << QColor();
}

void TestKeyboardDialogs::colourPickerByKeys()
{
    QFETCH(QList<int>, keys);
    QFETCH(QColor, taken);
    Rig r;
    QImage img(60, 40, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixelColor(x, y, x < 30 ? QColor(Qt::red) : QColor(Qt::blue));
    QVERIFY(img.save(r.dir() + QStringLiteral("/two.bmp"), "BMP"));
    r.ed.menu.background = QStringLiteral("two.bmp");
    // 7, 7, 7 is neither of the picture's colours, so an untouched menu can be told from one that
    // took a colour.
    r.ed.menu.MsgC_R = r.ed.menu.MsgC_G = r.ed.menu.MsgC_B = 7;
    Form7 d(r.ed);
    QVERIFY(d.hasPicture());
    QVERIFY(open(&d));
    QCOMPARE(focused(), d.Picture1);
    for (int k : keys) {
        // Only the last key of a row may close the dialog; closing earlier fails here.
        QVERIFY(d.isVisible());
        QTest::keyClick(focused(), Qt::Key(k));
        // The swatch follows the cross-hair.
        if (d.isVisible() && k != Qt::Key_Escape) {
            // A cross-hair outside the picture would give an invalid colour here and fail the
            // comparison, which is how the edge row is checked at each step.
            const QColor under = img.pixelColor(d.crossHair());
            QCOMPARE(d.Label2->palette().color(QPalette::Window), under);
        }
    }
    QVERIFY(!d.isVisible());
    const Menu &m = r.ed.menu;
    if (taken.isValid()) {
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(QColor(m.MsgC_R, m.MsgC_G, m.MsgC_B), taken);
    } else {
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QCOMPARE(QColor(m.MsgC_R, m.MsgC_G, m.MsgC_B), QColor(7, 7, 7));
    }
}

QTEST_MAIN(TestKeyboardDialogs)
#include "tst_keyboard_dialogs.moc"
