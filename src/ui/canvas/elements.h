#pragma once
// The elements of the design canvas: pictures, the text label, frames,
// lines, hit areas and handle squares. Each is a child widget of the
// canvas that keeps its place in twips; the canvas maps twips to pixels.
// Mouse events are handed to the canvas with twip coordinates.

#include <QColor>
#include <QLineF>
#include <QPixmap>
#include <QRect>
#include <QRegion>
#include <QString>
#include <QWidget>

namespace cv {

class Form1;

class CanvasElement : public QWidget {
    Q_OBJECT
public:
    enum Role {
        Background,   // Image1
        Button,       // LButton(i)
        Text,         // Label1
        TextFrame,    // Shape1
        ControlArea,  // MinButt
        ControlFrame, // Shape2
        Symbol,       // Line1(i)
        Handle,       // Handl1(i)
        HandleSquare, // HandFill(i)
        Marker,       // Line3, Line2(i)
        Swap,         // picSwap
        FocusMark,    // the keyboard's focus frame around a button
    };
    enum MouseKind { Press, Move, Release, Click, DoubleClick };

    CanvasElement(Form1 *canvas, Role role, int index, const QString &name);

    const Role role;
    const int index;

    // Place in twips: left/top for all, size for rectangles and lines.
    QRect twips;
    QPixmap picture;  // pictures
    QString text;     // Label1: what it shows (CR LF kept)
    QColor color;     // Label1 text colour, marker colour
    QLineF line;      // lines, twips on the canvas
    int penWidth = 1; // lines, pixels

    void setPicture(const QPixmap &pm);
    QSize pictureSize() const;

    // A picture is drawn into the window only where it is on the screen: a
    // background larger than the screen would otherwise cost its full size
    // at every paint. The parts left out are drawn once a move of the
    // window brings them on the screen (revealOnScreen).
    void revealOnScreen();
    // What paints into the window have drawn of the picture (element
    // coordinates), added up until cleared.
    QRegion pictureDrawn;

protected:
    void paintEvent(QPaintEvent *e) override;
    void moveEvent(QMoveEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;

private:
    void hand(MouseKind k, QMouseEvent *e);
    QRect onScreen() const;
    Form1 *m_canvas;
    QRegion m_leftOut; // exposed while off the screen, not drawn yet
    bool m_pressed = false;
    bool m_afterDouble = false;
};

// Mouse button and modifier codes the canvas handlers use: 1 left,
// 2 right, 4 middle; 1 Shift, 2 Ctrl, 4 Alt.
int buttonCode(Qt::MouseButtons b);
int shiftCode(Qt::KeyboardModifiers m);

// Built-in pictures.
QPixmap defaultButtonPicture();      // 32 x 32
QPixmap placeholderBackground();     // "NO IMAGE"
inline constexpr QSize kPlaceholderSize(480, 160);

} // namespace cv
