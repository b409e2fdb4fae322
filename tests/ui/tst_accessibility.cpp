// What a screen reader is told, read in process through QAccessible: every
// control of every window has a name (its label's, or its own), list boxes
// are named by their label and show their entry as the value, the nudge
// cells are focusable buttons named by their direction, the main windows
// are frames, and the canvas lists its buttons, text area and control area
// with names and their places on the screen.

#include "support/editorrig.h"
#include "ui/button/form3.h"
#include "ui/button/imagebrowser.h"
#include "ui/button/form4.h"
#include "ui/filechooser/getfile.h"
#include "ui/settings/checkmenus.h"
#include "ui/settings/settingsfixture.h"
#include "ui/settings/settingswidgets.h"
#include "ui/textarea/form6.h"
#include "ui/textarea/form7.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>

using namespace cv;

namespace {

// Gives null when Qt has no interface for the object. Qt keeps ownership of what is returned, so
// callers must not delete it.
QAccessibleInterface *acc(QObject *o)
{
    return QAccessible::queryAccessibleInterface(o);
}

// A missing interface gives an empty name, so the comparison in the test fails instead of
// dereferencing null.
QString accName(QObject *o)
{
    QAccessibleInterface *i = acc(o);
    return i ? i->text(QAccessible::Name) : QString();
}

// Every control the author can reach with Tab that has no name.
QStringList unnamed(QWidget *window)
{
    QStringList out;
    // The search goes down through all levels, so it also meets children that are windows of their
    // own; the window() test leaves those out. isVisibleTo asks whether a widget would show along
    // with the window, which skips controls hidden on purpose.
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (w->window() != window || !w->isVisibleTo(window) || !(w->focusPolicy() & Qt::TabFocus))
            continue;
        // A list box's text box and a scroll area's viewport speak for
        // their owner.
        if (qobject_cast<QComboBox *>(w->parentWidget()) || w->focusProxy())
            continue;
        QAccessibleInterface *i = acc(w);
        // Problems are collected rather than stopping at the first, so one failing run names every
        // control to mend.
        if (!i)
            out << QStringLiteral("%1 has no interface").arg(w->objectName());
        else if (i->text(QAccessible::Name).trimmed().isEmpty())
            out << QStringLiteral("%1 \"%2\" has no name").arg(QString::fromLatin1(w->metaObject()->className()),
                                                              w->objectName());
    }
    // An empty list means that nothing was found wrong.
    return out;
}

// Walks the accessible tree below I, as a screen reader reads it.
void walk(QAccessibleInterface *i, QList<QAccessibleInterface *> &out, int depth = 0)
{
    if (!i || depth > 30)
        return;
    out << i;
    for (int k = 0; k < i->childCount(); ++k)
        walk(i->child(k), out, depth + 1);
}

// What a screen reader cannot use in WINDOW: a control it can reach that
// has no name, or one that has the name and role of another (three scroll
// bars all "Text Color"), and two keys (Alt+letter) alike.
QStringList problems(QWidget *window)
{
    QStringList out;
    QList<QAccessibleInterface *> all;
    walk(acc(window), all);
    QHash<QPair<int, QString>, int> seen;
    for (QAccessibleInterface *i : all) {
        const QAccessible::State st = i->state();
        if (!st.focusable || st.invisible || i->object() == window)
            continue;
        auto *w = qobject_cast<QWidget *>(i->object());
        // A list box's text box and a list's viewport speak for their owner.
        if (w && (qobject_cast<QComboBox *>(w->parentWidget()) || w->focusProxy()))
            continue;
        const QString name = i->text(QAccessible::Name).trimmed();
        const QString what = QStringLiteral("%1 \"%2\"").arg(
            w ? QString::fromLatin1(w->metaObject()->className()) : QStringLiteral("?"),
            i->object() ? i->object()->objectName() : QString());
        if (name.isEmpty())
            out << what + QStringLiteral(" has no name");
        else if (++seen[qMakePair(int(i->role()), name)] == 2)
            out << what + QStringLiteral(" has the name and role of another: ") + name;
    }
    QHash<QKeySequence, QStringList> keys;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (w->window() != window || !w->isVisibleTo(window) || !w->isEnabled())
            continue;
        QString text;
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            text = b->text();
        else if (auto *l = qobject_cast<QLabel *>(w); l && l->buddy())
            text = l->text();
        const QKeySequence key = QKeySequence::mnemonic(text);
        if (!key.isEmpty())
            keys[key] << text;
    }
    for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
        if (it.value().size() > 1)
            out << it.key().toString() + QStringLiteral(" is the key of ") + it.value().join(QStringLiteral(", "));
    }
    return out;
}

using WindowFactory = std::function<QWidget *(cvtest::EditorRig &)>;

} // namespace

// Lets the std::function alias travel through a QTest data column, which stores its values by
// metatype. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(WindowFactory)

class TestAccessibility : public QObject {
    Q_OBJECT
private slots:
    void everyControlNamed_data();
    void everyControlNamed();
    void mainWindowsWalked();
    void colorControls();
    void imageSlots();
    void returnPressesTheFocusedButton_data();
    void returnPressesTheFocusedButton();
    void settingsNames_data();
    void settingsNames();
    void nudgeCells();
    void buttonPropertiesFields();
    void canvasElements();
};

void TestAccessibility::everyControlNamed_data()
{
    QTest::addColumn<WindowFactory>("make");
    QTest::newRow("Button Properties") << WindowFactory([](cvtest::EditorRig &r) -> QWidget * {
        return new Form3(r.ed, 0, r.canvas.get());
    });
    QTest::newRow("Button Properties, browsing") << WindowFactory([](cvtest::EditorRig &r) -> QWidget * {
        r.canvas->BrowseState = true;
        return new Form3(r.ed, 0, r.canvas.get());
    });
    QTest::newRow("Quick Command Card") << WindowFactory([](cvtest::EditorRig &r) -> QWidget * {
        return new Form4(r.desk);
    });
    QTest::newRow("Text Area Properties") << WindowFactory([](cvtest::EditorRig &r) -> QWidget * {
        return new Form6(r.ed, r.canvas.get());
    });
    QTest::newRow("Color Picker") << WindowFactory([](cvtest::EditorRig &r) -> QWidget * {
        return new Form7(r.ed, r.canvas.get());
    });
    QTest::newRow("File Location") << WindowFactory([](cvtest::EditorRig &r) -> QWidget * {
        return new GetFile(r.desk, r.dir());
    });
    QTest::newRow("Check Menus") << WindowFactory([](cvtest::EditorRig &r) -> QWidget * {
        return new CheckMenus(r.ed);
    });
}

void TestAccessibility::everyControlNamed()
{
    QFETCH(WindowFactory, make);
    cvtest::EditorRig r;
    cvtest::writeBitmap(r.dir(), QStringLiteral("back.bmp"), 320, 240);
    cvtest::writeBitmap(r.dir(), QStringLiteral("button.bmp"), 100, 30);
    r.ed.menu.background = QStringLiteral("back.bmp");
    std::unique_ptr<QWidget> w(make(r));
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QStringList bad = unnamed(w.get()) + problems(w.get());
    QVERIFY2(bad.isEmpty(), qPrintable(bad.join(QLatin1Char('\n'))));
    // A dialog is a dialog to assistive technology, not a filler.
    QCOMPARE(acc(w.get())->role(), QAccessible::Dialog);
}

// The settings window (its information panel shown too) and the canvas,
// as the editor starts.
void TestAccessibility::mainWindowsWalked()
{
    cvtest::Session s;
    s.put(QStringLiteral("corvA.ini"), cvtest::menuBytes(QStringLiteral("Menu A")));
    QVERIFY(s.start(QStringLiteral("corvA.ini")));
    QVERIFY(QTest::qWaitForWindowExposed(s.ed->form1));
    for (bool panel : {false, true}) {
        s.form()->showInfoPanel(panel);
        const QStringList bad = problems(s.form());
        QVERIFY2(bad.isEmpty(), qPrintable(bad.join(QLatin1Char('\n'))));
    }
    const QStringList bad = problems(s.ed->form1);
    QVERIFY2(bad.isEmpty(), qPrintable(bad.join(QLatin1Char('\n'))));
}

// The text colour's controls say which component they are, and a swatch
// is a graphic whose value is its colour.
void TestAccessibility::colorControls()
{
    cvtest::EditorRig r;
    cvtest::writeBitmap(r.dir(), QStringLiteral("back.bmp"), 320, 240);
    r.ed.menu.background = QStringLiteral("back.bmp");
    Form6 dlg(r.ed, r.canvas.get());
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    const char *names[3] = {"Red", "Green", "Blue"};
    const int values[3] = {255, 128, 0};
    for (int i = 0; i < 3; ++i) {
        QAccessibleInterface *bar = acc(dlg.SlideClr[i]);
        QCOMPARE(bar->text(QAccessible::Name), QLatin1String(names[i]));
        QCOMPARE(bar->role(), QAccessible::ScrollBar);
        dlg.SlideClr[i]->setValue(values[i]);
        QCOMPARE(bar->valueInterface()->currentValue().toInt(), values[i]);
        QCOMPARE(accName(dlg.Command3[i]), QStringLiteral("Type the %1 value").arg(QLatin1String(names[i])));
        QCOMPARE(acc(dlg.Shape1[i])->role(), QAccessible::Graphic);
    }
    QAccessibleInterface *swatch = acc(dlg.Shape2);
    QCOMPARE(swatch->role(), QAccessible::Graphic);
    QCOMPARE(swatch->text(QAccessible::Name), QStringLiteral("Current Color"));
    QCOMPARE(swatch->text(QAccessible::Value), QStringLiteral("red 255, green 128, blue 0"));

    Form7 picker(r.ed, r.canvas.get());
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    QAccessibleInterface *under = acc(picker.Label2);
    QCOMPARE(under->role(), QAccessible::Graphic);
    QVERIFY(!under->text(QAccessible::Name).isEmpty());
    QCOMPARE(under->text(QAccessible::Value), QStringLiteral("red 255, green 255, blue 255"));
}

// The image browser's slots are buttons named by their bitmap, reached
// with Tab; Return takes the bitmap. An empty slot is not stopped on.
void TestAccessibility::imageSlots()
{
    cvtest::EditorRig r;
    cvtest::writeBitmap(r.dir(), QStringLiteral("alpha.bmp"), 100, 30);
    cvtest::writeBitmap(r.dir(), QStringLiteral("beta.bmp"), 100, 30);
    r.canvas->BrowseState = true;
    Form3 dlg(r.ed, 0, r.canvas.get());
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    dlg.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    const QList<ImageSlot *> cells = dlg.findChildren<ImageSlot *>();
    QCOMPARE(cells.size(), 8);
    QStringList named;
    for (ImageSlot *slot : cells) {
        QAccessibleInterface *a = acc(slot);
        QCOMPARE(a->role(), QAccessible::Button);
        QCOMPARE(a->state().focusable, !slot->fileName().isEmpty());
        if (!slot->fileName().isEmpty())
            named << a->text(QAccessible::Name);
    }
    named.sort();
    QCOMPARE(named, (QStringList{"alpha.bmp", "beta.bmp"}));
    ImageSlot *beta = *std::find_if(cells.begin(), cells.end(),
                                    [](ImageSlot *s) { return s->fileName() == QLatin1String("beta.bmp"); });
    beta->setFocus(Qt::TabFocusReason);
    QTest::keyClick(beta, Qt::Key_Return);
    QCOMPARE(dlg.Text1[0]->text(), QStringLiteral("beta.bmp"));
    QVERIFY(dlg.isVisible()); // Return took the bitmap; it did not press OK
}

// In the settings window Return presses the button that has the focus.
void TestAccessibility::returnPressesTheFocusedButton_data()
{
    QTest::addColumn<bool>("saveAs"); // Save As..., or Save
    QTest::addColumn<QString>("said"); // a message, or the prompt of an input box
    QTest::newRow("Save") << false << "Menu Saved";
    QTest::newRow("Save As...") << true << "Enter the name you wish to save this menu to below.";
}

void TestAccessibility::returnPressesTheFocusedButton()
{
    QFETCH(bool, saveAs);
    QFETCH(QString, said);
    cvtest::Session s;
    s.put(QStringLiteral("corvA.ini"), cvtest::menuBytes(QStringLiteral("Menu A")));
    QVERIFY(s.start(QStringLiteral("corvA.ini")));
    QAbstractButton *b = saveAs ? s.form()->Command3 : s.form()->Command2;
    b->setFocus(Qt::TabFocusReason);
    QTest::keyClick(b, Qt::Key_Return);
    QStringList heard = s.desk.texts();
    for (const auto &p : s.desk.prompts)
        heard << p.prompt.section(QLatin1Char('\r'), 0, 0);
    QVERIFY2(heard.contains(said), qPrintable(heard.join(QLatin1Char('|'))));
}

void TestAccessibility::settingsNames_data()
{
    // Controls are looked up by object name, and the expected names are the full captions.
    // Rewording a caption in the window therefore means changing its row here.
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("role");
    QTest::newRow("menu file list") << "Combo4" << "Menu File" << int(QAccessible::ComboBox);
    QTest::newRow("caption") << "Text6" << "Menu Caption (Shown in TaskBar)" << int(QAccessible::EditableText);
    QTest::newRow("background list") << "Combo3" << "Background Image" << int(QAccessible::ComboBox);
    QTest::newRow("number of buttons") << "HScroll1" << "No of Buttons" << int(QAccessible::ScrollBar);
    QTest::newRow("gap") << "HScroll2" << "Gap between Buttons" << int(QAccessible::ScrollBar);
    QTest::newRow("entry animation") << "Combo1" << "Button entry animation" << int(QAccessible::ComboBox);
    QTest::newRow("image animation") << "Combo2" << "Button Image Animation" << int(QAccessible::ComboBox);
    QTest::newRow("rate") << "Text7" << "Rate (fps)" << int(QAccessible::EditableText);
    // A label by class, but it must be announced as a link because it can be followed.
    QTest::newRow("more info") << "Label8" << "More Info" << int(QAccessible::Link);
    QTest::newRow("top right") << "Option1_2" << "Top right" << int(QAccessible::RadioButton);
}

void TestAccessibility::settingsNames()
{
    QFETCH(QString, object);
    QFETCH(QString, name);
    QFETCH(int, role);
    cvtest::Session s;
    // The menu file has to exist before start is called with its name.
    s.put(QStringLiteral("corvA.ini"), cvtest::menuBytes(QStringLiteral("Menu A")));
    QVERIFY(s.start(QStringLiteral("corvA.ini")));
    auto *w = s.form()->findChild<QWidget *>(object);
    // findChild gives null if the object was renamed or is not a QWidget; stopping here keeps the
    // lines below from using it.
    QVERIFY(w);
    QAccessibleInterface *i = acc(w);
    QVERIFY(i);
    QCOMPARE(i->text(QAccessible::Name), name);
    QCOMPARE(int(i->role()), role);
    if (auto *box = qobject_cast<QComboBox *>(w)) {
        // What the list shows is its value, not its name.
        QCOMPARE(i->text(QAccessible::Value), box->currentText());
        QVERIFY(i->childCount() >= 1);
        // The first child must be the drop-down list itself, so that its entries can be reached
        // from the box.
        QCOMPARE(i->child(0)->object(), static_cast<QObject *>(box->view()));
    }
    // The window itself is a frame; the settings window has no unnamed
    // control at all.
    QCOMPARE(acc(s.form())->role(), QAccessible::Window);
    // Repeated in each row, since it looks at the whole window and not only at the row's control.
    const QStringList bad = unnamed(s.form());
    QVERIFY2(bad.isEmpty(), qPrintable(bad.join(QLatin1Char('\n'))));
}

void TestAccessibility::nudgeCells()
{
    cvtest::Session s;
    s.put(QStringLiteral("corvA.ini"), cvtest::menuBytes(QStringLiteral("Menu A")));
    QVERIFY(s.start(QStringLiteral("corvA.ini")));
    const QStringList want = {"Up left", "Up", "Up right", "Left", "Recover lost elements",
                              "Right", "Down left", "Down", "Down right"};
    for (int i = 0; i < 9; ++i) {
        QAccessibleInterface *a = acc(s.form()->Nudge[i]);
        QCOMPARE(a->role(), QAccessible::Button);
        QCOMPARE(a->text(QAccessible::Name), want[i]);
        QVERIFY(a->state().focusable);
        QVERIFY(a->actionInterface());
        QVERIFY(a->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    }
    // A screen reader's press moves one step, as a short click does.
    const int left = s.ed->menu.anchorLeft, top = s.ed->menu.anchorTop;
    acc(s.form()->Nudge[8])->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(s.ed->menu.anchorLeft, left + s.ed->doc.Twipp);
    QCOMPARE(s.ed->menu.anchorTop, top + s.ed->doc.Twipp);
    QTest::qWait(200);
    QCOMPARE(s.ed->menu.anchorLeft, left + s.ed->doc.Twipp); // one step, not held
}

void TestAccessibility::buttonPropertiesFields()
{
    cvtest::EditorRig r;
    // Built after the rig and so destroyed before it, since it uses the rig's editor and canvas.
    Form3 dlg(r.ed, 0, r.canvas.get());
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QCOMPARE(accName(dlg.Text1[0]), QStringLiteral("Name of Image for this button (e.g. btn001u.bmp)"));
    QCOMPARE(accName(dlg.Text1[1]), QStringLiteral("Enter the Command or link for this button."));
    QCOMPARE(accName(dlg.Text1[2]), QStringLiteral("Commandline Argument (programs only)"));
    // The fourth text field is a member of its own, not an element of Text1, so it is checked by
    // its own name.
    QCOMPARE(accName(dlg.Text1_3), QStringLiteral("Enter any Descriptive Text for this button"));
}

void TestAccessibility::canvasElements()
{
    cvtest::EditorRig r;
    cvtest::writeBitmap(r.dir(), QStringLiteral("back.bmp"), 320, 240);
    cvtest::writeBitmap(r.dir(), QStringLiteral("b.bmp"), 60, 20);
    r.ed.menu.background = QStringLiteral("back.bmp");
    r.ed.menu.buttonCount = 3;
    for (int i = 0; i < 3; ++i)
        r.ed.menu.buttons[i].ButtImage = QStringLiteral("b.bmp");
    // The three buttons cover the ways a name is chosen. The first has a command but no
    // description, so the command is used. The second has both, and the first line of the
    // description wins: "Install". The third has neither and falls back to its image file, b.bmp.
    r.ed.menu.buttons[0].ButtCmd = QStringLiteral("\\setup\\setup.exe");
    r.ed.menu.buttons[1].ButtDesc = QStringLiteral("Install\r\nthe programs");
    r.ed.menu.buttons[1].ButtCmd = QStringLiteral("\\setup.exe");
    // Places are in twips at 15 to a pixel, so the buttons start at (20, 30). The text area runs
    // from (150, 20) to (300, 80) and the control area from (250, 200) to (310, 230).
    r.ed.menu.anchorLeft = 20 * 15, r.ed.menu.anchorTop = 30 * 15;
    r.ed.menu.FTX1 = 150 * 15, r.ed.menu.FTY1 = 20 * 15, r.ed.menu.FTX2 = 300 * 15, r.ed.menu.FTY2 = 80 * 15;
    r.ed.menu.MNX1 = 250 * 15, r.ed.menu.MNY1 = 200 * 15, r.ed.menu.MNX2 = 310 * 15, r.ed.menu.MNY2 = 230 * 15;
    r.ed.doc.NoImage = true;
    Form1 *c = r.canvas.get();
    c->GoForIt3();
    c->showDefaultText();
    // The screen places below depend on where the window really is, so the test waits until it is
    // exposed.
    QVERIFY(QTest::qWaitForWindowExposed(c));

    QAccessibleInterface *canvas = acc(c);
    QCOMPARE(canvas->role(), QAccessible::Window);
    // Three buttons in use, the text area, the control area; no handles,
    // frames or the buttons not in use.
    QCOMPARE(canvas->childCount(), 5);
    struct Want {
        QString name;
        QAccessible::Role role;
        QWidget *element;
    };
    // The order matters: entry k must be child k, with the buttons first, then the text area, then
    // the control area.
    const QList<Want> want = {
        {QStringLiteral("Button 1: \\setup\\setup.exe"), QAccessible::Button, c->LButton[0]},
        {QStringLiteral("Button 2: Install"), QAccessible::Button, c->LButton[1]},
        {QStringLiteral("Button 3: b.bmp"), QAccessible::Button, c->LButton[2]},
        {QStringLiteral("Text area"), QAccessible::StaticText, c->Label1},
        {QStringLiteral("Minimise/exit area"), QAccessible::Grouping, c->MinButt},
    };
    for (int k = 0; k < want.size(); ++k) {
        QAccessibleInterface *e = canvas->child(k);
        QVERIFY(e);
        QCOMPARE(e->text(QAccessible::Name), want[k].name);
        QCOMPARE(e->role(), want[k].role);
        QCOMPARE(e->object(), static_cast<QObject *>(want[k].element));
        // The links are checked in both directions. The child must lead back to the canvas, and
        // the canvas must find it at the index it was fetched from, or a screen reader could lose
        // its place.
        QCOMPARE(e->parent()->object(), static_cast<QObject *>(c));
        QCOMPARE(canvas->indexOfChild(e), k);
        // Its place on the screen.
        QCOMPARE(e->rect(), QRect(want[k].element->mapToGlobal(QPoint(0, 0)), want[k].element->size()));
    }
    // The text area's value is the text it shows.
    QCOMPARE(canvas->child(3)->text(QAccessible::Value), c->Label1->text);
    // A moved group is told at its new place.
    const QRect before = canvas->child(0)->rect();
    c->nudgeSelected(5, 0);
    QCOMPARE(canvas->child(0)->rect(), before.translated(5, 0));

    // The keyboard's selection is the focused child.
    c->activateWindow();
    c->setFocus();
    QVERIFY(QTest::qWaitForWindowActive(c));
    QTest::keyClick(c, Qt::Key_Tab);
    // The second Tab moves the selection on to the second button, LButton[1], which is child 1.
    QTest::keyClick(c, Qt::Key_Tab);
    QCOMPARE(canvas->focusChild()->object(), static_cast<QObject *>(c->LButton[1]));
    QVERIFY(canvas->child(1)->state().focused);
    QVERIFY(!canvas->child(0)->state().focused);
    // A fourth button in use is listed too.
    r.ed.menu.buttonCount = 4;
    // The canvas is laid out again after the count changes, and only then is the list of children
    // compared.
    c->GoForIt3();
    QCOMPARE(canvas->childCount(), 6);
    // The new button takes index 3, where the text area was, so the text area and control area
    // move up to 4 and 5.
    QCOMPARE(canvas->child(3)->text(QAccessible::Name), QStringLiteral("Button 4: b.bmp"));
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
