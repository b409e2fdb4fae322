#include "form6.h"

#include "core/shown.h"
#include "ui/accessibility.h"
#include "ui/textguard.h"
#include "ui/windows.h"

#include "document/editor.h"
#include "ui/canvas/form1.h"

#include <QCheckBox>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QShowEvent>

#include <cmath>

namespace cv {

namespace {

constexpr int kMinSize = int(core::kMinShownFontSize);
constexpr int kMaxSize = int(core::kMaxShownFontSize);

const char *const kComponentName[3] = {QT_TRANSLATE_NOOP("cv::Form6", "Red"), QT_TRANSLATE_NOOP("cv::Form6", "Green"),
                                       QT_TRANSLATE_NOOP("cv::Form6", "Blue")};


// The default text as the text box and the sample show it: "\n" lines.
QString shownText(const QString &stored)
{
    QString s = stored;
    // Only CR LF pairs are folded. A lone line feed in the stored text passes unchanged, so the
    // shown form does not tell which of the two was stored.
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return s;
}

// The text box's text as the menu stores it: CR LF lines.
QString storedText(const QString &shown)
{
    QString s = shown;
    // Expects bare "\n" line ends, as QPlainTextEdit returns them. Text that already held CR LF
    // would come out as CR CR LF.
    s.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    return s;
}

// Returns a reference into the menu, so a caller could also write through it. Every index other
// than 0 and 1 yields blue, which is why Command3_Click checks its index first.
int &component(Menu &m, int i)
{
    return i == 0 ? m.MsgC_R : (i == 1 ? m.MsgC_G : m.MsgC_B);
}

} // namespace

int sizeListIndex(double points)
{
    // A size the menu does not show is shown at the default, which the
    // sample starts with and OK keeps: the list then selects nothing.
    if (!core::isShownFontSize(points))
        return -1;
    return int(std::floor(points + 0.5)) - kMinSize;
}

// On false, *value is left untouched, so the caller must test the result before using it.
bool parseColorComponent(const QString &typed, int *value)
{
    bool ok = false;
    // The C locale keeps the decimal point a dot whatever the user's regional settings are.
    const double x = QLocale::c().toDouble(typed.trimmed(), &ok);
    if (!ok || !std::isfinite(x))
        return false;
    // This open interval is deliberately wider than 0..255, so that the rounding below settles the
    // edges. -0.5 rounds to negative zero, which is not below 0.0 and is accepted as 0; 254.5 goes
    // to the even 254.
    if (!(x > -1.0 && x < 256.0))
        return false;
    // 255.5 rounds up to 256 and -0.6 down to -1: neither is a component.
    const double r = std::nearbyint(x); // halves to the even neighbour
    if (r < 0.0 || r > 255.0)
        return false;
    *value = int(r);
    return true;
}

Form6::Form6(Editor &e, QWidget *parent) : QDialog(parent), ed(e)
{
    m_twipp = core::usableTwipp(ed.doc.Twipp);
    setWindowTitle(tr("Text Area Properties"));
    makeDialog(this);
    setModal(true);
    setFont(windowFont());
    setFixedSize(tw(0, 0, 5055, 4590).size());

    Label1 = new QLabel(tr("Default Text"), this);
    Label1->setGeometry(tw(120, 120, 975, 255));
    Text1 = new PlainTextBox(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(tw(120, 360, 3255, 1095));
    Text1->setTabChangesFocus(true);
    Label1->setBuddy(Text1);

    Frame4 = new QGroupBox(tr("Text Color"), this);
    Frame4->setGeometry(tw(120, 1560, 3255, 1215));
    const QColor markers[3] = {Qt::red, Qt::green, Qt::blue};
    for (int i = 0; i < 3; ++i) {
        const int top = 360 + 240 * i;
        Shape1[i] = new QFrame(Frame4);
        markSwatch(Shape1[i], tr(kComponentName[i]));
        Shape1[i]->setFrameShape(QFrame::Box);
        Shape1[i]->setGeometry(tw(120, top, 255, 255));
        fillSolid(Shape1[i], markers[i]);
        SlideClr[i] = new QScrollBar(Qt::Horizontal, Frame4);
        SlideClr[i]->setObjectName(QStringLiteral("SlideClr%1").arg(i));
        SlideClr[i]->setAccessibleName(tr(kComponentName[i]));
        SlideClr[i]->setRange(0, 255);
        SlideClr[i]->setSingleStep(1);
        SlideClr[i]->setPageStep(16);
        SlideClr[i]->setFocusPolicy(Qt::StrongFocus); // the arrow keys move it
        SlideClr[i]->setInvertedControls(false);       // Right and Up raise the value
        SlideClr[i]->setGeometry(tw(360, top, 1215, 255));
        Command3[i] = new QPushButton(QStringLiteral("..."), Frame4);
        Command3[i]->setAutoDefault(false);
        Command3[i]->setGeometry(tw(1560, top, 255, 255));
        Command3[i]->setToolTip(tr("Type the %1 value").arg(tr(kComponentName[i])));
        Command3[i]->setAccessibleName(Command3[i]->toolTip());
        connect(SlideClr[i], &QScrollBar::valueChanged, this, [this] { SlideClr_Change(); });
        connect(Command3[i], &QPushButton::clicked, this, [this, i] { Command3_Click(i); });
    }
    // As wide as the swatch below it, so the caption fits this font.
    Label3 = new QLabel(tr("Current Color"), Frame4);
    Label3->setGeometry(tw(2040, 360, 1095, 255));
    Shape2 = new QFrame(Frame4);
    markSwatch(Shape2, tr("Current Color"));
    Shape2->setFrameShape(QFrame::Box);
    Shape2->setGeometry(tw(2040, 600, 1095, 495));
    fillSolid(Shape2, Qt::black);

    Frame3 = new QGroupBox(tr("Size"), this);
    Frame3->setGeometry(tw(3600, 120, 1335, 855));
    Combo1 = new QComboBox(Frame3);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setGeometry(tw(120, 360, 1095, 315));
    Combo1->setAccessibleName(tr("Size"));

    Frame2 = new QGroupBox(tr("Style"), this);
    Frame2->setGeometry(tw(3600, 1080, 1335, 1335));
    const char *const styles[4] = {"Normal", "Bold", "Italic", "Both"};
    for (int i = 0; i < 4; ++i) {
        oStyle[i] = new QRadioButton(QLatin1String(styles[i]), Frame2);
        oStyle[i]->setGeometry(tw(120, 240 + 240 * i, 1095, 255));
        connect(oStyle[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                oStyle_Click(i);
        });
    }

    Check1 = new QCheckBox(tr("Underline"), this);
    Check1->setGeometry(tw(3600, 2520, 1455, 255));
    connect(Check1, &QCheckBox::toggled, this, [this] { Check1_Click(); });

    Frame1 = new QGroupBox(tr("Sample"), this);
    Frame1->setGeometry(tw(120, 2880, 4815, 1095));
    Label2 = new QLabel(Frame1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(tw(120, 240, 4575, 735));
    Label2->setTextFormat(Qt::PlainText);
    Label2->setWordWrap(true);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont sample(QStringLiteral("Arial"));
    sample.setPointSizeF(core::kDefaultFontSize);
    setSampleFont(sample);

    Command1 = new QPushButton(tr("&OK"), this);
    Command1->setGeometry(tw(1680, 4080, 1575, 375));
    Command1->setDefault(true);
    Command2 = new QPushButton(tr("&Cancel"), this);
    Command2->setGeometry(tw(3360, 4080, 1575, 375));
    Command2->setAutoDefault(false);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });

    // Frames draw their caption on the border line, so the controls placed
    // from their top edge sit inside the frame.
    const QString frameStyle = QStringLiteral("QGroupBox { border: 1px solid palette(mid); border-radius: 2px; margin-top: 6px; }"
        "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left;"
        " left: 6px; top: 0px; padding: 0 2px; }");
    for (QGroupBox *g : {Frame4, Frame3, Frame2, Frame1})
        g->setStyleSheet(frameStyle);
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });

    // Before the opening step: "Normal", not underlined, no size chosen.
    {
        const QSignalBlocker block(oStyle[0]);
        oStyle[0]->setChecked(true);
    }
    {
        const QSignalBlocker block(Combo1);
        for (int s = kMinSize; s <= kMaxSize; ++s)
            Combo1->addItem(QString::number(s));
        Combo1->setCurrentIndex(-1);
    }
    connect(Combo1, &QComboBox::currentIndexChanged, this, [this] { Combo1_Click(); });

    // Opening: every value set here runs its handler, so the sample is
    // right before the dialog is first shown.
    const Menu &m = ed.menu;
    Label2->setText(shownText(m.DefTextStr));
    showSampleOnBackground();
    placeOnScreen();
    Combo1->setCurrentIndex(sizeListIndex(m.fontSize));
    SlideClr[0]->setValue(m.MsgC_R);
    SlideClr[1]->setValue(m.MsgC_G);
    SlideClr[2]->setValue(m.MsgC_B);
    SlideClr_Change(); // also when every slider already stood at its value
    if (m.bold) {
        oStyle[1]->setChecked(true);
        if (m.italic)
            oStyle[3]->setChecked(true);
    } else if (m.italic) {
        oStyle[2]->setChecked(true);
    }
    if (m.underline)
        Check1->setChecked(true);
    Text1->setPlainText(shownText(m.DefTextStr));
    guardFileText(Text1, ed.desk);
}

Form6::~Form6() = default;

// Converts twips to pixels, each number divided and truncated on its own. At 15 twips per pixel,
// tw(120, 360, 3255, 1095) is a rectangle at 8, 24 of 217 by 73 pixels.
QRect Form6::tw(int left, int top, int width, int height) const
{
    return QRect(left / m_twipp, top / m_twipp, width / m_twipp, height / m_twipp);
}

// The one place that changes the sample's font, and so the font that OK will store.
void Form6::setSampleFont(const QFont &f)
{
    Label2->setFont(f);
}

void Form6::showSampleOnBackground()
{
    // The sample stands on the part of the menu's background that lies
    // under the text area, so a light colour meant for a dark picture can
    // be judged (and read) here as on the menu.
    const QString disk = ed.menu.background.isEmpty() ? QString() : ed.desk.lookup(ed.menu.background);
    if (disk.isEmpty())
        return;
    const QImage img = programPicture(ed, ed.desk.pathOf(disk));
    if (img.isNull())
        return;
    const int t = core::usableTwipp(ed.doc.Twipp);
    QRect under(ed.menu.FTX1 / t, ed.menu.FTY1 / t, Label2->width(), Label2->height());
    under = under.intersected(img.rect());
    if (under.isEmpty())
        return;
    QPalette p = Label2->palette();
    p.setBrush(QPalette::Window, QBrush(QPixmap::fromImage(img.copy(under))));
    Label2->setPalette(p);
    Label2->setAutoFillBackground(true);
}

void Form6::placeOnScreen()
{
    placeWindow(this, [this](QSize outer) {
        const QSize scr = ed.desk.screenPixels();
        return QPoint(scr.width() - outer.width() - 5, (scr.height() - outer.height()) / 2);
    });
}

void Form6::showEvent(QShowEvent *e)
{
    // A spontaneous show comes from the window system, as when a minimized window is restored, and
    // must not undo a move by the user.
    QDialog::showEvent(e);
    // The window frame is known once the window exists.
    if (!e->spontaneous())
        placeOnScreen();
}

void Form6::Combo1_Click()
{
    const int i = Combo1->currentIndex();
    if (i < 0)
        return;
    QFont f = Label2->font();
    // The entry's text is the size itself, so no offset from the index is needed here.
    f.setPointSizeF(Combo1->itemText(i).toInt());
    setSampleFont(f);
}

void Form6::oStyle_Click(int index)
{
    QFont f = Label2->font();
    f.setBold(index == 1 || index == 3);
    f.setItalic(index == 2 || index == 3);
    setSampleFont(f);
}

void Form6::Check1_Click()
{
    QFont f = Label2->font();
    f.setUnderline(Check1->isChecked());
    setSampleFont(f);
}

void Form6::SlideClr_Change()
{
    const QColor c(SlideClr[0]->value(), SlideClr[1]->value(), SlideClr[2]->value());
    fillSolid(Shape2, c);
    // Starting from the label's own palette keeps the Window brush, which may hold the background
    // picture; only the text colour is replaced.
    QPalette p = Label2->palette();
    p.setColor(QPalette::WindowText, c);
    Label2->setPalette(p);
}

void Form6::Command3_Click(int index)
{
    if (index < 0 || index > 2)
        return;
    const QString prompt = tr("Please enter the %1 color value (an integer value between 0 and 255).")
                               .arg(tr(kComponentName[index]));
    // The box offers the value the canvas holds, not the slider's.
    const QString typed = ed.desk.inputBox(this, prompt, tr("Set Color Value"),
                                           QString::number(component(ed.menu, index)));
    if (typed.isEmpty())
        return;
    int v = 0;
    if (!parseColorComponent(typed, &v)) {
        ed.desk.messageBox(this, tr("Entry must be a number between 0 and 255."), MsgOkOnly);
        return;
    }
    SlideClr[index]->setValue(v);
}

void Form6::Command1_Click()
{
    Menu &m = ed.menu;
    const QFont f = Label2->font();
    // The copy has to be taken before the first assignment, as both the text test and the Dirty
    // test compare against it.
    const Menu before = m;
    m.fontSize = f.pointSizeF();
    m.bold = f.bold();
    m.italic = f.italic();
    m.underline = f.underline();
    m.MsgC_R = SlideClr[0]->value();
    m.MsgC_G = SlideClr[1]->value();
    m.MsgC_B = SlideClr[2]->value();
    // An untouched text keeps its stored form exactly.
    const QString typed = Text1->toPlainText();
    // Both sides are compared in the shown form. A stored text with lone line feeds therefore does
    // not count as edited and is not rewritten with CR LF.
    if (typed != shownText(before.DefTextStr))
        m.DefTextStr = storedText(typed);
    // These values are saved with the menu: a change must not be lost
    // silently on exit.
    if (m.fontSize != before.fontSize || m.bold != before.bold || m.italic != before.italic
        || m.underline != before.underline || m.MsgC_R != before.MsgC_R || m.MsgC_G != before.MsgC_G
        || m.MsgC_B != before.MsgC_B || m.DefTextStr != before.DefTextStr)
        ed.doc.Dirty = true;
    // The canvas is refreshed only after every menu field has its new value, and there may be no
    // canvas window at all.
    if (ed.form1) {
        ed.form1->showDefaultText();
        ed.form1->update();
    }
    accept();
}

void Form6::Command2_Click()
{
    reject();
}

void showTextAreaProperties(Editor &ed, QWidget *parent)
{
    Form6 dlg(ed, parent);
    // The result of exec() is not needed: on OK, Command1_Click has already written the menu.
    dlg.exec();
}

} // namespace cv
