/*
 * Shows a disc menu at its real place and size and lets the author change it by mouse and
 * keyboard. The elements hand their mouse events to elementMouse, which picks the handler by role;
 * handlers write new edges or a new anchor into ed.menu and then call TextSize, MinSize or
 * GoForIt3 to place the widgets from it. GoForIt3 loads pictures, asks shownNow for the layout and
 * writes the button places back into the records. The entry animation moves only the button
 * widgets, so layouts, nudges and button presses end it before they touch places.
 */
#include "form1.h"
#include "ui/windows.h"

#include <QCloseEvent>
#include <QKeyEvent>

#include "document/editor.h"
#include "ui/windowhooks.h"
#include "ui/play/testrun.h"
#include "ui/canvas/menutext.h"
#include "model/animation.h"
#include "ui/settings/form2.h"

#include <QAccessible>
#include <QComboBox>
#include <QFont>
#include <QPainter>
#include <QShortcut>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace cv {

namespace {

// Being fixed in twips, a handle changes its pixel size with Twipp: at 15 twips to the pixel it is
// 5 pixels wide.
constexpr int kHandleTwips = 75; // handle size, fixed in twips

// Only marked for translation here; tr() looks it up when the message is shown. The context given
// must stay the class name, or the lookup finds nothing.
const char *const kControlAreaText = QT_TRANSLATE_NOOP("cv::Form1", "While this area will not be visible in your final menu, if the User clicks on the left half of "
    "this area the menu will minimise, and if s/he clicks the right half the menu will exit. If you "
    "use this feature you should design your background image (or minimize/maximize images) "
    "accordingly.");

// Handles run round the frame, so those opposite each other share a cursor. The text area has 0 to
// 7 and the control area 8 to 15; as 8 is a multiple of 4, one rule serves both, and handle 10
// gets the cursor of handle 2.
Qt::CursorShape handleCursor(int i)
{
    switch (i % 4) {
    case 0: return Qt::SizeFDiagCursor; // corner, north-west to south-east
    case 1: return Qt::SizeVerCursor;   // top or bottom edge
    case 2: return Qt::SizeBDiagCursor; // corner, north-east to south-west
    default: return Qt::SizeHorCursor;  // right or left edge
    }
}

} // namespace

Form1::Form1(Editor &e, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::Tool), ed(e)
{
    attachWindows(ed);
    installTestRunKey(ed, this);
    setObjectName(QStringLiteral("Form1"));
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    // Must come before the elements are made: the place functions turn twips into pixels with it.
    Twipp = core::usableTwipp(ed.doc.Twipp);
    CapDrag = -1;
    setShownTitle(this, ed.menu.caption);

    using E = CanvasElement;
    // Created bottom to top: each new child is drawn above the ones before.
    Image1 = new E(this, E::Background, 0, QStringLiteral("Image1"));
    Label1 = new E(this, E::Text, 0, QStringLiteral("Label1"));
    Shape1 = new E(this, E::TextFrame, 0, QStringLiteral("Shape1"));
    MinButt = new E(this, E::ControlArea, 0, QStringLiteral("MinButt"));
    Shape2 = new E(this, E::ControlFrame, 0, QStringLiteral("Shape2"));
    for (int i = 0; i < 4; ++i)
        Line1[i] = new E(this, E::Symbol, i, QStringLiteral("Line1_%1").arg(i));
    // The square is made before its handle and so lies beneath it; the handle on top gets the
    // mouse, and elementMouse does nothing for a square. Both start hidden until their area is
    // selected.
    for (int i = 0; i < 16; ++i) {
        HandFill[i] = new E(this, E::HandleSquare, i, QStringLiteral("HandFill_%1").arg(i));
        Handl1[i] = new E(this, E::Handle, i, QStringLiteral("Handl1_%1").arg(i));
        Handl1[i]->setCursor(handleCursor(i));
        Handl1[i]->twips = QRect(0, 0, kHandleTwips, kHandleTwips);
        HandFill[i]->twips = Handl1[i]->twips;
        placeRect(Handl1[i], Handl1[i]->twips);
        placeRect(HandFill[i], HandFill[i]->twips);
        Handl1[i]->hide();
        HandFill[i]->hide();
    }
    Line3 = new E(this, E::Marker, 0, QStringLiteral("Line3"));
    Line3->penWidth = 3;
    Line3->color = Qt::red;
    for (int i = 0; i < 2; ++i) {
        Line2[i] = new E(this, E::Marker, i, QStringLiteral("Line2_%1").arg(i));
        Line2[i]->penWidth = 2;
        Line2[i]->color = Qt::red;
        Line2[i]->hide();
    }
    Line3->hide();
    const QPixmap defPic = defaultButtonPicture();
    // All button widgets are made once, and widget i stands for ed.menu.buttons[i]. Layouts only
    // show and hide them, so a change of the button count creates and deletes nothing.
    for (int i = 0; i < kMaxButtons; ++i) {
        LButton[i] = new E(this, E::Button, i, QStringLiteral("LButton_%1").arg(i));
        LButton[i]->setPicture(defPic);
        placeAt(LButton[i], QPoint(0, 0));
        if (i > 0)
            LButton[i]->hide();
    }
    picSwap = new E(this, E::Swap, 0, QStringLiteral("picSwap"));
    picSwap->hide();
    m_focusMark = new E(this, E::FocusMark, 0, QStringLiteral("FocusMark"));
    m_focusMark->hide();

    // F6 goes back to the settings window.
    auto *toSettings = new QShortcut(QKeySequence(Qt::Key_F6), this);
    toSettings->setContext(Qt::WindowShortcut);
    connect(toSettings, &QShortcut::activated, this, [this] {
        if (ed.form2 && ed.form2->isVisible())
            ed.form2->activateWindow();
    });

    // The placeholder is drawn only when a layout finds no background to
    // show: usually a real one follows at once, and drawing its text costs.
    placeAt(Image1, QPoint(0, 0));
    resize(kPlaceholderSize);

    Shape1->hide();
    Label1->hide();
    placeRect(Label1, QRect());
    placeRect(Shape1, QRect());
    placeRect(MinButt, QRect());
    placeRect(Shape2, QRect());

    // Each timeout asks for one more frame. ButtAni starts the timer and endAnimation stops it.
    m_aniTimer = new QTimer(this);
    m_aniTimer->setTimerType(Qt::PreciseTimer);
    m_aniTimer->setInterval(1);
    connect(m_aniTimer, &QTimer::timeout, this, &Form1::animationTick);
}

Form1::~Form1()
{
    // The timer is a child, deleted only by the base class after this class's own members are
    // gone, so it is stopped while they still exist.
    m_aniTimer->stop();
}

// ---- placing elements -----------------------------------------------------

void Form1::placeRect(CanvasElement *e, const QRect &tw)
{
    e->twips = tw;
    // Both edges are converted and the size is their difference, so two rectangles that share an
    // edge in twips also share it in pixels. Converting the width by itself could leave a gap or
    // an overlap of one pixel. Negative sizes become zero.
    const int x1 = pixelsOf(tw.left(), Twipp);
    const int y1 = pixelsOf(tw.top(), Twipp);
    const int x2 = pixelsOf(tw.left() + tw.width(), Twipp);
    const int y2 = pixelsOf(tw.top() + tw.height(), Twipp);
    e->setGeometry(x1, y1, std::max(0, x2 - x1), std::max(0, y2 - y1));
}

void Form1::placeAt(CanvasElement *e, QPoint tw)
{
    // A picture is never scaled: its pixel size fixes the widget's size, and the twips size is
    // derived from it. The 32 x 32 default picture counts as 480 x 480 twips at 15 to the pixel.
    // After setPicture this has to run again, or the element keeps the size of the former picture.
    const QSize s = twipsSize(e);
    e->twips = QRect(tw, s);
    e->setGeometry(pixelsOf(tw.x(), Twipp), pixelsOf(tw.y(), Twipp), e->pictureSize().width(),
                   e->pictureSize().height());
}

void Form1::placeLine(CanvasElement *e, const QLineF &tw)
{
    e->line = tw;
    const double t = Twipp;
    // Rounded down, not towards zero, so that lines left of or above the window keep their
    // distance: at 15 twips to the pixel, -1 gives pixel -1, where the cast alone would give 0.
    const int x1 = int(std::floor(tw.x1() / t)), y1 = int(std::floor(tw.y1() / t));
    const int x2 = int(std::floor(tw.x2() / t)), y2 = int(std::floor(tw.y2() / t));
    // The widget clips what it draws, so the box gets room for the pen on all sides. A pen of 3
    // pixels gives a margin of 5.
    const int pad = e->penWidth + 2;
    const QRect box = QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2)))
                          .adjusted(-pad, -pad, pad, pad);
    e->twips = QRect(QPoint(int(std::min(tw.x1(), tw.x2())), int(std::min(tw.y1(), tw.y2()))),
                     QPoint(int(std::max(tw.x1(), tw.x2())), int(std::max(tw.y1(), tw.y2()))));
    e->setGeometry(box);
    // A line may change within the same box, for instance to the other diagonal; setGeometry then
    // sees no change and would not repaint.
    e->update();
}

QSize Form1::twipsSize(const CanvasElement *e) const
{
    return e->pictureSize() * Twipp;
}

int Form1::buttonCount() const
{
    return core::shownButtonCount(ed.menu.buttonCount);
}

// Works from the window's present size and the pictures the buttons hold now. Call it only after
// the background has sized the window and the button pictures are loaded, or the places belong to
// the former ones.
core::ShownMenu Form1::shownNow() const
{
    QList<QSize> sizes;
    for (int i = 0; i < buttonCount(); ++i)
        sizes << LButton[i]->pictureSize();
    return shownMenu(ed.menu, size(), sizes, ed.desk.screenPixels(), Twipp);
}

Edges Form1::textEdges() const
{
    return {ed.menu.FTX1, ed.menu.FTY1, ed.menu.FTX2, ed.menu.FTY2};
}

Edges Form1::controlEdges() const
{
    return {ed.menu.MNX1, ed.menu.MNY1, ed.menu.MNX2, ed.menu.MNY2};
}

// Changes the model only. The callers follow it with TextSize, which brings the label, frame and
// handles to the new edges.
void Form1::setTextEdges(const Edges &e)
{
    ed.menu.FTX1 = e.L;
    ed.menu.FTY1 = e.T;
    ed.menu.FTX2 = e.R;
    ed.menu.FTY2 = e.B;
}

// Changes the model only; MinSize has to follow to move the widgets.
void Form1::setControlEdges(const Edges &e)
{
    ed.menu.MNX1 = e.L;
    ed.menu.MNY1 = e.T;
    ed.menu.MNX2 = e.R;
    ed.menu.MNY2 = e.B;
}

// Called on each mouse move, so an unchanged text costs no repaint. It also leaves a hidden label
// hidden; only a different text brings the label out, for which the constructor has hidden it.
void Form1::setLabelText(const QString &t)
{
    if (Label1->text == t)
        return;
    Label1->text = t;
    Label1->update();
    if (Label1->isHidden())
        Label1->show();
}

// The range is cut to the handles that exist: -1 to 20 shows 0 to 15, and a first above last shows
// none. Without textFrame the frame is left as it is, not hidden.
void Form1::showSelection(int first, int last, bool textFrame)
{
    for (int i = std::max(0, first); i <= std::min(15, last); ++i) {
        Handl1[i]->show();
        HandFill[i]->show();
    }
    if (textFrame)
        Shape1->show();
}

void Form1::showTextHandles(bool show)
{
    for (int i = 0; i < 8; ++i) {
        Handl1[i]->setVisible(show);
        HandFill[i]->setVisible(show);
    }
}

void Form1::showControlHandles(bool show)
{
    for (int i = 8; i < 16; ++i) {
        Handl1[i]->setVisible(show);
        HandFill[i]->setVisible(show);
    }
}

// Takes 0 for the text area or 8 for the control area. It moves only the handles; TextSize and
// MinSize then copy their places to the squares.
void Form1::placeHandles(int first, const Edges &e)
{
    const std::array<QPoint, 8> at = handlePlaces(e, Twipp);
    for (int i = 0; i < 8; ++i)
        placeRect(Handl1[first + i], QRect(at[size_t(i)], QSize(kHandleTwips, kHandleTwips)));
}

// With names given, the lookup uses that one reading of the directory; without, it asks the desk
// anew. When the file is not found or cannot be read, the element keeps its old picture and place.
// On success its top left corner stays and only the size changes.
bool Form1::loadInto(CanvasElement *e, const QString &bareName, const DirNames *names, bool tell)
{
    const QString disk = names ? names->lookup(bareName) : ed.desk.lookup(bareName);
    if (disk.isEmpty())
        return false;
    QPixmap pm;
    QString problem;
    if (!m_cache.load(ed.desk.pathOf(disk), &pm, &problem)) {
        notePictureProblem(problem, tell);
        return false;
    }
    e->setPicture(pm);
    placeAt(e, e->twips.topLeft());
    return true;
}

// ---- layout -----------------------------------------------------------------

void Form1::GoForIt3()
{
    if (ed.doc.busy)
        return;
    // A layout puts every button at its new place; a preview still
    // playing would move them back to old ones.
    if (m_animating)
        endAnimation();

    // The background and up to twenty button bitmaps: one look at the
    // directory answers for all of them.
    const DirNames names = ed.desk.names();

    // Background.
    const QString disk = names.lookup(ed.menu.background);
    // A name of three characters or fewer, or none at all, counts as no background.
    const bool present = disk.size() > 3;
    // NoImage says that a background is still to be read. While it is false and the file is
    // present, the picture is not read again, so whoever changes the background must set the flag
    // for the new one to appear.
    if (present && ed.doc.NoImage) {
        QPixmap pm;
        QString problem;
        if (m_cache.load(ed.desk.pathOf(disk), &pm, &problem)) {
            Image1->setPicture(pm);
            placeAt(Image1, QPoint(0, 0));
            m_backgroundShown = true;
        } else {
            notePictureProblem(problem, false); // the read has said it
        }
        showPlaceholderIfBare();
        // The window takes the background's size here, before shownNow reads that size for the
        // layout further down.
        resize(Image1->pictureSize());
        // Cleared even when the read failed, so a bad picture is not tried and noted again at
        // every layout.
        ed.doc.NoImage = false;
    } else if (!present && !ed.doc.NoImage) {
        // The shown background has gone: hide the buttons, keep the rest.
        for (CanvasElement *b : LButton)
            b->hide();
        // Lets a later layout read a background again as soon as one is present.
        ed.doc.NoImage = true;
        m_backgroundShown = false;
        return;
    } else if (Image1->picture.isNull()) {
        showPlaceholderIfBare();
        resize(Image1->pictureSize());
    }

    // Buttons.
    const int n = buttonCount();
    fillEmptyImageNames(ed.menu, n);
    for (int i = 1; i < n; ++i)
        loadInto(LButton[i], ed.menu.buttons[i].ButtImage, &names);
    // Pictures replaced just now (a background switched away from) are no
    // longer shown: the cache may let them go.
    m_cache.trim();
    // Laid out and placed as the menu is shown.
    const core::ShownMenu shown = shownNow();
    // The places found go to the widgets and into the records of the shown buttons. Records beyond
    // the count keep their old left and top.
    for (int i = 0; i < kMaxButtons; ++i) {
        if (i < n) {
            const QPoint at = pointOf(shown.entry.place[size_t(i)]);
            placeAt(LButton[i], at);
            ed.menu.buttons[i].left = at.x();
            ed.menu.buttons[i].top = at.y();
            LButton[i]->show();
        } else {
            LButton[i]->hide();
        }
    }

    // Screen position.
    m_winPos = pointOf(shown.place);
    move(m_winPos);

    ed.doc.Dirty = true;
    TextSize();
    MinSize();
    placeFocusMark();
    show();
    emit laidOut();
}

// Brings the text area's widgets to the edges held in ed.menu. The handles are placed first,
// because the squares copy their places from them at the end. The label's colour is worked out
// anew as well, from the menu as it is shown now.
void Form1::TextSize()
{
    const Edges e = textEdges();
    placeHandles(0, e);
    if (e.width() >= 0 && e.height() >= 0) {
        const QRect r(e.L, e.T, e.width(), e.height());
        placeRect(Label1, r);
        placeRect(Shape1, r);
    } else {
        // Crossed edges show no text, as on the disc; the frame keeps its
        // last place for the handles to be taken from.
        placeRect(Label1, QRect(e.L, e.T, 0, 0));
    }
    for (int i = 0; i < 8; ++i)
        placeRect(HandFill[i], Handl1[i]->twips);
    Label1->color = textAreaColor(shownNow());
    Label1->update();
}

void Form1::MinSize()
{
    const Edges e = controlEdges();
    // The handles follow the edges even when the area is inverted, so they can still be reached
    // and dragged back.
    placeHandles(8, e);
    for (int i = 8; i < 16; ++i)
        placeRect(HandFill[i], Handl1[i]->twips);
    // An inverted area cannot be placed: frame, hit area and symbols stay.
    if (e.width() < 0 || e.height() < 0)
        return;
    const QRect r(e.L, e.T, e.width(), e.height());
    placeRect(MinButt, r);
    placeRect(Shape2, r);
    const std::array<QLineF, 4> sym = controlSymbols(e, Twipp);
    for (int i = 0; i < 4; ++i)
        placeLine(Line1[i], sym[size_t(i)]);
}

// Reads the directory anew and tells the user of a picture that cannot be read. The other buttons
// are not moved to suit the new size; that takes a GoForIt3. A number out of range is ignored.
void Form1::loadButtonPicture(int n, const QString &diskName)
{
    if (n < 0 || n >= kMaxButtons)
        return;
    loadInto(LButton[n], diskName, nullptr, true);
}

// Any picture already there stays, so after a failed read the former background remains on show.
void Form1::showPlaceholderIfBare()
{
    if (Image1->picture.isNull()) {
        Image1->setPicture(placeholderBackground());
        placeAt(Image1, QPoint(0, 0));
    }
}

// Each problem is kept in m_pictureProblems whether or not the user is told, so quiet reads during
// a layout leave a trace too.
void Form1::notePictureProblem(const QString &problem, bool tell)
{
    if (problem.isEmpty())
        return;
    m_pictureProblems << problem;
    if (tell)
        ed.message(problem);
}

// Unlike setLabelText this also sets the font, and it shows the label even when the text has not
// changed.
void Form1::showDefaultText()
{
    const core::ShownMenu shown = shownNow();
    Label1->setFont(textAreaFont(shown));
    Label1->color = textAreaColor(shown);
    Label1->text = ed.menu.DefTextStr;
    Label1->update();
    Label1->show();
}

QImage Form1::renderMenu()
{
    // Editing aids are left out of the picture.
    QList<QWidget *> hidden;
    // isVisibleTo asks whether a widget would show if the canvas did, so this also works while the
    // canvas itself is hidden. Only what is hidden here is listed, and so aids that were already
    // hidden stay so afterwards.
    auto hideIt = [&](QWidget *w) {
        if (w->isVisibleTo(this)) {
            w->hide();
            hidden << w;
        }
    };
    for (CanvasElement *h : Handl1)
        hideIt(h);
    for (CanvasElement *h : HandFill)
        hideIt(h);
    hideIt(Shape1);
    // The control area's frame and symbols too: the disc shows the
    // background there.
    hideIt(Shape2);
    for (CanvasElement *l : Line1)
        hideIt(l);
    hideIt(m_focusMark);
    hideIt(Line3);
    hideIt(Line2[0]);
    hideIt(Line2[1]);
    QImage img(size(), QImage::Format_RGB32);
    // A new QImage holds undefined pixels; the fill settles those that no widget paints.
    img.fill(Qt::black);
    render(&img);
    for (QWidget *w : hidden)
        w->show();
    return img;
}

// ---- mouse ------------------------------------------------------------------

void Form1::nudgeSelected(int dx, int dy)
{
    if (ed.doc.busy)
        return;
    if (m_animating)
        finishAnimation();
    // Steps come in pixels and the model holds twips: a Shift step of 10 pixels is 150 twips at 15
    // to the pixel.
    const int tx = dx * Twipp, ty = dy * Twipp;
    // The first handle of each set tells which area is selected: 0 for the text area, 8 for the
    // control area.
    if (Handl1[0]->isVisible()) {
        const Edges n = textEdges().moved(tx, ty);
        setTextEdges(n);
        TextSize();
        setLabelText(positionDisplay(n.L, n.T, Twipp));
    } else if (Handl1[8]->isVisible()) {
        const Edges n = controlEdges().moved(tx, ty);
        setControlEdges(n);
        MinSize();
        setLabelText(positionDisplay(n.L, n.T, Twipp));
    } else {
        // Without a selected area the whole group of buttons moves by its anchor, whichever button
        // has the focus mark. The label is set after the layout, to show the new position.
        ed.menu.anchorLeft += tx;
        ed.menu.anchorTop += ty;
        placeAt(LButton[0], QPoint(ed.menu.anchorLeft, ed.menu.anchorTop));
        GoForIt3();
        setLabelText(positionDisplay(ed.menu.anchorLeft, ed.menu.anchorTop, Twipp));
    }
    placeFocusMark();
    ed.doc.Dirty = true;
}

void Form1::keyPressEvent(QKeyEvent *e)
{
    const int step = (e->modifiers() & Qt::ShiftModifier) ? 10 : 1;
    // Shift is left out on purpose of the test: Shift+Enter still opens the selection, while Ctrl,
    // Alt or Meta pass the key on.
    const bool plain = !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    switch (e->key()) {
    case Qt::Key_Left: nudgeSelected(-step, 0); break;
    case Qt::Key_Right: nudgeSelected(step, 0); break;
    case Qt::Key_Up: nudgeSelected(0, -step); break;
    case Qt::Key_Down: nudgeSelected(0, step); break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Menu:
        if (!plain) {
            QWidget::keyPressEvent(e);
            return;
        }
        openSelected();
        break;
    case Qt::Key_F10:
        // An exact match: F10 alone, or with a further modifier beside Shift, goes to the base
        // class.
        if (e->modifiers() != Qt::ShiftModifier) {
            QWidget::keyPressEvent(e);
            return;
        }
        openSelected();
        break;
    default: QWidget::keyPressEvent(e); return;
    }
    e->accept();
}

// ---- the keyboard's selection -------------------------------------------------

int Form1::selectedElement() const
{
    // The areas have no selection field of their own: their visible handles are the selection, and
    // they win over m_focusButton. isVisibleTo keeps the answer right while the canvas is hidden.
    if (Handl1[0]->isVisibleTo(this))
        return TextElement;
    if (Handl1[8]->isVisibleTo(this))
        return ControlElement;
    // Checked against the present count, since the menu may have fewer buttons than when this one
    // was selected.
    if (m_focusButton >= 0 && m_focusButton < buttonCount())
        return m_focusButton;
    return NoElement;
}

void Form1::selectElement(int element)
{
    const int n = buttonCount();
    if (element == TextElement) {
        // As a click on the text area selects it.
        m_focusButton = -1;
        showControlHandles(false);
        TextSize();
        showTextHandles(true);
        Shape1->show();
        setLabelText(ed.menu.DefTextStr);
    } else if (element == ControlElement) {
        m_focusButton = -1;
        showTextHandles(false);
        MinSize();
        showControlHandles(true);
        setLabelText(ed.menu.DefTextStr);
    } else if (element >= 0 && element < n) {
        // Both sets of handles must go, because selectedElement looks at them first and would
        // still report an area.
        showTextHandles(false);
        showControlHandles(false);
        Shape1->hide();
        m_focusButton = element;
        CurButt = element;
        // What the player's text area shows for it, as under the pointer.
        const QString &desc = ed.menu.buttons[element].ButtDesc;
        setLabelText(desc.isEmpty() ? ed.menu.DefTextStr : desc);
    } else {
        // An element that does not exist clears only the button selection; handles on show stay,
        // and so does the area they select.
        m_focusButton = -1;
    }
    placeFocusMark();
    // Asked again rather than taken from the argument, as the argument may have named nothing. The
    // elements never take the real focus, so assistive tools learn of the change only through this
    // event.
    if (const int k = selectedElement(); k != NoElement) {
        CanvasElement *el = k == TextElement ? Label1 : k == ControlElement ? MinButt : LButton[k];
        if (QAccessible::isActive()) {
            QAccessibleEvent focus(el, QAccessible::Focus);
            QAccessible::updateAccessibility(&focus);
        }
    }
}

void Form1::openSelected()
{
    if (ed.doc.busy)
        return;
    if (m_animating)
        finishAnimation();
    const int k = selectedElement();
    if (k == TextElement) {
        if (ed.openTextDialog)
            ed.openTextDialog();
    } else if (k == ControlElement) {
        ed.message(tr(kControlAreaText), MsgOkOnly);
    } else if (k >= 0) {
        CurButt = k;
        if (ed.openButtonDialog)
            ed.openButtonDialog(CurButt);
    }
    // The keyboard comes back to the canvas, whichever window the desktop
    // would activate after the dialog.
    if (isVisible() && !isActiveWindow()) {
        activateWindow();
        setFocus(Qt::ActiveWindowFocusReason);
    }
}

bool Form1::focusNextPrevChild(bool next)
{
    // Tab never leaves the canvas (its elements take no focus): it steps
    // the selection on, buttons first, then the text area, then the
    // control area, and round again.
    const int n = buttonCount();
    QList<int> order;
    for (int i = 0; i < n; ++i)
        order << i;
    order << TextElement << ControlElement;
    const qsizetype at = order.indexOf(selectedElement());
    const qsizetype m = order.size();
    // Adding m - 1 steps back without a negative remainder. With three buttons there are five
    // entries: back from button 0 gives (0 + 4) % 5 = 4, the control area, and forward from there
    // gives (4 + 1) % 5 = 0. With nothing selected, Tab starts at the first entry and Shift+Tab at
    // the last.
    const qsizetype to = at < 0 ? (next ? 0 : m - 1) : (at + (next ? 1 : m - 1)) % m;
    selectElement(order[to]);
    return true;
}

void Form1::moveEvent(QMoveEvent *e)
{
    QWidget::moveEvent(e);
    // Pictures are drawn only where they are on the screen: draw what the
    // move has brought on it.
    Image1->revealOnScreen();
    for (CanvasElement *b : LButton)
        b->revealOnScreen();
    picSwap->revealOnScreen();
}

void Form1::closeEvent(QCloseEvent *e)
{
    // Closed by the window manager (Alt+F4 on the canvas): the author means
    // to leave the editor, which Exit's way does, asking first. The canvas
    // itself closes only with the settings window.
    if (!ed.ending && ed.form2) {
        // The event is refused before asking, so the canvas stays if the author decides to go on.
        // With ed.ending set, or without a settings window, the close goes through.
        e->ignore();
        ed.exitRequest();
        return;
    }
    QWidget::closeEvent(e);
}

// The focus mark depends on hasFocus, so it is worked out again here and when the focus leaves.
void Form1::focusInEvent(QFocusEvent *e)
{
    QWidget::focusInEvent(e);
    placeFocusMark();
}

void Form1::focusOutEvent(QFocusEvent *e)
{
    QWidget::focusOutEvent(e);
    placeFocusMark();
}

void Form1::placeFocusMark()
{
    // Around the selected button while the canvas has the keyboard.
    const int k = m_focusButton;
    if (k < 0 || k >= buttonCount() || m_animating || !hasFocus() || !LButton[k]->isVisibleTo(this)) {
        m_focusMark->hide();
        return;
    }
    // The mark stands 3 pixels outside the button: 38 x 38 around a 32 x 32 picture. It does not
    // follow the button by itself, so layouts and the end of an animation call this again.
    m_focusMark->setGeometry(LButton[k]->geometry().adjusted(-3, -3, 3, 3));
    m_focusMark->show();
}

// The order is the one Tab steps through in focusNextPrevChild; keep the two alike.
QList<CanvasElement *> Form1::accessibleElements() const
{
    QList<CanvasElement *> out;
    const int n = buttonCount();
    for (int i = 0; i < n; ++i)
        out << LButton[i];
    out << Label1 << MinButt;
    return out;
}

QString Form1::accessibleNameOf(const CanvasElement *e) const
{
    switch (e->role) {
    case CanvasElement::Button: {
        // Only the first line of the description is used, whatever ends it: from "Play" CR LF
        // "Now" the cut at LF leaves "Play" CR and the cut at CR leaves "Play". The first button
        // is then called "Button 1: Play".
        const ButtonRecord &b = ed.menu.buttons[std::clamp(e->index, 0, kMaxButtons - 1)];
        // What tells the button apart: its text, else its command, else
        // its picture.
        QString what = b.ButtDesc.section(QLatin1Char('\n'), 0, 0).section(QLatin1Char('\r'), 0, 0).trimmed();
        if (what.isEmpty())
            what = b.ButtCmd.trimmed();
        if (what.isEmpty())
            what = b.ButtImage.trimmed();
        const QString head = tr("Button %1").arg(e->index + 1);
        return what.isEmpty() ? head : head + QStringLiteral(": ") + what;
    }
    case CanvasElement::Text: return tr("Text area");
    case CanvasElement::ControlArea: return tr("Minimise/exit area");
    case CanvasElement::Background: return tr("Background");
    default: return QString();
    }
}

// The coordinates are twips within the element, not on the canvas. As a dragged element moves
// under the pointer, each handler adds the element's present place to them.
void Form1::elementMouse(CanvasElement *e, CanvasElement::MouseKind kind, int button, int shift, int x, int y)
{
    using E = CanvasElement;
    if (kind == E::Press) {
        setFocus(Qt::MouseFocusReason); // the arrow keys then work on the canvas
        // The keyboard's selection follows the mouse.
        m_focusButton = e->role == E::Button ? e->index : -1;
        placeFocusMark();
    }
    const int i = e->index;
    switch (e->role) {
    case E::Button:
        switch (kind) {
        case E::Press: buttonPress(i, button, shift, x, y); break;
        case E::Move: buttonMove(i, x, y); break;
        case E::Release: buttonRelease(i); break;
        case E::Click: buttonClick(i); break;
        case E::DoubleClick:
            CurButt = i;
            if (ed.openButtonDialog)
                ed.openButtonDialog(CurButt);
            break;
        }
        break;

    case E::Text:
        switch (kind) {
        case E::Press:
            showControlHandles(false);
            TextSize();
            showTextHandles(true);
            Shape1->show();
            if (button == 1) {
                DragX = x;
                DragY = y;
            } else {
                // Marks a press with another button than the left. Being negative it starts no
                // drag, and the release takes it as the sign to open the dialog.
                DragX = -2;
            }
            break;
        case E::Move:
            if (DragX > 0) {
                const Edges old = textEdges();
                // With the label at 1500, pressed at 300 and the pointer now at 450 within it, the
                // new left is 1500 + 450 - 300 = 1650. TextSize then moves the label, so the next
                // event is measured from the new place and the steps do not add up twice.
                const Edges n = old.movedTo(Label1->twips.left() + x - DragX, Label1->twips.top() + y - DragY);
                setTextEdges(n);
                TextSize();
                setLabelText(positionDisplay(n.L, n.T, Twipp));
                if (!(n == old))
                    ed.doc.Dirty = true; // a moved text area is a change to save
            } else if (Label1->text != ed.menu.DefTextStr) {
                setLabelText(ed.menu.DefTextStr);
            }
            break;
        case E::Release: {
            // Read before DragX is cleared, and cleared before the dialog opens, so that no drag
            // is left over when it returns.
            const bool dialog = DragX == -2;
            DragX = DragY = 0;
            if (dialog && ed.openTextDialog)
                ed.openTextDialog();
            break;
        }
        case E::Click:
            TextSize();
            showTextHandles(true);
            Shape1->show();
            break;
        case E::DoubleClick:
            if (ed.openTextDialog)
                ed.openTextDialog();
            break;
        }
        break;

    case E::ControlArea:
        switch (kind) {
        case E::Press:
            showTextHandles(false);
            MinSize();
            showControlHandles(true);
            if (button == 1) {
                MinX = x;
                MinY = y;
            } else {
                ed.message(tr(kControlAreaText), MsgOkOnly);
            }
            break;
        case E::Move:
            if (MinX > 0) {
                const Edges old = controlEdges();
                const Edges n = old.movedTo(MinButt->twips.left() + x - MinX, MinButt->twips.top() + y - MinY);
                setControlEdges(n);
                MinSize();
                setLabelText(positionDisplay(n.L, n.T, Twipp));
                if (!(n == old))
                    ed.doc.Dirty = true; // a moved control area is a change to save
            }
            break;
        case E::Release:
            MinX = MinY = 0;
            break;
        case E::Click:
            MinSize();
            showControlHandles(true);
            break;
        case E::DoubleClick:
            break;
        }
        break;

    case E::Handle:
        switch (kind) {
        case E::Press:
            CapDrag = i;
            ed.doc.Dirty = true;
            break;
        case E::Move:
            if (CapDrag >= 0 && CapDrag < 16) {
                const int g = 2 * Twipp;
                // The handle's place plus the pointer within it gives the pointer on the canvas,
                // and 2 pixels are added. At 15 twips to the pixel, a handle at 600 with the
                // pointer at 45 gives 600 + 45 + 30 = 675. TextSize or MinSize moves the handle
                // afterwards, so its place is read afresh each time.
                const QRect h = Handl1[CapDrag]->twips;
                const int nx = h.left() + x + g;
                const int ny = h.top() + y + g;
                if (CapDrag < 8) {
                    const Edges r = resizeByHandle(textEdges(), CapDrag, nx, ny, Twipp);
                    setTextEdges(r);
                    TextSize();
                    setLabelText(sizeDisplay(r, Twipp));
                } else {
                    const Edges r = resizeByHandle(controlEdges(), CapDrag, nx, ny, Twipp);
                    setControlEdges(r);
                    MinSize();
                    setLabelText(sizeDisplay(r, Twipp));
                }
            }
            break;
        case E::Release:
            CapDrag = -1;
            break;
        default:
            break;
        }
        break;

    case E::Background:
        // A click beside all elements drops the selection. A mere move only brings back the
        // default text, which a button's description had replaced while the pointer was over it.
        if (kind == E::Click) {
            m_focusButton = -1;
            placeFocusMark();
            showTextHandles(false);
            showControlHandles(false);
            Shape1->hide();
            setLabelText(ed.menu.DefTextStr);
        } else if (kind == E::Move) {
            if (Label1->text != ed.menu.DefTextStr)
                setLabelText(ed.menu.DefTextStr);
        }
        break;

    default:
        break;
    }
}

void Form1::buttonPress(int i, int button, int shift, int x, int y)
{
    if (m_animating)
        finishAnimation();
    MDown = button;
    DragX = x;
    DragY = y;
    // Shift must be the only modifier: Ctrl+Shift has code 3 and starts a plain drag of the group.
    if (button == 1 && shift == 1) {
        // Shift+drag: reorder.
        DragX = LButton[i]->twips.left();
        DragY = LButton[i]->twips.top();
        // Count and gap are taken once at the press and used until the drop, so that the marker
        // and the new order rest on the same numbers.
        ReordCnt = buttonCount();
        ReordGap = ed.menu.gap * Twipp;
        DropIdx = i;
        // The marker lines wait 10 pixels left of the window, so showing them here displays
        // nothing until the first move places them.
        const int off = -10 * Twipp;
        placeLine(Line3, QLineF(off, Line3->line.y1(), off, Line3->line.y2()));
        for (CanvasElement *l : Line2)
            placeLine(l, QLineF(off, l->line.y1(), off, l->line.y2()));
        Line3->show();
        Line2[0]->show();
        Line2[1]->show();
        ReorderIt = true;
    } else if (button == 1) {
        MovedIt = true;
    }
}

void Form1::buttonMove(int i, int x, int y)
{
    // What the player's text area will show under the pointer.
    const QString &desc = ed.menu.buttons[i].ButtDesc;
    setLabelText(desc.isEmpty() ? ed.menu.DefTextStr : desc);

    // A Shift+drag reorders and never moves the group: MovedIt may still
    // be set by a left press that ended off the button, and DragX/DragY
    // then hold the pressed button's place, not a point on it.
    if (MovedIt && !ReorderIt) {
        ++XCount;
        if (MDown == 1) {
            // The first six moves are passed over, so a slightly shaky click does not shift the
            // menu; the seventh moves it.
            if (XCount > 6) {
                const int dx = x - DragX;
                const int dy = y - DragY;
                const int n = buttonCount();
                for (int j = 0; j < n; ++j)
                    placeAt(LButton[j], LButton[j]->twips.topLeft() + QPoint(dx, dy));
                // During the drag only the anchor is written to the model. The records' left and
                // top follow in the layout that buttonRelease runs.
                ed.menu.anchorLeft = LButton[0]->twips.left();
                ed.menu.anchorTop = LButton[0]->twips.top();
            }
            setLabelText(positionDisplay(LButton[0]->twips.left(), LButton[0]->twips.top(), Twipp));
        } else if (MDown == 2) {
            if (std::abs(DragX - x) > 16 * Twipp || std::abs(DragY - y) > 16 * Twipp)
                MDown = 1;
        }
    }

    if (ReorderIt && MDown != 0) {
        QList<QRect> shown;
        for (int j = 0; j < ReordCnt; ++j)
            shown << LButton[j]->twips;
        const bool vertical = ed.menu.AlignVal == 0;
        // The buttons stand still while reordering, so the pressed button's place in DragX plus
        // the pointer within it is the pointer on the canvas: 1500 + 120 = 1620. The index names a
        // gap between buttons, not a button, which is why it may equal the count: that is the gap
        // after the last.
        DropIdx = std::clamp(dropIndex(vertical, QPoint(x + DragX, y + DragY), shown), 0, ReordCnt);
        const InsertionMarker mk = insertionMarker(vertical, DropIdx, shown, ReordGap, Twipp);
        placeLine(Line3, QLineF(mk.bar));
        placeLine(Line2[0], QLineF(mk.ticks[0]));
        placeLine(Line2[1], QLineF(mk.ticks[1]));
    }
}

void Form1::buttonRelease(int i)
{
    MDown = XCount = DragX = DragY = 0;
    // Runs before the exchange, which puts the pictures at the places the buttons have by then.
    // MovedIt is left set, as buttonClick still needs it.
    GoForIt3();
    if (ReorderIt) {
        ReorderIt = false;
        Line3->hide();
        Line2[0]->hide();
        Line2[1]->hide();
        exchangeButtons(i, DropIdx);
    }
}

void Form1::buttonClick(int i)
{
    CurButt = i;
    ed.doc.Dirty = true;
    // A plain left press has set this, so its click ends there and opens no dialog. A click whose
    // press did not set it goes on to the dialog.
    if (MovedIt) {
        MovedIt = false;
        return;
    }
    if (ed.openButtonDialog)
        ed.openButtonDialog(CurButt);
}

// Entry p of order names the old button that comes to place p: with 1, 2, 0 the first place takes
// the old second button. A drop that leaves each button where it was changes nothing.
void Form1::exchangeButtons(int index, int dropIdx)
{
    const QList<int> order = reorderOrder(ReordCnt, index, dropIdx);
    bool same = true;
    for (int p = 0; p < order.size(); ++p)
        same = same && order[p] == p;
    if (same)
        return;
    picSwap->setPicture(LButton[index]->picture);
    // Records and pictures are copied first, because the loop writes over places that later steps
    // still read from.
    std::array<ButtonRecord, kButtonRecords> old = ed.menu.buttons;
    QList<QPixmap> pics;
    for (int p = 0; p < order.size(); ++p)
        pics << LButton[p]->picture;
    for (int p = 0; p < order.size(); ++p) {
        ButtonRecord &r = ed.menu.buttons[p];
        const ButtonRecord &from = old[order[p]];
        // Only what belongs to the button itself travels. Left and top stay with the place.
        r.ButtImage = from.ButtImage;
        r.ButtCmd = from.ButtCmd;
        r.ButtExit = from.ButtExit;
        r.ButtArg = from.ButtArg;
        r.ButtDesc = from.ButtDesc;
        LButton[p]->setPicture(pics[order[p]]);
        // The incoming picture may have another size, so the widget is fitted to it at the same
        // corner.
        placeAt(LButton[p], LButton[p]->twips.topLeft());
    }
    picSwap->setPicture(QPixmap());
}

// ---- entry animation --------------------------------------------------------

QWidget *Form1::combo1() const
{
    // Looked up by name at each use, so the result is null without a settings window and callers
    // have to test it.
    if (!ed.form2)
        return nullptr;
    return ed.form2->findChild<QComboBox *>(QStringLiteral("Combo1"));
}

void Form1::ButtAni()
{
    if (ed.doc.busy)
        return;
    if (m_animating)
        finishAnimation();
    if (QWidget *c = combo1()) {
        // The box is locked while the buttons move, and the focus goes to its window, since a
        // disabled box cannot hold it. endAnimation undoes both.
        c->setEnabled(false);
        ed.form2->setFocus();
    }
    m_anim = std::make_unique<EntryAnimation>(shownNow().entry);
    m_animating = true;
    placeFocusMark();
    emit animationStarted();
    animationTick(); // the first frame (the parked buttons) at once
    // The first tick may already have ended an animation without frames; the timer must not start
    // then.
    if (m_animating)
        m_aniTimer->start();
}

// Moves widgets only, never the records in ed.menu, so a broken-off animation leaves the menu's
// data as it was.
void Form1::animationTick()
{
    if (!m_anim) {
        endAnimation();
        return;
    }
    AnimFrame f;
    if (!m_anim->next(f)) {
        endAnimation();
        return;
    }
    for (const AnimMove &mv : f) {
        if (mv.button < 0 || mv.button >= kMaxButtons)
            continue;
        placeAt(LButton[mv.button], mv.pos);
        LButton[mv.button]->show();
    }
}

// Jumps to the last frame and then ends, for callers that go on working with the buttons' places.
// GoForIt3 calls endAnimation directly, since it places the buttons itself.
void Form1::finishAnimation()
{
    if (!m_animating)
        return;
    if (m_anim) {
        for (const AnimMove &mv : m_anim->finalFrame()) {
            placeAt(LButton[mv.button], mv.pos);
            LButton[mv.button]->show();
        }
    }
    endAnimation();
}

void Form1::endAnimation()
{
    m_aniTimer->stop();
    m_anim.reset();
    // Remembered so that the finished signal goes out only if an animation was running. The flag
    // is cleared before placeFocusMark, which hides the mark while it is set, and before the
    // signal, so a receiver finds the canvas at rest.
    const bool was = m_animating;
    m_animating = false;
    placeFocusMark();
    if (QWidget *c = combo1()) {
        c->setEnabled(true);
        c->setFocus();
    }
    if (was)
        emit animationFinished();
}

} // namespace cv
