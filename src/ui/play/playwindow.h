#pragma once
// The test run: the menu alive, as the player shows it. A borderless window
// of the background's size, placed where the player places the menu, with
// the menu's caption as its title (a menu larger than the screen's work
// area scaled down onto it, as the player fits it); or, for a chosen target
// screen, a framed window of that screen's size with the menu where the
// player puts it on such a screen. The buttons enter with the menu's entry animation, paced
// by the clock; the text area shows the description of the button under
// the pointer or with the keyboard focus; a click on a button (or Enter or
// Space on the focused one) opens its sub-menu, closes the menu, or
// says in the notice strip (and on the output) what the player would run.
// A menu the player could not show is not shown: the run says why. The
// window reads menus and pictures and writes nothing.

#include "core/shown.h"
#include "model/doctor.h"
#include "model/menu.h"
#include "ui/canvas/picturecache.h"

#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QTimer;

namespace cv::core {
class EntryAnimation;
}

namespace cv {

class Desktop;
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
    // False when the player would not show it (its background cannot be
    // shown): nothing is shown, and refusal() says why.
    bool start(const Menu &menu, const QString &name);

    // Takes the pictures through the canvas's cache, which holds the
    // menu's bitmaps decoded already, instead of reading them again. Once
    // the canvas has gone the window reads them itself.
    void sharePicturesWith(Form1 *canvas);
    // How many bitmaps the window read from disk itself.
    int ownPictureReads() const { return m_cache.decodes(); }

    // The menu being edited, file NAME: wherever the run comes to that
    // menu it shows *current() as it is in memory, and while it is shown
    // the run follows its edits. current() may return null once the
    // editor has gone.
    void followEdits(const QString &name, std::function<const Menu *()> current);
    // Looks at the edited menu now (the window also looks by itself a few
    // times a second); true when it had changed and is shown again.
    bool catchUpWithEdits();

    // Plays the run as on a screen of this size (pixels): a framed window
    // of that size, the menu placed on it as the player places it. An empty
    // size plays on the real screen. Takes effect with the next start().
    void setTargetScreen(QSize pixels);
    QSize targetScreen() const { return m_screen; }

    // One line per click on a button that runs something; by default
    // printed on stdout.
    std::function<void(const QString &line)> printLine;
    // What keeps a menu or a picture from being shown; by default printed
    // on stderr.
    std::function<void(const QString &line)> printProblem;
    // The animation's clock, in milliseconds; steady by default.
    std::function<qint64()> clock;

    // One frame of the entry animation every kStepMs of the clock.
    static constexpr int kStepMs = 5;
    // How long the notice strip stays, and how long the run waits before it
    // closes after a button with its exit flag, in milliseconds.
    int noticeMs = 6000;
    int closeAfterMs = 3000;

    // What the run shows now (pixels on the window).
    const Menu &menu() const { return m_menu; }
    QString menuName() const { return m_name; }
    int depth() const { return int(m_back.size()); } // menus to go back to
    QString shownText() const { return m_text; }
    QString notice() const { return m_notice; }
    // Why the last menu the run came to was not shown, in the check's
    // words ("FILE:LINE: error: ..."); empty when it was shown.
    QString refusal() const { return m_refusal; }
    bool animating() const { return m_anim != nullptr; }
    // Frames of the entry animation shown so far in this menu.
    long long framesShown() const { return m_frames; }
    // What the last animation step asked to be painted again.
    QRegion lastStepRegion() const { return m_stepRegion; }
    // Waiting for a click, a key or the time to close after a button whose
    // exit flag is set.
    bool closingSoon() const { return m_closingSoon; }
    // Where the menu's top-left corner stands in the window.
    QPoint menuOrigin() const { return m_scale < 1 ? m_fitOrigin : m_origin; }
    // The scale the menu is drawn at: below 1 when it is larger than the
    // target screen (or, on the real screen, its work area) and fitted
    // onto it, its aspect kept. Then the
    // rectangles below are in the menu's own pixels, drawn scaled at
    // menuOrigin(); windowRect() gives where one shows on the window.
    double menuScale() const { return m_scale; }
    QRect windowRect(const QRect &r) const;
    // The whole menu, in the pixels of the rectangles below.
    QRect menuRect() const { return QRect(m_origin, menuSize()); }
    // A point of the window as a point of the rectangles below.
    QPoint toMenu(QPointF windowPoint) const;
    QSize menuSize() const { return m_background.deviceIndependentSize().toSize(); }
    int buttonCount() const { return int(m_buttons.size()); }
    QRect buttonRect(int i) const;
    QRect textRect() const;
    QRect controlRect() const;
    // The pointer is over the control area: it is outlined.
    bool controlShown() const { return m_overControl; }
    // Takes the animation's frames up to the clock's present time.
    void animationTick();
    // Ends a playing entry animation with every button at its place.
    void finishAnimation();
    // Goes back to the menu before; false when this is the first one.
    bool goBack();

    // The button with the keyboard focus, -1 for none. Tab, Shift+Tab and
    // the arrow keys move it, Enter and Space run it as a click does.
    int focusedButton() const { return m_focus; }
    // The parts of the menu a screen reader is told of: the buttons
    // (0..buttonCount()-1), then the halves of the control area.
    static constexpr int kMinimisePart = -2;
    static constexpr int kClosePart = -3;
    // The name a part is read out by: a button's description (its number
    // when it has none), "Minimise" and "Close".
    QString partName(int part) const;
    // Where a part stands on the window; empty when it is not shown.
    QRect partRect(int part) const;
    // Does what a click on the part does.
    void activate(int part);

signals:
    // The run has ended (the window closed).
    void finished();

protected:
    void paintEvent(QPaintEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    bool focusNextPrevChild(bool next) override;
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

    // Shows the menu; false (and nothing changed) when the player would not
    // show it: m_refusal says why, and so does printProblem.
    bool enter(const Menu &menu, const QString &name, bool animate = true);
    bool enterSubMenu(const QString &file, const Menu &menu, const QString &name);
    bool isEdited(const QString &name) const;
    int buttonAt(QPoint px) const;
    void hover(QPoint px);
    void moveFocus(bool forward);
    void showText(const QString &t);
    void click(int button, bool openWithDesktop);
    bool openSubMenu(const QString &command);
    void say(const QString &text);
    void problem(const QString &text);
    void print(const QString &line);
    void closeSoon();
    QRect stripRect() const;

    Desktop &m_desk;
    QString m_cdRoot;
    int m_twipp;
    PictureCache m_cache;
    QPointer<Form1> m_canvas;
    QSize m_screen; // target screen, pixels; empty: the real one

    QString m_editedName;
    std::function<const Menu *()> m_edited;
    Menu m_editedSeen;
    QTimer *m_editTimer = nullptr;

    Menu m_menu;
    core::ShownMenu m_shown; // of m_menu: where everything goes, the font, what a click does
    QString m_name;
    std::vector<Visit> m_back;
    QPoint m_origin; // the menu's top-left corner in the window, pixels
    double m_scale = 1; // below 1: fitted onto the screen, drawn at m_fitOrigin
    QPoint m_fitOrigin;
    void repaintArea(const QRegion &r);
    QPixmap m_background;
    QString m_refusal;
    std::vector<Button> m_buttons;
    QString m_text;
    QString m_notice;
    QStringList m_problems; // of the menu shown: said again in its notice
    bool m_stillNoted = false;
    bool m_overControl = false;

    std::unique_ptr<core::EntryAnimation> m_anim;
    qint64 m_animStart = 0;
    long long m_frames = 0;
    QRegion m_stepRegion;
    QTimer *m_timer = nullptr;
    QTimer *m_noticeTimer = nullptr;
    QTimer *m_closeTimer = nullptr;
    int m_pressed = -1;        // button pressed, -1 none
    int m_focus = -1;          // button with the keyboard focus, -1 none
    bool m_swallow = false;    // the press ended the animation: its release does nothing
    bool m_closingSoon = false;
    bool m_closing = false;
};

} // namespace cv
