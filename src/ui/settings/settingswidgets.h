#pragma once
// The small drawn controls of the settings window: a nudge pad cell, the
// "Where?" frame with its monitor, and the name box of the two lists that
// refuses path characters.

#include <QGroupBox>
#include <QLineEdit>
#include <QRect>
#include <QWidget>
#include <functional>

namespace cv {

// One cell of the nudge pad: an orange square with a black outlined arrow
// (the centre cell a circular target). Cells on the pad's rim draw its dark
// border. The cell looks pressed from the press of a mouse button to its
// release.
class NudgeCell : public QWidget {
    Q_OBJECT
public:
    NudgeCell(int index, QWidget *parent);
    int index() const { return m_index; }
    bool isDown() const { return m_down; }
    void setDown(bool down);

signals:
    void pressed(int index);
    void released(int index);

protected:
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    int m_index;
    bool m_down = false;
    bool m_held = false;    // between a press and its release
    bool m_blocked = false; // a modal window came up while the press was handled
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
