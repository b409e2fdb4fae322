#include "form3.h"

#include "core/shown.h"
#include "model/menufile/menufile.h"
#include "ui/textguard.h"
#include "ui/windows.h"

#include "document/editor.h"
#include "model/bitmapprobe.h"
#include "model/commandcheck.h"
#include "ui/button/form4.h"
#include "ui/button/imagebrowser.h"
#include "ui/canvas/form1.h"
#include "ui/filechooser/getfile.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QWindow>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>

namespace cv {

namespace {

// The window sizes are outer sizes; the client area is smaller by the
// border and the title bar they were laid out with.
constexpr int kFrameW = 90, kFrameH = 375;
constexpr int kCompactW = 4335, kCompactH = 5220;
constexpr int kBrowseW = 8535, kBrowseH = 6660;
constexpr int kButtonsTopCompact = 4320, kButtonsTopBrowse = 5760;
constexpr int kSlotLeft = 120, kSlotTop0 = 240, kSlotStep = 720, kSlotW = 3375, kSlotH = 615;

// Outlives the dialog when there is no canvas to keep it.
bool g_browseFallback = false;

// A label that reports a click (the blue "Quick Info"). It takes the
// focus from the Tab key like a button, and Space or Return on it is a
// click.
class ClickLabel : public QLabel {
public:
    ClickLabel(const QString &text, QWidget *parent, std::function<void()> onClick)
        : QLabel(text, parent), m_onClick(std::move(onClick))
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_onClick)
            m_onClick();
    }
    void keyPressEvent(QKeyEvent *e) override
    {
        const int k = e->key();
        if ((k == Qt::Key_Space || k == Qt::Key_Return || k == Qt::Key_Enter) && m_onClick) {
            m_onClick();
            return;
        }
        QLabel::keyPressEvent(e);
    }
    void focusInEvent(QFocusEvent *e) override
    {
        QLabel::focusInEvent(e);
        update();
    }
    void focusOutEvent(QFocusEvent *e) override
    {
        QLabel::focusOutEvent(e);
        update();
    }
    void paintEvent(QPaintEvent *e) override
    {
        QLabel::paintEvent(e);
        if (!hasFocus())
            return;
        // A dotted frame round the text shows where the focus is.
        QPainter p(this);
        QPen pen(palette().color(QPalette::WindowText), 1, Qt::DotLine);
        p.setPen(pen);
        const QRect text = fontMetrics().boundingRect(this->text());
        QRect r(rect().right() - text.width() - 2, 0, text.width() + 2, text.height() + 1);
        p.drawRect(r.intersected(rect().adjusted(0, 0, -1, -1)));
    }

private:
    std::function<void()> m_onClick;
};

QString toDisplay(QString s)
{
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

} // namespace

void showButtonProperties(Editor &ed, QWidget *parent, int button)
{
    if (button < 0 || button >= kMaxButtons)
        return;
    if (!parent) {
        Form3 dlg(ed, button);
        dlg.exec();
        return;
    }
    // Built once per parent window and filled at every open; built again
    // only when the layout's twips per pixel changed.
    static const QString kName = QStringLiteral("Form3");
    QPointer<Form3> dlg = parent->findChild<Form3 *>(kName, Qt::FindDirectChildrenOnly);
    if (dlg && !dlg->reusableFor(ed)) {
        delete dlg;
        dlg = nullptr;
    }
    if (dlg) {
        dlg->reopen(button);
    } else {
        dlg = new Form3(ed, button, parent);
        dlg->setObjectName(kName);
    }
    dlg->exec();
    // Its window goes with the close: the next open places and frames a new
    // one as it does for a new dialog (a window shown before would be placed
    // by its old frame).
    if (dlg) {
        dlg->hide();
        if (QWindow *w = dlg->windowHandle())
            w->destroy();
    }
}

QSize Form3::compactSize() { return QSize(kCompactW - kFrameW, kCompactH - kFrameH); }
QSize Form3::browsingSize() { return QSize(kBrowseW - kFrameW, kBrowseH - kFrameH); }

QRect Form3::tw(int left, int top, int width, int height) const
{
    return QRect(left / m_twipp, top / m_twipp, width / m_twipp, height / m_twipp);
}

bool &Form3::browseState()
{
    return ed.form1 ? ed.form1->BrowseState : g_browseFallback;
}

bool Form3::browsing() const { return !Command4->isEnabled(); }

Form3::Form3(Editor &e, int button, QWidget *parent)
    : QDialog(parent), ed(e), m_button(std::clamp(button, 0, kMaxButtons - 1))
{
    m_twipp = core::usableTwipp(ed.doc.Twipp);
    setWindowTitle(tr("Button Properties"));
    makeDialog(this);
    setFont(windowFont());

    Label1[0] = new QLabel(tr("Name of Image for this button (e.g. btn001u.bmp)"), this);
    Label1[0]->setGeometry(tw(120, 120, 3975, 255));
    Text1[0] = new QLineEdit(this);
    Text1[0]->setObjectName(QStringLiteral("Text1_0"));
    Text1[0]->setGeometry(tw(120, 360, 2895, 285));
    Label1[0]->setBuddy(Text1[0]);
    Command4 = new QPushButton(tr("&Browse"), this);
    Command4->setAccessibleName(tr("Browse for the image"));
    Command4->setObjectName(QStringLiteral("Command4"));
    Command4->setGeometry(tw(3120, 360, 975, 285));

    Label1[1] = new QLabel(tr("Enter the Command or link for this button."), this);
    Label1[1]->setGeometry(tw(120, 840, 3135, 255));
    Command8 = new QPushButton(tr("&Quick Help"), this);
    Command8->setObjectName(QStringLiteral("Command8"));
    Command8->setGeometry(tw(3120, 840, 975, 255));
    Text1[1] = new QLineEdit(this);
    Text1[1]->setObjectName(QStringLiteral("Text1_1"));
    Text1[1]->setGeometry(tw(120, 1080, 2895, 285));
    Label1[1]->setBuddy(Text1[1]);
    // The image's Browse above has Alt+B: this one's key is its own.
    Command7 = new QPushButton(tr("Brow&se"), this);
    Command7->setAccessibleName(tr("Browse for the command's document or program"));
    Command7->setObjectName(QStringLiteral("Command7"));
    Command7->setGeometry(tw(3120, 1080, 975, 285));

    Label2 = new QLabel(tr("Commandline Argument (programs only)"), this);
    Label2->setGeometry(tw(120, 1560, 3135, 255));
    Label3 = new ClickLabel(tr("Quick Info"), this, [this] { quickInfoClicked(); });
    Label3->setObjectName(QStringLiteral("Label3"));
    {
        QFont u = Label3->font();
        u.setUnderline(true);
        Label3->setFont(u);
        // The theme's link colour, readable on a dark theme too.
        Label3->setForegroundRole(QPalette::Link);
    }
    Label3->setAlignment(Qt::AlignRight | Qt::AlignTop);
    Label3->setGeometry(tw(3240, 1560, 855, 255));
    Text1[2] = new QLineEdit(this);
    Text1[2]->setObjectName(QStringLiteral("Text1_2"));
    Text1[2]->setGeometry(tw(120, 1800, 3975, 285));
    Label2->setBuddy(Text1[2]);

    Label1[2] = new QLabel(tr("Enter any Descriptive Text for this button"), this);
    Label1[2]->setGeometry(tw(120, 2280, 3975, 255));
    Text1_3 = new PlainTextBox(this);
    Text1_3->setObjectName(QStringLiteral("Text1_3"));
    Text1_3->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1_3->setTabChangesFocus(true);
    Text1_3->setGeometry(tw(120, 2520, 3975, 1215));
    Label1[2]->setBuddy(Text1_3);

    Check1 = new QCheckBox(tr("Exit Corvela when this button is clicked."), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setGeometry(tw(120, 3960, 3975, 255));

    Command1 = new QPushButton(tr("&OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true); // Return in a field is OK
    Command3 = new QPushButton(tr("&Cancel"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command2 = new QPushButton(tr("&Help"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    setTabOrders();

    connect(Text1[0], &QLineEdit::textChanged, this, &Form3::imageChanged);
    connect(Command4, &QPushButton::clicked, this, &Form3::imageBrowseClicked);
    connect(Command7, &QPushButton::clicked, this, &Form3::commandBrowseClicked);
    connect(Command8, &QPushButton::clicked, this, &Form3::quickHelpClicked);
    connect(Command2, &QPushButton::clicked, this, &Form3::helpClicked);
    connect(Command1, &QPushButton::clicked, this, &Form3::okClicked);
    connect(Command3, &QPushButton::clicked, this, &Form3::cancelClicked);

    fill(m_button);
    // Text the menu file cannot hold is kept out of the fields from here on.
    for (QLineEdit *t : Text1)
        guardFileText(t, ed.desk);
    guardFileText(Text1_3, ed.desk);
}

Form3::Browser &Form3::browser()
{
    if (m_browser)
        return *m_browser;
    m_browser = std::make_unique<Browser>();
    Browser &b = *m_browser;
    // Made hidden, as the compact form has them; setBrowsing shows them.
    b.Command5 = new QPushButton(tr("&Refresh List"), this);
    b.Command5->setObjectName(QStringLiteral("Command5"));
    b.Command5->setGeometry(tw(120, 4320, 3975, 375));
    b.Command5->hide();
    // Help has Alt+H: the browser's Hide has a key of its own.
    b.Command6 = new QPushButton(tr("H&ide"), this);
    b.Command6->setObjectName(QStringLiteral("Command6"));
    b.Command6->setGeometry(tw(120, 4920, 3975, 375));
    b.Command6->hide();
    b.Check2 = new QCheckBox(tr("Stretch to Fit"), this);
    b.Check2->setObjectName(QStringLiteral("Check2"));
    b.Check2->setGeometry(tw(240, 5400, 1335, 255));
    b.Check2->hide();
    b.Label4 = new QLabel(this);
    b.Label4->setObjectName(QStringLiteral("Label4"));
    b.Label4->setTextFormat(Qt::PlainText); // a file name, never markup
    b.Label4->setAlignment(Qt::AlignRight | Qt::AlignTop);
    b.Label4->setGeometry(tw(1680, 5400, 2415, 255));
    b.Label4->hide();

    b.Frame1 = new QGroupBox(tr("Available Images"), this);
    b.Frame1->setObjectName(QStringLiteral("Frame1"));
    b.Frame1->setGeometry(tw(4320, 120, 3975, 6015));
    b.Frame1->hide();
    for (int i = 0; i < 8; ++i) {
        b.Images1[i] = new ImageSlot(i, b.Frame1);
        b.Images1[i]->setGeometry(tw(kSlotLeft, kSlotTop0 + i * kSlotStep, kSlotW, kSlotH));
        connect(b.Images1[i], &ImageSlot::clicked, this, &Form3::slotClicked);
        connect(b.Images1[i], &ImageSlot::hovered, this, &Form3::slotHovered);
    }
    b.VScroll1 = new QScrollBar(Qt::Vertical, b.Frame1);
    b.VScroll1->setObjectName(QStringLiteral("VScroll1"));
    b.VScroll1->setGeometry(tw(3600, 240, 255, 5655));
    b.VScroll1->setRange(0, 0);
    b.VScroll1->setSingleStep(1);
    b.VScroll1->setPageStep(1);
    b.VScroll1->setFocusPolicy(Qt::StrongFocus);
    b.Shape1 = new SelectionShape(b.Frame1);
    b.Shape1->hide();
    // The selection frame sized from slot 0.
    const QRect s0 = b.Images1[0]->geometry();
    b.Shape1->setGeometry(s0.left() - 2, s0.top() - 2, s0.width() + 5, s0.height() + 5);

    connect(b.Command6, &QPushButton::clicked, this, &Form3::hideClicked);
    connect(b.Command5, &QPushButton::clicked, this, &Form3::RefreshList);
    connect(b.Check2, &QCheckBox::clicked, this, &Form3::stretchClicked);
    connect(b.VScroll1, &QScrollBar::valueChanged, this, [this](int v) {
        ImageInd = v;
        ShowImages();
    });
    setTabOrders();
    return b;
}

void Form3::setTabOrders()
{
    // Tab order as the author moves through the fields; the browser's
    // controls take their places once they are made.
    Browser none;
    const Browser &b = m_browser ? *m_browser : none;
    QWidget *order[] = {Text1[0], Text1[1], Check1, Command1, Command2, Command3, Command4, b.VScroll1,
                        Text1[2], b.Command5, b.Command6, b.Check2, Text1_3, Command7, Command8, Label3};
    QWidget *prev = nullptr;
    for (QWidget *w : order) {
        if (!w)
            continue;
        if (prev)
            setTabOrder(prev, w);
        prev = w;
    }
}

bool Form3::reusableFor(const Editor &e) const
{
    return &e == &ed && m_twipp == core::usableTwipp(e.doc.Twipp);
}

void Form3::reopen(int button)
{
    // Everything an author can change in the dialog goes back to how a new
    // one starts; the fields are filled again below.
    m_filtering = false;
    List1.clear();
    ImageInd = 0;
    if (m_browser) {
        Browser &b = *m_browser;
        {
            const QSignalBlocker block(b.VScroll1);
            b.VScroll1->setRange(0, 0);
            b.VScroll1->setValue(0);
        }
        for (ImageSlot *slot : b.Images1) {
            slot->clearFile();
            slot->setStretch(false);
        }
        {
            const QSignalBlocker block(b.Check2);
            b.Check2->setChecked(false);
        }
        b.Label4->clear();
        b.Shape1->hide();
    }
    Command1->setDefault(true);
    setResult(0);
    fill(std::clamp(button, 0, kMaxButtons - 1));
}

void Form3::fill(int button)
{
    m_button = button;
    // 1. compact form
    setBrowsing(false);
    // 2. right edge five pixels from the screen's edge once grown; centred
    // on a fixed height
    // The frame counts: the whole window, grown, ends five pixels from the
    // screen's right edge.
    placeWindow(this, [this](QSize outer) {
        const QSize scr = ed.desk.screenPixels();
        const int frameW = outer.width() - width();
        const int grownW = browsingSize().width() / m_twipp + frameW;
        return QPoint(scr.width() - grownW - 5, (scr.height() * m_twipp - 8340) / 2 / m_twipp);
    });
    // 4. the fields from the button's record (setting a text also clears
    // what the field had to undo)
    const ButtonRecord &b = ed.menu.buttons[m_button];
    Text1[0]->setText(b.ButtImage); // the path filter runs
    const QString dir = ed.desk.programDir();
    // The volume is looked up only for a command that needs it.
    Text1[1]->setText(expandMenuDirCommand(b.ButtCmd, dir, [&dir] { return GetFile::volumeOf(dir); }));
    Text1[2]->setText(b.ButtArg);
    m_descStored = b.ButtDesc;
    m_descShown = toDisplay(b.ButtDesc);
    Text1_3->setPlainText(m_descShown);
    // Ticked only for the flag that ends the menu on the disc, so that OK
    // never changes what a click does.
    Check1->setChecked(core::endsMenu(b.ButtExit));
    // 5. a button without an image starts with the directory's first bitmap
    if (Text1[0]->text().isEmpty()) {
        const QStringList bmps = ed.desk.listFiles(QStringLiteral("*.bmp"));
        for (const QString &n : bmps) {
            if (!n.startsWith(QLatin1Char('.')) && unstorableBitmapName(n).isEmpty()) {
                Text1[0]->setText(n);
                break;
            }
        }
    }
    // 6. the file source is the program directory (read by RefreshList)
    // 7. the browser as it was left
    if (browseState())
        imageBrowseClicked();

    Text1[0]->setFocus();
}

Form3::~Form3() = default;

void Form3::setBrowsing(bool on)
{
    const QSize s = on ? browsingSize() : compactSize();
    setFixedSize(s.width() / m_twipp, s.height() / m_twipp);
    const int top = on ? kButtonsTopBrowse : kButtonsTopCompact;
    Command1->setGeometry(tw(240, top, 1215, 375));
    Command3->setGeometry(tw(1560, top, 1215, 375));
    Command2->setGeometry(tw(2880, top, 1215, 375));
    Command4->setEnabled(!on);
    // The compact form cuts the browser off: its controls are hidden too,
    // so that the Tab key never goes where the author cannot see. Until
    // the browser is first opened they are not made at all.
    if (!on && !m_browser)
        return;
    Browser &b = browser();
    for (QWidget *w : {static_cast<QWidget *>(b.Command5), static_cast<QWidget *>(b.Frame1),
                       static_cast<QWidget *>(b.Command6), static_cast<QWidget *>(b.Check2),
                       static_cast<QWidget *>(b.Label4)})
        w->setVisible(on);
}

void Form3::imageChanged(const QString &text)
{
    if (m_filtering)
        return;
    QString clean;
    int before = 0;
    const int cursor = Text1[0]->cursorPosition();
    if (!stripPathCharacters(text, &clean, cursor, &before))
        return;
    m_filtering = true;
    ed.desk.messageBox(this, checktext::kPathInImageField, MsgOkOnly);
    Text1[0]->setText(clean);
    Text1[0]->setCursorPosition(std::max(0, cursor - before));
    m_filtering = false;
}

void Form3::imageBrowseClicked()
{
    RefreshList();
    setBrowsing(true);
    browseState() = true;
}

void Form3::hideClicked()
{
    setBrowsing(false);
    browseState() = false;
}

void Form3::RefreshList()
{
    // 1-2. the bitmaps of the program directory, sorted without regard to case
    QStringList names;
    const QStringList files = ed.desk.listFiles(QStringLiteral("*.bmp"));
    for (const QString &n : files) {
        if (!n.startsWith(QLatin1Char('.'))) // hidden files are not offered
            names << n;
    }
    std::stable_sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    List1 = names;
    // 3-4.
    ImageInd = 0;
    {
        QScrollBar *bar = browser().VScroll1;
        const bool old = bar->blockSignals(true);
        bar->setRange(0, std::max<qsizetype>(0, List1.size() - 1));
        bar->setValue(0);
        bar->blockSignals(old);
    }
    // 5.
    ShowImages();
}

void Form3::ShowImages()
{
    Browser &b = browser();
    b.Shape1->hide();
    const QSize slot(kSlotW / m_twipp, kSlotH / m_twipp);
    for (int i = 0; i < 8; ++i) {
        const qsizetype pos = qsizetype(ImageInd) + i;
        if (ImageInd >= 0 && pos < List1.size()) {
            const QString &name = List1.at(pos);
            b.Images1[i]->setFile(name, PreviewCache::instance().get(ed.desk.pathOf(name), slot));
            if (name == Text1[0]->text()) {
                moveShapeTo(i);
                b.Shape1->show();
            }
        } else {
            b.Images1[i]->clearFile();
        }
        b.Images1[i]->setGeometry(tw(kSlotLeft, kSlotTop0 + i * kSlotStep, kSlotW, kSlotH));
        b.Images1[i]->show();
    }
    b.Shape1->raise();
}

void Form3::moveShapeTo(int slot)
{
    Browser &b = browser();
    const QRect s = b.Images1[slot]->geometry();
    b.Shape1->move(b.Shape1->x(), s.top() - 2);
}

void Form3::slotClicked(int k)
{
    if (k < 0 || k >= 8)
        return;
    Browser &b = browser();
    // A bitmap whose name the menu file cannot hold is not taken.
    if (const QString refusal = unstorableBitmapName(b.Images1[k]->fileName()); !refusal.isEmpty()) {
        ed.desk.messageBox(this, refusal, MsgOkOnly);
        return;
    }
    moveShapeTo(k);
    b.Shape1->show();
    b.Shape1->raise();
    Text1[0]->setText(b.Images1[k]->fileName());
}

void Form3::slotHovered(int k)
{
    if (k < 0 || k >= 8)
        return;
    Browser &b = browser();
    const QString n = b.Images1[k]->fileName();
    if (b.Label4->text() != n)
        b.Label4->setText(n);
}

void Form3::stretchClicked()
{
    Browser &b = browser();
    const bool on = b.Check2->isChecked();
    for (ImageSlot *s : b.Images1) {
        s->setStretch(on);
        s->update();
    }
    ShowImages();
}

void Form3::commandBrowseClicked()
{
    GetFile chooser(ed.desk, ed.desk.programDir(), this);
    if (ed.form1)
        chooser.setWindowIcon(ed.form1->windowIcon());
    chooser.setWindowTitle(tr("Open Document or Program..."));
    chooser.Label1->setText(tr("Locate below the program or file you wish to open. Once you "
                                           "have located the file, then click \"OK\"."));
    const int rc = chooser.exec();
    // A close through the window frame sets no results: nothing was chosen.
    if (rc != QDialog::Accepted || GetFile::Cancelled || GetFile::ChosenFile.isEmpty())
        return;
    Text1[1]->setText(commandFromChosenFile(GetFile::ChosenDir, GetFile::ChosenFile,
                                            GetFile::volumeOf(GetFile::ChosenDir)));
}

void Form3::quickHelpClicked()
{
    Form4 card(ed.desk, this);
    card.exec();
}

void Form3::quickInfoClicked()
{
    const QStringList lines{
        tr("Typical use DOES NOT require any use of Commandline Arguments."),
        QString(),
        tr("Use %CD% to indicate the CD drive, such that G:\\dir\\doc.ext would be %CD%:\\dir\\doc.ext"),
        tr(" Please note the retention of the colon sign (:) in the argument above."),
        QString(),
        tr("See Help for full instructions (Press F1 after you click OK below)"),
    };
    ed.desk.messageBox(this, lines.join(QLatin1Char('\r')), MsgInformation);
}

void Form3::helpClicked()
{
    ed.help(this);
}

QString Form3::description() const
{
    const QString shown = Text1_3->toPlainText();
    if (shown == m_descShown)
        return m_descStored; // untouched: kept exactly as it was
    QString s = shown;
    s.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return s;
}

void Form3::okClicked()
{
    CheckEnv env;
    env.lookup = [this](const QString &n) { return ed.desk.lookup(n); };
    env.imageProblem = [this](const QString &disk) {
        return probeBitmap(ed.desk.pathOf(disk)).message(disk);
    };
    const CheckResult r = checkButtonFields(Text1[0]->text(), Text1[1]->text(), env);
    if (r.command != Text1[1]->text())
        Text1[1]->setText(r.command);
    for (const CheckMessage &m : r.messages)
        ed.desk.messageBox(this, m.text, m.style, m.title);
    if (r.stop)
        return;
    if (r.question) {
        const CheckMessage &q = r.question->box;
        if (ed.desk.messageBox(this, q.text, q.style, q.title) != AnsYes) {
            if (r.question->selectCommandOnNo)
                Text1[1]->selectAll();
            Text1[1]->setFocus();
            return;
        }
    }
    commit(r.imageOnDisk);
    accept();
}

void Form3::commit(const QString &imageOnDisk)
{
    if (ed.form1)
        ed.form1->loadButtonPicture(m_button, imageOnDisk);
    ButtonRecord &b = ed.menu.buttons[m_button];
    b.ButtImage = Text1[0]->text();
    b.ButtExit = Check1->isChecked() ? 1 : 0;
    b.ButtCmd = Text1[1]->text();
    b.ButtArg = Text1[2]->text();
    b.ButtDesc = description();
    ed.doc.Dirty = true;
    if (!ed.form1)
        return;
    // A new picture may change the button's size: lay the buttons out again.
    ed.form1->GoForIt3();
    // The text area shows the text of the button just edited (the default
    // text when it has none, as when the mouse is over it).
    if (b.ButtDesc.isEmpty()) {
        ed.form1->showDefaultText();
    } else {
        ed.form1->showText(b.ButtDesc);
    }
}

void Form3::cancelClicked()
{
    reject();
}

} // namespace cv
