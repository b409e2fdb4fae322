// Text the menu file cannot hold (it is Windows-1252, one line a value)
// never reaches it as "?" or as a value split over two lines: the fields
// refuse it as it is typed or pasted, a bitmap whose name the file cannot
// hold is refused when it is picked, and a save of a menu that holds such
// text all the same writes nothing and names the field.

#include "app/startup.h"
#include "document/editor.h"
#include "model/menufile/menufile.h"
#include "platform/fakedesktop.h"
#include "savemenus.h"
#include "support/fixtures.h"
#include "ui/button/form3.h"
#include "ui/button/imagebrowser.h"
#include "ui/canvas/form1.h"
#include "ui/settings/form2.h"
#include "ui/textarea/form6.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

using namespace cv;
using namespace cvtest;

namespace {

// Checks the text rules at three levels: refuseUnstorable() called directly, real boxes fed with
// key presses, input method commits and pastes, and saves of a menu whose values were assigned
// behind the windows' back. The window and save tests first build a Session, whose start() fills a
// temporary directory and starts an Editor on a FakeDesktop. They then compare the box, the menu
// or the file with what that desktop recorded. The desktop is cleared just before a step under
// test, so a message left from preparation cannot be counted as its result.
const QString kGreek = QStringLiteral("κουμπί");
const QString kHolds = QStringLiteral("the menu file holds only Western European (Windows-1252) text");
const QString kOneLine = QStringLiteral(
    "This box holds one line: the line break was removed, because the menu file keeps this value on one line.");

// Both places are filled by one arg() call, so a "%" in the shown character could not be taken for
// a further place marker.
QString removed(const QString &shown) { return QStringLiteral("The character %1 was removed: %2.").arg(shown, kHolds); }

// The editor is declared last and so destroyed first, while the desktop it was given and the
// directory still exist.
struct Session {
    QTemporaryDir tmp;
    FakeDesktop desk;
    std::unique_ptr<Editor> ed;

    QString dir() const { return tmp.path(); }
    // Must run before ed is used, which is null until then. The result is that of cv::startup(),
    // so callers wrap it in QVERIFY.
    bool start()
    {
        // All files are written before cv::startup() runs, because it is pointed at this directory
        // as the program directory.
        writeFile(dir(), Editor::kFlagFile, "flag\r\n");
        // Gives b0.bmp and b1.bmp. bitmapNamePicked() deletes these and back.bmp by name, so a
        // bitmap added here has to be removed there too.
        for (int i = 0; i < 2; ++i)
            writeBitmap(dir(), QStringLiteral("b%1.bmp").arg(i));
        writeBitmap(dir(), QStringLiteral("back.bmp"));
        writeFile(dir(), QStringLiteral("CorvMn.ini"), buildMenuText(smallMenu(), 15));
        ed = std::make_unique<Editor>(desk);
        StartOptions o;
        o.programDir = dir();
        const bool ok = cv::startup(*ed, o);
        // Drops whatever the start itself reported; the tests expect exact message lists.
        desk.clear();
        return ok;
    }
};

// One field of one window; exactly one of the two is set.
struct Field {
    // Neither pointer is owned: the boxes belong to the windows, which must outlive the Field.
    QLineEdit *line = nullptr;
    QPlainTextEdit *plain = nullptr;
    // The cast gives both arms of the conditional a common type; the two widget classes do not
    // convert to each other.
    QWidget *widget() const { return line ? static_cast<QWidget *>(line) : plain; }
    QString text() const { return line ? line->text() : plain->toPlainText(); }
    int cursor() const { return line ? line->cursorPosition() : plain->textCursor().position(); }
    // The text goes in first, because setting it moves the cursor. The position counts UTF-16
    // units, so an emoji counts as two and a line break as one.
    void set(const QString &t, int cursor)
    {
        if (line) {
            line->setText(t);
            line->setCursorPosition(cursor);
        } else {
            plain->setPlainText(t);
            // textCursor() returns a copy, so moving it changes nothing in the box until
            // setTextCursor() hands it back.
            QTextCursor c = plain->textCursor();
            c.setPosition(cursor);
            plain->setTextCursor(c);
        }
    }
};

// Each character as its own key press, as a keyboard layout sends it.
void type(QWidget *w, const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A character outside the basic plane is two units in a QString. Both go into one key
        // press, since half a pair is no character: for U+1F600, n is 2 and mid(0, 2) sends it
        // whole.
        const qsizetype n = text.at(i).isHighSurrogate() ? 2 : 1;
        // The boxes insert the event's text, so the key code can stay unknown.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text.mid(i, n));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, text.mid(i, n));
        QApplication::sendEvent(w, &release);
        // Steps over the second half of a pair; with n = 1 it adds nothing.
        i += n - 1;
    }
}

// What an input method (the usual way to type CJK) commits.
void compose(QWidget *w, const QString &text)
{
    QInputMethodEvent e;
    // The whole string arrives in a single event, so several refused characters in it can lead to
    // a single message.
    e.setCommitString(text);
    QApplication::sendEvent(w, &e);
}

} // namespace

class TestUnstorableText : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls the slot ending in _data first, then runs the slot of the same name once for
    // each row.
    void refusal_data();
    void refusal();
    void fields_data();
    void fields();
    void bitmapNamePicked();
    void saveOfTextFromCode_data();
    void saveOfTextFromCode();
};

// "cursor" is a position in the given text, "cleanCursor" the matching one after the removal. Rows
// that are not refused leave the last three columns blank, as refusal() returns before comparing
// them.
void TestUnstorableText::refusal_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("singleLine");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("clean");
    QTest::addColumn<int>("cleanCursor");
    QTest::addColumn<QString>("message");

    // The cursor stands behind the Ω, so it moves back by the one unit removed before it: 2
    // becomes 1.
    QTest::newRow("Greek") << "aΩb" << true << 2 << true << "ab" << 1 << removed("\"Ω\" (U+03A9)");
    QTest::newRow("Cyrillic before the cursor") << "Жab" << true << 3 << true << "ab" << 2 << removed("\"Ж\" (U+0416)");
    QTest::newRow("CJK after the cursor") << "ab漢" << false << 1 << true << "ab" << 1 << removed("\"漢\" (U+6F22)");
    // The emoji takes units 1 and 2, so the cursor goes from 3 to 1, back by two for one
    // character.
    QTest::newRow("emoji, one character of two halves")
        << QStringLiteral("a\U0001F600b") << true << 3 << true << "ab" << 1 << removed("\"\U0001F600\" (U+1F600)");
    QTest::newRow("several: the first named") << "ΩaЖ" << true << 0 << true << "a" << 0 << removed("\"Ω\" (U+03A9)");
    // The break is at position 9 and the cursor at 15, one before the end; after the cut it is at
    // 14, still before the final "d".
    QTest::newRow("line break in one line") << "first.exe\nsecond" << true << 15 << true << "first.exesecond" << 14
                                            << kOneLine;
    // Both units go, taking the cursor from 4 to 2, with the same message as a lone line feed.
    QTest::newRow("CR LF in one line") << "a\r\nb" << true << 4 << true << "ab" << 2 << kOneLine;
    // The same text as the row above passes once singleLine is false.
    QTest::newRow("line break in a text") << "a\r\nb" << false << 4 << false << QString() << 0 << QString();
    QTest::newRow("the code page's own: euro, pilcrow, accents")
        << "€¶éß" << true << 0 << false << QString() << 0 << QString();
    // U+0081 has no printable meaning, yet it must pass and survive encoding and decoding
    // unchanged, so that such a byte in an existing file is not lost.
    QTest::newRow("a byte the code page leaves undefined, as read")
        << QStringLiteral("a\u0081") << true << 0 << false << QString() << 0 << QString();
}

void TestUnstorableText::refusal()
{
    QFETCH(QString, text);
    QFETCH(bool, singleLine);
    QFETCH(int, cursor);
    QFETCH(bool, refused);
    QFETCH(QString, clean);
    QFETCH(int, cleanCursor);
    QFETCH(QString, message);

    TextRefusal r;
    QCOMPARE(refuseUnstorable(text, singleLine, cursor, &r), refused);
    if (!refused) {
        // What passes is written as it stands, without a "?".
        QCOMPARE(decode1252(encode1252(text)), text);
        return;
    }
    QCOMPARE(r.clean, clean);
    QCOMPARE(r.cursor, cleanCursor);
    // The cuts a box with its own undo makes leave the same clean text.
    QString cut = text;
    // The cuts hold positions in the original text, in rising order, so they are applied from the
    // last to the first. For "ΩaЖ", removing position 2 and then 0 leaves "a"; starting with 0
    // would move the Ж to 1 and the second cut would miss it.
    for (qsizetype k = r.cuts.size(); k-- > 0;)
        cut.remove(r.cuts[k].start, r.cuts[k].length);
    QCOMPARE(cut, clean);
    QCOMPARE(refusalMessage(r), message);
    // No expected clean text has a "?" of its own, so one here could only come from the encoding.
    QVERIFY(!encode1252(r.clean).contains('?'));
}

void TestUnstorableText::fields_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("how");     // typed, pasted, composed
    QTest::addColumn<QString>("input");   // inserted at the cursor in "ab", after the "a"
    QTest::addColumn<QString>("expected"); // the field afterwards
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("message"); // empty: none

    const QString greek = removed("\"λ\" (U+03BB)");
    const QString cyrillic = removed("\"Д\" (U+0414)");
    const QStringList singleLine{"caption", "rate", "background", "image", "command", "argument"};
    const QStringList texts{"description", "default text"};
    // The names here are the keys by which fields() finds the box; one it does not know would end
    // up at the description.
    for (const QString &f : singleLine + texts) {
        // The x and y around the refused letter must stay: "ab" becomes "axyb" with the cursor
        // behind the y, at 3. Only one of the three key presses may report.
        QTest::addRow("%s: typed Greek", qPrintable(f)) << f << "typed"
                                                       << "xλy" << "axyb" << 3 << greek;
        QTest::addRow("%s: pasted Cyrillic", qPrintable(f)) << f << "pasted"
                                                           << "xДy" << "axyb" << 3 << cyrillic;
    }
    for (const QString &f : singleLine)
        QTest::addRow("%s: pasted line break", qPrintable(f)) << f << "pasted"
                                                             << "x\ny" << "axyb" << 3 << kOneLine;
    // The break counts as a unit here, so the cursor ends at 4 instead of 3, and no message is
    // expected.
    for (const QString &f : texts)
        QTest::addRow("%s: pasted line break stays", qPrintable(f)) << f << "pasted"
                                                                   << "x\ny" << "ax\nyb" << 4 << QString();
    // Both characters are refused in one commit, but the single message names only the first.
    QTest::newRow("command: CJK composed") << "command" << "composed" << "漢字" << "ab" << 1
                                           << removed("\"漢\" (U+6F22)");
    QTest::newRow("description: emoji typed") << "description" << "typed" << QStringLiteral("\U0001F600")
                                              << "ab" << 1 << removed("\"\U0001F600\" (U+1F600)");
    // The opposite case: storable characters beyond ASCII go in untouched and without a message.
    QTest::newRow("caption: Western European typed") << "caption" << "typed" << "é€" << "aé€b" << 3 << QString();
}

void TestUnstorableText::fields()
{
    QFETCH(QString, field);
    QFETCH(QString, how);
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QFETCH(int, cursor);
    QFETCH(QString, message);

    Session s;
    QVERIFY(s.start());
    Form2 *f2 = s.ed->form2;
    // Declared outside the branches so that the box in f stays alive to the end, and after s so
    // that the dialogs go before the editor and the form1 they were given.
    std::unique_ptr<Form3> form3;
    std::unique_ptr<Form6> form6;
    Field f;
    if (field == QLatin1String("caption")) {
        f.line = f2->Text6;
    } else if (field == QLatin1String("rate")) {
        f.line = f2->Text7;
    } else if (field == QLatin1String("background")) {
        // The combo box is editable, so typing and pasting happen in its inner line edit.
        f.line = f2->Combo3->lineEdit();
    } else if (field == QLatin1String("default text")) {
        form6 = std::make_unique<Form6>(*s.ed, s.ed->form1);
        f.plain = form6->Text1;
    } else {
        form3 = std::make_unique<Form3>(*s.ed, 0, s.ed->form1);
        if (field == QLatin1String("image"))
            f.line = form3->Text1[0];
        else if (field == QLatin1String("command"))
            f.line = form3->Text1[1];
        else if (field == QLatin1String("argument"))
            f.line = form3->Text1[2];
        else
            f.plain = form3->Text1_3;
    }
    f.set(QStringLiteral("ab"), 1);
    // Cleared after the starting text is set, so only the input below can account for a message.
    s.desk.clear();

    if (how == QLatin1String("typed")) {
        type(f.widget(), input);
    } else if (how == QLatin1String("composed")) {
        compose(f.widget(), input);
    } else {
        // paste() takes no argument but reads the application's clipboard, so the input has to be
        // put there first.
        QGuiApplication::clipboard()->setText(input);
        if (f.line)
            f.line->paste();
        else
            f.plain->paste();
    }

    QCOMPARE(f.text(), expected);
    QCOMPARE(f.cursor(), cursor);
    // Compares the whole list, so a repeated message fails as much as a missing one.
    QCOMPARE(s.desk.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    // The settings window's values are in the menu at once.
    if (field == QLatin1String("caption"))
        QCOMPARE(s.ed->menu.caption, expected);
    else if (field == QLatin1String("rate"))
        QCOMPARE(s.ed->menu.rate, expected);
    else if (field == QLatin1String("background"))
        QCOMPARE(s.ed->menu.background, expected);
}

// A bitmap named in Greek letters lies in the directory: neither the
// button dialog's browser nor the background list takes it, and the
// dialog does not start a new button with it.
void TestUnstorableText::bitmapNamePicked()
{
    Session s;
    const QString greek = kGreek + QStringLiteral(".bmp");
    QVERIFY(s.start());
    // These two arrive after the start, so the lists opened earlier must be refreshed before they
    // show them.
    writeBitmap(s.dir(), greek);
    writeBitmap(s.dir(), QStringLiteral("zz.bmp"));
    const QString refusal = unstorableBitmapName(greek);
    QVERIFY(refusal.startsWith(QStringLiteral("The bitmap \"%1\" cannot be used: its name holds \"κ\" (U+03BA)").arg(greek)));
    QVERIFY(refusal.contains(QLatin1String("Please rename the file")));
    // An empty result means that the name can be used.
    QCOMPARE(unstorableBitmapName(QStringLiteral("zz.bmp")), QString());

    // The browser of Button Properties.
    {
        Form3 dlg(*s.ed, 0, s.ed->form1);
        dlg.RefreshList();
        const int at = int(dlg.names().indexOf(greek));
        QVERIFY(at >= 0);
        // Scrolls until the Greek name is in the first picture slot. The scroll bar limits its
        // value to its range, so the next check makes sure that the slot really holds that name.
        dlg.browser().VScroll1->setValue(at);
        QCOMPARE(dlg.browser().Images1[0]->fileName(), greek);
        const QString before = dlg.Text1[0]->text();
        s.desk.clear();
        dlg.slotClicked(0);
        QCOMPARE(s.desk.texts(), QStringList{refusal});
        QCOMPARE(dlg.Text1[0]->text(), before);
        // The next one along is taken as ever.
        s.desk.clear();
        // The second slot shows the following bitmap, which proves that one refusal does not block
        // later picks.
        dlg.slotClicked(1);
        QCOMPARE(dlg.Text1[0]->text(), dlg.browser().Images1[1]->fileName());
        QVERIFY(s.desk.texts().isEmpty());
    }
    // A new button starts with the first bitmap the file can name.
    {
        // With the three starting bitmaps gone, only the Greek one and zz.bmp are left to choose
        // from.
        QDir(s.dir()).remove(QStringLiteral("b0.bmp"));
        QDir(s.dir()).remove(QStringLiteral("b1.bmp"));
        QDir(s.dir()).remove(QStringLiteral("back.bmp"));
        // A blank record makes button 3 a new one, whatever the starting menu held there.
        s.ed->menu.buttons[3] = ButtonRecord();
        Form3 dlg(*s.ed, 3, s.ed->form1);
        QCOMPARE(dlg.Text1[0]->text(), QStringLiteral("zz.bmp"));
        writeBitmap(s.dir(), QStringLiteral("back.bmp"));
    }
    // The background list.
    {
        Form2 *f2 = s.ed->form2;
        f2->refreshFileLists();
        const int at = f2->Combo3->findText(greek);
        QVERIFY(at >= 0);
        s.desk.clear();
        const QString before = s.ed->menu.background;
        f2->Combo3->setCurrentIndex(at);
        // setCurrentIndex() does not send activated(), which Qt keeps for a choice by the user, so
        // the signal is sent by hand.
        emit f2->Combo3->activated(at);
        QCOMPARE(s.desk.texts(), QStringList{refusal});
        QCOMPARE(s.ed->menu.background, before);
        // The box must fall back to the old name too, or it would show a background the menu does
        // not have.
        QCOMPARE(f2->Combo3->currentText(), before);
    }
}

void TestUnstorableText::saveOfTextFromCode_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("named"); // the line of the message

    // The first letter is a Greek capital that looks like a Latin M; the code point in the message
    // tells them apart.
    QTest::newRow("caption") << "caption" << "Μενού" << "The menu caption holds \"Μ\" (U+039C).";
    QTest::newRow("background, name from disk") << "background" << (kGreek + ".bmp")
                                                << "The background image name holds \"κ\" (U+03BA).";
    QTest::newRow("default text") << "default" << "Привет" << "The default text holds \"П\" (U+041F).";
    // These are full-width digits, which look like a number but are not in the code page.
    QTest::newRow("rate") << "rate" << "３０" << "The rate holds \"３\" (U+FF13).";
    QTest::newRow("button image") << "image" << (kGreek + ".bmp") << "Button 1: the image name holds \"κ\" (U+03BA).";
    // Two characters are unstorable here, but the line names just the first.
    QTest::newRow("button command") << "command" << "\\setup\\安装.exe" << "Button 1: the command holds \"安\" (U+5B89).";
    QTest::newRow("button argument") << "argument" << QStringLiteral("-x \U0001F600")
                                     << "Button 1: the argument holds \"\U0001F600\" (U+1F600).";
    QTest::newRow("button description") << "description" << "Ωmega" << "Button 1: the descriptive text holds \"Ω\" (U+03A9).";
    QTest::newRow("line break in a command") << "command" << "\\first.exe\nsecond line"
                                             << "Button 1: the command holds a line break.";
}

// The menu is changed by code (a script, an undo step, a dialog that did
// not filter): the save checks it all before anything is written.
void TestUnstorableText::saveOfTextFromCode()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, named);

    Session s;
    QVERIFY(s.start());
    const QString path = s.dir() + QStringLiteral("/CorvMn.ini");
    const QByteArray before = readAll(path);
    Menu &m = s.ed->menu;
    // The messages count as the array does: index 1 is reported as "Button 1".
    ButtonRecord &b = m.buttons[1];
    if (field == QLatin1String("caption"))
        m.caption = value;
    else if (field == QLatin1String("background"))
        m.background = value;
    else if (field == QLatin1String("default"))
        m.DefTextStr = value;
    else if (field == QLatin1String("rate"))
        m.rate = value;
    else if (field == QLatin1String("image"))
        b.ButtImage = value;
    else if (field == QLatin1String("command"))
        b.ButtCmd = value;
    else if (field == QLatin1String("argument"))
        b.ButtArg = value;
    else
        b.ButtDesc = value;
    // Set by hand, since assigning to the menu directly passes by the windows. It must still be
    // set after the failed save, or the changes would count as saved.
    s.ed->doc.Dirty = true;

    QVERIFY(!s.ed->saveMenu());
    QCOMPARE(s.desk.texts().size(), 1);
    // The message separates its lines with a carriage return: a heading, then one line for each
    // field at fault.
    const QStringList lines = s.desk.texts().first().split(QLatin1Char('\r'));
    QVERIFY2(lines.first().startsWith(QLatin1String("The menu was not saved")), qPrintable(lines.first()));
    // Exactly one line may follow, so the untouched values of the starting menu must all pass the
    // check.
    QCOMPARE(lines.mid(1), QStringList{named});
    QVERIFY(s.ed->doc.Dirty);
    QCOMPARE(readAll(path), before);

    // Save As writes nothing either.
    s.desk.clear();
    // The answer to the file name question has to be queued before saveAs() asks it.
    s.desk.inputs.enqueue(QStringLiteral("corvnew.ini"));
    s.ed->saveAs();
    QCOMPARE(s.desk.texts().size(), 1);
    QVERIFY(!QFileInfo::exists(s.dir() + QStringLiteral("/corvnew.ini")));
    // The failed Save As must leave the old file name selected.
    QCOMPARE(s.ed->form2->Combo4->currentText(), QStringLiteral("CorvMn.ini"));
}

// Creates the application object that the widgets and the clipboard need.
QTEST_MAIN(TestUnstorableText)
#include "tst_unstorabletext.moc"
