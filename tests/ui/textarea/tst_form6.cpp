// The Text Area Properties dialog on its real widgets, with a scripted
// desktop for the input and message boxes.

#include "document/editor.h"
#include "platform/fakedesktop.h"
#include "ui/canvas/form1.h"
#include "ui/textarea/form6.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QtTest>

#include <memory>

using namespace cv;

namespace {

// Colours are read from the palettes, not from rendered pixels, so a dialog that has not been
// shown can be checked: the swatch carries its colour in the Window role, the sample text in
// WindowText.
QColor swatchColor(const Form6 &d) { return d.Shape2->palette().color(QPalette::Window); }
QColor sampleColor(const Form6 &d) { return d.Label2->palette().color(QPalette::WindowText); }

} // namespace

// Checks how the dialog loads from ed->menu, previews edits on its own widgets, and writes back
// only on OK. A test sets menu values first, because constructing Form6 is what reads them, then
// works the widgets and ends with Command1 (OK) or Command2 (Cancel). What was stored is read from
// ed->menu and ed->doc.Dirty; answers to prompts are queued in desk->inputs, and what the user was
// shown collects in desk->prompts and desk->messages. Qt Test runs init and cleanup around each
// data row, so rows share no state.
class TstForm6 : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // The desktop comes first because the editor is constructed on a reference to it.
        desk = std::make_unique<FakeDesktop>();
        ed = std::make_unique<Editor>(*desk);
    }
    void cleanup()
    {
        // Reverse order of init: the editor goes while the desktop it was built on still exists.
        ed.reset();
        desk.reset();
    }

    void openingSelectsStyle_data();
    void openingSelectsStyle();
    void openingSelectsSize_data();
    void openingSelectsSize();
    void openingFillsColourUnderlineAndText();
    void placedAtRightEdge();
    void typedComponent_data();
    void typedComponent();
    void typedComponentPromptOffersCanvasValue();
    void cancelChangesNothing();
    void okCopiesEverything();
    void okKeepsUntouchedText();
    void okShowsDefaultTextOnCanvas();
    void sampleStandsOnTheBackground_data();
    void sampleStandsOnTheBackground();

private:
    // Declared before ed, so that implicit destruction, which runs backwards through the members,
    // also drops the editor first.
    std::unique_ptr<FakeDesktop> desk;
    std::unique_ptr<Editor> ed;
};

void TstForm6::openingSelectsStyle_data()
{
    // The option index equals bold + 2 * italic: italic alone gives 0 + 2 = 2, both give 1 + 2 =
    // 3. The four rows cover each combination of the two flags.
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<int>("option");
    QTest::newRow("regular") << false << false << 0;
    QTest::newRow("bold") << true << false << 1;
    QTest::newRow("italic without bold") << false << true << 2;
    QTest::newRow("bold italic") << true << true << 3;
}

void TstForm6::openingSelectsStyle()
{
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(int, option);
    ed->menu.bold = bold;
    ed->menu.italic = italic;
    Form6 d(*ed);
    // All four buttons are looked at, not just the expected one, so a second checked option would
    // fail too.
    for (int i = 0; i < 4; ++i)
        QCOMPARE(d.oStyle[i]->isChecked(), i == option);
    QCOMPARE(d.Label2->font().bold(), bold);
    QCOMPARE(d.Label2->font().italic(), italic);

    // OK hands the same style back unchanged.
    d.Command1_Click();
    QCOMPARE(ed->menu.bold, bold);
    QCOMPARE(ed->menu.italic, italic);
}

void TstForm6::openingSelectsSize_data()
{
    // The canvas size is rounded to a whole number and selected if that lies in 4 to 72. So 3.5
    // becomes 4 and 72.4 becomes 72, but 72.5 becomes 73 and falls off the list; then nothing is
    // selected and the sample uses 8.25.
    QTest::addColumn<double>("canvas");
    QTest::addColumn<QString>("selected"); // empty: nothing selected
    QTest::addColumn<double>("sample");    // also what OK gives the canvas
    QTest::newRow("8.25 -> 8") << 8.25 << "8" << 8.0;
    QTest::newRow("9.75 -> 10") << 9.75 << "10" << 10.0;
    // Rounding half to even would give 8 here. Sizes round a half upwards, unlike the typed colour
    // values further down.
    QTest::newRow("half goes up") << 8.5 << "9" << 9.0;
    QTest::newRow("smallest") << 3.5 << "4" << 4.0;
    QTest::newRow("largest") << 72.4 << "72" << 72.0;
    QTest::newRow("just above the list") << 72.5 << "" << 8.25;
    QTest::newRow("below the list") << 3.4 << "" << 8.25;
    QTest::newRow("loaded 100") << 100.0 << "" << 8.25;
    QTest::newRow("loaded negative") << -12.0 << "" << 8.25;
    // NaN compares false with every number, so a check for "too small or too large" would let it
    // pass. It has to end in the fallback like the other unusable sizes.
    QTest::newRow("not a number") << qQNaN() << "" << 8.25;
}

void TstForm6::openingSelectsSize()
{
    QFETCH(double, canvas);
    QFETCH(QString, selected);
    QFETCH(double, sample);
    ed->menu.fontSize = canvas;
    Form6 d(*ed);
    // 4 to 72 inclusive is 69 entries, so a size sits at index size - 4 and 72 is at 68.
    QCOMPARE(d.Combo1->count(), 69);
    QCOMPARE(d.Combo1->itemText(0), QStringLiteral("4"));
    QCOMPARE(d.Combo1->itemText(68), QStringLiteral("72"));
    if (selected.isEmpty())
        QCOMPARE(d.Combo1->currentIndex(), -1);
    else
        QCOMPARE(d.Combo1->currentText(), selected);
    QCOMPARE(d.Label2->font().pointSizeF(), sample);
    d.Command1_Click();
    // OK stores the size the sample shows, not the one that was loaded: 9.75 comes back as 10, and
    // a loaded 100 comes back as 8.25.
    QCOMPARE(ed->menu.fontSize, sample);

    // Picking an entry afterwards changes the sample.
    Form6 again(*ed);
    again.Combo1->setCurrentIndex(again.Combo1->findText(QStringLiteral("36")));
    QCOMPARE(again.Label2->font().pointSizeF(), 36.0);
}

void TstForm6::openingFillsColourUnderlineAndText()
{
    ed->menu.MsgC_R = 10;
    ed->menu.MsgC_G = 200;
    ed->menu.MsgC_B = 30;
    ed->menu.underline = true;
    // The value holds a stored CR LF break and something that looks like markup, to check both the
    // line ending conversion and that tags stay literal.
    ed->menu.DefTextStr = QStringLiteral("Line one\r\nLine <b>two</b>");
    Form6 d(*ed);
    QCOMPARE(d.windowTitle(), QStringLiteral("Text Area Properties"));
    QCOMPARE(d.SlideClr[0]->value(), 10);
    QCOMPARE(d.SlideClr[1]->value(), 200);
    QCOMPARE(d.SlideClr[2]->value(), 30);
    QCOMPARE(swatchColor(d), QColor(10, 200, 30));
    QCOMPARE(sampleColor(d), QColor(10, 200, 30));
    QVERIFY(d.Check1->isChecked());
    QVERIFY(d.Label2->font().underline());
    QCOMPARE(d.Text1->toPlainText(), QStringLiteral("Line one\nLine <b>two</b>"));
    QCOMPARE(d.Label2->text(), QStringLiteral("Line one\nLine <b>two</b>"));
    // With automatic format detection a QLabel could take the <b> as rich text and hide the tags.
    QCOMPARE(d.Label2->textFormat(), Qt::PlainText);
    QCOMPARE(d.Label2->font().family(), QStringLiteral("Arial"));

    // Each slider previews on the swatch and the sample at once.
    d.SlideClr[2]->setValue(255);
    QCOMPARE(swatchColor(d), QColor(10, 200, 255));
    QCOMPARE(sampleColor(d), QColor(10, 200, 255));
    d.Check1->setChecked(false);
    QVERIFY(!d.Label2->font().underline());
}

void TstForm6::placedAtRightEdge()
{
    // Set before the dialog is built, since its position is read straight after construction.
    desk->screen = QSize(800, 600);
    Form6 d(*ed);
    const QRect g = d.frameGeometry();
    // The sizes are twips at 15 to a pixel: 5055 / 15 = 337 wide and 4590 / 15 = 306 high.
    QCOMPARE(d.size(), QSize(5055 / 15, 4590 / 15));
    // QRect::right() is the last column inside the rectangle, hence the + 1. The frame ends at 795
    // on an 800 pixel screen, leaving 5 pixels free.
    QCOMPARE(g.right() + 1, 800 - 5);
    QCOMPARE(g.top(), (600 - g.height()) / 2);
}

void TstForm6::typedComponent_data()
{
    // The entry is rounded half to even first and range checked afterwards. So 255.4 becomes 255
    // and is taken, while 255.5 becomes 256 and is refused; -0.5 becomes 0 and is taken, while
    // -0.6 becomes -1 and is refused.
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("slider"); // expected value afterwards
    QTest::addColumn<bool>("refused");
    // The slider starts at 100 in every row.
    QTest::newRow("255 red") << 0 << "255" << 255 << false;
    QTest::newRow("0 green") << 1 << "0" << 0 << false;
    QTest::newRow("12.5 to even") << 2 << "12.5" << 12 << false;
    QTest::newRow("13.5 to even") << 0 << "13.5" << 14 << false;
    QTest::newRow("spaces around") << 0 << " 7 " << 7 << false;
    QTest::newRow("-0.4") << 0 << "-0.4" << 0 << false;
    QTest::newRow("-0.5 to even 0") << 0 << "-0.5" << 0 << false;
    QTest::newRow("255.4") << 0 << "255.4" << 255 << false;
    QTest::newRow("exponent") << 0 << "2e1" << 20 << false;
    QTest::newRow("256") << 0 << "256" << 100 << true;
    QTest::newRow("-1") << 0 << "-1" << 100 << true;
    QTest::newRow("255.5 rounds to 256") << 0 << "255.5" << 100 << true;
    QTest::newRow("-0.6 rounds to -1") << 0 << "-0.6" << 100 << true;
    QTest::newRow("letters") << 1 << "abc" << 100 << true;
    QTest::newRow("number then letters") << 1 << "12abc" << 100 << true;
    // Too large for a double. This and the words inf and nan in the next rows, which number
    // parsers may accept, must be refused and must not reach the slider.
    QTest::newRow("1e999") << 2 << "1e999" << 100 << true;
    QTest::newRow("inf") << 2 << "inf" << 100 << true;
    QTest::newRow("nan") << 2 << "nan" << 100 << true;
    QTest::newRow("blank") << 2 << "   " << 100 << true;
    // An empty answer leaves the slider alone without a message, whereas an answer of only spaces
    // counts as a wrong entry.
    QTest::newRow("empty answer") << 0 << "" << 100 << false;
}

void TstForm6::typedComponent()
{
    QFETCH(int, index);
    QFETCH(QString, typed);
    QFETCH(int, slider);
    QFETCH(bool, refused);
    Form6 d(*ed);
    for (QScrollBar *s : d.SlideClr)
        s->setValue(100);
    // Queued before the click, because the prompt is shown and answered while the click is being
    // handled.
    desk->inputs.enqueue(typed);
    QTest::mouseClick(d.Command3[index], Qt::LeftButton);
    QCOMPARE(desk->prompts.size(), 1);
    // The two sliders that were not asked about must stay at 100.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(d.SlideClr[i]->value(), i == index ? slider : 100);
    if (refused) {
        QCOMPARE(desk->messages.size(), 1);
        QCOMPARE(desk->messages[0].text, QStringLiteral("Entry must be a number between 0 and 255."));
        QCOMPARE(desk->messages[0].style, int(MsgOkOnly));
    } else {
        QVERIFY(desk->messages.isEmpty());
    }
    // Built from the sliders themselves, so the swatch is also checked against them after a
    // refused entry.
    const QColor expect(d.SlideClr[0]->value(), d.SlideClr[1]->value(), d.SlideClr[2]->value());
    QCOMPARE(swatchColor(d), expect);
    // Typing only previews; the canvas keeps its colour until OK.
    QCOMPARE(ed->menu.MsgC_R + ed->menu.MsgC_G + ed->menu.MsgC_B, 0);
}

void TstForm6::typedComponentPromptOffersCanvasValue()
{
    // Three different values, so the prefill i + 1 shows which component was offered. Prompts pile
    // up over the loop, which is why pass i finds its own at index i.
    ed->menu.MsgC_R = 1;
    ed->menu.MsgC_G = 2;
    ed->menu.MsgC_B = 3;
    Form6 d(*ed);
    const char *names[3] = {"Red", "Green", "Blue"};
    for (int i = 0; i < 3; ++i) {
        d.SlideClr[i]->setValue(200); // the slider's position is not offered
        d.Command3_Click(i);
        QCOMPARE(desk->prompts[i].title, QStringLiteral("Set Color Value"));
        QCOMPARE(desk->prompts[i].prompt,
                 QStringLiteral("Please enter the %1 color value (an integer value between 0 and 255).")
                     .arg(QLatin1String(names[i])));
        QCOMPARE(desk->prompts[i].prefill, QString::number(i + 1));
    }
}

void TstForm6::cancelChangesNothing()
{
    ed->menu.MsgC_R = 5;
    ed->menu.fontSize = 10;
    ed->menu.DefTextStr = QStringLiteral("Keep");
    // A copy, not a reference, taken before the dialog can touch the menu.
    const Menu before = ed->menu;
    Form6 d(*ed);
    // Every kind of control is moved off its opening value, so anything that leaked into the menu
    // would show. Size 10 opens at index 6, for example, and index 0 is size 4.
    d.SlideClr[0]->setValue(250);
    d.oStyle[3]->setChecked(true);
    d.Check1->setChecked(true);
    d.Combo1->setCurrentIndex(0);
    d.Text1->setPlainText(QStringLiteral("Changed"));
    QTest::mouseClick(d.Command2, Qt::LeftButton);
    QCOMPARE(d.result(), int(QDialog::Rejected));
    QCOMPARE(ed->menu.MsgC_R, 5);
    QCOMPARE(ed->menu.fontSize, 10.0);
    QCOMPARE(ed->menu.bold, false);
    QCOMPARE(ed->menu.underline, false);
    QCOMPARE(ed->menu.DefTextStr, before.DefTextStr);
    QVERIFY(!ed->doc.Dirty);
}

void TstForm6::okCopiesEverything()
{
    Form6 d(*ed);
    d.Combo1->setCurrentIndex(d.Combo1->findText(QStringLiteral("14")));
    QTest::mouseClick(d.oStyle[3], Qt::LeftButton);
    QTest::mouseClick(d.Check1, Qt::LeftButton);
    d.SlideClr[0]->setValue(12);
    d.SlideClr[1]->setValue(34);
    d.SlideClr[2]->setValue(56);
    d.Text1->setPlainText(QStringLiteral("First\nSecond"));
    QVERIFY(!ed->doc.Dirty);
    QTest::mouseClick(d.Command1, Qt::LeftButton);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    const Menu &m = ed->menu;
    QCOMPARE(m.fontSize, 14.0);
    QVERIFY(m.bold);
    QVERIFY(m.italic);
    QVERIFY(m.underline);
    QCOMPARE(m.MsgC_R, 12);
    QCOMPARE(m.MsgC_G, 34);
    QCOMPARE(m.MsgC_B, 56);
    // The box works with bare line feeds; the menu stores CR LF.
    QCOMPARE(m.DefTextStr, QStringLiteral("First\r\nSecond"));
    QVERIFY(ed->doc.Dirty); // saved values changed: exit must ask
}

void TstForm6::okKeepsUntouchedText()
{
    // Text with a lone line feed, as a hand-edited file may hold: OK
    // without touching the box stores it as it was, and changes nothing.
    ed->menu.fontSize = 12;
    ed->menu.DefTextStr = QStringLiteral("a\r\nb\nc");
    Form6 d(*ed);
    d.Command1_Click();
    // Writing the box's text back would have turned the lone line feed into CR LF, giving
    // "a\r\nb\r\nc".
    QCOMPARE(ed->menu.DefTextStr, QStringLiteral("a\r\nb\nc"));
    QVERIFY(!ed->doc.Dirty);
}

void TstForm6::okShowsDefaultTextOnCanvas()
{
    auto canvas = std::make_unique<Form1>(*ed);
    // The dialog gets only the editor, so this pointer is its way to the canvas.
    ed->form1 = canvas.get();
    ed->menu.DefTextStr = QStringLiteral("Old text");
    {
        Form6 d(*ed);
        d.Text1->setPlainText(QStringLiteral("Welcome\nto the CD"));
        d.Check1->setChecked(true); // underline
        d.Command1_Click();
    }
    QCOMPARE(ed->menu.DefTextStr, QStringLiteral("Welcome\r\nto the CD"));
    // the canvas text area shows it at once, in the chosen style
    const QString shown = canvas->Label1->text;
    const bool underlined = canvas->Label1->font().underline();
    // The values are copied out and the pointer cleared before they are compared: a failing
    // QCOMPARE returns at once and destroys the local canvas while the editor lives on until
    // cleanup.
    ed->form1 = nullptr;
    QCOMPARE(shown, QStringLiteral("Welcome\r\nto the CD"));
    QVERIFY(ed->menu.underline);
    QVERIFY(underlined);
}

void TstForm6::sampleStandsOnTheBackground_data()
{
    QTest::addColumn<QString>("background"); // as the menu names it
    QTest::addColumn<bool>("shown");
    QTest::newRow("the menu's bitmap, other case") << "BACK.BMP" << true;
    QTest::newRow("missing bitmap") << "gone.bmp" << false;
    QTest::newRow("no background") << "" << false;
}

void TstForm6::sampleStandsOnTheBackground()
{
    QFETCH(QString, background);
    QFETCH(bool, shown);
    QTemporaryDir tmp;
    desk->setProgramDir(tmp.path());
    // dark left half, light right half; the text area starts in the light half
    QImage img(400, 300, QImage::Format_RGB32);
    img.fill(QColor(10, 10, 40));
    for (int y = 0; y < 300; ++y)
        for (int x = 200; x < 400; ++x)
            img.setPixelColor(x, y, QColor(240, 240, 200));
    QVERIFY(img.save(tmp.path() + QStringLiteral("/back.bmp"), "BMP"));
    ed->menu.background = background;
    // In twips: pixel 210 lies past the colour change at column 200, so the text area's corner is
    // on the light half.
    ed->menu.FTX1 = 210 * 15;
    ed->menu.FTY1 = 100 * 15;
    Form6 d(*ed);
    const QBrush brush = d.Label2->palette().brush(QPalette::Window);
    QCOMPARE(d.Label2->autoFillBackground(), shown);
    if (shown) {
        const QImage under = brush.texture().toImage();
        QVERIFY(!under.isNull());
        // Texture pixel (0, 0) must be picture pixel (210, 100). Taking the picture from its own
        // corner would give the dark colour instead.
        QCOMPARE(under.pixelColor(0, 0), QColor(240, 240, 200)); // the part under the text area
    }
}

QTEST_MAIN(TstForm6)
#include "tst_form6.moc"
