#include "playwindow.h"

#include "core/animation.h"
#include "core/command.h"
#include "core/fit.h"
#include "core/focus.h"
#include "core/layout.h"
#include "core/menufile.h"
#include "document/history.h"
#include "model/bitmapprobe.h"
#include "model/check/finding.h"
#include "model/dirlisting.h"
#include "model/layout.h"
#include "model/menufile/menufile.h"
#include "platform/desktop.h"
#include "ui/canvas/elements.h"
#include "ui/canvas/form1.h"
#include "ui/canvas/menutext.h"
#include "ui/play/playmenu.h"
#include "ui/windows.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QTimer>

#include <algorithm>
#include <map>
#include <chrono>
#include <cstdio>

namespace cv {

namespace {

// Why a button's file that is not there cannot be started, in the player's
// words: its path, and the first folder of it that is missing, as on the
// disc (below the CD root, with "\"; a path elsewhere as it is here).
// Folders are looked up regardless of case, as the player's file system does.
QString notOnDisc(const QString &path, const QString &cdRoot)
{
    QString root = cdRoot;
    while (root.size() > 1 && root.endsWith(QLatin1Char('/')))
        root.chop(1);
    const bool below = !root.isEmpty() && path.startsWith(root + QLatin1Char('/'));
    const auto onDisc = [&](const QString &p) {
        return below ? QString(p.mid(root.size())).replace(QLatin1Char('/'), QLatin1Char('\\')) : p;
    };
    QString folder;
    if (path.startsWith(QLatin1Char('/'))) {
        QString at = below ? root : QString();
        const QStringList parts = path.mid(at.size() + 1).split(QLatin1Char('/'), Qt::SkipEmptyParts);
        for (int i = 0; i + 1 < parts.size(); ++i) {
            // The one lookup of a name in a directory (the shared rule).
            const QString dir = at.isEmpty() ? QStringLiteral("/") : at;
            const QString found = findInDir(dir, parts[i]);
            if (found.isEmpty() || !QFileInfo(dir + QLatin1Char('/') + found).isDir()) {
                folder = at + QLatin1Char('/') + parts[i];
                break;
            }
            at += QLatin1Char('/') + found;
        }
    }
    return QString::fromStdString(
        core::targetNotFound(onDisc(path).toStdString(), folder.isEmpty() ? std::string() : onDisc(folder).toStdString()));
}

// The window's own words are the author's language. The lines it prints
// ("run: ...", "menu: ...") and the words of the bitmap check and of the
// player it shows stay in English, as --check's findings do: scripts read
// them, and the player says the same on the disc.
QString stillNote()
{
    return QCoreApplication::translate("cv::PlayWindow",
                                       "This menu animates its caption or its button images; a test run keeps both still.");
}

// What the desk around a menu on a target screen looks like.
const QColor kScreenColour(40, 44, 52);

void printTo(FILE *f, const QString &line)
{
    std::fprintf(f, "%s\n", line.toLocal8Bit().constData());
    std::fflush(f);
}

// The caption as the player's window carries it: its title ends at the
// first NUL, as a C string does.
QString titleOf(const QString &caption)
{
    const qsizetype nul = caption.indexOf(QChar(0));
    return nul < 0 ? caption : caption.left(nul);
}

// One part of the menu as a screen reader sees it: a button or a half of
// the control area, with the window's accessible object as its parent.
class PartAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    PartAccessible(PlayWindow *w, int part) : m_w(w), m_part(part) {}
    bool isValid() const override
    {
        return m_w && (m_part >= 0 ? m_part < m_w->buttonCount() : !m_w->partRect(m_part).isEmpty());
    }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_w ? m_w->windowHandle() : nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_w.data()); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return QString();
        if (t == QAccessible::Name)
            return m_w->partName(m_part);
        return QString();
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        if (!isValid())
            return QRect();
        const QRect r = m_w->windowRect(m_w->partRect(m_part));
        return QRect(m_w->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.focusable = m_part >= 0;
        s.focused = m_part >= 0 && m_w->focusedButton() == m_part;
        return s;
    }
    void *interface_cast(QAccessible::InterfaceType t) override
    {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &name) override
    {
        if (name == pressAction() && isValid())
            m_w->activate(m_part);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QPointer<PlayWindow> m_w;
    int m_part;
};

// The run's window: its children are the parts of the menu shown, the
// buttons in their order, then the minimising and closing halves.
class PlayAccessible : public QAccessibleWidget {
public:
    explicit PlayAccessible(PlayWindow *w) : QAccessibleWidget(w, QAccessible::Window) {}
    ~PlayAccessible() override
    {
        for (const auto &[part, id] : m_ids)
            QAccessible::deleteAccessibleInterface(id);
    }
    PlayWindow *play() const { return static_cast<PlayWindow *>(widget()); }
    std::vector<int> parts() const
    {
        std::vector<int> out;
        for (int i = 0; i < play()->buttonCount(); ++i)
            out.push_back(i);
        for (int p : {PlayWindow::kMinimisePart, PlayWindow::kClosePart})
            if (!play()->partRect(p).isEmpty())
                out.push_back(p);
        return out;
    }
    int childCount() const override { return int(parts().size()); }
    QAccessibleInterface *child(int index) const override
    {
        const std::vector<int> ps = parts();
        if (index < 0 || index >= int(ps.size()))
            return nullptr;
        return part(ps[size_t(index)]);
    }
    int indexOfChild(const QAccessibleInterface *c) const override
    {
        const std::vector<int> ps = parts();
        for (int i = 0; i < int(ps.size()); ++i)
            if (const auto it = m_ids.find(ps[size_t(i)]); it != m_ids.end() && QAccessible::accessibleInterface(it->second) == c)
                return i;
        return -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        const QPoint at = play()->toMenu(play()->mapFromGlobal(QPointF(x, y)));
        const std::vector<int> ps = parts();
        // Later buttons lie above earlier ones.
        for (auto it = ps.rbegin(); it != ps.rend(); ++it)
            if (play()->partRect(*it).contains(at))
                return part(*it);
        return nullptr;
    }
    QAccessibleInterface *focusChild() const override
    {
        return play()->focusedButton() >= 0 ? part(play()->focusedButton()) : nullptr;
    }
    QAccessibleInterface *part(int p) const
    {
        auto it = m_ids.find(p);
        if (it == m_ids.end())
            it = m_ids.emplace(p, QAccessible::registerAccessibleInterface(new PartAccessible(play(), p))).first;
        return QAccessible::accessibleInterface(it->second);
    }

private:
    mutable std::map<int, QAccessible::Id> m_ids;
};

QAccessibleInterface *playAccessibleFactory(const QString &key, QObject *o)
{
    if (key == QLatin1String(PlayWindow::staticMetaObject.className()) && o && o->isWidgetType())
        return new PlayAccessible(static_cast<PlayWindow *>(o));
    return nullptr;
}

} // namespace

PlayWindow::PlayWindow(Desktop &desk, const QString &cdRoot, int twipp, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      m_desk(desk),
      m_cdRoot(cdRoot.isEmpty() ? desk.programDir() : QDir(cdRoot).absolutePath()),
      m_twipp(core::usableTwipp(twipp))
{
    setObjectName(QStringLiteral("PlayWindow"));
    static const bool factory = [] {
        QAccessible::installFactory(playAccessibleFactory);
        return true;
    }();
    (void)factory;
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_timer = new QTimer(this);
    m_timer->setInterval(kStepMs);
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &PlayWindow::animationTick);
    m_noticeTimer = new QTimer(this);
    m_noticeTimer->setSingleShot(true);
    connect(m_noticeTimer, &QTimer::timeout, this, [this] { say(QString()); });
    m_closeTimer = new QTimer(this);
    m_closeTimer->setSingleShot(true);
    connect(m_closeTimer, &QTimer::timeout, this, &QWidget::close);
    m_editTimer = new QTimer(this);
    m_editTimer->setInterval(250);
    connect(m_editTimer, &QTimer::timeout, this, &PlayWindow::catchUpWithEdits);
    printLine = [](const QString &line) { printTo(stdout, line); };
    printProblem = [](const QString &line) { printTo(stderr, line); };
    clock = [] {
        using namespace std::chrono;
        return qint64(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    };
}

PlayWindow::~PlayWindow() = default;

void PlayWindow::sharePicturesWith(Form1 *canvas)
{
    m_canvas = canvas;
}

void PlayWindow::followEdits(const QString &name, std::function<const Menu *()> current)
{
    m_editedName = name;
    m_edited = std::move(current);
    if (const Menu *m = m_edited ? m_edited() : nullptr)
        m_editedSeen = *m;
    m_editTimer->start();
}

bool PlayWindow::isEdited(const QString &name) const
{
    return m_edited && !m_editedName.isEmpty() && name.compare(m_editedName, Qt::CaseInsensitive) == 0;
}

bool PlayWindow::catchUpWithEdits()
{
    const Menu *now = m_edited ? m_edited() : nullptr;
    if (!now || sameSavedValues(*now, m_editedSeen))
        return false;
    m_editedSeen = *now;
    // The menus to go back to are taken from the editor again when the
    // run comes back to them; the one shown is shown again now.
    if (!isEdited(m_name) || !isVisible())
        return false;
    if (!enter(*now, m_name, false)) {
        // The disc would not show it: the run keeps what it showed.
        problem(m_refusal);
        say(tr("The menu was changed in the editor, and the player would not show it now: %1").arg(m_refusal));
        return true;
    }
    say(tr("The menu was changed in the editor: it is shown as it is now."));
    return true;
}

void PlayWindow::setTargetScreen(QSize pixels)
{
    m_screen = pixels.isValid() && !pixels.isEmpty() ? pixels : QSize();
    setWindowFlag(Qt::FramelessWindowHint, m_screen.isEmpty());
}

bool PlayWindow::start(const Menu &menu, const QString &name)
{
    m_back.clear();
    m_stillNoted = false;
    m_closing = false;
    m_closingSoon = false;
    m_closeTimer->stop();
    if (!enter(menu, name)) {
        problem(m_refusal);
        return false;
    }
    QWidget::show();
    raise();
    activateWindow();
    setFocus();
    return true;
}

QRect PlayWindow::buttonRect(int i) const
{
    if (i < 0 || i >= int(m_buttons.size()) || !m_buttons[size_t(i)].shown)
        return QRect();
    const Button &b = m_buttons[size_t(i)];
    return QRect(m_origin + QPoint(pixelsOf(b.at.x(), m_twipp), pixelsOf(b.at.y(), m_twipp)),
                 b.picture.deviceIndependentSize().toSize());
}

QRect PlayWindow::textRect() const
{
    return m_shown.hasText() ? rectOf(m_shown.text).translated(m_origin) : QRect();
}

QRect PlayWindow::controlRect() const
{
    return m_shown.hasControl() ? rectOf(m_shown.control).translated(m_origin) : QRect();
}

bool PlayWindow::enter(const Menu &menu, const QString &name, bool animate)
{
    const int n = core::shownButtonCount(menu.buttonCount);
    // A picture of the program directory, or why it cannot be shown
    // (button < 0: the background), in the shared rules' words for it.
    const DirNames names = m_desk.names();
    const auto picture = [&](int button, const QString &bare, QPixmap *out, QString *why) {
        const QString disk = Desktop::isBareName(bare) ? names.lookup(bare) : QString();
        if (disk.size() > 3) {
            const QString path = m_desk.pathOf(disk);
            if (m_canvas ? m_canvas->cachedPicture(path, out) : m_cache.load(path, out))
                return true;
        }
        // Not found by the lookup (a pipe, a link out of the directory are
        // never listed) or refused: the probe says which.
        const QString shown = disk.size() > 3 ? disk : bare;
        *why = bitmapRefusalText(button, bare, shown, m_desk.pathOf(shown));
        return false;
    };
    // A background that cannot be shown keeps the whole menu from being
    // shown, as on the disc: the run says why, in the check's words, and
    // what it showed stays.
    QPixmap background;
    QString why;
    if (!picture(-1, menu.background, &background, &why)) {
        m_refusal = formatFinding(Finding{name, core::kLineBackground, Finding::Severity::Error, escapedText(why)}, name);
        return false;
    }
    m_refusal.clear();
    m_timer->stop();
    m_anim.reset();
    m_menu = menu;
    m_name = name;
    m_problems.clear();
    m_background = background;
    // A button without an image takes the one before it, as the layout does.
    fillEmptyImageNames(m_menu, n);

    m_buttons.assign(size_t(n), Button());
    for (int i = 0; i < n; ++i) {
        Button &b = m_buttons[size_t(i)];
        if (!picture(i, m_menu.buttons[size_t(i)].ButtImage, &b.picture, &why)) {
            b.picture = defaultButtonPicture();
            why[0] = why[0].toUpper();
            m_problems << why + QLatin1Char('.');
        }
    }
    // Laid out, placed and animated as the player shows the menu.
    const QSize screen = m_screen.isEmpty() ? m_desk.screenPixels() : m_screen;
    const auto showOn = [&](QSize background) {
        QList<QSize> px;
        for (const Button &b : m_buttons)
            px << b.picture.deviceIndependentSize().toSize();
        m_shown = shownMenu(m_menu, background, px, screen, m_twipp);
    };
    const QSize px = m_background.deviceIndependentSize().toSize();
    showOn(px);
    for (int i = 0; i < n; ++i) {
        m_buttons[size_t(i)].place = pointOf(m_shown.entry.place[size_t(i)]);
        m_buttons[size_t(i)].at = m_buttons[size_t(i)].place;
    }
    m_scale = 1;
    if (m_screen.isEmpty()) {
        m_origin = QPoint();
        // A menu larger than the work area is fitted onto it as the player
        // fits it: the window of the scaled size, where the menu's screen
        // position puts it on the screen, kept on the work area.
        const QRect work = m_desk.workArea();
        m_scale = core::fitScale({px.width(), px.height()}, {work.width(), work.height()});
        const core::Size fit = core::fittedSize({px.width(), px.height()}, m_scale);
        const core::Point at = m_scale < 1
                                   ? core::windowPlacement(m_menu.position, {screen.width(), screen.height()}, fit)
                                   : m_shown.place;
        m_fitOrigin = QPoint();
        setFixedSize(fit.width, fit.height);
        // Off the panels, as the player keeps it off the taskbar, whether
        // scaled or not.
        move(pointOf(core::keptOn(at, fit, {work.left(), work.top(), work.left() + work.width(),
                                             work.top() + work.height()})));
        setShownTitle(this, titleOf(m_menu.caption)); // an empty caption stays empty
    } else {
        // The window is the target screen; the menu stands on it where the
        // player puts it there.
        setFixedSize(m_screen);
        m_origin = pointOf(m_shown.place);
        m_scale = core::fitScale({px.width(), px.height()}, {m_screen.width(), m_screen.height()});
        if (m_scale < 1) {
            // Fitted onto the screen as the player fits it, at the menu's
            // screen position.
            const core::Size fit = core::fittedSize({px.width(), px.height()}, m_scale);
            m_fitOrigin = pointOf(core::windowPlacement(m_menu.position, {m_screen.width(), m_screen.height()}, fit));
            m_origin = QPoint();
        }
        setWindowTitle(tr("Test run on a %1 x %2 screen: %3")
                           .arg(m_screen.width())
                           .arg(m_screen.height())
                           .arg(titleOf(m_menu.caption)));
        if (px.width() > m_screen.width() || px.height() > m_screen.height()) {
            m_problems << tr("The background (%1 x %2) is larger than the %3 x %4 screen: there the "
                             "menu is shown scaled down to %5 % to fit.")
                              .arg(px.width())
                              .arg(px.height())
                              .arg(m_screen.width())
                              .arg(m_screen.height())
                              .arg(int(m_scale * 100));
        }
    }

    m_text = m_menu.DefTextStr;
    m_pressed = -1;
    m_focus = -1;
    m_overControl = false;
    unsetCursor();
    QStringList notice = m_problems;
    if (!m_stillNoted && (m_menu.animateCaption != 0 || m_menu.imageAnim != 0)) {
        m_stillNoted = true;
        notice << stillNote();
    }
    for (const QString &p : std::as_const(m_problems))
        problem(p);
    say(notice.join(QLatin1Char('\n')));

    m_frames = 0;
    m_stepRegion = QRegion();
    if (animate) {
        m_anim = std::make_unique<core::EntryAnimation>(m_shown.entry);
        m_animStart = clock();
        animationTick(); // the first frame (the buttons parked) at once
        if (m_anim)
            m_timer->start();
    }
    update();
    return true;
}

void PlayWindow::animationTick()
{
    if (!m_anim) {
        m_timer->stop();
        return;
    }
    // The frames are paced by the clock, not by the repaints: a frame is
    // due every kStepMs, and frames that came due while the window was
    // busy are taken at once and only the last position is painted.
    const long long due = (clock() - m_animStart) / kStepMs + 1;
    std::vector<QRect> before;
    before.reserve(m_buttons.size());
    for (int i = 0; i < int(m_buttons.size()); ++i)
        before.push_back(buttonRect(i));
    bool over = false;
    core::AnimFrame f;
    while (m_frames < due) {
        if (!m_anim->next(f)) {
            over = true;
            break;
        }
        ++m_frames;
        for (const core::AnimMove &mv : f) {
            if (mv.button >= 0 && mv.button < int(m_buttons.size())) {
                m_buttons[size_t(mv.button)].at = QPoint(mv.pos.x, mv.pos.y);
                m_buttons[size_t(mv.button)].shown = true;
            }
        }
    }
    if (over) {
        m_timer->stop();
        m_anim.reset();
        for (Button &b : m_buttons) {
            b.at = b.place;
            b.shown = true;
        }
    }
    // Only what moved is painted again: where each moved button was and
    // where it is now.
    QRegion dirty;
    for (int i = 0; i < int(m_buttons.size()); ++i) {
        const QRect now = buttonRect(i);
        if (now != before[size_t(i)])
            dirty += QRegion(now) + QRegion(before[size_t(i)]);
    }
    m_stepRegion = dirty;
    if (!dirty.isEmpty())
        repaintArea(dirty);
}

void PlayWindow::finishAnimation()
{
    m_timer->stop();
    if (!m_anim)
        return;
    m_anim.reset();
    for (Button &b : m_buttons) {
        b.at = b.place;
        b.shown = true;
    }
    update();
}

int PlayWindow::buttonAt(QPoint px) const
{
    // Later buttons lie above earlier ones.
    for (int i = int(m_buttons.size()) - 1; i >= 0; --i) {
        if (buttonRect(i).contains(px))
            return i;
    }
    return -1;
}

void PlayWindow::hover(QPoint px)
{
    const int i = buttonAt(px);
    const int about = i >= 0 ? i : m_focus;
    showText(about >= 0 ? m_menu.buttons[size_t(about)].ButtDesc : m_menu.DefTextStr);
    // The control area has no picture of its own: it shows where it is
    // while the pointer is over it.
    const bool over = i < 0 && controlRect().contains(px);
    if (over != m_overControl) {
        m_overControl = over;
        if (over)
            setCursor(Qt::PointingHandCursor);
        else
            unsetCursor();
        repaintArea(controlRect().adjusted(-1, -1, 1, 1));
    }
}

void PlayWindow::repaintArea(const QRegion &r)
{
    if (m_scale < 1)
        update();
    else
        update(r);
}

QRect PlayWindow::windowRect(const QRect &r) const
{
    if (m_scale >= 1 || r.isEmpty())
        return r;
    const core::Edges e = core::scaleEdges({r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}, m_scale);
    return QRect(e.L, e.T, e.width(), e.height()).translated(m_fitOrigin);
}

QPoint PlayWindow::toMenu(QPointF at) const
{
    if (m_scale >= 1)
        return at.toPoint();
    const QPoint on = (at - QPointF(m_fitOrigin)).toPoint();
    const core::Point p = core::unscalePoint({on.x(), on.y()}, m_scale);
    return QPoint(p.x, p.y);
}

void PlayWindow::showText(const QString &t)
{
    if (t != m_text) {
        m_text = t;
        repaintArea(textRect());
    }
}

void PlayWindow::moveFocus(bool forward)
{
    const int was = m_focus;
    m_focus = core::nextFocus(m_focus, buttonCount(), forward);
    if (m_focus == was)
        return;
    if (was >= 0)
        repaintArea(buttonRect(was));
    if (m_focus < 0)
        return;
    repaintArea(buttonRect(m_focus));
    showText(m_menu.buttons[size_t(m_focus)].ButtDesc);
    if (QAccessible::isActive()) {
        if (QAccessibleInterface *me = QAccessible::queryAccessibleInterface(this)) {
            if (QAccessibleInterface *part = me->focusChild()) {
                QAccessibleEvent ev(part, QAccessible::Focus);
                QAccessible::updateAccessibility(&ev);
            }
        }
    }
}

QString PlayWindow::partName(int part) const
{
    if (part == kMinimisePart)
        return tr("Minimise");
    if (part == kClosePart)
        return tr("Close");
    if (part < 0 || part >= buttonCount())
        return QString();
    QString d = m_menu.buttons[size_t(part)].ButtDesc.simplified();
    return d.isEmpty() ? tr("Button %1").arg(part + 1) : d;
}

QRect PlayWindow::partRect(int part) const
{
    if (part >= 0)
        return part < buttonCount() ? buttonRect(part) : QRect();
    const core::Edges &e = part == kMinimisePart ? m_shown.minimise : m_shown.close;
    if (!m_shown.hasControl() || e.width() <= 0 || e.height() <= 0)
        return QRect();
    return QRect(m_origin.x() + e.L, m_origin.y() + e.T, e.width(), e.height());
}

void PlayWindow::activate(int part)
{
    if (part == kMinimisePart)
        showMinimized();
    else if (part == kClosePart)
        close();
    else if (part >= 0 && part < buttonCount() && !m_closingSoon)
        click(part, false);
}

QRect PlayWindow::stripRect() const
{
    if (m_notice.isEmpty())
        return QRect();
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSize(9);
    const QFontMetrics fm(f);
    const QRect menu(m_origin, menuSize());
    const QRect inner(menu.left() + 6, 0, menu.width() - 12, 100000);
    const QRect need = fm.boundingRect(inner, Qt::TextWordWrap | Qt::AlignLeft, m_notice);
    const int h = std::min(menu.height(), need.height() + 8);
    return QRect(menu.left(), menu.bottom() + 1 - h, menu.width(), h);
}

void PlayWindow::say(const QString &text)
{
    const QRect was = stripRect();
    m_notice = text;
    // The strip goes by itself after a while, so it never covers a
    // button for good.
    if (m_notice.isEmpty())
        m_noticeTimer->stop();
    else if (!m_closingSoon)
        m_noticeTimer->start(noticeMs);
    repaintArea(QRegion(was) + QRegion(stripRect()));
}

void PlayWindow::problem(const QString &text)
{
    if (printProblem)
        printProblem(text);
}

void PlayWindow::print(const QString &line)
{
    if (printLine)
        printLine(line);
}

void PlayWindow::closeSoon()
{
    m_closingSoon = true;
    m_noticeTimer->stop();
    m_closeTimer->start(closeAfterMs);
}

void PlayWindow::click(int i, bool openWithDesktop)
{
    const ButtonRecord b = m_menu.buttons[size_t(i)];
    const bool ends = m_shown.buttons[size_t(i)].endsMenu;
    const CommandTarget t = resolveCommand(b.ButtCmd, m_desk.programDir(), m_cdRoot);
    using K = CommandTarget::Kind;
    const QString closing = tr("The player would now close the menu (the button's exit flag): a click or a key ends "
                               "this run, or it ends by itself in %n seconds.",
                               nullptr, (closeAfterMs + 500) / 1000);
    if (t.kind == K::Exit) {
        close();
        return;
    }
    if (t.kind == K::SubMenu) {
        if (!t.found) {
            // A menu that is not there at all in the player's words.
            const QString line = t.reason == kMenuNotInProgramDir
                                     ? QStringLiteral("menu: ") + QString::fromStdString(core::menuNotFound(b.ButtCmd.toStdString()))
                                     : QStringLiteral("menu: the sub-menu \"%1\" %2").arg(b.ButtCmd, t.reason);
            problem(line);
            say(line);
            return; // the menu stays
        }
        if (!openSubMenu(QFileInfo(t.path).fileName()))
            return; // the menu stays
        if (ends) {
            closeSoon();
            say(m_notice.isEmpty() ? closing : m_notice + QLatin1Char('\n') + closing);
        }
        return;
    }
    QString line = QStringLiteral("run: ") + b.ButtCmd;
    if (!b.ButtArg.isEmpty())
        line += QLatin1Char(' ') + argumentOnThisMachine(b.ButtArg, m_cdRoot);
    line += QStringLiteral(" -> ");
    if (t.kind == K::Address)
        line += core::commandKind(encode1252(b.ButtCmd).toStdString()) == core::CommandKind::Email
                    ? QStringLiteral("mail")
                    : QStringLiteral("url");
    else if (t.found)
        line += t.path + QStringLiteral(" (found)");
    else if (t.reason.isEmpty())
        line += t.path + QStringLiteral(" (missing)");
    else
        line += t.path + QStringLiteral(" (") + t.reason + QLatin1Char(')');
    print(line);
    QString shown = line;
    if (openWithDesktop) {
        if (t.kind == K::Address) {
            m_desk.openAddress(b.ButtCmd);
            shown += tr("; opened with the desktop's default application");
        } else if (!t.found) {
            shown += tr("; nothing there to open");
        } else if (t.program) {
            shown += tr("; a program: a test run never starts programs");
        } else if (t.isDir) {
            shown += tr("; a directory: only documents are opened");
        } else {
            m_desk.openDocument(t.path);
            shown += tr("; opened with the desktop's default application");
        }
    }
    // What the player says of a file that is not there.
    if (t.kind != K::Address && !t.found && t.reason.isEmpty()) {
        const QString why = notOnDisc(t.path, m_cdRoot);
        problem(why);
        shown += QLatin1Char('\n') + why;
    }
    // The player ends after running the command of a button with its exit
    // flag set; a command it cannot start leaves the menu open.
    if (ends) {
        if (t.kind == K::Address || t.found) {
            closeSoon();
            shown += QLatin1Char('\n') + closing;
        } else {
            shown += QLatin1Char('\n') + tr("The player cannot start it: it says so and the menu stays open.");
        }
    }
    say(shown);
}

bool PlayWindow::openSubMenu(const QString &file)
{
    // The menu being edited is shown as it is in memory, not as saved.
    if (isEdited(file)) {
        if (const Menu *now = m_edited())
            return enterSubMenu(file, *now, m_editedName);
    }
    const PlayMenu pm = readMenuForPlay(m_desk, file, m_twipp);
    if (!pm.ok) {
        const QString line = QStringLiteral("menu: the sub-menu \"%1\" cannot be shown: %2").arg(file, pm.problem);
        problem(line);
        say(line);
        return false;
    }
    return enterSubMenu(file, pm.menu, pm.disk);
}

bool PlayWindow::enterSubMenu(const QString &file, const Menu &menu, const QString &name)
{
    Visit here{m_menu, m_name};
    if (!enter(menu, name)) {
        const QString line = QStringLiteral("menu: the sub-menu \"%1\" cannot be shown: %2").arg(file, m_refusal);
        problem(line);
        say(line);
        return false;
    }
    m_back.push_back(std::move(here));
    return true;
}

bool PlayWindow::goBack()
{
    if (m_back.empty())
        return false;
    Visit v = m_back.back();
    if (isEdited(v.name)) {
        if (const Menu *now = m_edited())
            v.menu = *now;
    }
    // A menu edited since so that the disc would not show it: the run
    // says so and stays where it is.
    if (!enter(v.menu, v.name)) {
        problem(m_refusal);
        say(m_refusal);
        return true;
    }
    m_back.pop_back();
    return true;
}

void PlayWindow::paintEvent(QPaintEvent *e)
{
    QPainter p(this);
    const QRect menuArea(m_origin, menuSize());
    QRect bounds = e->region().boundingRect();
    if (m_scale < 1) {
        // Fitted: the whole menu drawn scaled, in its own pixels.
        p.fillRect(rect(), kScreenColour);
        p.translate(m_fitOrigin);
        p.scale(m_scale, m_scale);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawPixmap(0, 0, m_background);
        bounds = menuArea;
    } else {
        // The background only where it is painted again: the cost of a
        // step follows what moved, not the size of the menu.
        for (const QRect &r : e->region()) {
            const QRect on = r.intersected(menuArea);
            if (on != r) {
                p.fillRect(r, m_screen.isEmpty() ? QColor(Qt::black) : kScreenColour);
            }
            if (!on.isEmpty())
                p.drawPixmap(on.topLeft(), m_background, on.translated(-m_origin));
        }
    }
    p.setClipRect(menuArea, Qt::IntersectClip);
    // The text lies under the buttons, as on the canvas and in the player.
    const QRect tr = textRect();
    if (tr.isValid() && tr.intersects(bounds))
        drawTextArea(p, tr, m_text, textAreaFont(m_shown), textAreaColor(m_shown));
    for (int i = 0; i < int(m_buttons.size()); ++i) {
        const QRect br = buttonRect(i);
        if (br.isValid() && br.intersects(bounds))
            p.drawPixmap(br.topLeft(), m_buttons[size_t(i)].picture);
    }
    if (m_focus >= 0 && m_focus < int(m_buttons.size())) {
        const QRect br = buttonRect(m_focus);
        const core::Edges e{br.left(), br.top(), br.right() + 1, br.bottom() + 1};
        p.setBrush(Qt::NoBrush);
        for (int ring = 0; ring < core::kFocusRings; ++ring) {
            const core::Edges f = core::focusRing(e, ring);
            p.setPen(QPen(ring == 0 ? Qt::black : Qt::white, 1));
            p.drawRect(QRect(f.L, f.T, std::max(0, f.width() - 1), std::max(0, f.height() - 1)));
        }
    }
    if (m_overControl) {
        const QRect c = controlRect();
        p.setPen(QPen(QColor(255, 255, 255, 110), 1, Qt::DashLine));
        p.setBrush(QColor(255, 255, 255, 28));
        p.drawRect(c.adjusted(0, 0, -1, -1));
        // Where the minimising half ends and the closing half begins.
        const int mid = m_origin.x() + m_shown.close.L;
        p.drawLine(mid, c.top() + 2, mid, c.bottom() - 2);
    }
    const QRect strip = stripRect();
    if (strip.isValid() && strip.intersects(bounds)) {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPointSize(9);
        p.setFont(f);
        p.fillRect(strip, QColor(0, 0, 0, 200));
        p.setPen(QColor(255, 255, 220));
        p.drawText(strip.adjusted(6, 4, -6, -4), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignVCenter, m_notice);
    }
}

void PlayWindow::mouseMoveEvent(QMouseEvent *e)
{
    hover(toMenu(e->position()));
}

void PlayWindow::leaveEvent(QEvent *)
{
    showText(m_focus >= 0 ? m_menu.buttons[size_t(m_focus)].ButtDesc : m_menu.DefTextStr);
    if (m_overControl) {
        m_overControl = false;
        unsetCursor();
        repaintArea(controlRect().adjusted(-1, -1, 1, 1));
    }
}

namespace {
constexpr int kMinimise = PlayWindow::kMinimisePart;
constexpr int kClose = PlayWindow::kClosePart;
} // namespace

void PlayWindow::mousePressEvent(QMouseEvent *e)
{
    m_pressed = -1;
    if (m_closingSoon) {
        close();
        return;
    }
    // Any click ends the entry animation, and does nothing else.
    if (m_anim) {
        finishAnimation();
        m_swallow = true;
        return;
    }
    // A click sends the strip away: a click on the strip itself does only
    // that, a click elsewhere goes on (and may bring a new one).
    const QPoint px = toMenu(e->position());
    if (!m_notice.isEmpty()) {
        const bool onStrip = stripRect().contains(px);
        say(QString());
        if (onStrip) {
            m_swallow = true;
            return;
        }
    }
    if (e->button() != Qt::LeftButton)
        return;
    m_pressed = buttonAt(px);
    if (m_pressed < 0) {
        // The left half minimises, the right half closes.
        const QPoint on = px - m_origin;
        switch (m_shown.controlAt({on.x(), on.y()})) {
        case core::ControlPart::Minimise: m_pressed = kMinimise; break;
        case core::ControlPart::Close: m_pressed = kClose; break;
        case core::ControlPart::None: break;
        }
    }
}

void PlayWindow::mouseDoubleClickEvent(QMouseEvent *e)
{
    // The second press of a double-click: the first one has done what a
    // click does, and one click is one command.
    if (m_closingSoon) {
        close();
        return;
    }
    m_pressed = -1;
    m_swallow = true;
    e->accept();
}

void PlayWindow::mouseReleaseEvent(QMouseEvent *e)
{
    if (m_swallow) {
        m_swallow = false;
        m_pressed = -1;
        return;
    }
    if (e->button() != Qt::LeftButton)
        return;
    const int pressed = m_pressed;
    m_pressed = -1;
    const QPoint px = toMenu(e->position());
    if (pressed >= 0) {
        if (buttonAt(px) == pressed)
            click(pressed, e->modifiers() & Qt::ControlModifier);
    } else if (pressed == kMinimise || pressed == kClose) {
        // Released on the half it was pressed on, as in the player.
        const QPoint on = px - m_origin;
        const core::ControlPart part = m_shown.controlAt({on.x(), on.y()});
        if (pressed == kMinimise && part == core::ControlPart::Minimise)
            showMinimized();
        else if (pressed == kClose && part == core::ControlPart::Close)
            close();
    }
}

void PlayWindow::keyPressEvent(QKeyEvent *e)
{
    if (m_closingSoon) {
        close();
        e->accept();
        return;
    }
    const int key = e->key();
    // Escape closes at once, as on the disc; any other key during the
    // entry animation only ends it.
    if (key == Qt::Key_Escape) {
        close();
        e->accept();
        return;
    }
    if (m_anim) {
        finishAnimation();
        e->accept();
        return;
    }
    if (key == Qt::Key_Backspace || (key == Qt::Key_Left && (e->modifiers() & Qt::AltModifier))) {
        goBack();
    } else if (key == Qt::Key_Right || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Up) {
        moveFocus(key == Qt::Key_Right || key == Qt::Key_Down);
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
        if (m_focus >= 0)
            click(m_focus, e->modifiers() & Qt::ControlModifier);
    } else {
        QWidget::keyPressEvent(e);
        return;
    }
    e->accept();
}

bool PlayWindow::focusNextPrevChild(bool next)
{
    // Tab and Shift+Tab move among the menu's buttons, never out of the
    // window; like any key they first end a closing wait or the animation.
    if (m_closingSoon)
        close();
    else if (m_anim)
        finishAnimation();
    else
        moveFocus(next);
    return true;
}

void PlayWindow::closeEvent(QCloseEvent *e)
{
    m_timer->stop();
    m_closeTimer->stop();
    m_editTimer->stop();
    m_anim.reset();
    e->accept();
    if (!m_closing) {
        m_closing = true;
        emit finished();
    }
}

} // namespace cv
