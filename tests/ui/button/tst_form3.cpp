// The Button Properties dialog on its real widgets, with a scripted desktop:
// opening, the image field's filter, OK's checks and commit, Cancel, the two
// forms, the image browser and the command's file chooser.

#include "document/editor.h"
#include "model/commandcheck.h"
#include "platform/fakedesktop.h"
#include "support/editorrig.h"
#include "support/fixtures.h"
#include "ui/button/form3.h"
#include "ui/button/imagebrowser.h"
#include "ui/canvas/form1.h"
#include "ui/filechooser/getfile.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace cv;
using cvtest::writeBitmap;

namespace {

// A program directory, a scripted desktop, the editor and a canvas.
struct Rig : cvtest::EditorRig {
    // Buttons 0, 1 and 2 exist in every test; the indexes used below stay within them.
    Rig() { ed.menu.buttonCount = 3; }
};

// The expected command depends on where the temporary directory lies, so it is computed, not
// written out. Since it comes from the program's own function, the tests that use it also check
// the start or the end of the text by themselves.
QString cdForm(const QString &dir, const QString &file)
{
    return commandFromChosenFile(dir, file, GetFile::volumeOf(dir));
}

} // namespace

// Qt Test runs each private slot as a test, once for every row its _data slot adds. Each test
// makes its own Rig, and so its own directory, record and desktop. What outlives a test is static:
// the preview cache, and the last choice kept in GetFile, which commandBrowse() sets before it
// starts.
class TestForm3 : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before every test and every data row. The cache is one for the whole
    // process, so without this, pictures and decode counts of an earlier row would still be there.
    void init() { PreviewCache::instance().clear(); }

    void opensWithRecordAndFocus();
    void emptyImageTakesFirstBitmap_data();
    void emptyImageTakesFirstBitmap();
    void imageFieldFilter_data();
    void imageFieldFilter();
    void percentCommandStoredByOkOnly_data();
    void percentCommandStoredByOkOnly();
    void storedCdCommandIsCorrected();
    void okRuns_data();
    void okRuns();
    void okCommitsEveryField();
    void exitFlagAsShown_data();
    void exitFlagAsShown();
    void badBitmaps();
    void formsAndBrowseStateRemembered();
    void browseStateWithoutCanvas();
    void tabOrder();
    void quickInfoAndHelp();
    void browserLists_data();
    void browserLists();
    void browserFrameFollowsField();
    void browserSlotClickAndHover();
    void browserStretch();
    void browserSeesChangedFile();
    void commandBrowse_data();
    void commandBrowse();
    void secondOpenIsFresh_data();
    void secondOpenIsFresh();
};

void TestForm3::opensWithRecordAndFocus()
{
    Rig r;
    writeBitmap(r.dir(), QStringLiteral("btn.bmp"));
    // The record is filled before the dialog is made because the constructor reads it: the fields
    // are compared below before show() is called.
    ButtonRecord &b = r.ed.menu.buttons[1];
    b.ButtImage = QStringLiteral("btn.bmp");
    b.ButtCmd = QStringLiteral("\\setup.exe");
    b.ButtArg = QStringLiteral("-x");
    b.ButtDesc = QStringLiteral("one\r\ntwo");
    b.ButtExit = 1;
    Form3 dlg(r.ed, 1);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Button Properties"));
    QCOMPARE(dlg.Text1[0]->text(), QStringLiteral("btn.bmp"));
    QCOMPARE(dlg.Text1[1]->text(), QStringLiteral("\\setup.exe"));
    QCOMPARE(dlg.Text1[2]->text(), QStringLiteral("-x"));
    // The record parts lines with CR LF, the text field with a bare LF.
    QCOMPARE(dlg.Text1_3->toPlainText(), QStringLiteral("one\ntwo"));
    QVERIFY(dlg.Check1->isChecked());
    QVERIFY(r.desk.messages.isEmpty());
    // Every caption fits the box it is given.
    for (QLabel *l : {dlg.Label1[0], dlg.Label1[1], dlg.Label1[2], dlg.Label2, dlg.Label3})
        QVERIFY2(l->fontMetrics().horizontalAdvance(l->text()) <= l->width(), qPrintable(l->text()));
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QCOMPARE(dlg.focusWidget(), dlg.Text1[0]);
    // Placed so that the grown window's right edge, its frame included, is
    // 5 pixels from the screen's, on a fixed height centred.
    const int frameW = dlg.frameGeometry().width() - dlg.width();
    // Sizes are in units of 15 to the pixel, on a screen of 1024 x 768. For the height: 768 * 15
    // is 11520, less 8340 is 3180, halved 1590, and divided by 15 the window's top is at 106.
    QCOMPARE(dlg.pos(), QPoint(1024 - Form3::browsingSize().width() / 15 - frameW - 5, (768 * 15 - 8340) / 2 / 15));
}

void TestForm3::emptyImageTakesFirstBitmap_data()
{
    QTest::addColumn<QStringList>("bitmaps");
    QTest::addColumn<QString>("shown");
    // The order ignores letter case, and so does the extension: "Alpha.BMP" comes before
    // "zeta.bmp" although it is written second.
    QTest::newRow("first bitmap") << QStringList{"zeta.bmp", "Alpha.BMP"} << "Alpha.BMP";
    QTest::newRow("hidden files are not offered") << QStringList{".hid.bmp", "b.bmp"} << "b.bmp";
    QTest::newRow("no bitmap") << QStringList{} << "";
}

void TestForm3::emptyImageTakesFirstBitmap()
{
    QFETCH(QStringList, bitmaps);
    QFETCH(QString, shown);
    Rig r;
    for (const QString &n : bitmaps)
        writeBitmap(r.dir(), n);
    // A file that is no bitmap lies in the directory in every row. In the last row it is the only
    // one there, and the field still has to stay empty.
    cvtest::writeFile(r.dir(), QStringLiteral("notes.txt"), "x");
    Form3 dlg(r.ed, 0);
    QCOMPARE(dlg.Text1[0]->text(), shown);
    if (shown.isEmpty()) {
        // With nothing to offer, OK has to refuse: one message, the dialog not accepted, the
        // record untouched.
        dlg.Command1->click();
        QCOMPARE(r.desk.texts(), QStringList{checktext::kImageRequired});
        QCOMPARE(r.desk.messages.at(0).style, 0);
        QVERIFY(dlg.result() != QDialog::Accepted);
        QVERIFY(r.ed.menu.buttons[0].ButtImage.isEmpty());
    }
}

void TestForm3::imageFieldFilter_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("messages");
    // The messages count edits, not separators. This path holds three of them but arrives in one
    // insertion and gives one message; the next row types three separators key by key and gives
    // three.
    QTest::newRow("pasted path") << "" << "C:\\pics\\btn.bmp" << "" << "Cpicsbtn.bmp" << 1;
    QTest::newRow("typed separators, one message each") << "" << "" << "a/b\\c:d" << "abcd" << 3;
    QTest::newRow("stored name with a path is shown clean") << "pics/btn.bmp" << "" << "" << "picsbtn.bmp" << 1;
    QTest::newRow("clean name") << "" << "btn.bmp" << "" << "btn.bmp" << 0;
}

void TestForm3::imageFieldFilter()
{
    QFETCH(QString, stored);
    QFETCH(QString, pasted);
    QFETCH(QString, typed);
    QFETCH(QString, result);
    QFETCH(int, messages);
    Rig r;
    // An empty stored name makes the dialog fill in this file, which is why the field is cleared
    // below before anything is pasted or typed.
    writeBitmap(r.dir(), QStringLiteral("first.bmp"));
    r.ed.menu.buttons[0].ButtImage = stored;
    Form3 dlg(r.ed, 0);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    if (!pasted.isEmpty() || !typed.isEmpty())
        dlg.Text1[0]->clear();
    if (!pasted.isEmpty())
        dlg.Text1[0]->insert(pasted);
    if (!typed.isEmpty()) {
        dlg.Text1[0]->setFocus();
        // keyClicks() sends one key at a time, so the filter runs on each character as it does
        // under an author's hands.
        QTest::keyClicks(dlg.Text1[0], typed);
    }
    QCOMPARE(dlg.Text1[0]->text(), result);
    QCOMPARE(r.desk.messages.size(), messages);
    for (const FakeDesktop::Message &m : r.desk.messages) {
        QCOMPARE(m.text, checktext::kPathInImageField);
        QCOMPARE(m.style, 0);
    }
    // Taking a separator out rewrites the text; the caret must still stand behind the last
    // character kept, at 4 for "abcd", or the next key would land in the wrong place.
    if (!typed.isEmpty())
        QCOMPARE(dlg.Text1[0]->cursorPosition(), result.size());
}

void TestForm3::percentCommandStoredByOkOnly_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("OK") << "ok";
    QTest::newRow("Cancel") << "cancel";
    QTest::newRow("window frame") << "close";
}

void TestForm3::percentCommandStoredByOkOnly()
{
    QFETCH(QString, how);
    Rig r;
    writeBitmap(r.dir(), QStringLiteral("btn.bmp"));
    ButtonRecord &b = r.ed.menu.buttons[2];
    b.ButtImage = QStringLiteral("btn.bmp");
    b.ButtCmd = QStringLiteral("%notes.txt");
    // The leading % stands for the menu's directory. The two checks below pin both ends of the
    // computed form, so the comparison with the field does not rest on cdForm() alone.
    const QString expanded = cdForm(r.dir(), QStringLiteral("notes.txt"));
    QVERIFY(expanded.startsWith(QLatin1Char('\\')));
    QVERIFY(expanded.endsWith(QLatin1String("\\notes.txt")));

    Form3 dlg(r.ed, 2);
    dlg.show();
    QCOMPARE(dlg.Text1[1]->text(), expanded);
    dlg.Text1[0]->setText(QStringLiteral("other.bmp")); // changed in the dialog only
    // The file has to exist before OK is pressed, since OK refuses a picture that is missing.
    writeBitmap(r.dir(), QStringLiteral("other.bmp"));
    if (how == QLatin1String("ok"))
        dlg.Command1->click();
    else if (how == QLatin1String("cancel"))
        dlg.Command3->click();
    else
        dlg.close();
    // All three ways close the dialog. What differs is the record: OK stores the expanded command
    // and the new picture together, the other two leave even the % form as it was.
    QVERIFY(!dlg.isVisible());
    if (how == QLatin1String("ok")) {
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(b.ButtCmd, expanded);
        QCOMPARE(b.ButtImage, QStringLiteral("other.bmp"));
        QVERIFY(r.desk.messages.isEmpty());
    } else {
        QCOMPARE(b.ButtCmd, QStringLiteral("%notes.txt"));
        QCOMPARE(b.ButtImage, QStringLiteral("btn.bmp"));
    }
}

void TestForm3::storedCdCommandIsCorrected()
{
    // A menu file may hold the CD variable in the command: it is shown as
    // it is (not taken for a file of the menu's directory) and OK corrects it.
    Rig r;
    writeBitmap(r.dir(), QStringLiteral("btn.bmp"));
    ButtonRecord &b = r.ed.menu.buttons[0];
    b.ButtImage = QStringLiteral("btn.bmp");
    b.ButtCmd = QStringLiteral("%CD%\\setup.exe");
    Form3 dlg(r.ed, 0);
    dlg.show();
    QCOMPARE(dlg.Text1[1]->text(), QStringLiteral("%CD%\\setup.exe"));
    // The first OK corrects the field and stops there: two messages, the dialog still open, the
    // record as before. The author sees the corrected command and stores it with the second OK.
    dlg.Command1->click();
    QCOMPARE(r.desk.texts(), (QStringList{checktext::kCdVariable, checktext::cdCorrected()}));
    QCOMPARE(dlg.Text1[1]->text(), QStringLiteral("\\setup.exe"));
    QCOMPARE(b.ButtCmd, QStringLiteral("%CD%\\setup.exe"));
    dlg.Command1->click();
    QCOMPARE(b.ButtCmd, QStringLiteral("\\setup.exe"));
}

void TestForm3::okRuns_data()
{
    // One or two presses of OK; the answers go to the boxes in order.
    QTest::addColumn<QString>("command");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<int>("presses");
    QTest::addColumn<QStringList>("titles"); // message titles in order ("" the program's)
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QString>("field"); // command field at the end
    QTest::addColumn<bool>("selected"); // whole command selected for the author

    const QString bs = checktext::kBackslashTitle, blank = checktext::kBlankTitle;
    // "%CD%\setup.exe" becomes "\setup.exe" at the first press and is stored at the second. With a
    // colon behind the variable, as in the next row, ":\setup.exe" is left over, which the second
    // press questions because it does not start with a backslash.
    QTest::newRow("%CD% corrected, then stored") << "%CD%\\setup.exe" << QList<int>{} << 2
        << QStringList{"", ""} << true << "\\setup.exe" << false;
    QTest::newRow("%CD%: corrected, then questioned, No") << "%CD%:\\setup.exe" << QList<int>{AnsOk, AnsOk, AnsNo} << 2
        << QStringList{"", "", bs} << false << ":\\setup.exe" << true;
    // A variable further inside the command empties the whole field, so the second press finds a
    // blank command and asks whether the button is to have none. Yes stores the empty text.
    QTest::newRow("%CD% inside cleared, then exit button? Yes") << "\\setup.exe %CD%:\\readme.txt"
        << QList<int>{AnsOk, AnsOk, AnsYes} << 2 << QStringList{"", "", blank} << true << "" << false;
    QTest::newRow("slash corrected silently") << "\\tools/run.exe" << QList<int>{} << 1 << QStringList{}
        << true << "\\tools\\run.exe" << false;
    QTest::newRow("web address") << "HTTP://HOST" << QList<int>{} << 1 << QStringList{} << true
        << "HTTP://HOST" << false;
    QTest::newRow("sub-menu") << "CORV_02.INI" << QList<int>{} << 1 << QStringList{} << true << "CORV_02.INI"
        << false;
    QTest::newRow("drive letter kept on Yes") << "C:\\windows\\Notepad.exe" << QList<int>{AnsYes} << 1
        << QStringList{bs} << true << "C:\\windows\\Notepad.exe" << false;
    QTest::newRow("drive letter, No") << "C:\\windows\\Notepad.exe" << QList<int>{AnsNo} << 1
        << QStringList{bs} << false << "C:\\windows\\Notepad.exe" << true;
    QTest::newRow("blank, No") << "" << QList<int>{AnsNo} << 1 << QStringList{blank} << false << "" << false;
}

void TestForm3::okRuns()
{
    QFETCH(QString, command);
    QFETCH(QList<int>, answers);
    QFETCH(int, presses);
    QFETCH(QStringList, titles);
    QFETCH(bool, stored);
    QFETCH(QString, field);
    QFETCH(bool, selected);
    Rig r;
    writeBitmap(r.dir(), QStringLiteral("btn.bmp"));
    ButtonRecord &b = r.ed.menu.buttons[0];
    b.ButtImage = QStringLiteral("btn.bmp");
    // An old command that differs from every row's result shows whether OK wrote to the record.
    b.ButtCmd = QStringLiteral("\\old.exe");
    Form3 dlg(r.ed, 0);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    dlg.Text1[1]->setText(command);
    // The answers are queued before OK is pressed because the boxes are answered while click() is
    // still running.
    for (int a : answers)
        r.desk.answers.enqueue(a);
    // presses is an upper limit: the loop stops as soon as an OK has closed the dialog.
    for (int i = 0; i < presses && dlg.isVisible(); ++i)
        dlg.Command1->click();
    QStringList shown;
    for (const FakeDesktop::Message &m : r.desk.messages)
        shown << m.title;
    QCOMPARE(shown, titles);
    QCOMPARE(dlg.Text1[1]->text(), field);
    QCOMPARE(b.ButtCmd, stored ? field : QStringLiteral("\\old.exe"));
    QCOMPARE(dlg.isVisible(), !stored);
    if (!stored) {
        // A refused OK leads the author back to the command field. After No to a questioned
        // command the whole text is selected, ready to be typed over; a blank one has nothing to
        // select.
        QCOMPARE(dlg.focusWidget(), dlg.Text1[1]);
        QCOMPARE(dlg.Text1[1]->selectedText(), selected ? field : QString());
    }
}

// The box is ticked only for the flag that ends the menu on the disc, so
// OK on an untouched dialog never changes what a click on the button does.
void TestForm3::exitFlagAsShown_data()
{
    QTest::addColumn<int>("flag");
    QTest::addColumn<bool>("ticked");
    QTest::newRow("0") << 0 << false;
    QTest::newRow("1") << 1 << true;
    QTest::newRow("2, hand-edited") << 2 << false;
    QTest::newRow("-1, hand-edited") << -1 << false;
}

void TestForm3::exitFlagAsShown()
{
    QFETCH(int, flag);
    QFETCH(bool, ticked);
    Rig r;
    writeBitmap(r.dir(), QStringLiteral("btn.bmp"));
    ButtonRecord &b = r.ed.menu.buttons[1];
    b.ButtImage = QStringLiteral("btn.bmp");
    // A web address is stored without a question, so a single OK commits the record.
    b.ButtCmd = QStringLiteral("http://example.com/");
    b.ButtExit = flag;
    Form3 dlg(r.ed, 1);
    QCOMPARE(dlg.Check1->isChecked(), ticked);
    dlg.Command1->click();
    // What counts is whether the flag is 1, the value that ends the menu. For 2 and -1 the test
    // accepts any stored value other than 1.
    QCOMPARE(r.ed.menu.buttons[1].ButtExit == 1, flag == 1);
}

void TestForm3::okCommitsEveryField()
{
    Rig r;
    writeBitmap(r.dir(), QStringLiteral("Pic.bmp"), 50, 20);
    r.ed.menu.DefTextStr = QStringLiteral("default");
    Form3 dlg(r.ed, 1);
    dlg.Text1[0]->setText(QStringLiteral("pic.BMP")); // the lookup ignores case
    dlg.Text1[1]->setText(QStringLiteral("\\a.exe"));
    // The CD variable is allowed in the arguments: unlike in the command field, OK stores it
    // unchanged and without a message.
    dlg.Text1[2]->setText(QStringLiteral("%CD%:\\x"));
    dlg.Text1_3->setPlainText(QStringLiteral("first\nsecond"));
    dlg.Check1->setChecked(true);
    // Cleared after the fields are filled, so that the flag checked below can come from OK alone.
    r.ed.doc.Dirty = false;
    dlg.Command1->click();
    const ButtonRecord &b = r.ed.menu.buttons[1];
    QCOMPARE(b.ButtImage, QStringLiteral("pic.BMP"));
    QCOMPARE(b.ButtCmd, QStringLiteral("\\a.exe"));
    QCOMPARE(b.ButtArg, QStringLiteral("%CD%:\\x"));
    QCOMPARE(b.ButtDesc, QStringLiteral("first\r\nsecond"));
    QCOMPARE(b.ButtExit, 1);
    QVERIFY(r.ed.doc.Dirty);
    // The canvas text area shows the new description at once.
    QCOMPARE(r.canvas->Label1->text, QStringLiteral("first\r\nsecond"));
    // and the button shows its new picture
    QCOMPARE(r.canvas->LButton[1]->pictureSize(), QSize(50, 20));
    // An untouched description is stored exactly as it was read.
    r.ed.menu.buttons[1].ButtDesc = QStringLiteral("a\rb");
    Form3 again(r.ed, 1);
    again.Command1->click();
    QCOMPARE(r.ed.menu.buttons[1].ButtDesc, QStringLiteral("a\rb"));
}

void TestForm3::badBitmaps()
{
    Rig r;
    cvtest::writeFile(r.dir(), QStringLiteral("broken.bmp"), "BM not really a bitmap");
    // The path is kept so that the file can be deleted later, while the browser still lists it.
    const QString gone = writeBitmap(r.dir(), QStringLiteral("gone.bmp"));
    writeBitmap(r.dir(), QStringLiteral("keep.bmp"));
    ButtonRecord &b = r.ed.menu.buttons[0];
    b.ButtImage = QStringLiteral("keep.bmp");
    Form3 dlg(r.ed, 0);
    dlg.show();
    dlg.imageBrowseClicked();
    // This order gives the slot numbers used below: 0 is the broken file, 1 the one to be deleted,
    // 2 the one in the record.
    QCOMPARE(dlg.names(), (QStringList{"broken.bmp", "gone.bmp", "keep.bmp"}));
    // Not a readable picture: our message, nothing stored.
    QCOMPARE(dlg.browser().Images1[0]->preview().state, Preview::Unreadable);
    dlg.slotClicked(0);
    dlg.Text1[1]->setText(QStringLiteral("\\a.exe"));
    dlg.Command1->click();
    QCOMPARE(r.desk.texts(), QStringList{QStringLiteral("\"broken.bmp\" is not a BMP bitmap; menus use Windows "
                                                        "bitmaps (.bmp) only.\rPlease choose another image.")});
    QVERIFY(dlg.isVisible());
    QCOMPARE(b.ButtImage, QStringLiteral("keep.bmp"));
    // Deleted while the browser shows it: picked, then refused by OK.
    QVERIFY(QFile::remove(gone));
    dlg.slotClicked(1);
    QCOMPARE(dlg.Text1[0]->text(), QStringLiteral("gone.bmp"));
    r.desk.clear();
    dlg.Command1->click();
    QCOMPARE(r.desk.texts(), QStringList{checktext::kImageMissing});
    QCOMPARE(b.ButtImage, QStringLiteral("keep.bmp"));
    // A refused OK stores nothing at all: the command in the field was good, yet the record's is
    // still empty.
    QCOMPARE(b.ButtCmd, QString());
    // A new page marks it as gone; a refresh drops it.
    dlg.ShowImages();
    QCOMPARE(dlg.browser().Images1[1]->preview().state, Preview::Missing);
    // Paging keeps the list of names and reads the files again; the refresh button reads the
    // directory as well, and with that the deleted name goes.
    dlg.browser().Command5->click();
    QCOMPARE(dlg.names(), (QStringList{"broken.bmp", "keep.bmp"}));
}

void TestForm3::formsAndBrowseStateRemembered()
{
    Rig r;
    writeBitmap(r.dir(), QStringLiteral("a.bmp"));
    const int t = 15;
    {
        Form3 dlg(r.ed, 0);
        QVERIFY(!r.canvas->BrowseState);
        // This has to come before the first call of browser() below, after which a browser exists
        // in the compact form too.
        QVERIFY(!dlg.browserBuilt()); // made only when first needed
        QCOMPARE(dlg.size(), Form3::compactSize() / t);
        QVERIFY(dlg.Command4->isEnabled());
        QVERIFY(dlg.browser().Command5->isHidden());
        // 4320 / 15 is 288 pixels. With the browser open the same row of buttons stands at 5760 /
        // 15 = 384, which is 96 pixels further down.
        QCOMPARE(dlg.Command1->y(), 4320 / t);
        // Out of sight in the compact form: the browser's buttons and frame.
        QVERIFY(dlg.browser().Command6->y() >= dlg.height());
        QVERIFY(dlg.browser().Check2->y() >= dlg.height());
        QVERIFY(dlg.browser().Frame1->x() >= dlg.width());
        // Everything else lies inside.
        for (QWidget *w : QList<QWidget *>{dlg.Command1, dlg.Command2, dlg.Command3, dlg.Check1,
                                           dlg.Text1_3, dlg.Command8})
            QVERIFY(dlg.rect().contains(w->geometry()));
        dlg.Command4->click();
        QVERIFY(r.canvas->BrowseState);
        QCOMPARE(dlg.size(), Form3::browsingSize() / t);
        QVERIFY(!dlg.Command4->isEnabled());
        QVERIFY(!dlg.browser().Command5->isHidden());
        QCOMPARE(dlg.Command1->y(), 5760 / t);
        QCOMPARE(dlg.Command3->y(), 5760 / t);
        QCOMPARE(dlg.Command2->y(), 5760 / t);
        QVERIFY(dlg.rect().contains(dlg.browser().Frame1->geometry()));
        QVERIFY(dlg.rect().contains(dlg.browser().Command6->geometry()));
        // Cancel drops changes to the record, but whether the browser is open belongs to the
        // canvas and outlasts it, as the next dialog shows.
        dlg.Command3->click();
    }
    {
        Form3 dlg(r.ed, 2); // another button: still browsing
        QCOMPARE(dlg.size(), Form3::browsingSize() / t);
        QCOMPARE(dlg.names(), QStringList{"a.bmp"});
        dlg.browser().Command6->click();
        QVERIFY(!r.canvas->BrowseState);
        QCOMPARE(dlg.size(), Form3::compactSize() / t);
        QVERIFY(dlg.Command4->isEnabled());
        QVERIFY(dlg.browser().Command5->isHidden());
        QCOMPARE(dlg.Command1->y(), 4320 / t);
    }
    Form3 dlg(r.ed, 0);
    QCOMPARE(dlg.size(), Form3::compactSize() / t);
}

void TestForm3::browseStateWithoutCanvas()
{
    Rig r;
    // Without a canvas there is no BrowseState to write to. The dialogs below must still pass the
    // open browser on from one to the next, and the hidden one after that.
    r.ed.form1 = nullptr;
    {
        Form3 dlg(r.ed, 0);
        QVERIFY(!dlg.browsing());
        dlg.imageBrowseClicked();
    }
    {
        Form3 dlg(r.ed, 0);
        QVERIFY(dlg.browsing());
        dlg.hideClicked();
        // OK without a canvas stores the record all the same.
        writeBitmap(r.dir(), QStringLiteral("x.bmp"));
        dlg.Text1[0]->setText(QStringLiteral("x.bmp"));
        dlg.Text1[1]->setText(QStringLiteral("\\x.exe"));
        dlg.Command1->click();
        QCOMPARE(r.ed.menu.buttons[0].ButtCmd, QStringLiteral("\\x.exe"));
    }
    Form3 dlg(r.ed, 0);
    QVERIFY(!dlg.browsing());
}

void TestForm3::tabOrder()
{
    Rig r;
    Form3 dlg(r.ed, 0);
    // This also makes the browser, whose controls have to be in the focus chain before it is
    // walked.
    dlg.imageBrowseClicked(); // every control visible
    const QList<QWidget *> expected{dlg.Text1[0], dlg.Text1[1], dlg.Check1, dlg.Command1, dlg.Command2,
                                    dlg.Command3, dlg.Command4, dlg.browser().VScroll1, dlg.Text1[2], dlg.browser().Command5,
                                    dlg.browser().Command6, dlg.browser().Check2, dlg.Text1_3, dlg.Command7, dlg.Command8};
    QList<QWidget *> chain;
    QWidget *w = dlg.Text1[0];
    // The focus chain is a ring that also runs through labels, frames and inner widgets. Picking
    // out the expected ones leaves their order; one that is missing from the ring makes the lists
    // differ as well. The walk ends when it is back at the first field.
    do {
        if (expected.contains(w))
            chain << w;
        w = w->nextInFocusChain();
    } while (w && w != dlg.Text1[0]);
    QCOMPARE(chain, expected);
}

void TestForm3::quickInfoAndHelp()
{
    Rig r;
    Form3 dlg(r.ed, 0);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // The label itself is the button here: a click on it brings up the advice on arguments.
    QTest::mouseClick(dlg.Label3, Qt::LeftButton);
    QCOMPARE(r.desk.messages.size(), 1);
    const QStringList lines = r.desk.messages.at(0).text.split(QLatin1Char('\r'));
    QCOMPARE(lines.size(), 6);
    QCOMPARE(lines.at(0), QStringLiteral("Typical use DOES NOT require any use of Commandline Arguments."));
    QVERIFY(lines.at(1).isEmpty() && lines.at(4).isEmpty());
    QCOMPARE(lines.at(3), QStringLiteral(" Please note the retention of the colon sign (:) in the argument above."));
    QCOMPARE(r.desk.messages.at(0).style, 64);

    // Three cases follow on one dialog: no help file, a help file that opens, and one that no
    // program shows. The desktop's record is cleared before each, so each sees its own messages
    // alone.
    r.desk.clear();
    dlg.Command2->click();
    QCOMPARE(r.desk.texts(),
             QStringList{"Help File is missing, please visit our site to get the latest version."});
    QCOMPARE(r.desk.messages.at(0).style, 0);
    // The box belongs over the dialog that asked, not the settings window.
    QCOMPARE(r.desk.messages.at(0).parent, &dlg);
    cvtest::writeFile(r.dir(), QStringLiteral("corvmn.HLP"), "help");
    r.desk.clear();
    dlg.Command2->click();
    const QString manual = r.desk.pathOf(QStringLiteral("corvmn.HLP"));
    QCOMPARE(r.desk.opened, QStringList{manual});
    QVERIFY(r.desk.messages.isEmpty());
    // No program shows it: the author learns where it is.
    r.desk.clear();
    r.desk.noOpener = true;
    dlg.Command2->click();
    QCOMPARE(r.desk.texts(), QStringList{QStringLiteral("The help file could not be opened: no program to show it "
                                                        "was found.\r\rIt is here, to be opened by hand:\r")
                                         + manual});
    QCOMPARE(r.desk.messages.at(0).style, int(cv::MsgExclamation));
    QCOMPARE(r.desk.messages.at(0).parent, &dlg);
}

void TestForm3::browserLists_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("scrollTo");
    QTest::addColumn<QStringList>("page"); // slot names after the scroll
    QTest::newRow("none") << 0 << 0 << QStringList(8, QString());
    // Even numbers are written with "b", odd ones with "B". An order that looked at letter case
    // would put every "B" name first, and B01 would stand before b00.
    QTest::newRow("three") << 3 << 0
                           << QStringList{"b00.bmp", "B01.bmp", "b02.bmp", "", "", "", "", ""};
    QTest::newRow("twenty, at 12") << 20 << 12
                                   << QStringList{"b12.bmp", "B13.bmp", "b14.bmp", "B15.bmp",
                                                  "b16.bmp", "B17.bmp", "b18.bmp", "B19.bmp"};
    // The list may be scrolled until its last file is in the first slot. The other seven are then
    // empty, not filled up with earlier names.
    QTest::newRow("twenty, at the end") << 20 << 19
                                        << QStringList{"B19.bmp", "", "", "", "", "", "", ""};
}

void TestForm3::browserLists()
{
    QFETCH(int, count);
    QFETCH(int, scrollTo);
    QFETCH(QStringList, page);
    Rig r;
    // Odd names in capitals: the list must ignore letter case.
    for (int i = 0; i < count; ++i)
        writeBitmap(r.dir(), QStringLiteral("%1%2.bmp").arg(i % 2 ? "B" : "b").arg(i, 2, 10, QLatin1Char('0')));
    cvtest::writeFile(r.dir(), QStringLiteral("readme.txt"), "x");
    // The name belongs to no file. An empty field would take the first bitmap instead, and the red
    // frame, expected hidden below, would then stand on slot 0.
    r.ed.menu.buttons[0].ButtImage = QStringLiteral("none.bmp");
    Form3 dlg(r.ed, 0);
    dlg.show();
    dlg.Command4->click();
    QCOMPARE(dlg.names().size(), count);
    QCOMPARE(dlg.browser().VScroll1->minimum(), 0);
    // The range runs to the last file, not to the last full page: 20 files give 19. With no file
    // the lower limit keeps it from becoming -1.
    QCOMPARE(dlg.browser().VScroll1->maximum(), std::max(0, count - 1));
    QCOMPARE(dlg.browser().VScroll1->singleStep(), 1);
    QCOMPARE(dlg.browser().VScroll1->pageStep(), 1);
    // For 20 files at 12 this asks for 112 and stops at 19; the next line then goes back to 12.
    dlg.browser().VScroll1->setValue(scrollTo + 100); // cannot go past the last file
    dlg.browser().VScroll1->setValue(scrollTo);
    QCOMPARE(dlg.ImageInd, scrollTo);
    QStringList shown;
    // All eight slots keep their size and stay visible, with a file or without: the empty ones are
    // part of the page.
    for (ImageSlot *s : dlg.browser().Images1) {
        shown << s->fileName();
        QCOMPARE(s->size(), QSize(225, 41));
        QVERIFY(s->isVisible());
    }
    QCOMPARE(shown, page);
    QVERIFY(dlg.browser().Shape1->isHidden());
    if (count > 0) {
        // One file per step of the scroll bar.
        dlg.browser().VScroll1->triggerAction(QAbstractSlider::SliderPageStepSub);
        QCOMPARE(dlg.ImageInd, std::max(0, scrollTo - 1));
    }
}

void TestForm3::browserFrameFollowsField()
{
    Rig r;
    for (int i = 0; i < 20; ++i)
        writeBitmap(r.dir(), QStringLiteral("p%1.bmp").arg(i, 2, 10, QLatin1Char('0')));
    r.ed.menu.buttons[0].ButtImage = QStringLiteral("p14.bmp");
    Form3 dlg(r.ed, 0);
    dlg.show();
    dlg.Command4->click();
    QVERIFY(dlg.browser().Shape1->isHidden()); // not on the first page: the browser does not go there
    QCOMPARE(dlg.browser().Shape1->size(), QSize(225 + 5, 41 + 5));
    // True when the frame shows and sits on the given slot. It starts 2 pixels to the left of and
    // above the slot, and is 5 pixels wider and higher, so it overlaps all four edges.
    auto frameAt = [&](int slot) {
        return !dlg.browser().Shape1->isHidden()
            && dlg.browser().Shape1->pos() == dlg.browser().Images1[slot]->pos() - QPoint(2, 2);
    };
    // p14 is file 14, so with file 12 in the first slot it stands in slot 2, and with file 13
    // there in slot 1. The frame has to move with the picture, and stretching must not shift it.
    dlg.browser().VScroll1->setValue(12);
    QVERIFY(frameAt(2));
    dlg.browser().Check2->click(); // stretch
    QVERIFY(frameAt(2));
    dlg.browser().VScroll1->setValue(13);
    QVERIFY(frameAt(1));
    dlg.browser().Check2->click();
    QVERIFY(frameAt(1));
    dlg.browser().Command5->click(); // refresh: back to the first page
    QCOMPARE(dlg.browser().VScroll1->value(), 0);
    QVERIFY(dlg.browser().Shape1->isHidden());
    // The marking compares names exactly, although OK finds a file whatever its letter case.
    // ShowImages() is called after each change of the text to bring the page up to date.
    dlg.Text1[0]->setText(QStringLiteral("P03.bmp")); // another case is not marked
    dlg.ShowImages();
    QVERIFY(dlg.browser().Shape1->isHidden());
    dlg.Text1[0]->setText(QStringLiteral("p03.bmp"));
    dlg.ShowImages();
    QVERIFY(frameAt(3));
    // The frame is drawn red, 4 pixels wide, over the slot's edges.
    const QImage shot = dlg.browser().Frame1->grab().toImage();
    const QPoint corner = dlg.browser().Shape1->pos();
    // The two points are on the frame's left side, halfway down, at the 2nd and the 4th pixel from
    // its edge: both red means the line is at least that wide.
    QCOMPARE(QColor(shot.pixel(corner + QPoint(1, 20))), QColor(255, 0, 0));
    QCOMPARE(QColor(shot.pixel(corner + QPoint(3, 20))), QColor(255, 0, 0));
}

void TestForm3::browserSlotClickAndHover()
{
    Rig r;
    for (const char *n : {"one.bmp", "two.bmp", "three.bmp"})
        writeBitmap(r.dir(), QString::fromLatin1(n));
    Form3 dlg(r.ed, 0);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    dlg.Command4->click();
    QCOMPARE(dlg.names(), (QStringList{"one.bmp", "three.bmp", "two.bmp"}));
    // The names are sorted, so slot 2 holds "two.bmp", not the third file written.
    QTest::mouseClick(dlg.browser().Images1[2], Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(dlg.Text1[0]->text(), QStringLiteral("two.bmp"));
    QVERIFY(!dlg.browser().Shape1->isHidden());
    QCOMPARE(dlg.browser().Shape1->y(), dlg.browser().Images1[2]->y() - 2);
    QTest::mouseMove(dlg.browser().Images1[1], QPoint(5, 5));
    // The mouse move reaches the slot through the event loop, so the label is asked again until it
    // changes. An empty slot has to clear it, or the name of the last file would stay.
    QTRY_COMPARE(dlg.browser().Label4->text(), QStringLiteral("three.bmp"));
    QTest::mouseMove(dlg.browser().Images1[5], QPoint(5, 5));
    QTRY_COMPARE(dlg.browser().Label4->text(), QString());
    // An empty slot empties the field; OK then asks for a name.
    QTest::mouseClick(dlg.browser().Images1[6], Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(dlg.Text1[0]->text(), QString());
    dlg.Command1->click();
    QCOMPARE(r.desk.texts(), QStringList{checktext::kImageRequired});
    // Cancel after picking leaves the record as it was.
    dlg.Command3->click();
    QCOMPARE(r.ed.menu.buttons[0].ButtImage, QString());

    // A name that looks like markup is shown as it is on disk.
    Rig m;
    const QString odd = QStringLiteral("<b>bold.bmp");
    writeBitmap(m.dir(), odd);
    Form3 two(m.ed, 0);
    two.show();
    QVERIFY(QTest::qWaitForWindowExposed(&two));
    two.Command4->click();
    QTest::mouseMove(two.browser().Images1[0], QPoint(5, 5));
    QTRY_COMPARE(two.browser().Label4->text(), odd);
    // text() would return the same string even if the label drew it as bold markup. So a second
    // label, set to plain text with the same font, place and alignment, is drawn as the model, and
    // the two are compared as pictures.
    QLabel plain(two.browser().Label4->parentWidget());
    plain.setTextFormat(Qt::PlainText);
    plain.setAlignment(two.browser().Label4->alignment());
    plain.setFont(two.browser().Label4->font());
    plain.setGeometry(two.browser().Label4->geometry());
    plain.setText(odd);
    QCOMPARE(two.browser().Label4->grab().toImage(), plain.grab().toImage());
}

void TestForm3::browserStretch()
{
    Rig r;
    // Twice the slot's size: left half red, right half blue.
    QImage img(450, 82, QImage::Format_RGB32);
    img.fill(Qt::red);
    for (int y = 0; y < 82; ++y)
        for (int x = 225; x < 450; ++x)
            img.setPixel(x, y, qRgb(0, 0, 255));
    QVERIFY(img.save(r.dir() + QStringLiteral("/wide.bmp"), "BMP"));
    Form3 dlg(r.ed, 0);
    dlg.show();
    dlg.Command4->click();
    QVERIFY(!dlg.browser().Check2->isChecked());
    // Colour at x of the first slot, which is 225 pixels wide. Unstretched, 200 is still in the
    // red half, which ends at 225. Stretched, the picture is halved, so 200 shows its column 400,
    // which is blue, and 20 shows column 40, which is red.
    auto pixel = [&](int x) { return QColor(dlg.browser().Images1[0]->grab().toImage().pixel(x, 20)); };
    QCOMPARE(pixel(200), QColor(Qt::red)); // top-left part, cut off
    dlg.browser().Check2->click();
    for (ImageSlot *s : dlg.browser().Images1)
        QVERIFY(s->stretch());
    QCOMPARE(pixel(200), QColor(Qt::blue)); // the whole picture, scaled
    QCOMPARE(pixel(20), QColor(Qt::red));
    dlg.browser().Check2->click();
    QCOMPARE(pixel(200), QColor(Qt::red));
}

void TestForm3::browserSeesChangedFile()
{
    Rig r;
    const QString path = writeBitmap(r.dir(), QStringLiteral("c.bmp"), 32, 32, 0xff0000);
    Form3 dlg(r.ed, 0);
    dlg.Command4->click();
    // Counted after the browser has opened, so the first reading of the file is in it; paging
    // again must not raise it.
    const int decodes = PreviewCache::instance().decodes();
    QCOMPARE(QColor(dlg.browser().Images1[0]->preview().natural.pixel(1, 1)), QColor(255, 0, 0));
    dlg.ShowImages();
    QCOMPARE(PreviewCache::instance().decodes(), decodes); // paging again decodes nothing
    // A new picture of another size under the same name shows at once.
    QVERIFY(QFile::remove(path));
    // The new file differs in width as well as in colour, so its size on disk changes too. A look
    // at the name alone would still show the red picture.
    writeBitmap(r.dir(), QStringLiteral("c.bmp"), 40, 32, 0x00ff00);
    dlg.ShowImages();
    QCOMPARE(QColor(dlg.browser().Images1[0]->preview().natural.pixel(1, 1)), QColor(0, 255, 0));
}

void TestForm3::commandBrowse_data()
{
    QTest::addColumn<QString>("action"); // what the author does in the chooser
    QTest::addColumn<bool>("changes");
    QTest::newRow("click a file, OK") << "click" << true;
    QTest::newRow("double click") << "double" << true;
    QTest::newRow("typed name") << "typed" << true;
    QTest::newRow("OK without a name") << "empty" << false;
    QTest::newRow("Cancel") << "cancel" << false;
    // Closing by the frame must count as a cancel by itself: the results of an earlier choice, set
    // at the start of the test, are still there to be taken by mistake.
    QTest::newRow("window frame after an earlier choice") << "close" << false;
}

void TestForm3::commandBrowse()
{
    QFETCH(QString, action);
    QFETCH(bool, changes);
    Rig r;
    QDir(r.dir()).mkpath(QStringLiteral("SETUP"));
    const QString setup = r.dir() + QStringLiteral("/SETUP");
    cvtest::writeFile(setup, QStringLiteral("run.exe"), "x");
    r.ed.menu.buttons[0].ButtCmd = QStringLiteral("\\before.exe");
    // Stale results of an earlier choice must not count after a frame close.
    GetFile::Cancelled = false;
    GetFile::ChosenDir = setup;
    GetFile::ChosenFile = QStringLiteral("stale.exe");

    Form3 dlg(r.ed, 0);
    dlg.show();
    bool seen = false;
    QString title, prompt;
    // The chooser is modal, so the click on Command7 below does not return until it is closed. The
    // steps are queued first and run inside the chooser's own event loop; the variables they fill
    // outlive them.
    QTimer::singleShot(0, this, [&] {
        auto *g = qobject_cast<GetFile *>(QApplication::activeModalWidget());
        if (!g)
            return;
        seen = true;
        title = g->windowTitle();
        prompt = g->Label1->text();
        // The directory holds one file, so item 0 in the list is run.exe.
        g->setDirectory(setup);
        QListWidgetItem *item = g->File1->item(0);
        const QPoint at = g->File1->visualItemRect(item).center();
        if (action == QLatin1String("click")) {
            QTest::mouseClick(g->File1->viewport(), Qt::LeftButton, {}, at);
            g->Command1->click();
        } else if (action == QLatin1String("double")) {
            QTest::mouseClick(g->File1->viewport(), Qt::LeftButton, {}, at);
            // A real double click is a press and release followed by the double-click event, hence
            // the single click before it.
            QTest::mouseDClick(g->File1->viewport(), Qt::LeftButton, {}, at);
        } else if (action == QLatin1String("typed")) {
            // This file does not exist: the chooser takes a typed name without it being on disk.
            g->Text1->setText(QStringLiteral("new.exe"));
            g->Command1->click();
        } else if (action == QLatin1String("empty")) {
            g->Command1->click();
        } else if (action == QLatin1String("cancel")) {
            g->Command2->click();
        } else {
            g->close();
        }
        if (g->isVisible()) // never leave the test waiting on the chooser
            g->reject();
    });
    dlg.Command7->click();
    // Makes it a failure of its own when the chooser did not open, instead of a puzzling
    // difference in the title.
    QVERIFY(seen);
    QCOMPARE(title, QStringLiteral("Open Document or Program..."));
    QCOMPARE(prompt, QStringLiteral("Locate below the program or file you wish to open. Once you have "
                                    "located the file, then click \"OK\"."));
    const QString want = action == QLatin1String("typed") ? cdForm(setup, QStringLiteral("new.exe"))
                                                          : cdForm(setup, QStringLiteral("run.exe"));
    QCOMPARE(dlg.Text1[1]->text(), changes ? want : QStringLiteral("\\before.exe"));
    // Both sides of the comparison above come from the same rules, so the ending is checked by
    // itself: the folder and the file name, "\SETUP\run.exe" for the clicked rows.
    if (changes)
        QVERIFY(dlg.Text1[1]->text().endsWith(QLatin1String("\\SETUP\\") + want.section(QLatin1Char('\\'), -1)));
}

// main() can stand before the last two slots because the class above already declares them.
QTEST_MAIN(TestForm3)
namespace {

// What an author can see of the dialog, and what its fields can undo.
QStringList snapshot(Form3 &d)
{
    // Everything is put into one flat list of strings, so that a single QCOMPARE covers the whole
    // dialog and names the first index that differs. A new entry has to be a value that is the
    // same for a dialog on screen and one that was not shown.
    QStringList out;
    for (QLineEdit *t : d.Text1)
        out << t->text() << QString::number(t->isUndoAvailable()) << QString::number(t->isModified())
            << QString::number(t->cursorPosition()) << QString::number(t->hasSelectedText());
    out << d.Text1_3->toPlainText() << QString::number(d.Text1_3->document()->isUndoAvailable())
        << QString::number(d.Text1_3->textCursor().position());
    // isVisibleTo() tells whether the frame would show if the dialog did. isVisible() would be
    // false throughout for the fresh dialog, which is compared without being shown.
    out << QString::number(d.Check1->isChecked()) << QString::number(d.browser().Check2->isChecked())
        << QString::number(d.browsing()) << QString::number(d.ImageInd) << QString::number(d.browser().VScroll1->value())
        << QString::number(d.browser().VScroll1->maximum()) << d.browser().Label4->text() << QString::number(d.browser().Shape1->isVisibleTo(&d))
        << d.names().join(QLatin1Char(',')) << QString::number(d.size().width()) << QString::number(d.size().height())
        << (d.focusWidget() ? d.focusWidget()->objectName() : QStringLiteral("(no focus)"))
        << QString::number(d.Command1->isDefault());
    for (ImageSlot *slot : d.browser().Images1)
        out << slot->fileName() << QString::number(slot->stretch());
    return out;
}

} // namespace

void TestForm3::secondOpenIsFresh_data()
{
    QTest::addColumn<bool>("browsing"); // the browser left open by the first
    QTest::newRow("compact") << false;
    QTest::newRow("browser open") << true;
}

// The dialog is built once per canvas and filled at each open: what the
// author did in it before (typed, undone, scrolled, stretched, pointed at)
// is gone, and the second open looks as a new dialog for that button does.
void TestForm3::secondOpenIsFresh()
{
    QFETCH(bool, browsing);
    Rig r;
    for (int i = 0; i < 12; ++i)
        writeBitmap(r.dir(), QStringLiteral("img%1.bmp").arg(i, 2, 10, QLatin1Char('0')));
    r.ed.menu.buttons[0].ButtImage = QStringLiteral("img03.bmp");
    r.ed.menu.buttons[0].ButtDesc = QStringLiteral("first");
    r.ed.menu.buttons[1].ButtImage = QStringLiteral("img05.bmp");
    // The % form makes opening do some work: the second open has to show it expanded, as a new
    // dialog does.
    r.ed.menu.buttons[1].ButtCmd = QStringLiteral("%setup.exe");
    r.ed.menu.buttons[1].ButtDesc = QStringLiteral("second\r\nbutton");
    Form3 *first = nullptr;
    // showButtonProperties() returns when the dialog closes, so these steps are queued beforehand
    // and run while it is open. A QVERIFY in here leaves the lambda alone, not the test, which is
    // why the pointer is checked again after the call.
    QTimer::singleShot(0, this, [&] {
        first = qobject_cast<Form3 *>(QApplication::activeModalWidget());
        QVERIFY(first);
        // From here on every kind of state is disturbed: typed text with its undo steps, the tick,
        // the scroll position, stretching and the name under the pointer. Whatever the second open
        // forgets to reset turns up in the snapshot.
        QTest::keyClicks(first->Text1[0], QStringLiteral("zz"));
        QTest::keyClicks(first->Text1[2], QStringLiteral("arg"));
        first->Text1_3->setFocus();
        QTest::keyClicks(first->Text1_3, QStringLiteral(" more"));
        first->Check1->click();
        first->imageBrowseClicked();
        first->browser().VScroll1->setValue(3);
        first->browser().Check2->click();
        first->slotHovered(2);
        if (!browsing)
            first->hideClicked();
        // Besides dropping the changes, this ends the modal loop; without it the call below would
        // not return.
        first->Command3->click(); // Cancel
    });
    r.ed.openButtonDialog = {};
    showButtonProperties(r.ed, r.canvas.get(), 0);
    QVERIFY(first);
    QCOMPARE(r.canvas->BrowseState, browsing);

    QStringList second;
    Form3 *again = nullptr;
    QTimer::singleShot(0, this, [&] {
        again = qobject_cast<Form3 *>(QApplication::activeModalWidget());
        QVERIFY(again);
        // Taken while the dialog is still open, since closing it may change the focus and other
        // things compared.
        second = snapshot(*again);
        again->Command3->click();
    });
    showButtonProperties(r.ed, r.canvas.get(), 1);
    QCOMPARE(again, first); // the same dialog, filled again
    // Made on the same canvas, so it reads the same remembered browser state and opens in the same
    // form as the reused dialog; what is left to differ is what the first use left behind.
    Form3 fresh(r.ed, 1, r.canvas.get());
    QCOMPARE(second, snapshot(fresh));
    QCOMPARE(r.ed.menu.buttons[0].ButtImage, QStringLiteral("img03.bmp")); // cancelled: nothing kept
    QVERIFY(r.desk.messages.isEmpty());
}

#include "tst_form3.moc"
