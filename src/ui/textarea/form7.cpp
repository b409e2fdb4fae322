/*
 * Lets the user pick the menu's text colour from its background bitmap. The picture area turns
 * mouse moves, clicks and keys into signals that carry a point in picture pixels. The dialog reads
 * the pixel there as one packed number, then either paints the swatch with it or writes its three
 * parts to the menu and closes. The constructor ends with either a picture or a problem text, so
 * the caller must ask hasPicture() before running the dialog. The picture loading and swatch
 * filling also serve the Text Area Properties dialog.
 */
#include "form7.h"
#include "ui/accessibility.h"
#include "ui/windows.h"

#include "model/bitmapprobe.h"

#include "document/editor.h"
#include "ui/canvas/form1.h"
#include "ui/settings/form2.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace cv {

namespace {

// Starts with a comma because it is appended to each of the problem texts; it is only marked for
// translation here and goes through tr() where it is used.
const char *const kNoPicture = QT_TRANSLATE_NOOP("cv::Form7", ", so there is no picture to pick the text color from.");

} // namespace

QImage programPicture(Editor &ed, const QString &path)
{
    // With a canvas its answer is final: a failure there gives a null image and does not fall back
    // to reading the file.
    if (ed.form1) {
        QPixmap pm;
        return ed.form1->cachedPicture(path, &pm) ? pm.toImage() : QImage();
    }
    return probeBitmap(path).image;
}

void fillSolid(QWidget *w, const QColor &c)
{
    // Changing a copy of the widget's own palette keeps its other roles. The Window colour shows
    // only with autoFillBackground on.
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
    swatchChanged(w);
}

RGB3 splitColor(qint32 packed)
{
    // For example 4227327 gives 255, then 16512 & 255 = 128, then 64. Callers must sort out the -1
    // of colorAt first, which would split into white.
    RGB3 c;
    c.r = packed & 255;
    c.g = (packed / 256) & 255;
    c.b = (packed / 65536) & 255;
    return c;
}

// ---- picture area ---------------------------------------------------------

Form7Picture::Form7Picture(QWidget *parent) : QWidget(parent)
{
    // Without tracking, move events come only while a button is held, and the swatch would not
    // follow the pointer.
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
}

void Form7Picture::setPicture(const QImage &img)
{
    m_img = img;
    m_cross = QPoint(img.width() / 2, img.height() / 2);
    resize(img.size()); // the area takes the picture's size
    update();
}

void Form7Picture::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // WA_OpaquePaintEvent stops Qt from clearing the area first, so every pixel has to be painted
    // here, also when there is no picture.
    p.fillRect(rect(), palette().window());
    if (!m_img.isNull())
        p.drawImage(0, 0, m_img);
    if (!hasFocus() || m_img.isNull())
        return;
    // The cross-hair: four arms, white on black so they show on any
    // picture, leaving the pixel itself free to be seen.
    const int x = m_cross.x(), y = m_cross.y();
    const QLine arms[4] = {{x - 8, y, x - 3, y}, {x + 3, y, x + 8, y}, {x, y - 8, x, y - 3}, {x, y + 3, x, y + 8}};
    p.setPen(QPen(Qt::black, 3));
    p.drawLines(arms, 4);
    p.setPen(QPen(Qt::white, 1));
    p.drawLines(arms, 4);
}

void Form7Picture::keyPressEvent(QKeyEvent *e)
{
    // Without a picture the clamp below would get an upper bound of -1, under its lower bound,
    // which std::clamp does not allow.
    if (m_img.isNull()) {
        QWidget::keyPressEvent(e);
        return;
    }
    const int step = (e->modifiers() & Qt::ShiftModifier) ? 10 : 1;
    QPoint to = m_cross;
    switch (e->key()) {
    case Qt::Key_Left: to.rx() -= step; break;
    case Qt::Key_Right: to.rx() += step; break;
    case Qt::Key_Up: to.ry() -= step; break;
    case Qt::Key_Down: to.ry() += step; break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        emit pressed(m_cross);
        return;
    default:
        QWidget::keyPressEvent(e); // Escape closes the window
        return;
    }
    // Keeps the cross-hair on a real pixel: in a picture 100 wide, Shift+Right from 95 aims at 105
    // and stops at 99.
    to.setX(std::clamp(to.x(), 0, m_img.width() - 1));
    to.setY(std::clamp(to.y(), 0, m_img.height() - 1));
    m_cross = to;
    update();
    emit moved(m_cross);
}

void Form7Picture::focusInEvent(QFocusEvent *e)
{
    QWidget::focusInEvent(e);
    // The cross-hair is drawn only while the area has the focus, so a change of focus needs a
    // repaint.
    update();
}

void Form7Picture::focusOutEvent(QFocusEvent *e)
{
    QWidget::focusOutEvent(e);
    update();
}

void Form7Picture::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    emit resized();
}

void Form7Picture::mouseMoveEvent(QMouseEvent *e)
{
    const QPoint at = e->position().toPoint();
    // While a button is held, Qt also reports points outside the widget; these leave the
    // cross-hair alone, and colorAt turns them down.
    if (m_img.valid(at) && at != m_cross) {
        m_cross = at;
        update();
    }
    emit moved(at);
}

void Form7Picture::mousePressEvent(QMouseEvent *e)
{
    emit pressed(e->position().toPoint());
}

// ---- the window -----------------------------------------------------------

Form7::Form7(Editor &e, QWidget *parent) : QDialog(parent), ed(e)
{
    setWindowTitle(tr("Color Picker"));
    makeDialog(this);
    setModal(true);
    setFont(windowFont());

    // Opening.
    Twipp = core::usableTwipp(ed.doc.Twipp);
    if (ed.form2)
        setWindowIcon(ed.form2->windowIcon());

    Picture1 = new Form7Picture(this);
    Picture1->move(0, 0);
    Picture1->setAccessibleName(tr("Background picture"));
    Picture1->setAccessibleDescription(
        tr("The arrow keys move the cross-hair; Return takes the color under it"));
    Label2 = new QLabel(this);
    markSwatch(Label2, tr("Color under the cross-hair"));
    Label2->setFrameShape(QFrame::Box);
    // The top edge is provisional, as Picture1_Resize moves both labels below the picture. With a
    // Twipp of 15 the swatch is 33 pixels square.
    Label2->setGeometry(120 / Twipp, 600 / Twipp, 495 / Twipp, 495 / Twipp);
    fillSolid(Label2, Qt::white);
    Label1 = new QLabel(
        tr("Just click the area of the picture you would like to set as the text color."), this);
    Label1->setWordWrap(true);
    Label1->setGeometry(720 / Twipp, 600 / Twipp, 3735 / Twipp, 495 / Twipp);

    connect(Picture1, &Form7Picture::resized, this, [this] { Picture1_Resize(); });
    connect(Picture1, &Form7Picture::moved, this, [this](QPoint p) { Picture1_MouseMove(p); });
    connect(Picture1, &Form7Picture::pressed, this, [this](QPoint p) { Picture1_MouseDown(p); });

    const QString name = ed.menu.background;
    const QString disk = name.isEmpty() ? QString() : ed.desk.lookup(name);
    QImage img;
    if (name.trimmed().isEmpty())
        m_problem = tr("No background bitmap is set") + tr(kNoPicture);
    else if (disk.size() <= 3)
        m_problem = tr("The background bitmap \"%1\" was not found").arg(name) + tr(kNoPicture);
    else if ((img = programPicture(ed, ed.desk.pathOf(disk))).isNull())
        m_problem = tr("The background bitmap \"%1\" could not be read").arg(disk) + tr(kNoPicture);
    if (m_problem.isEmpty())
        Picture1->setPicture(img);
    // A hidden widget gets its resize event only when it is about to be shown, so the window is
    // laid out by hand here.
    Picture1_Resize();
    Picture1->setFocus();
}

Form7::~Form7() = default;

void Form7::Picture1_Resize()
{
    // Safe to repeat, since the labels keep their x and size. With a Twipp of 15, a 200 by 100
    // picture gives a window of 297 by 145 with the labels at y 108.
    const QSize pic = Picture1->size();
    const int labelRight = Label1->x() + Label1->width();
    // The window fits the picture but never cuts the instruction off.
    const int clientW = std::max(pic.width(), labelRight);
    const int clientH = pic.height() + Label1->height() + 12;
    setFixedSize(clientW, clientH);
    const int below = pic.height() + 8;
    Label1->move(Label1->x(), below);
    Label2->move(Label2->x(), below);
}

qint32 Form7::colorAt(QPoint pos) const
{
    const QImage &img = Picture1->picture();
    // Real colours pack to 0..16777215, so -1 cannot be mistaken for one.
    if (!img.valid(pos))
        return -1;
    const QRgb c = img.pixel(pos);
    return qint32(qRed(c)) + 256 * qint32(qGreen(c)) + 65536 * qint32(qBlue(c));
}

void Form7::Picture1_MouseMove(QPoint pos)
{
    const qint32 packed = colorAt(pos);
    if (packed < 0)
        return;
    const RGB3 c = splitColor(packed);
    fillSolid(Label2, QColor(c.r, c.g, c.b));
}

void Form7::Picture1_MouseDown(QPoint pos)
{
    const qint32 packed = colorAt(pos);
    if (packed < 0)
        return;
    const RGB3 c = splitColor(packed);
    Menu &m = ed.menu;
    // Compared before the assignments below, so picking the colour already in use does not mark
    // the document as changed.
    if (m.MsgC_R != c.r || m.MsgC_G != c.g || m.MsgC_B != c.b)
        ed.doc.Dirty = true; // saved with the menu: not to be lost on exit
    m.MsgC_R = c.r;
    m.MsgC_G = c.g;
    m.MsgC_B = c.b;
    if (ed.form1) {
        ed.form1->TextSize();
        ed.form1->showDefaultText();
    }
    accept();
}

void showColorPicker(Editor &ed, QWidget *parent)
{
    Form7 dlg(ed, parent);
    if (!dlg.hasPicture()) {
        ed.desk.messageBox(parent, dlg.problem(), MsgExclamation);
        return;
    }
    dlg.exec();
}

} // namespace cv
