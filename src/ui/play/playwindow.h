#pragma once
// The test run: the menu alive, as the player shows it. A borderless window
// of the background's size, placed where the player places the menu, with
// the menu's caption as its title. The buttons enter with the menu's entry
// animation; the text area shows the description of the button under the
// pointer; a click on a button opens its sub-menu, closes the menu, or says
// in the notice strip (and on the output) what the player would run. The
// window reads menus and pictures and writes nothing.

#include "model/doctor.h"
#include "model/menu.h"
#include "ui/canvas/picturecache.h"

#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QTimer;

namespace cv {

class Desktop;
class EntryAnimation;
class Form1;

class PlayWindow : public QWidget {
    Q_OBJECT
public:
    // desk: the program directory, the screen, opening documents. cdRoot:
    // the directory that stands for the CD's root (empty: the program
    // directory). twipp: the twips per pixel the menus are held in.
    PlayWindow(Desktop &desk, const QString &cdRoot, int twipp, QWidget *parent = nullptr);
    ~PlayWindow() override;

    // Shows a menu as the first one of the run (name: its file name).
    void start(const Menu &menu, const QString &name);

    // Takes the pictures through the canvas's cache, which holds the
    // menu's bitmaps decoded already, instead of reading them again. Once
    // the canvas has gone the window reads them itself.
    void sharePicturesWith(Form1 *canvas);
    // How many bitmaps the window read from disk itself.
    int ownPictureReads() const { return m_cache.decodes(); }

    // One line per click on a button that runs something; by default
    // printed on stdout.
    std::function<void(const QString &line)> printLine;

    // Pacing of the entry animation, one step per interval.
    static constexpr int kStepMs = 5;

    // What the run shows now (pixels on the window).
    const Menu &menu() const { return m_menu; }
    QString menuName() const { return m_name; }
    int depth() const { return int(m_back.size()); } // menus to go back to
    QString shownText() const { return m_text; }
    QString notice() const { return m_notice; }
    bool animating() const { return m_anim != nullptr; }
    int buttonCount() const { return int(m_buttons.size()); }
    QRect buttonRect(int i) const;
    QRect textRect() const;
    QRect controlRect() const;
    // Ends a playing entry animation with every button at its place.
    void finishAnimation();
    // Goes back to the menu before; false when this is the first one.
    bool goBack();

signals:
    // The run has ended (the window closed).
    void finished();

protected:
    void paintEvent(QPaintEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    struct Button {
        QPixmap picture;
        QPoint place; // laid out, twips
        QPoint at;    // where it stands now, twips
        bool shown = true;
    };
    struct Visit {
        Menu menu;
        QString name;
    };

    void enter(const Menu &menu, const QString &name);
    void animationTick();
    int buttonAt(QPoint px) const;
    void hover(QPoint px);
    void click(int button, bool openWithDesktop);
    void openSubMenu(const QString &command);
    void say(const QString &text);
    void print(const QString &line);
    QRect pixelRect(int l, int t, int r, int b) const;

    Desktop &m_desk;
    QString m_cdRoot;
    int m_twipp;
    PictureCache m_cache;
    QPointer<Form1> m_canvas;

    Menu m_menu;
    QString m_name;
    std::vector<Visit> m_back;
    QPixmap m_background;
    std::vector<Button> m_buttons;
    QString m_text;
    QString m_notice;
    bool m_stillNoted = false;

    std::unique_ptr<EntryAnimation> m_anim;
    QTimer *m_timer = nullptr;
    int m_pressed = -1;        // button pressed, -1 none
    bool m_swallow = false;    // the press ended the animation: its release does nothing
    bool m_closing = false;
};

} // namespace cv
