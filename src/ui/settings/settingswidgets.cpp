#include "settingswidgets.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTimer>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QPainterPath>
#include <QValidator>

#include <cmath>

namespace cv {

namespace {

const QColor kOrange(255, 153, 0);
const QColor kOrangeDark(196, 104, 0);
const QColor kPadBorder(64, 32, 0);

// Refuses any text that holds a path character (pasted text; typed
// characters are caught before they get here).
class NoPathValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        for (QChar c : input) {
            if (NameEdit::isPathChar(c))
                return Invalid;
        }
        return Acceptable;
    }
};

// An arrow pointing along (dx, dy), centred in r.
QPainterPath arrowPath(const QRectF &r, int dx, int dy)
{
    // Drawn pointing right, then rotated.
    const double s = std::min(r.width(), r.height());
    const double h = s * 0.36; // half length
    const double w = s * 0.14; // half shaft width
    const double head = s * 0.30;
    QPainterPath p;
    p.moveTo(-h, -w);
    p.lineTo(h - head, -w);
    p.lineTo(h - head, -head);
    p.lineTo(h, 0);
    p.lineTo(h - head, head);
    p.lineTo(h - head, w);
    p.lineTo(-h, w);
    p.closeSubpath();
    QTransform t;
    t.translate(r.center().x(), r.center().y());
    t.rotate(std::atan2(double(dy), double(dx)) * 180.0 / M_PI);
    return t.map(p);
}

} // namespace

NudgeCell::NudgeCell(int index, QWidget *parent) : QWidget(parent), m_index(index)
{
    setObjectName(QStringLiteral("Nudge%1").arg(index));
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Reached by Tab only: a click on the pad leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(directionName(index));
    if (index == 4)
        setAccessibleDescription(tr("Brings back the buttons, the text area or the minimise/exit area"));
    else
        setAccessibleDescription(tr("Moves the buttons one pixel at a time while held"));
}

QString NudgeCell::directionName(int index)
{
    static const char *const kNames[9] = {
        QT_TR_NOOP("Up left"),   QT_TR_NOOP("Up"),   QT_TR_NOOP("Up right"),
        QT_TR_NOOP("Left"),      QT_TR_NOOP("Recover lost elements"), QT_TR_NOOP("Right"),
        QT_TR_NOOP("Down left"), QT_TR_NOOP("Down"), QT_TR_NOOP("Down right")};
    return index >= 0 && index < 9 ? tr(kNames[index]) : QString();
}

void NudgeCell::setDown(bool down)
{
    if (m_down == down)
        return;
    m_down = down;
    update();
}

void NudgeCell::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, m_down ? kOrangeDark : kOrange);

    const int col = m_index % 3, row = m_index / 3;
    // The symbol sits one pixel lower right while the cell is held.
    QRectF inner = QRectF(r).adjusted(1, 1, -1, -1);
    if (m_down)
        inner.translate(1, 1);

    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(Qt::black, 1));
    if (m_index == 4) {
        const QPointF c = inner.center();
        const double rad = std::min(inner.width(), inner.height()) / 2.0 - 1.0;
        p.setBrush(QColor(255, 236, 200));
        p.drawEllipse(c, rad, rad);
        p.setBrush(kOrange);
        p.drawEllipse(c, rad * 0.6, rad * 0.6);
        p.setBrush(Qt::black);
        p.drawEllipse(c, rad * 0.2, rad * 0.2);
    } else {
        const int dx = col - 1, dy = row - 1;
        p.setBrush(QColor(255, 236, 200));
        p.drawPath(arrowPath(inner, dx, dy));
    }
    p.setRenderHint(QPainter::Antialiasing, false);

    // The pad's dark border on its outer edges.
    p.setPen(kPadBorder);
    if (row == 0)
        p.drawLine(r.topLeft(), r.topRight());
    if (row == 2)
        p.drawLine(r.bottomLeft(), r.bottomRight());
    if (col == 0)
        p.drawLine(r.topLeft(), r.bottomLeft());
    if (col == 2)
        p.drawLine(r.topRight(), r.bottomRight());
    if (hasFocus()) {
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(2, 2, -3, -3));
    }
    if (m_down) {
        // A sunken edge inside the border.
        p.setPen(QColor(80, 40, 0));
        const QRect in = r.adjusted(col == 0 ? 1 : 0, row == 0 ? 1 : 0, 0, 0);
        p.drawLine(in.topLeft(), QPoint(in.right(), in.top()));
        p.drawLine(in.topLeft(), QPoint(in.left(), in.bottom()));
    }
}

void NudgeCell::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton || m_key) {
        e->ignore();
        return;
    }
    press();
}

void NudgeCell::press()
{
    m_held = true;
    m_blocked = false;
    emit pressed(m_index);
    // A modal window shown by the press (the centre cell's questions) takes
    // the mouse: the release goes to it and never comes here. The press
    // ends as a release would.
    if (m_held && m_blocked) {
        m_held = false;
        emit released(m_index);
    }
}

void NudgeCell::click()
{
    if (m_held)
        return; // held by the mouse or a key already
    press();
    // Held for one step of the pad's timer (40 ms), as a short click is.
    QTimer::singleShot(60, this, [this] { release(); });
}

void NudgeCell::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton || m_key) {
        e->ignore();
        return;
    }
    release();
}

void NudgeCell::release()
{
    if (!m_held)
        return; // its press has ended already
    m_held = false;
    emit released(m_index);
}

void NudgeCell::keyPressEvent(QKeyEvent *e)
{
    const int k = e->key();
    const bool holdKey = k == Qt::Key_Space || k == Qt::Key_Return || k == Qt::Key_Enter;
    if (!holdKey || e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
        QWidget::keyPressEvent(e);
        return;
    }
    e->accept();
    // The key's own repeats are the hold going on; the timer repeats.
    if (e->isAutoRepeat() || m_key || m_held)
        return;
    m_key = k;
    press();
    // A modal question (the centre cell) took the key's release.
    if (!m_held)
        m_key = 0;
}

void NudgeCell::keyReleaseEvent(QKeyEvent *e)
{
    if (e->key() != m_key || m_key == 0) {
        QWidget::keyReleaseEvent(e);
        return;
    }
    e->accept();
    if (e->isAutoRepeat())
        return;
    m_key = 0;
    release();
}

void NudgeCell::focusOutEvent(QFocusEvent *e)
{
    // A held key whose release goes elsewhere ends the hold here.
    if (m_key) {
        m_key = 0;
        release();
    }
    QWidget::focusOutEvent(e);
}

bool NudgeCell::event(QEvent *e)
{
    if (e->type() == QEvent::WindowBlocked && m_held)
        m_blocked = true;
    return QWidget::event(e);
}

LinkLabel::LinkLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    // The theme's link colour: a fixed blue is unreadable on a dark one.
    setForegroundRole(QPalette::Link);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

void LinkLabel::paintEvent(QPaintEvent *e)
{
    QLabel::paintEvent(e);
    if (!hasFocus())
        return;
    QPainter p(this);
    QStyleOptionFocusRect opt;
    opt.initFrom(this);
    const QRect text = fontMetrics().boundingRect(contentsRect(), int(alignment()), this->text());
    opt.rect = text.adjusted(-1, 0, 1, 0).intersected(rect());
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &opt, &p, this);
}

void LinkLabel::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton) {
        e->accept();
        emit activated();
        return;
    }
    QLabel::mousePressEvent(e);
}

void LinkLabel::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space) {
        e->accept();
        emit activated();
        return;
    }
    QLabel::keyPressEvent(e);
}

WhereFrame::WhereFrame(const QString &title, QWidget *parent) : QGroupBox(title, parent) {}

void WhereFrame::paintEvent(QPaintEvent *e)
{
    QGroupBox::paintEvent(e);
    QPainter p(this);
    // The outline in the theme's text colour, seen on a light or a dark
    // window alike; the screen and the stand are the monitor's own colours.
    p.setPen(QPen(palette().color(QPalette::WindowText), 1));
    p.setBrush(QColor(0, 128, 128));
    p.drawRect(screenRect.adjusted(0, 0, -1, -1));
    p.setBrush(QColor(160, 160, 160));
    p.drawRect(standRect.adjusted(0, 0, -1, -1));
    p.drawLine(footLeft, footY, footRight, footY);
}

NameEdit::NameEdit(QWidget *parent) : QLineEdit(parent)
{
    setValidator(new NoPathValidator(this));
}

void NameEdit::keyPressEvent(QKeyEvent *e)
{
    const QString t = e->text();
    for (QChar c : t) {
        if (isPathChar(c)) {
            e->accept();
            if (refuse)
                refuse();
            return;
        }
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        m_finishing = true;
        QLineEdit::keyPressEvent(e);
        m_finishing = false;
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void NameEdit::focusOutEvent(QFocusEvent *e)
{
    m_finishing = true;
    QLineEdit::focusOutEvent(e);
    m_finishing = false;
}

void NameEdit::inputMethodEvent(QInputMethodEvent *e)
{
    for (QChar c : e->commitString()) {
        if (isPathChar(c)) {
            e->accept();
            if (refuse)
                refuse();
            return;
        }
    }
    QLineEdit::inputMethodEvent(e);
}

} // namespace cv
