/*
 * Draws the pieces of the canvas and passes their mouse events on to it. One widget class serves
 * every piece, and its role decides what is painted and whether it takes the mouse. Mouse
 * positions are scaled by the canvas's Twipp and go to Form1::elementMouse, which gets presses,
 * moves, releases, clicks and double clicks through one call. Picture parts that lie off the
 * screen are not painted into the window but remembered, and are repainted once they come into
 * view.
 */
#include "elements.h"

#include "form1.h"
#include "ui/canvas/menutext.h"

#include <QBackingStore>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPaintEngine>
#include <QPointer>
#include <QPainter>
#include <QScreen>

#include <cmath>

namespace cv {

// Packs the buttons into bits: left 1, right 2, middle 4, so left and right together give 3.
int buttonCode(Qt::MouseButtons b)
{
    int c = 0;
    if (b & Qt::LeftButton)
        c |= 1;
    if (b & Qt::RightButton)
        c |= 2;
    if (b & Qt::MiddleButton)
        c |= 4;
    return c;
}

// Packs the modifiers into bits: Shift 1, Control 2, Alt 4, so Shift with Alt gives 5.
int shiftCode(Qt::KeyboardModifiers m)
{
    int c = 0;
    if (m & Qt::ShiftModifier)
        c |= 1;
    if (m & Qt::ControlModifier)
        c |= 2;
    if (m & Qt::AltModifier)
        c |= 4;
    return c;
}

CanvasElement::CanvasElement(Form1 *canvas, Role r, int i, const QString &name)
    : QWidget(canvas), role(r), index(i), m_canvas(canvas)
{
    setObjectName(name);
    // The roles listed here receive the mouse, with moves reported even when no button is down.
    // The others let it through to whatever lies beneath them, so a frame or line never blocks the
    // element it marks.
    switch (role) {
    case Background:
    case Button:
    case Text:
    case ControlArea:
    case Handle:
        setMouseTracking(true);
        break;
    default:
        setAttribute(Qt::WA_TransparentForMouseEvents);
        break;
    }
    // Elements paint only what they show; the rest is see-through.
    if (role != Background && role != Button && role != Swap)
        setAttribute(Qt::WA_NoSystemBackground);
}

void CanvasElement::setPicture(const QPixmap &pm)
{
    picture = pm;
    // The parts left out belonged to the old picture; the update below repaints the whole element
    // anyway.
    m_leftOut = QRegion();
    // A picture without see-through parts covers the background element
    // (placed at the picture's size): no fill under it, which for a large
    // background would cost as much as the picture.
    if (role == Background)
        setAttribute(Qt::WA_OpaquePaintEvent, !pm.isNull() && !pm.hasAlphaChannel() && pm.devicePixelRatio() == 1.0);
    update();
}

// The whole desktop, across all its screens, in this element's coordinates. With the element's
// corner at (-100, 50) and a desktop of 1920 by 1080 starting at (0, 0), the result starts at
// (100, -50). Without a screen the full element counts as visible.
QRect CanvasElement::onScreen() const
{
    const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s)
        return rect();
    const QRect desk = s->virtualGeometry();
    return QRect(mapFromGlobal(desk.topLeft()), desk.size());
}

// Asks for a repaint of just those left-out parts that are now on the screen. They are taken off
// the list first; paintEvent puts back what it still has to leave out.
void CanvasElement::revealOnScreen()
{
    if (m_leftOut.isEmpty())
        return;
    const QRegion now = m_leftOut.intersected(onScreen());
    if (now.isEmpty())
        return;
    m_leftOut -= now;
    update(now);
}

void CanvasElement::moveEvent(QMoveEvent *e)
{
    QWidget::moveEvent(e);
    // A move on the canvas can bring a part left out on the screen.
    revealOnScreen();
}

// In device-independent pixels: a picture 200 pixels wide with a pixel ratio of 2 counts as 100.
QSize CanvasElement::pictureSize() const
{
    return picture.isNull() ? QSize(0, 0) : picture.deviceIndependentSize().toSize();
}

void CanvasElement::paintEvent(QPaintEvent *e)
{
    QPainter p(this);
    switch (role) {
    case Background:
    case Button:
    case Swap:
        if (!picture.isNull()) {
            // Only the exposed part: a large background stays quick.
            QRect r = e->rect().intersected(picture.rect());
            // Into the window only what is on the screen; a picture of
            // the widget (grab, render) gets all of it.
            QBackingStore *store = backingStore();
            // Painting goes to the window only when the painter's device is the backing store's
            // own; a grab or render has another device.
            const bool toWindow = store && p.paintEngine() && p.paintEngine()->paintDevice() == store->paintDevice();
            if (toWindow) {
                const QRect seen = r.intersected(onScreen());
                // Without this record the part would stay blank when moved into view, as nothing
                // else here asks for its repaint.
                m_leftOut += QRegion(r) - QRegion(seen);
                r = seen;
                pictureDrawn += r;
            }
            if (!r.isEmpty())
                p.drawPixmap(r.topLeft(), picture, r);
        }
        break;
    case Text:
        drawTextArea(p, rect(), text, font(), color);
        break;
    case TextFrame:
    case ControlFrame: {
        // A dark line with a light one inside it shows on any background.
        if (width() < 1 || height() < 1)
            break;
        p.setPen(QPen(Qt::black, 1));
        // drawRect covers one pixel more than the width it is given: at a width of 10 this line
        // fills columns 0 to 9, and the inner one below columns 1 to 8.
        p.drawRect(0, 0, width() - 1, height() - 1);
        if (width() > 2 && height() > 2) {
            p.setPen(QPen(role == TextFrame ? QColor(255, 255, 160) : Qt::white, 1, Qt::DotLine));
            p.drawRect(1, 1, width() - 3, height() - 3);
        }
        break;
    }
    case Symbol:
    case Marker: {
        // The line is held in scaled canvas units, so its ends are divided by t, rounded down to
        // whole pixels and shifted by the element's position. With t at 15, an x of 100 becomes
        // pixel 6; in an element at x 4 that is 2, and the half pixel added below puts it at the
        // pixel's centre, 2.5.
        const int t = core::usableTwipp(m_canvas->Twipp);
        const QPointF off(pos());
        const QLineF l(QPointF(std::floor(line.x1() / t), std::floor(line.y1() / t)) - off,
                       QPointF(std::floor(line.x2() / t), std::floor(line.y2() / t)) - off);
        const QLineF pl = l.translated(0.5, 0.5);
        if (role == Symbol) {
            p.setRenderHint(QPainter::Antialiasing, false);
            // The wide, partly see-through white line goes first, leaving a light edge on both
            // sides of the thin black one, so the symbol shows on dark backgrounds too.
            p.setPen(QPen(QColor(255, 255, 255, 200), 3, Qt::SolidLine, Qt::SquareCap));
            p.drawLine(pl);
            p.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap));
            p.drawLine(pl);
        } else {
            p.setPen(QPen(color, penWidth, Qt::SolidLine, Qt::FlatCap));
            p.drawLine(pl);
        }
        break;
    }
    case HandleSquare:
        // White first, then black one pixel in, which leaves a white edge; a square of two pixels
        // or less stays all white.
        p.fillRect(rect(), Qt::white);
        if (width() > 2 && height() > 2)
            p.fillRect(rect().adjusted(1, 1, -1, -1), Qt::black);
        break;
    case FocusMark:
        // Black and white dashes: seen on any background.
        if (width() > 1 && height() > 1) {
            const QRect r = rect().adjusted(0, 0, -1, -1);
            p.setPen(QPen(Qt::white, 1));
            p.drawRect(r);
            p.setPen(QPen(Qt::black, 1, Qt::DashLine));
            p.drawRect(r);
            if (width() > 3 && height() > 3) {
                p.setPen(QPen(Qt::black, 1));
                p.drawRect(r.adjusted(1, 1, -1, -1));
            }
        }
        break;
    case ControlArea:
    case Handle:
        break;
    }
}

// Positions are relative to the element, not the canvas: with t at 15, an x of 10.5 pixels is
// handed on as 158.
void CanvasElement::hand(MouseKind k, QMouseEvent *e)
{
    const int t = core::usableTwipp(m_canvas->Twipp);
    const QPointF pos = e->position();
    const int x = int(std::lround(pos.x() * t));
    const int y = int(std::lround(pos.y() * t));
    // A move has no button of its own, so the ones held down are sent; the other kinds send the
    // button that caused the event.
    const int b = (k == Move) ? buttonCode(e->buttons()) : buttonCode(e->button());
    m_canvas->elementMouse(this, k, b, shiftCode(e->modifiers()), x, y);
}

void CanvasElement::mousePressEvent(QMouseEvent *e)
{
    m_pressed = true;
    m_afterDouble = false;
    hand(Press, e);
    e->accept();
}

void CanvasElement::mouseMoveEvent(QMouseEvent *e)
{
    hand(Move, e);
    e->accept();
}

void CanvasElement::mouseReleaseEvent(QMouseEvent *e)
{
    // A click is a press and release over the element; the release that
    // ends a double click is not one.
    const bool click = m_pressed && !m_afterDouble && rect().contains(e->position().toPoint());
    // Cleared only when the last of the three buttons is up, so with two held down each release
    // over the element still counts as a click.
    if (!(e->buttons() & (Qt::LeftButton | Qt::RightButton | Qt::MiddleButton)))
        m_pressed = false;
    m_afterDouble = false;
    // The canvas may delete this element while it handles the release, so the click is sent only
    // if it still exists. The members are updated before the call for the same reason.
    QPointer<CanvasElement> self(this);
    hand(Release, e);
    if (click && self)
        hand(Click, e);
    e->accept();
}

// Qt sends the second press of a double click as this event instead of a press. The canvas thus
// sees Press, Release, Click, DoubleClick, Release, with no second Click.
void CanvasElement::mouseDoubleClickEvent(QMouseEvent *e)
{
    m_afterDouble = true;
    m_pressed = true;
    hand(DoubleClick, e);
    e->accept();
}

// Painted in code, so it needs no file on disk.
QPixmap defaultButtonPicture()
{
    QPixmap pm(32, 32);
    pm.fill(QColor(40, 52, 80));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 32);
    g.setColorAt(0, QColor(150, 180, 230));
    g.setColorAt(1, QColor(50, 80, 150));
    p.setBrush(g);
    p.setPen(QPen(QColor(220, 230, 255), 1.5));
    p.drawRoundedRect(QRectF(2.5, 2.5, 27, 27), 6, 6);
    // a small pointer arrow
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    const QPointF arrow[] = {{11, 8}, {11, 24}, {15, 20}, {18, 26}, {21, 25}, {18, 19}, {23, 19}};
    // The count must match the number of points in the array above.
    p.drawPolygon(arrow, 7);
    return pm;
}

QPixmap placeholderBackground()
{
    QPixmap pm(kPlaceholderSize);
    pm.fill(QColor(236, 236, 236));
    QPainter p(&pm);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(12);
    p.setFont(f);
    p.setPen(Qt::black);
    const QStringList lines = {
        QStringLiteral("Background logo image not found"),
        QStringLiteral("Please type the name and path into"),
        QStringLiteral("the \"Bitmap to be used\" field and"),
        QStringLiteral("click on \"More Info\" for... well..."),
        QStringLiteral("more info."),
    };
    // The baseline of the first line of text; with a step of 18 the five lines sit at 24, 42, 60,
    // 78 and 96.
    int y = 24;
    for (const QString &l : lines) {
        p.drawText(QPoint(16, y), l);
        y += 18;
    }
    // At a fixed place whatever kPlaceholderSize is, so the size must reach at least 460 by 112 to
    // hold the box.
    const QRect box(300, 40, 160, 72);
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(Qt::white);
    p.drawRect(box);
    QFont big = f;
    big.setPixelSize(26);
    big.setBold(true);
    p.setFont(big);
    p.setPen(QColor(170, 0, 0));
    p.drawText(box, Qt::AlignCenter, QStringLiteral("NO IMAGE"));
    return pm;
}

} // namespace cv
