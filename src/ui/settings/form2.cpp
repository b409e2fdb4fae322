#include "form2.h"
#include "ui/windows.h"

#include "document/editor.h"
#include "model/bitmapprobe.h"
#include "ui/windowhooks.h"
#include "platform/directorywatch.h"
#include "ui/play/testrun.h"
#include "ui/canvas/form1.h"
#include "ui/settings/checkmenus.h"
#include "ui/settings/settingswidgets.h"
#include "ui/textguard.h"
#include "model/menufile/menufile.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSessionManager>
#include <QShortcut>
#include <QTimer>
#include <QWindowStateChangeEvent>

#include <algorithm>

namespace cv {

namespace {

// A value of a fixed line of the file, kept within the range the file
// allows it: what a control with that range can show.
int withinField(int v, int line)
{
    const core::FieldRule &r = core::fixedField(line);
    return std::clamp(v, r.low(), r.high());
}

QString infoText()
{
    const QStringList paras = {
        QCoreApplication::translate("cv::Form2", "Buttons that have no link associated with them function as exit buttons in "
                       "the program. If they are clicked in Corvela Graphic the menu will exit. You "
                       "would typically have one button (with \"Exit\" on the image) with no link to "
                       "function as an exit button."),
        QCoreApplication::translate("cv::Form2", "You set the button properties (image/s, command and more) by right-clicking "
                       "(and not dragging) on the individual buttons."),
        QCoreApplication::translate("cv::Form2", "You can drag the buttons on the form directly (by left-clicking and "
                       "dragging), or for pixel by pixel movement use the orange area here. If you "
                       "lose any of the elements (buttons, text or minimise/ exit control) then you "
                       "can click on the center of the orange area to be prompted to reset their "
                       "positions."),
        QCoreApplication::translate("cv::Form2", "The \"Bitmap to be Used\" field is for the background bitmap. You have to "
                       "place all button and background bitmaps, as well as menus, in the same "
                       "directoy as Corvela Graphic, therefore these fields cannot have path "
                       "information in them. The size of the program screen is the size of your "
                       "background image."),
        QCoreApplication::translate("cv::Form2", "For the finished CD to start by itself, the CD start-up file that the "
                       "installation places in this program's directory has to be moved to the "
                       "root directory of the CD. Left in the program's directory it does nothing."),
        QCoreApplication::translate("cv::Form2", "Click on \"More Info\" to bring this up again at any time."),
    };
    return paras.join(QStringLiteral("\n\n"));
}

// Translated where a list box is filled.
const char *const kEntryAnimations[] = {
    QT_TRANSLATE_NOOP("cv::Form2", "Do Not Animate Buttons"),
    QT_TRANSLATE_NOOP("cv::Form2", "Glide In from Top, Top Down"),
    QT_TRANSLATE_NOOP("cv::Form2", "Glide In from Right, Top Down"),
    QT_TRANSLATE_NOOP("cv::Form2", "Glide In from Bottom, Top Down"),
    QT_TRANSLATE_NOOP("cv::Form2", "Glide In from Left, Top Down"),
    QT_TRANSLATE_NOOP("cv::Form2", "Fly In from Corner, Top Down"),
    QT_TRANSLATE_NOOP("cv::Form2", "Spill Out, Top Down"),
    QT_TRANSLATE_NOOP("cv::Form2", "Glide In & Spill Out, Top Down"),
    QT_TRANSLATE_NOOP("cv::Form2", "Glide In from Top, Bottom Up"),
    QT_TRANSLATE_NOOP("cv::Form2", "Glide In from Right, Bottom Up"),
    QT_TRANSLATE_NOOP("cv::Form2", "Glide In from Bottom, Bottom Up"),
    QT_TRANSLATE_NOOP("cv::Form2", "Glide In from Left, Bottom Up"),
    QT_TRANSLATE_NOOP("cv::Form2", "Fly In from Corner, Bottom Up"),
    QT_TRANSLATE_NOOP("cv::Form2", "Spill Out, Bottom Up"),
    QT_TRANSLATE_NOOP("cv::Form2", "Glide In & Spill Out, Bottom Up"),
};

const char *const kImageAnimations[] = {
    QT_TRANSLATE_NOOP("cv::Form2", "Do Not Animate Images"),  QT_TRANSLATE_NOOP("cv::Form2", "Random Frames"),
    QT_TRANSLATE_NOOP("cv::Form2", "Scroll Up Once"),         QT_TRANSLATE_NOOP("cv::Form2", "Scroll Up Continuously"),
    QT_TRANSLATE_NOOP("cv::Form2", "Cycle Up and Down Once"), QT_TRANSLATE_NOOP("cv::Form2", "Cycle Up and Down Cont."),
};

// Bytes read from a menu-list candidate: enough for the header's start.
constexpr qint64 kHeadBytes = 64;

// Sets the text of an editable list without raising its events, keeping
// the cursor where the author left it.
void setListText(QComboBox *box, QLineEdit *edit, const QString &text)
{
    const QSignalBlocker block(box);
    const int cursor = edit ? edit->cursorPosition() : 0;
    box->setEditText(text);
    if (edit)
        edit->setCursorPosition(std::min<int>(cursor, int(text.size())));
}

// Whether the list of BOX is open. A list box makes its list when it is
// first asked for it; one never opened is not asked.
bool listOpen(const QComboBox *box)
{
    const auto *list = box->findChild<QAbstractItemView *>();
    return list && list->isVisible();
}

} // namespace

Form2::Form2(Editor &e, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint
                          | Qt::WindowTitleHint | Qt::CustomizeWindowHint),
      ed(e)
{
    attachWindows(ed);
    installTestRunKey(ed, this);
    const int t = ed.desk.twipsPerPixel();
    m_layoutTwipp = core::usableTwipp(t);
    setWindowTitle(tr("Menu Editor - Corvela Graphic"));
    setFont(windowFont());
    setFixedSize(tw(0, 0, 3135, 8145).size());

    buildLayout();
    // Return presses the button that has the focus, as Space does (outside
    // a dialog a push button takes only Space by itself).
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(true);
    // The desktop session ends (a log-out, a shut-down): unsaved changes
    // are asked about when the session lets the editor ask, and kept in
    // their recovery copy when it does not.
    if (auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(gui, &QGuiApplication::commitDataRequest, this, [this](QSessionManager &session) {
            const bool ask = ed.unsavedChanges() && session.allowsInteraction();
            if (!ed.sessionEnding(ask))
                session.cancel();
            if (ask)
                session.release();
        });
    }
    // A text box that has nothing of its own to undo or redo lets the
    // window's undo and redo keys through to the menu's history.
    // (An editable list takes the keys for its box.)
    for (QLineEdit *box : findChildren<QLineEdit *>())
        box->installEventFilter(this);
    for (QComboBox *list : findChildren<QComboBox *>())
        list->installEventFilter(this);

    // F6 goes over to the canvas, and the canvas's F6 comes back: with Tab
    // on the canvas the whole menu can be edited from the keyboard.
    auto *toCanvas = new QShortcut(QKeySequence(Qt::Key_F6), this);
    toCanvas->setContext(Qt::WindowShortcut);
    connect(toCanvas, &QShortcut::activated, this, [this] {
        if (ed.form1 && ed.form1->isVisible()) {
            ed.form1->activateWindow();
            ed.form1->setFocus(Qt::ShortcutFocusReason);
        }
    });

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(40);
    Timer1->setTimerType(Qt::PreciseTimer);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    connect(Timer2, &QTimer::timeout, this, [this] { refreshFileLists(); });

    // New files show up sooner than the next tick; the tick still runs.
    m_watcher = new DirectoryWatch(this);
    m_watchDelay = new QTimer(this);
    m_watchDelay->setSingleShot(true);
    m_watchDelay->setInterval(150);
    connect(m_watcher, &DirectoryWatch::changed, m_watchDelay, qOverload<>(&QTimer::start));
    connect(m_watchDelay, &QTimer::timeout, this, [this] {
        if (Timer2->isActive())
            refreshFileLists();
    });
}

Form2::~Form2() = default;

QRect Form2::tw(int left, int top, int width, int height) const
{
    const int t = m_layoutTwipp;
    return QRect(left / t, top / t, width / t, height / t);
}

void Form2::buildLayout()
{
    auto label = [this](const QString &text, QRect r, QWidget *parent = nullptr) {
        auto *l = new QLabel(text, parent ? parent : this);
        // Text from the top of the box: a caption's box reaches a few
        // pixels into the control below it.
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        l->setGeometry(r);
        return l;
    };

    QLabel *menuFileLabel = label(tr("Menu File"), tw(120, 120, 1215, 255));
    Check2 = new QCheckBox(tr("Default"), this);
    Check2->setObjectName(QStringLiteral("Check2"));
    Check2->setGeometry(tw(2040, 120, 975, 255));
    connect(Check2, &QCheckBox::clicked, this, [this] { Check2_Click(); });

    Combo4 = new QComboBox(this);
    Combo4->setObjectName(QStringLiteral("Combo4"));
    m_combo4Edit = new NameEdit(Combo4);
    Combo4->setLineEdit(m_combo4Edit);
    Combo4->setInsertPolicy(QComboBox::NoInsert);
    Combo4->setCompleter(nullptr);
    Combo4->setGeometry(tw(120, 360, 2895, 315));
    menuFileLabel->setBuddy(Combo4);
    // The keyboard lands in the box's text box: it says which box it is.
    m_combo4Edit->setAccessibleName(tr("Menu File"));
    m_combo4Edit->refuse = [this] {
        ed.message(tr("You cannot enter path information into this box\r"
                                  "So just don't you try...\r\r"
                                  "You have to save the INI file to the\r"
                                  "directory where this program is, Sorry."));
    };
    connect(Combo4, &QComboBox::activated, this, [this] {
        // Leaving the box with a name that matches an entry is no choice.
        if (!m_combo4Edit->finishing())
            Combo4_Click();
    });

    Command2 = new QPushButton(tr("&Save"), this);
    Command2->setGeometry(tw(720, 720, 1095, 315));
    Command3 = new QPushButton(tr("Save &As..."), this);
    Command3->setGeometry(tw(1920, 720, 1095, 315));
    connect(Command2, &QPushButton::clicked, this, [this] { ed.saveCommand(); });
    connect(Command3, &QPushButton::clicked, this, [this] { ed.saveAs(); });

    QLabel *captionLabel = label(tr("Menu Caption (Shown in TaskBar)"), tw(120, 1335, 2895, 255));
    Text6 = new QLineEdit(this);
    captionLabel->setBuddy(Text6);
    Text6->setObjectName(QStringLiteral("Text6"));
    Text6->setGeometry(tw(120, 1575, 2895, 285));
    connect(Text6, &QLineEdit::textChanged, this, [this] { Text6_Change(); });
    guardFileText(Text6, ed.desk);
    Check1 = new QCheckBox(tr("Animate Caption"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setGeometry(tw(120, 1860, 2895, 255));
    connect(Check1, &QCheckBox::clicked, this, [this] { Check1_Click(); });

    QLabel *backgroundLabel = label(tr("Background Image"), tw(120, 2220, 1815, 255));
    {
        auto *link = new LinkLabel(tr("More Info"), this);
        link->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        link->setGeometry(tw(2280, 2220, 735, 255));
        link->setAccessibleDescription(tr("Shows the information panel"));
        connect(link, &LinkLabel::activated, this, [this] { showInfoPanel(true); });
        Label8 = link;
    }
    Label8->setObjectName(QStringLiteral("Label8"));
    Combo3 = new QComboBox(this);
    Combo3->setObjectName(QStringLiteral("Combo3"));
    m_combo3Edit = new NameEdit(Combo3);
    Combo3->setLineEdit(m_combo3Edit);
    Combo3->setInsertPolicy(QComboBox::NoInsert);
    Combo3->setCompleter(nullptr);
    Combo3->setGeometry(tw(120, 2430, 2895, 315));
    backgroundLabel->setBuddy(Combo3);
    m_combo3Edit->setAccessibleName(tr("Background Image"));
    m_combo3Edit->refuse = [this] {
        ed.message(tr("You cannot enter path information into this box\r\r"
                                  "The image must be in the same directory as Corvela Graphic"));
    };
    connect(m_combo3Edit, &QLineEdit::textEdited, this, [this] { Combo3_Change(); });
    guardFileText(m_combo3Edit, ed.desk, [this] { Combo3_Change(); }, true);
    connect(Combo3, &QComboBox::activated, this, [this] {
        // A bitmap whose name the menu file cannot hold is not taken.
        if (const QString refusal = unstorableBitmapName(Combo3->currentText()); !refusal.isEmpty()) {
            ed.message(refusal);
            const int keep = Combo3->findText(ed.menu.background, Qt::MatchFixedString | Qt::MatchCaseSensitive);
            const QSignalBlocker block(Combo3);
            Combo3->setCurrentIndex(keep);
            if (keep < 0)
                setListText(Combo3, m_combo3Edit, ed.menu.background);
            return;
        }
        Combo3_Change();
    });

    QLabel *countLabel = label(tr("No of Buttons"), tw(120, 3000, 1815, 255));
    Label2 = label(QString(), tw(2160, 3000, 855, 255));
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label2->setAccessibleName(tr("Number of buttons"));
    HScroll1 = new QScrollBar(Qt::Horizontal, this);
    HScroll1->setObjectName(QStringLiteral("HScroll1"));
    HScroll1->setGeometry(tw(120, 3240, 2895, 255));
    // A scroll bar takes no focus by default: these two are settings.
    HScroll1->setFocusPolicy(Qt::StrongFocus);
    // A scroll bar's keys are made for scrolling a view (Right would take
    // a setting down): here Right and Up raise the value, as on a slider.
    HScroll1->setInvertedControls(false);
    countLabel->setBuddy(HScroll1);
    HScroll1->setRange(kMinButtons, kMaxButtons);
    HScroll1->setPageStep(1);
    HScroll1->setTracking(false); // a dragged thumb counts when it is let go
    connect(HScroll1, &QScrollBar::valueChanged, this, [this] { HScroll1_Change(); });

    QLabel *gapLabel = label(tr("Gap between Buttons"), tw(120, 3660, 1815, 255));
    Label4 = label(QString(), tw(2280, 3660, 735, 255));
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label4->setAccessibleName(tr("Gap between buttons in pixels"));
    HScroll2 = new QScrollBar(Qt::Horizontal, this);
    HScroll2->setObjectName(QStringLiteral("HScroll2"));
    HScroll2->setGeometry(tw(120, 3900, 2895, 255));
    HScroll2->setFocusPolicy(Qt::StrongFocus);
    HScroll2->setInvertedControls(false);
    gapLabel->setBuddy(HScroll2);
    HScroll2->setRange(core::fixedField(core::kLineGap).low(), core::fixedField(core::kLineGap).high());
    HScroll2->setPageStep(10);
    HScroll2->setTracking(false);
    connect(HScroll2, &QScrollBar::valueChanged, this, [this] { HScroll2_Change(); });

    Frame1 = new QGroupBox(tr("Button Orientation && Animation"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(tw(120, 4320, 2895, 1095));
    Option2[0] = new QRadioButton(tr("Vertical"), Frame1);
    Option2[0]->setGeometry(tw(120, 300, 1095, 255));
    Option2[1] = new QRadioButton(tr("Horizontal"), Frame1);
    Option2[1]->setGeometry(tw(1440, 300, 1215, 255));
    for (int i = 0; i < 2; ++i) {
        Option2[i]->setObjectName(QStringLiteral("Option2_%1").arg(i));
        connect(Option2[i], &QRadioButton::clicked, this, [this, i] { Option2_Click(i); });
    }
    Option2[0]->setChecked(true);
    // The animation names are long for their boxes: the opened list is as
    // wide as its longest entry, so each reads whole.
    Combo1 = new FittedListBox(Frame1);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    for (const char *text : kEntryAnimations)
        Combo1->addItem(tr(text));
    Combo1->setGeometry(tw(120, 600, 2655, 315));
    Combo1->setAccessibleName(tr("Button entry animation"));
    connect(Combo1, &QComboBox::activated, this, [this] { Combo1_Click(); });

    QLabel *imageAnimLabel = label(tr("Button Image Animation"), tw(120, 5520, 2295, 255));
    Combo2 = new FittedListBox(this);
    imageAnimLabel->setBuddy(Combo2);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    for (const char *text : kImageAnimations)
        Combo2->addItem(tr(text));
    Combo2->setGeometry(tw(120, 5760, 2055, 315));
    connect(Combo2, &QComboBox::activated, this, [this] { Combo2_Click(); });
    QLabel *rateLabel = label(tr("Rate (fps)"), tw(2280, 5520, 735, 255));
    Text7 = new QLineEdit(this);
    rateLabel->setBuddy(Text7);
    Text7->setObjectName(QStringLiteral("Text7"));
    Text7->setGeometry(tw(2280, 5760, 735, 285));
    connect(Text7, &QLineEdit::textChanged, this, [this] { Text7_Change(); });
    guardFileText(Text7, ed.desk);
    Text7->installEventFilter(this);

    Command8 = new QPushButton(tr("Pick Text Color"), this);
    Command8->setObjectName(QStringLiteral("Command8"));
    Command8->setGeometry(tw(1560, 6390, 1455, 375));
    connect(Command8, &QPushButton::clicked, this, [this] {
        if (ed.openColorPicker)
            ed.openColorPicker();
    });

    Frame2 = new QGroupBox(tr("Buttons"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setGeometry(tw(120, 6900, 975, 1095));
    buildNudgePad();

    Frame3 = new WhereFrame(tr("Where?"), this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    Frame3->setGeometry(tw(1200, 6900, 975, 1095));
    buildWhereFrame();

    Label10[0] = label(QString(), tw(2280, 6900, 735, 195));
    Label10[1] = label(QString(), tw(2280, 7080, 735, 195));

    Command1 = new QPushButton(tr("E&xit"), this);
    Command1->setGeometry(tw(2280, 7380, 735, 615));
    connect(Command1, &QPushButton::clicked, this, [this] { ed.exitRequest(); });

    Frame4 = new QGroupBox(tr("Information"), this);
    Frame4->setObjectName(QStringLiteral("Frame4"));
    Frame4->setAutoFillBackground(true);
    Frame4->setGeometry(tw(120, 120, 2895, 7935));
    Command4 = new QPushButton(tr("Thanks, I'm done reading this..."), Frame4);
    Command4->setGeometry(tw(120, 6720, 2655, 375));
    Command6 = new QPushButton(tr("View &Help"), Frame4);
    Command6->setGeometry(tw(120, 7080, 2655, 375));
    connect(Command4, &QPushButton::clicked, this, [this] { showInfoPanel(false); });
    connect(Command6, &QPushButton::clicked, this, [this] { ed.help(); });
    addCheckMenusButton(ed, *this);
    addTestRunButton(ed, *this);
    Frame4->hide();

    // Tab walks the window in reading order: top to bottom, and left to
    // right within a row.
    {
        QList<QWidget *> order = {Check2, Combo4, Command2, Command3, Text6, Check1, Label8, Combo3,
                                  HScroll1, HScroll2, Option2[0], Option2[1], Combo1, Combo2, Text7, Command8};
        for (NudgeCell *cell : Nudge)
            order << cell;
        for (QRadioButton *o : Option1)
            order << o;
        order << Command1;
        for (qsizetype i = 1; i < order.size(); ++i)
            setTabOrder(order[i - 1], order[i]);
    }

    // The controls show the menu's values from the start.
    const QSignalBlocker b1(HScroll1), b2(HScroll2);
    HScroll1->setValue(std::clamp(ed.menu.buttonCount, kMinButtons, kMaxButtons));
    HScroll2->setValue(withinField(ed.menu.gap, core::kLineGap));
    Label2->setText(QString::number(HScroll1->value()));
    Label4->setText(QString::number(HScroll2->value()));
}

void Form2::buildNudgePad()
{
    // Columns and rows meet edge to edge so the cells form one pad.
    static constexpr int kEdge[4] = {120, 375, 615, 870};
    static constexpr int kRow[4] = {240, 495, 735, 990};
    for (int i = 0; i < 9; ++i) {
        const int c = i % 3, r = i / 3;
        auto *cell = new NudgeCell(i, Frame2);
        const QRect a = tw(kEdge[c], kRow[r], 0, 0);
        const QRect b = tw(kEdge[c + 1], kRow[r + 1], 0, 0);
        cell->setGeometry(QRect(a.topLeft(), b.topLeft()).adjusted(0, 0, -1, -1));
        connect(cell, &NudgeCell::pressed, this, [this](int k) { Nudge_MouseDown(k); });
        connect(cell, &NudgeCell::released, this, [this](int k) { Nudge_MouseUp(k); });
        Nudge[i] = cell;
    }
}

void Form2::buildWhereFrame()
{
    Frame3->screenRect = tw(120, 240, 735, 615);
    Frame3->standRect = tw(360, 840, 255, 165);
    const QRect foot = tw(240, 1005, 495, 0);
    Frame3->footY = foot.top();
    Frame3->footLeft = foot.left();
    Frame3->footRight = foot.right();
    static constexpr int kPlace[5][2] = {{360, 480}, {120, 240}, {600, 240}, {120, 720}, {600, 720}};
    for (int i = 0; i < 5; ++i) {
        Option1[i] = new QRadioButton(Frame3);
        Option1[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        Option1[i]->setGeometry(tw(kPlace[i][0], kPlace[i][1], 255, 255));
        static const char *const kTip[5] = {"Centre", "Top left", "Top right", "Bottom left", "Bottom right"};
        Option1[i]->setToolTip(QString::fromLatin1(kTip[i]));
        Option1[i]->setAccessibleName(QString::fromLatin1(kTip[i]));
        connect(Option1[i], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
    }
    Option1[0]->setChecked(true);
}

void Form2::fillVersionLabels()
{
    Label10[0]->setText(tr("Ver: %1.%2").arg(kVerMajor).arg(kVerMinor));
    Label10[1]->setText(tr("Rev: %1").arg(kVerRevision));
}

// ---- the canvas ---------------------------------------------------------

void Form2::layOut()
{
    if (ed.form1)
        ed.form1->GoForIt3();
}

void Form2::returnFocus()
{
    if (isVisible() && !isActiveWindow())
        activateWindow();
}

void Form2::showAnchorOnCanvas()
{
    anchorText = anchorCaption(ed.menu.anchorLeft, ed.menu.anchorTop, ed.doc.Twipp);
    if (!ed.form1)
        return;
    // Only the first button moves while a cell is held; the others follow
    // at the release.
    ed.form1->moveButtonAlone(0, QPoint(ed.menu.anchorLeft, ed.menu.anchorTop));
    ed.form1->showText(anchorText);
}

void Form2::selectOnCanvas(int first, int last, bool frame)
{
    if (!ed.form1)
        return;
    ed.form1->showSelection(first, last, frame);
}

QSize Form2::canvasTwips() const
{
    const int t = core::usableTwipp(ed.doc.Twipp);
    if (ed.form1 && ed.form1->testAttribute(Qt::WA_Resized) && ed.form1->width() > 0
        && ed.form1->height() > 0)
        return ed.form1->size() * t;
    const QString disk = ed.desk.lookup(ed.menu.background);
    if (disk.isEmpty())
        return QSize();
    const QSize px = probeBitmap(ed.desk.pathOf(disk), ProbeDepth::Header).size;
    if (!px.isValid() || px.isEmpty())
        return QSize();
    return px * t;
}

// ---- menu file ----------------------------------------------------------

bool Form2::selectMenuEntry(const QString &name, Qt::CaseSensitivity cs)
{
    const int idx = Combo4->findText(name, cs == Qt::CaseSensitive ? Qt::MatchFixedString | Qt::MatchCaseSensitive
                                                                    : Qt::MatchFixedString);
    if (idx < 0)
        return false;
    const QSignalBlocker block(Combo4);
    Combo4->setCurrentIndex(idx);
    return true;
}

void Form2::showMenuFile(const QString &name)
{
    if (!selectMenuEntry(name, Qt::CaseSensitive))
        setListText(Combo4, m_combo4Edit, name);
    else if (Combo4->currentText() != name)
        setListText(Combo4, m_combo4Edit, name);
}

void Form2::Combo4_Click()
{
    if (ed.doc.busy)
        return;
    const QString chosen = Combo4->currentText();
    // Every unsaved change is asked about, a changed caption alone too
    // (which leaves Dirty as it is).
    if (ed.unsavedChanges()) {
        const bool toDefault = Check2->isChecked();
        const int a = ed.message(toDefault
                                     ? tr("Do you wish to save the changes to the current menu to the default menu?")
                                     : tr("Do you wish to save changes to current menu?"),
                                 MsgYesNoCancelQuestion, kAppTitle);
        if (a == AnsCancel) {
            setListText(Combo4, m_combo4Edit, ed.doc.INIFile);
            return;
        }
        if (a == AnsYes) {
            bool saved;
            if (toDefault) {
                // Into the default menu that is being switched to.
                saved = ed.saveCommand();
            } else {
                // Into the menu being left, not the one just picked: the
                // file it was read from or, after Save As, saved to last.
                setListText(Combo4, m_combo4Edit, ed.doc.lastFile.isEmpty() ? ed.doc.INIFile : ed.doc.lastFile);
                saved = ed.saveCommand();
                setListText(Combo4, m_combo4Edit, chosen);
            }
            if (!saved) {
                // Nothing is loaded over changes that could not be kept.
                setListText(Combo4, m_combo4Edit, ed.doc.INIFile);
                return;
            }
        }
    }
    const QString previous = ed.doc.INIFile;
    ed.doc.INIFile = chosen;
    const bool read = ed.readMenuFile();
    ed.doc.busy = false;
    if (!read) {
        // The file went away or cannot be read: the menu is as it was.
        ed.doc.INIFile = previous;
        setListText(Combo4, m_combo4Edit, previous);
        return;
    }
    ed.desk.yield();
    layOut();
    ed.doc.Dirty = false;
}

void Form2::Check2_Click()
{
    if (Check2->isChecked()) {
        Combo4->setEnabled(false);
        m_rememberedMenu = Combo4->currentText();
        if (ed.desk.lookup(kStartMenu).size() < 4) {
            const QString from = ed.desk.lookup(m_rememberedMenu);
            if (!from.isEmpty())
                ed.desk.copyFile(from, kStartMenu);
            refreshFileLists();
            ed.desk.yield();
        }
        if (selectMenuEntry(kStartMenu, Qt::CaseInsensitive))
            Combo4_Click();
        else
            setListText(Combo4, m_combo4Edit, kStartMenu); // saving makes it
    } else {
        Combo4->setEnabled(true);
        if (selectMenuEntry(m_rememberedMenu, Qt::CaseSensitive))
            Combo4_Click();
        else
            setListText(Combo4, m_combo4Edit, m_rememberedMenu);
    }
}

// ---- settings -------------------------------------------------------------

void Form2::Text6_Change()
{
    ed.menu.caption = Text6->text();
    if (ed.form1)
        setShownTitle(ed.form1, ed.menu.caption);
    returnFocus();
}

void Form2::Check1_Click()
{
    ed.menu.animateCaption = Check1->isChecked() ? 1 : 0;
}

void Form2::Combo3_Change()
{
    const bool picked = Combo3->currentText() != ed.menu.background;
    ed.menu.background = Combo3->currentText();
    const QString disk = ed.desk.lookup(ed.menu.background);
    if (disk.size() > 3) {
        // A bitmap the canvas will not show (another format renamed, one
        // beyond the size limits) is said when the author picks it, as the
        // read says it; the canvas keeps the picture it had.
        if (picked) {
            const BitmapProbe probe = probeBitmap(ed.desk.pathOf(disk), ProbeDepth::Header);
            if (!probe.ok())
                ed.message(probe.message(disk));
        }
        m_backgroundMissing = false;
        ed.doc.NoImage = true;
        layOut();
    } else {
        m_backgroundMissing = true;
    }
    returnFocus();
}

void Form2::HScroll1_Change()
{
    ed.menu.buttonCount = HScroll1->value();
    Label2->setText(QString::number(HScroll1->value()));
    layOut();
}

void Form2::HScroll2_Change()
{
    ed.menu.gap = HScroll2->value();
    Label4->setText(QString::number(HScroll2->value()));
    layOut();
}

void Form2::Option2_Click(int i)
{
    ed.menu.AlignVal = i;
    layOut();
}

void Form2::Option1_Click(int i)
{
    ed.menu.position = i;
    layOut();
}

void Form2::Combo1_Click()
{
    const int i = std::max(0, Combo1->currentIndex());
    ed.menu.entryAnim = i;
    Animr = animrOf(i);
    LoadOrd = loadOrdOf(i);
    if (ed.form1 && !ed.doc.busy)
        ed.form1->ButtAni();
    ed.doc.Dirty = true;
}

void Form2::Combo2_Click()
{
    ed.menu.imageAnim = std::max(0, Combo2->currentIndex());
    ed.doc.Dirty = true;
}

void Form2::Text7_Change()
{
    ed.menu.rate = Text7->text();
    ed.doc.Dirty = true;
}

bool Form2::Text7_LostFocus()
{
    const RateCheck r = checkRate(Text7->text());
    const bool corrected = r.text != Text7->text();
    if (corrected)
        Text7->setText(r.text);
    if (r.notNumeric)
        ed.message(tr("The entry in this box must be numeric"), MsgCritical);
    return corrected || r.notNumeric;
}

void Form2::syncFromMenu()
{
    const Menu &m = ed.menu;
    {
        const QSignalBlocker b1(Text6), b2(Check1), b3(Combo3), b4(HScroll1), b5(HScroll2), b6(Combo1),
            b7(Combo2), b8(Text7), b9(Option2[0]), b10(Option2[1]);
        Text6->setText(m.caption);
        Check1->setChecked(m.animateCaption != 0);
        const int bg = Combo3->findText(m.background, Qt::MatchFixedString | Qt::MatchCaseSensitive);
        Combo3->setCurrentIndex(bg);
        if (bg < 0)
            Combo3->setEditText(m.background);
        HScroll1->setValue(std::clamp(m.buttonCount, kMinButtons, kMaxButtons));
        HScroll2->setValue(withinField(m.gap, core::kLineGap));
        Option2[m.AlignVal != 0 ? 1 : 0]->setChecked(true);
        for (QRadioButton *o : Option1)
            o->blockSignals(true);
        Option1[withinField(m.position, core::kLinePosition)]->setChecked(true);
        for (QRadioButton *o : Option1)
            o->blockSignals(false);
        Combo1->setCurrentIndex(withinField(m.entryAnim, core::kLineEntryAnim));
        Combo2->setCurrentIndex(withinField(m.imageAnim, core::kLineImageAnim));
        Text7->setText(m.rate);
    }
    // Each control's own handler follows, as when the author sets it. The
    // orientation keeps the value read (any value other than 0 is horizontal).
    Text6_Change();
    Check1_Click();
    Combo3_Change();
    HScroll1_Change();
    HScroll2_Change();
    Option1_Click(withinField(m.position, core::kLinePosition));
    Combo1_Click();
    Combo2_Click();
    Text7_Change();
}

// ---- information panel ------------------------------------------------------

void Form2::placeInfoPanel()
{
    Frame4->move(tw(120, 120, 0, 0).topLeft());
}

QPlainTextEdit *Form2::Text4()
{
    if (m_text4)
        return m_text4;
    m_text4 = new PlainTextBox(Frame4);
    m_text4->setReadOnly(true);
    m_text4->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text4->setPlainText(infoText());
    m_text4->setGeometry(tw(120, 240, 2655, 6375));
    m_text4->setAccessibleName(tr("Information"));
    m_text4->setTabChangesFocus(true);
    // First on the panel, as if it had been made with it: first of the
    // panel's children (which screen readers follow), and first of its
    // stops in the Tab order, the others after it as they were.
    for (QObject *o : Frame4->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        if (w && w != m_text4) {
            m_text4->stackUnder(w);
            break;
        }
    }
    QList<QWidget *> stops;
    QWidget *w = Frame4->nextInFocusChain();
    for (int i = 0; w != Frame4 && i < 1000; ++i, w = w->nextInFocusChain()) {
        if (w != m_text4 && Frame4->isAncestorOf(w) && w->focusPolicy() != Qt::NoFocus)
            stops << w;
    }
    QWidget *before = m_text4;
    for (QWidget *stop : std::as_const(stops)) {
        setTabOrder(before, stop);
        before = stop;
    }
    if (Frame4->isVisible())
        m_text4->show();
    return m_text4;
}

void Form2::showInfoPanel(bool show)
{
    if (show)
        Text4();
    const bool hadFocus = isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == this;
    Frame4->setVisible(show);
    if (show)
        Frame4->raise();
    // The focus goes with what is shown: onto the panel, or back to the
    // settings it covered.
    if (hadFocus)
        if (QWidget *w = firstTabStop())
            w->setFocus(Qt::OtherFocusReason);
}

QWidget *Form2::firstTabStop()
{
    if (Frame4->isVisibleTo(this))
        return Text4();
    return Check2;
}

void Form2::takeFocusOnce()
{
    if (m_focusTaken)
        return;
    m_focusTaken = true;
    activateWindow();
    if (QWidget *w = firstTabStop())
        w->setFocus(Qt::ActiveWindowFocusReason);
}

bool Form2::focusNextPrevChild(bool next)
{
    // The information panel covers the settings: Tab stays on the panel's
    // own controls while it is shown.
    if (!Frame4->isVisible())
        return QWidget::focusNextPrevChild(next);
    QList<QWidget *> stops;
    QWidget *w = Frame4;
    do {
        w = w->nextInFocusChain();
        if (Frame4->isAncestorOf(w) && w->isVisibleTo(Frame4) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)
            && !w->focusProxy())
            stops << w;
    } while (w != Frame4 && stops.size() < 64);
    if (stops.isEmpty())
        return QWidget::focusNextPrevChild(next);
    const qsizetype at = stops.indexOf(QApplication::focusWidget());
    const qsizetype n = stops.size();
    const qsizetype to = at < 0 ? (next ? 0 : n - 1) : (at + (next ? 1 : n - 1)) % n;
    stops[to]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

// ---- nudge pad ------------------------------------------------------------

void Form2::Nudge_MouseDown(int i)
{
    if (i < 0 || i > 8)
        return;
    Nudge[i]->setDown(true);
    Indexnudge = i;
    if (i != 4) {
        L = 0;
        Timer1->start(40); // the first tick moves
        return;
    }
    recoveryPrompts();
    Nudge[i]->setDown(false);
}

void Form2::Nudge_MouseUp(int i)
{
    Timer1->stop();
    if (i >= 0 && i <= 8)
        Nudge[i]->setDown(false);
    layOut();
    L = 0;
}

void Form2::Timer1_Timer()
{
    L = std::min(L + 1, 10);
    if (!nudgeTickMoves(L))
        return;
    const QPoint step = nudgeStep(Indexnudge);
    if (step.isNull())
        return;
    const int t = ed.doc.Twipp;
    ed.menu.anchorLeft += step.x() * t;
    ed.menu.anchorTop += step.y() * t;
    ed.desk.yield();
    showAnchorOnCanvas();
}

void Form2::recoveryPrompts()
{
    const int t = ed.doc.Twipp;
    if (ed.message(tr("Would you like to send your buttons to home (0, 0)?"), MsgYesNoQuestion,
                   tr("Retrieve Buttons"))
        == AnsYes) {
        ed.menu.anchorLeft = t;
        ed.menu.anchorTop = t;
        layOut();
    }
    if (ed.message(tr("Would you like to reset your Text Box?"), MsgYesNoQuestion,
                   tr("Find TextBox"))
        == AnsYes) {
        ed.menu.FTX1 = ed.menu.FTY1 = t;
        ed.menu.FTX2 = ed.menu.FTY2 = 64 * t;
        if (ed.form1)
            ed.form1->TextSize();
        selectOnCanvas(0, 7, true);
    }
    if (ed.message(tr("Would you like to send your Minimise/ Exit Control Area to home (0, 0)?"),
                   MsgYesNoQuestion, tr("Retrieve Window Control Area"))
        == AnsYes) {
        ed.menu.MNX1 = ed.menu.MNY1 = t;
        ed.menu.MNX2 = ed.menu.MNY2 = 64 * t;
        if (ed.form1)
            ed.form1->MinSize();
        selectOnCanvas(8, 15, false);
    }
}

void Form2::offFormCheck()
{
    const QSize c = canvasTwips();
    if (!c.isValid() || c.isEmpty())
        return; // no canvas size to check against
    int left = ed.menu.anchorLeft, top = ed.menu.anchorTop;
    if (!pullAnchorIn(&left, &top, c.width(), c.height()))
        return;
    ed.menu.anchorLeft = left;
    ed.menu.anchorTop = top;
    if (ed.form1)
        ed.form1->moveButtonAlone(0, QPoint(left, top));
    ed.message(tr("The Buttons appeared to be placed off the form,\r"
                              "and so have been readjusted to appear on the menu"));
}

// ---- file lists -------------------------------------------------------------

void Form2::watchProgramDir()
{
    const QString dir = ed.desk.programDir();
    if (dir == m_watcher->directory() && m_watcher->watching())
        return;
    m_watcher->watch(!dir.isEmpty() && QFileInfo(dir).isDir() ? dir : QString());
}

void Form2::refreshFileLists()
{
    watchProgramDir();
    // Asked first: a change from now on is seen at the next refresh.
    const bool reported = m_watcher->takeChange();
    // The names in the directory change only with the directory's own
    // stamp. Listing a large directory is the costly part of a refresh, so
    // it is skipped while the stamp stays, unless the stamp is so recent
    // that a change within the same tick of its clock could hide behind it.
    const QString dir = ed.desk.programDir();
    HeaderCache::Stamp ds;
    const bool haveStamp = HeaderCache::dirStampOf(dir, &ds);
    constexpr qint64 kSettleNs = 2'000'000'000;
    const bool same = haveStamp && dir == m_listedDir && ds == m_dirStamp
                      && ds.modifiedNs + kSettleNs < m_listedAtNs && ds.changedNs + kSettleNs < m_listedAtNs;
    if (!same) {
        m_listedAtNs = QDateTime::currentMSecsSinceEpoch() * 1'000'000;
        m_listedDir = dir;
        m_dirStamp = haveStamp ? ds : HeaderCache::Stamp();
        m_file1 = ed.desk.listFiles(QStringLiteral("*.bmp"));
        m_list1 = ed.desk.listFiles(QStringLiteral("*.INI"));
    }
    refreshBitmaps(m_file1);
    // A menu file edited in place shows only in its own stamp; while the
    // watch reported nothing at all, no file of the directory changed and
    // the menus found last still hold.
    refreshMenus(m_list1, !same || reported || !m_menusKnown);
}

void Form2::chooseBackground(const QString &bitmap)
{
    refreshFileLists();
    {
        const QSignalBlocker block(Combo3);
        const int i = Combo3->findText(bitmap, Qt::MatchFixedString | Qt::MatchCaseSensitive);
        Combo3->setCurrentIndex(i);
        if (i < 0)
            Combo3->setEditText(bitmap);
    }
    Combo3_Change();
}

void Form2::refreshBitmaps(const QStringList &names)
{
    if (names == m_shownBitmaps || listOpen(Combo3))
        return;
    const QString text = Combo3->currentText();
    int found = -1;
    {
        const QSignalBlocker block(Combo3);
        const int cursor = m_combo3Edit->cursorPosition();
        Combo3->clear();
        Combo3->addItems(names);
        m_shownBitmaps = names;
        found = Combo3->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
        // A name no longer on disk stays as the author left it; the list
        // does not pick another bitmap in its place.
        Combo3->setCurrentIndex(found);
        if (found < 0)
            Combo3->setEditText(text);
        m_combo3Edit->setCursorPosition(std::min<int>(cursor, int(text.size())));
    }
    // A background named before its bitmap was there is shown now.
    if (found >= 0 && m_backgroundMissing)
        Combo3_Change();
}

void Form2::refreshMenus(const QStringList &names, bool lookAtFiles)
{
    // A listed file whose content changed is caught by its own stamp.
    if (lookAtFiles) {
        m_menus = m_headers.menus(
            names,
            [this](const QString &name, HeaderCache::Stamp *s) { return HeaderCache::stampOf(ed.desk.pathOf(name), s); },
            [this](const QString &name, QByteArray *head) { return ed.desk.readFile(name, head, kHeadBytes); });
        m_menusKnown = true;
    }
    const QStringList &menus = m_menus;
    // An open list is not changed under the author's pointer; the next
    // refresh catches up.
    if (menus == m_shownMenus || listOpen(Combo4))
        return;
    const QString text = Combo4->currentText();
    const QSignalBlocker block(Combo4);
    const int cursor = m_combo4Edit->cursorPosition();
    Combo4->clear();
    Combo4->addItems(menus);
    m_shownMenus = menus;
    // The file being edited is selected again; that is no switch.
    const int found = Combo4->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    Combo4->setCurrentIndex(found);
    if (found < 0)
        Combo4->setEditText(text);
    m_combo4Edit->setCursorPosition(std::min<int>(cursor, int(text.size())));
}

// ---- window -----------------------------------------------------------------

bool Form2::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::ShortcutOverride) {
        QLineEdit *box = qobject_cast<QLineEdit *>(o);
        if (auto *list = qobject_cast<QComboBox *>(o))
            box = list->lineEdit();
        if (box) {
            const auto *k = static_cast<QKeyEvent *>(e);
            const QKeyCombination key = k->keyCombination();
            const bool undo = k->matches(QKeySequence::Undo);
            const bool redo = k->matches(QKeySequence::Redo) || key == (Qt::CTRL | Qt::Key_Y)
                              || key == (Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
            if ((undo && !box->isUndoAvailable()) || (redo && !undo && !box->isRedoAvailable())) {
                // Not taken by the box: the window's shortcut runs.
                e->ignore();
                return true;
            }
        }
    }
    if (o == Text7 && e->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent *>(e)->reason();
        // Switching windows or opening a menu is not leaving the box. A
        // press on a button that saves is not either: its save runs the
        // check itself, and a message box shown in the middle of the press
        // would take the release, and with it the click. Exit saves
        // nothing, so it needs no check and keeps its click too.
        QWidget *to = QApplication::focusWidget();
        const bool toButton = to == Command2 || to == Command3 || to == Command1;
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && !toButton)
            Text7_LostFocus();
    }
    return QWidget::eventFilter(o, e);
}

void Form2::paintEvent(QPaintEvent *)
{
    // Etched lines across the column of controls: dark, with a light line
    // one pixel below and to the right, in the theme's own shades.
    QPainter p(this);
    const QRect span = tw(120, 0, 2895, 0);
    for (int y : kSeparators) {
        const int py = tw(0, y, 0, 0).top();
        p.setPen(palette().color(QPalette::Dark));
        p.drawLine(span.left(), py, span.right(), py);
        p.setPen(palette().color(QPalette::Light));
        p.drawLine(span.left() + 1, py + 1, span.right() + 1, py + 1);
    }
}

void Form2::closeEvent(QCloseEvent *e)
{
    // Closing the settings window ends the program. However it is closed
    // (Exit, the title bar, the window manager, Alt+F4), unsaved changes
    // are asked about first, in the exit question's words.
    if (!ed.ending) {
        if (!ed.mayEnd()) {
            e->ignore();
            return;
        }
        ed.ending = true;
    }
    Timer1->stop();
    e->accept();
    if (ed.form1)
        ed.form1->close();
    QApplication::closeAllWindows();
    QCoreApplication::quit();
}

void Form2::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::WindowStateChange) {
        if (windowState() & Qt::WindowMaximized) {
            setWindowState(windowState() & ~Qt::WindowMaximized);
        } else if (ed.form1) {
            if (windowState() & Qt::WindowMinimized)
                ed.form1->hide();
            else if (!ed.doc.busy)
                ed.form1->show();
        }
    }
    QWidget::changeEvent(e);
}

} // namespace cv
