#include "playwindow.h"

#include "document/editor.h"
#include "model/animation.h"
#include "model/layout.h"
#include "platform/desktop.h"
#include "ui/canvas/elements.h"
#include "ui/canvas/form1.h"
#include "ui/canvas/menutext.h"
#include "ui/windows.h"

#include <QCloseEvent>
#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace cv {

namespace {

// The desktop a sub-menu is read through: the program directory's files
// as the editor reads them, its messages kept for the notice instead of
// shown in boxes, nothing opened.
class ReaderDesktop : public Desktop {
public:
    explicit ReaderDesktop(const Desktop &outer) : m_outer(outer) { setProgramDir(outer.programDir()); }
    int messageBox(QWidget *, const QString &text, int, const QString &) override
    {
        QString one = text;
        one.replace(QLatin1String("\r\n"), QLatin1String(" "));
        one.replace(QLatin1Char('\r'), QLatin1Char(' '));
        messages << one;
        return AnsOk;
    }
    QString inputBox(QWidget *, const QString &, const QString &, const QString &) override { return {}; }
    void beep() override {}
    void openDocument(const QString &) override {}
    void openAddress(const QString &) override {}
    void yield() override {}
    QSize screenPixels() const override { return m_outer.screenPixels(); }
    int twipsPerPixel() const override { return m_outer.twipsPerPixel(); }
    bool anotherInstanceRunning() override { return false; }

    QStringList messages;

private:
    const Desktop &m_outer;
};

const QString kStillNote = QStringLiteral(
    "This menu animates its caption or its button images; a test run keeps both still.");

} // namespace

PlayWindow::PlayWindow(Desktop &desk, const QString &cdRoot, int twipp, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      m_desk(desk),
      m_cdRoot(cdRoot.isEmpty() ? desk.programDir() : QDir(cdRoot).absolutePath()),
      m_twipp(twipp > 0 ? twipp : 15)
{
    setObjectName(QStringLiteral("PlayWindow"));
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_timer = new QTimer(this);
    m_timer->setInterval(kStepMs);
    connect(m_timer, &QTimer::timeout, this, &PlayWindow::animationTick);
    printLine = [](const QString &line) {
        std::fprintf(stdout, "%s\n", line.toLocal8Bit().constData());
        std::fflush(stdout);
    };
}

PlayWindow::~PlayWindow() = default;

void PlayWindow::sharePicturesWith(Form1 *canvas)
{
    m_canvas = canvas;
}

void PlayWindow::start(const Menu &menu, const QString &name)
{
    m_back.clear();
    m_stillNoted = false;
    m_closing = false;
    enter(menu, name);
    QWidget::show();
    raise();
    activateWindow();
    setFocus();
}

QRect PlayWindow::pixelRect(int l, int t, int r, int b) const
{
    if (r < l || b < t)
        return QRect();
    const int x1 = pixelsOf(l, m_twipp), y1 = pixelsOf(t, m_twipp);
    const int x2 = pixelsOf(r, m_twipp), y2 = pixelsOf(b, m_twipp);
    return QRect(x1, y1, x2 - x1, y2 - y1);
}

QRect PlayWindow::buttonRect(int i) const
{
    if (i < 0 || i >= int(m_buttons.size()) || !m_buttons[size_t(i)].shown)
        return QRect();
    const Button &b = m_buttons[size_t(i)];
    return QRect(QPoint(pixelsOf(b.at.x(), m_twipp), pixelsOf(b.at.y(), m_twipp)),
                 b.picture.deviceIndependentSize().toSize());
}

QRect PlayWindow::textRect() const { return pixelRect(m_menu.FTX1, m_menu.FTY1, m_menu.FTX2, m_menu.FTY2); }

QRect PlayWindow::controlRect() const { return pixelRect(m_menu.MNX1, m_menu.MNY1, m_menu.MNX2, m_menu.MNY2); }

void PlayWindow::enter(const Menu &menu, const QString &name)
{
    m_timer->stop();
    m_anim.reset();
    m_menu = menu;
    m_name = name;
    const int n = std::clamp(m_menu.buttonCount, 0, kMaxButtons);
    // A button without an image takes the one before it, as the layout does.
    fillEmptyImageNames(m_menu, n);

    const DirNames names = m_desk.names();
    const auto picture = [&](const QString &bare, QPixmap *out) {
        const QString disk = names.lookup(bare);
        if (disk.size() <= 3)
            return false;
        const QString path = m_desk.pathOf(disk);
        return m_canvas ? m_canvas->cachedPicture(path, out) : m_cache.load(path, out);
    };
    if (!picture(m_menu.background, &m_background))
        m_background = placeholderBackground();

    m_buttons.assign(size_t(n), Button());
    QList<QSize> sizes;
    for (int i = 0; i < n; ++i) {
        Button &b = m_buttons[size_t(i)];
        if (!picture(m_menu.buttons[size_t(i)].ButtImage, &b.picture))
            b.picture = defaultButtonPicture();
        sizes << b.picture.deviceIndependentSize().toSize() * m_twipp;
    }
    const QList<QPoint> at =
        buttonPositions(QPoint(m_menu.anchorLeft, m_menu.anchorTop), sizes, m_menu.gap * m_twipp, m_menu.AlignVal);
    for (int i = 0; i < n; ++i) {
        m_buttons[size_t(i)].place = at[i];
        m_buttons[size_t(i)].at = at[i];
    }

    const QSize px = m_background.deviceIndependentSize().toSize();
    setFixedSize(px);
    const QPoint place = windowPlacement(m_menu.position, m_desk.screenPixels() * m_twipp, px * m_twipp);
    move(pixelsOf(place.x(), m_twipp), pixelsOf(place.y(), m_twipp));
    setShownTitle(this, m_menu.caption); // an empty caption stays empty

    m_text = m_menu.DefTextStr;
    m_pressed = -1;
    m_notice.clear();
    if (!m_stillNoted && (m_menu.animateCaption != 0 || m_menu.imageAnim != 0)) {
        m_stillNoted = true;
        m_notice = kStillNote;
    }

    AnimInput in;
    in.kind = animrOf(m_menu.entryAnim);
    in.order = loadOrdOf(m_menu.entryAnim);
    in.vertical = m_menu.AlignVal == 0;
    in.twipp = m_twipp;
    in.canvas = px * m_twipp;
    for (int i = 0; i < n; ++i) {
        in.place.push_back(at[i]);
        in.size.push_back(sizes[i]);
    }
    m_anim = std::make_unique<EntryAnimation>(in);
    animationTick(); // the buttons parked at once
    if (m_anim)
        m_timer->start();
    update();
}

void PlayWindow::animationTick()
{
    if (!m_anim) {
        m_timer->stop();
        return;
    }
    AnimFrame f;
    if (!m_anim->next(f)) {
        finishAnimation();
        return;
    }
    for (const AnimMove &mv : f) {
        if (mv.button >= 0 && mv.button < int(m_buttons.size())) {
            m_buttons[size_t(mv.button)].at = mv.pos;
            m_buttons[size_t(mv.button)].shown = true;
        }
    }
    update();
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
    const QString t = i >= 0 ? m_menu.buttons[size_t(i)].ButtDesc : m_menu.DefTextStr;
    if (t != m_text) {
        m_text = t;
        update();
    }
}

void PlayWindow::say(const QString &text)
{
    m_notice = text;
    update();
}

void PlayWindow::print(const QString &line)
{
    if (printLine)
        printLine(line);
}

void PlayWindow::click(int i, bool openWithDesktop)
{
    const ButtonRecord b = m_menu.buttons[size_t(i)];
    const CommandTarget t = resolveCommand(b.ButtCmd, m_desk.programDir(), m_cdRoot);
    using K = CommandTarget::Kind;
    if (t.kind == K::Exit) {
        close();
        return;
    }
    if (t.kind == K::SubMenu) {
        if (t.found) {
            openSubMenu(QFileInfo(t.path).fileName());
        } else {
            const QString line = QStringLiteral("menu: the sub-menu \"%1\" %2").arg(b.ButtCmd, t.reason);
            print(line);
            say(line);
        }
    } else {
        QString line = QStringLiteral("run: ") + b.ButtCmd;
        if (!b.ButtArg.isEmpty())
            line += QLatin1Char(' ') + argumentOnThisMachine(b.ButtArg, m_cdRoot);
        line += QStringLiteral(" -> ");
        if (t.kind == K::Address)
            line += QStringLiteral("url");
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
                shown += QStringLiteral("; opened with the desktop's default application");
            } else if (!t.found) {
                shown += QStringLiteral("; nothing there to open");
            } else if (t.program) {
                shown += QStringLiteral("; a program: a test run never starts programs");
            } else if (t.isDir) {
                shown += QStringLiteral("; a directory: only documents are opened");
            } else {
                m_desk.openDocument(t.path);
                shown += QStringLiteral("; opened with the desktop's default application");
            }
        }
        say(shown);
    }
    // The player ends after running the command of a button with its
    // exit flag set.
    if (b.ButtExit == 1)
        close();
}

void PlayWindow::openSubMenu(const QString &file)
{
    ReaderDesktop reader(m_desk);
    Editor doc(reader);
    doc.doc.AppPath = reader.programDir();
    doc.doc.Twipp = m_twipp;
    doc.doc.INIFile = file;
    if (!doc.readMenuFile()) {
        const QString line = QStringLiteral("menu: the sub-menu \"%1\" cannot be read: %2")
                                 .arg(file, reader.messages.join(QLatin1Char(' ')));
        print(line);
        say(line);
        return;
    }
    m_back.push_back({m_menu, m_name});
    enter(doc.menu, file);
    if (!reader.messages.isEmpty())
        say(reader.messages.join(QLatin1Char(' ')));
}

bool PlayWindow::goBack()
{
    if (m_back.empty())
        return false;
    Visit v = std::move(m_back.back());
    m_back.pop_back();
    enter(v.menu, v.name);
    return true;
}

void PlayWindow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    p.drawPixmap(0, 0, m_background);
    for (int i = 0; i < int(m_buttons.size()); ++i) {
        const Button &b = m_buttons[size_t(i)];
        if (b.shown)
            p.drawPixmap(buttonRect(i).topLeft(), b.picture);
    }
    const QRect tr = textRect();
    if (tr.isValid())
        drawTextArea(p, tr, m_text, textAreaFont(m_menu), textAreaColor(m_menu));
    if (!m_notice.isEmpty()) {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPointSize(9);
        p.setFont(f);
        const QRect inner(6, 0, width() - 12, height());
        const QRect need = p.boundingRect(inner, Qt::TextWordWrap | Qt::AlignLeft, m_notice);
        const int h = std::min(height(), need.height() + 8);
        const QRect strip(0, height() - h, width(), h);
        p.fillRect(strip, QColor(0, 0, 0, 200));
        p.setPen(QColor(255, 255, 220));
        p.drawText(strip.adjusted(6, 4, -6, -4), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignVCenter, m_notice);
    }
}

void PlayWindow::mouseMoveEvent(QMouseEvent *e)
{
    hover(e->position().toPoint());
}

void PlayWindow::leaveEvent(QEvent *)
{
    if (m_text != m_menu.DefTextStr) {
        m_text = m_menu.DefTextStr;
        update();
    }
}

namespace {
constexpr int kMinimise = -2;
constexpr int kClose = -3;
} // namespace

void PlayWindow::mousePressEvent(QMouseEvent *e)
{
    m_pressed = -1;
    if (e->button() != Qt::LeftButton)
        return;
    if (m_anim) {
        finishAnimation();
        m_swallow = true;
        return;
    }
    const QPoint px = e->position().toPoint();
    m_pressed = buttonAt(px);
    if (m_pressed < 0) {
        const QRect c = controlRect();
        if (c.contains(px)) {
            // The left half minimises, the right half closes.
            const double mid = m_menu.MNX1 + (m_menu.MNX2 - m_menu.MNX1) / 2.0;
            m_pressed = px.x() * m_twipp < mid ? kMinimise : kClose;
        }
    }
}

void PlayWindow::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return;
    const int pressed = m_pressed;
    m_pressed = -1;
    if (m_swallow) {
        m_swallow = false;
        return;
    }
    const QPoint px = e->position().toPoint();
    if (pressed >= 0) {
        if (buttonAt(px) == pressed)
            click(pressed, e->modifiers() & Qt::ControlModifier);
    } else if (pressed == kMinimise || pressed == kClose) {
        if (controlRect().contains(px))
            pressed == kMinimise ? showMinimized() : (void)close();
    }
}

void PlayWindow::keyPressEvent(QKeyEvent *e)
{
    if (m_anim) {
        finishAnimation();
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        close();
    } else if (e->key() == Qt::Key_Backspace
               || (e->key() == Qt::Key_Left && (e->modifiers() & Qt::AltModifier))) {
        goBack();
    } else {
        QWidget::keyPressEvent(e);
        return;
    }
    e->accept();
}

void PlayWindow::closeEvent(QCloseEvent *e)
{
    m_timer->stop();
    m_anim.reset();
    e->accept();
    if (!m_closing) {
        m_closing = true;
        emit finished();
    }
}

} // namespace cv
