#pragma once
// The colour picker: the menu's background bitmap at its natural size;
// the swatch follows the colour under the pointer and a click takes that
// colour as the text colour of the canvas. From the keyboard, the arrow
// keys move a cross-hair over the picture (with Shift ten pixels at a
// time) and Return or Space takes the colour under it.

#include "core/layout.h"

#include <QDialog>
#include <QImage>
#include <QString>

class QLabel;

namespace cv {

class Editor;

// Opens the colour picker modally; when the background cannot be shown,
// says so instead.
void showColorPicker(Editor &ed, QWidget *parent);

// Splits a colour in the packed form red + 256 * green + 65536 * blue.
struct RGB3 {
    int r = 0, g = 0, b = 0;
};
RGB3 splitColor(qint32 packed);

// The bitmap at a full path, taken from the canvas's decoded pictures when
// there is a canvas (no second decode of a large background); null when it
// cannot be read.
QImage programPicture(Editor &ed, const QString &path);

// Fills a widget's background with one colour (the swatches).
void fillSolid(QWidget *w, const QColor &c);

// The picture area: shows the bitmap and reports the pointer.
class Form7Picture : public QWidget {
    Q_OBJECT
public:
    explicit Form7Picture(QWidget *parent = nullptr);
    void setPicture(const QImage &img);
    const QImage &picture() const { return m_img; }
    // The keyboard's point on the picture; it follows the mouse too.
    QPoint crossHair() const { return m_cross; }

signals:
    void resized();
    void moved(QPoint pos);
    void pressed(QPoint pos);

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;

private:
    QImage m_img;
    QPoint m_cross;
};

class Form7 : public QDialog {
    Q_OBJECT
public:
    // Builds the window over the menu's background bitmap. When that
    // cannot be loaded, problem() says why and the window has no picture.
    explicit Form7(Editor &ed, QWidget *parent = nullptr);
    ~Form7() override;

    bool hasPicture() const { return !Picture1->picture().isNull(); }
    QString problem() const { return m_problem; }

    // The colour of the picture at a point, packed; -1 outside it.
    qint32 colorAt(QPoint pos) const;
    QPoint crossHair() const { return Picture1->crossHair(); }

    void Picture1_Resize();
    void Picture1_MouseMove(QPoint pos);
    void Picture1_MouseDown(QPoint pos);

    Form7Picture *Picture1 = nullptr;
    QLabel *Label2 = nullptr; // swatch under the pointer
    QLabel *Label1 = nullptr; // instruction

private:
    Editor &ed;
    int Twipp = core::kTwipsPerPixel;
    QString m_problem;
};

} // namespace cv
