#include "windows.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QScrollBar>
#include <QStyle>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QIconEngine>
#include <QResource>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QWindowStateChangeEvent>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

#ifdef CV_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#endif

namespace cv {

namespace {

#ifdef CV_HAVE_XCB
xcb_connection_t *xcbConnection()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    const xcb_intern_atom_cookie_t k = xcb_intern_atom(c, 0, uint16_t(qstrlen(name)), name);
    xcb_intern_atom_reply_t *r = xcb_intern_atom_reply(c, k, nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(r);
    return a;
}

// An empty title is written as it is; Qt writes the program's name
// instead.
void writeEmptyTitle(const QWidget *w)
{
    xcb_connection_t *c = xcbConnection();
    if (!c || !w->windowHandle() || !w->windowHandle()->handle())
        return;
    const auto win = xcb_window_t(w->windowHandle()->winId());
    const xcb_atom_t netName = atom(c, "_NET_WM_NAME");
    const xcb_atom_t utf8 = atom(c, "UTF8_STRING");
    if (netName == XCB_ATOM_NONE || utf8 == XCB_ATOM_NONE)
        return;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, netName, utf8, 8, 0, "");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, "");
    xcb_flush(c);
}

QString readTitle(const QWidget *w)
{
    xcb_connection_t *c = xcbConnection();
    if (!c || !w->windowHandle() || !w->windowHandle()->handle())
        return QString();
    const auto win = xcb_window_t(w->windowHandle()->winId());
    const xcb_atom_t netName = atom(c, "_NET_WM_NAME");
    const xcb_atom_t utf8 = atom(c, "UTF8_STRING");
    const xcb_get_property_cookie_t k = xcb_get_property(c, 0, win, netName, utf8, 0, 4096);
    xcb_get_property_reply_t *r = xcb_get_property_reply(c, k, nullptr);
    if (!r)
        return QString();
    const QString t = QString::fromUtf8(static_cast<const char *>(xcb_get_property_value(r)),
                                        xcb_get_property_value_length(r));
    free(r);
    return t.isNull() ? QStringLiteral("") : t;
}
#else
void writeEmptyTitle(const QWidget *) {}
QString readTitle(const QWidget *) { return QString(); }
#endif

// Keeps an empty title empty when the window system window is made again
// (on the first show and after a change of the window's flags).
class TitleKeeper : public QObject {
public:
    explicit TitleKeeper(QWidget *w) : QObject(w)
    {
        setObjectName(kName);
        w->installEventFilter(this);
    }
    static constexpr const char *kName = "cvTitleKeeper";

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        auto *w = static_cast<QWidget *>(o);
        if ((e->type() == QEvent::Show || e->type() == QEvent::WinIdChange
             || e->type() == QEvent::WindowTitleChange)
            && w->windowTitle().isEmpty())
            writeEmptyTitle(w);
        return false;
    }
};

// Places a window again whenever its frame's size changes.
class Placer : public QObject {
public:
    Placer(QWidget *w, PlaceRule rule) : QObject(w), m_w(w), m_rule(std::move(rule))
    {
        setObjectName(kName);
        w->installEventFilter(this);
    }
    static constexpr const char *kName = "cvPlacer";
    void setRule(PlaceRule rule) { m_rule = std::move(rule); }
    void place()
    {
        m_margins = frameMargins();
        // A window taller or wider than the screen allows (large fonts on a
        // small screen) keeps its title bar on the screen, where it can be
        // moved and closed.
        const QPoint at = m_rule(outerSize(m_w));
        m_w->move(std::max(at.x(), 0), std::max(at.y(), 0));
    }

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::Show:
            place();
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowStateChange:
            // The frame arrives after the window is mapped, with a move.
            if (m_w->isVisible() && frameMargins() != m_margins)
                QTimer::singleShot(0, this, [this] {
                    if (frameMargins() != m_margins)
                        place();
                });
            break;
        default:
            break;
        }
        return false;
    }

private:
    QSize frameMargins() const { return outerSize(m_w) - m_w->size(); }

    QWidget *m_w;
    PlaceRule m_rule;
    QSize m_margins;
};

// Brings back a modal dialog that was minimised, and the windows it
// belongs to: minimised, it would leave only windows it blocks.
class MinimiseGuard : public QObject {
public:
    explicit MinimiseGuard(QDialog *d) : QObject(d), m_d(d)
    {
        setObjectName(kName);
        d->installEventFilter(this);
    }
    static constexpr const char *kName = "cvMinimiseGuard";

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::WindowStateChange && m_d->isModal() && (m_d->windowState() & Qt::WindowMinimized))
            QTimer::singleShot(0, this, [d = QPointer<QDialog>(m_d)] {
                if (!d || !d->isVisible())
                    return;
                for (QWidget *p = d->parentWidget(); p; p = p->parentWidget()) {
                    QWidget *top = p->window();
                    if (top->windowState() & Qt::WindowMinimized)
                        top->setWindowState(top->windowState() & ~Qt::WindowMinimized);
                    if (!top->isVisible())
                        top->show();
                    p = top;
                }
                d->setWindowState(d->windowState() & ~Qt::WindowMinimized);
                d->show();
                d->raise();
                d->activateWindow();
            });
        return false;
    }

private:
    QDialog *m_d;
};

// The helper object of one kind that a window holds (they carry no meta
// object of their own, so they are told apart by name).
template <class T> T *helperOf(QObject *w)
{
    return static_cast<T *>(w->findChild<QObject *>(QLatin1String(T::kName), Qt::FindDirectChildrenOnly));
}

} // namespace

namespace {
constexpr int kWiderFaceStretch = 88;
} // namespace

namespace {

QIcon decodedProgramIcon()
{
    // The pixels were decoded when the program was built: they are copied
    // into place, nothing is decoded here.
    QIcon icon;
    for (int s : {16, 24, 32, 48, 64, 128, 256}) {
        const QResource pixels(QStringLiteral(":/icons/pixels/cvmenued-%1.argb").arg(s));
        const qint64 bytes = qint64(s) * s * 4;
        if (pixels.size() != bytes || pixels.compressionAlgorithm() != QResource::NoCompression)
            continue;
        QImage img(s, s, QImage::Format_ARGB32_Premultiplied);
        std::memcpy(img.bits(), pixels.data(), size_t(bytes));
        icon.addPixmap(QPixmap::fromImage(std::move(img)));
    }
    return icon;
}

// The program's icon, made when it is first asked for: the offscreen
// and Wayland platforms never ask for it, X when it makes a window's
// system window. Until then it costs nothing; after that every call goes
// to the decoded icon. (The pictures are built into the program, so the
// icon is never empty.)
class ProgramIconEngine : public QIconEngine {
public:
    ProgramIconEngine() : m_icon(std::make_shared<std::optional<QIcon>>()) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const QPaintDevice *device = painter->device();
        const qreal dpr = device ? device->devicePixelRatio() : qApp->devicePixelRatio();
        painter->drawPixmap(rect, scaledPixmap(rect.size() * dpr, mode, state, dpr));
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, 1.0, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        if (!(scale > 1.0))
            return pixmap(size, mode, state);
        return icon().pixmap((QSizeF(size) / scale).toSize(), scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    QString key() const override { return QStringLiteral("cvProgramIcon"); }
    QIconEngine *clone() const override { return new ProgramIconEngine(*this); }
    bool isNull() override { return false; }

private:
    ProgramIconEngine(const ProgramIconEngine &other) = default;
    const QIcon &icon()
    {
        if (!*m_icon)
            *m_icon = decodedProgramIcon();
        return **m_icon;
    }
    // Shared by the copies QIcon makes, so that it is decoded once.
    std::shared_ptr<std::optional<QIcon>> m_icon;
};

} // namespace

QIcon programIcon()
{
    return QIcon(new ProgramIconEngine);
}

void useProgramIcon()
{
    static const bool done = [] {
        QGuiApplication::setWindowIcon(programIcon());
        QGuiApplication::setDesktopFileName(QStringLiteral("cvmenued"));
        return true;
    }();
    (void)done;
}

QFont windowFont()
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")});
    // 7.5 points: 10 pixels at 96 dots per inch, the size the layout
    // tables' captions were measured in (at 8 points the longest of them
    // run a few pixels past their boxes).
    f.setPointSizeF(7.5);
    // DejaVu Sans, where Liberation Sans is not installed, is about an
    // eighth wider: narrowed to 88 % its captions are as wide as those of
    // the face the layouts were made for, at the same height, and every one
    // still fits its box.
    const QString face = QFontInfo(f).family();
    if (face != QLatin1String("Liberation Sans") && face != QLatin1String("Arial"))
        f.setStretch(kWiderFaceStretch);
    return f;
}

void setShownTitle(QWidget *w, const QString &title)
{
    if (!helperOf<TitleKeeper>(w))
        new TitleKeeper(w);
    // The keeper writes an empty title again on the change event that
    // follows, once the platform has written its own.
    w->setWindowTitle(title);
}

QString windowSystemTitle(const QWidget *w)
{
    return readTitle(w);
}

QSize outerSize(const QWidget *w)
{
    const QSize frame = w->frameGeometry().size();
    return frame.isValid() && !frame.isEmpty() ? frame.expandedTo(w->size()) : w->size();
}

void placeWindow(QWidget *w, PlaceRule rule)
{
    auto *p = helperOf<Placer>(w);
    if (p)
        p->setRule(std::move(rule));
    else
        p = new Placer(w, std::move(rule));
    p->place();
}

void fitListToEntries(QComboBox *box)
{
    QAbstractItemView *view = box->view();
    const QFontMetrics fm(view->font());
    int widest = 0;
    for (int i = 0; i < box->count(); ++i)
        widest = std::max(widest, fm.horizontalAdvance(box->itemText(i)));
    // The entry's own margins, the frame of the list and room for a
    // scroll bar should the list ever need one.
    const int margins = 4 * view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 2 * view->frameWidth()
                        + fm.horizontalAdvance(QLatin1Char(' ')) * 2;
    const int bar = box->count() > box->maxVisibleItems() ? view->style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
    view->setMinimumWidth(std::max(box->width(), widest + margins + bar));
}

void FittedListBox::showPopup()
{
    fitListToEntries(this);
    QComboBox::showPopup();
}

void makeDialog(QDialog *d)
{
    d->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    if (!helperOf<MinimiseGuard>(d))
        new MinimiseGuard(d);
}

} // namespace cv
