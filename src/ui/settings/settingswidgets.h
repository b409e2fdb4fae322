#pragma once
// The small drawn controls of the settings window: a nudge pad cell, the
// "Where?" frame with its monitor, and the name box of the two lists that
// refuses path characters.

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRect>
#include <QWidget>
#include <functional>

namespace cv {

// One cell of the nudge pad: an orange square with a black outlined arrow
// (the centre cell a circular target). Cells on the pad's rim draw its dark
// border. The cell looks pressed from the press of a mouse button to its
// release.
// From the keyboard the cell is a Tab stop: Space (or Return) held down
// holds the cell as the mouse button does; a focused cell shows a dotted
// frame. Its accessible name is its direction.
class NudgeCell : public QWidget {
    Q_OBJECT
public:
    NudgeCell(int index, QWidget *parent);
    // "Up left", "Up", ..., "Recover lost elements" for the centre.
    static QString directionName(int index);
    int index() const { return m_index; }
    bool isDown() const { return m_down; }
    void setDown(bool down);
    // A press held for one step, as a short click on the cell.
    void click();

signals:
    void pressed(int index);
    void released(int index);

protected:
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;

private:
    void press();
    void release();
    int m_index;
    int m_key = 0;          // the key that holds the cell, 0 for none
    bool m_down = false;
    bool m_held = false;    // between a press and its release
    bool m_blocked = false; // a modal window came up while the press was handled
};

// A label that acts as a link: drawn in the palette's link colour, a Tab
// stop that shows a dotted frame while it has the focus, and Return or
// Space activates it as a click does.
class LinkLabel : public QLabel {
    Q_OBJECT
public:
    LinkLabel(const QString &text, QWidget *parent);

signals:
    void activated();

protected:
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
};

// The frame "Where?": a small monitor (screen, stand, foot) on which the
// five position buttons sit. The rectangles are in pixels of the frame.
class WhereFrame : public QGroupBox {
    Q_OBJECT
public:
    WhereFrame(const QString &title, QWidget *parent);
    QRect screenRect, standRect;
    int footY = 0, footLeft = 0, footRight = 0;

protected:
    void paintEvent(QPaintEvent *e) override;
};

// The text part of the menu-file and background lists. Typed backslashes,
// slashes and colons never reach the text: `refuse` is told (it shows the
// list's message) and the cursor stays where it was. Pasted text that
// holds them is refused silently.
class NameEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit NameEdit(QWidget *parent = nullptr);
    std::function<void()> refuse;
    // True while the box is being left or Return is handled: the list
    // then picks an entry that matches the typed text, which is not a
    // choice of the author.
    bool finishing() const { return m_finishing; }

    static bool isPathChar(QChar c)
    {
        return c == QLatin1Char('\\') || c == QLatin1Char('/') || c == QLatin1Char(':');
    }

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void inputMethodEvent(QInputMethodEvent *e) override;

private:
    bool m_finishing = false;
};

} // namespace cv
