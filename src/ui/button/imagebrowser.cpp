#include "imagebrowser.h"

#include "model/bitmapprobe.h"

#include <QAccessible>
#include <QFileInfo>
#include <QFocusEvent>
#include <QImageReader>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScopeGuard>

namespace cv {

namespace {
constexpr qint64 kCacheBytes = 64ll * 1024 * 1024;

qint64 bytesOf(const Preview &p)
{
    return p.natural.sizeInBytes() + p.stretched.sizeInBytes() + 256;
}
} // namespace

PreviewCache &PreviewCache::instance()
{
    static PreviewCache cache;
    return cache;
}

void PreviewCache::clear()
{
    m_entries.clear();
    m_bytes = 0;
}

void PreviewCache::forget(const QString &path)
{
    auto it = m_entries.find(path);
    if (it != m_entries.end()) {
        m_bytes -= bytesOf(it->preview);
        m_entries.erase(it);
    }
}

Preview PreviewCache::decode(const QString &path, QSize slot)
{
    Preview p;
    // Shown only when usable as a button, by the same rule as the canvas.
    const QImage img = probeBitmap(path).image;
    if (img.isNull() || slot.isEmpty()) {
        p.state = QFileInfo::exists(path) ? Preview::Unreadable : Preview::Missing;
        return p;
    }
    p.state = Preview::Ok;
    p.natural = img.copy(0, 0, std::min(img.width(), slot.width()), std::min(img.height(), slot.height()));
    p.stretched = img.scaled(slot, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // A bitmap without transparency keeps three bytes a pixel instead of
    // four, the same colours: a thousand button-sized previews then stay
    // within the cache's bound instead of pushing each other out.
    if (!p.natural.hasAlphaChannel() && p.natural.depth() > 24)
        p.natural.convertTo(QImage::Format_RGB888);
    if (!p.stretched.hasAlphaChannel() && p.stretched.depth() > 24)
        p.stretched.convertTo(QImage::Format_RGB888);
    return p;
}

Preview PreviewCache::get(const QString &path, QSize slot)
{
    // One stat: a file-info query asks the file system twice and turns
    // the time into local time (reading the time zone) on every call.
    FileStamp stamp;
    if (!regularFileStamp(path, &stamp)) {
        // Gone from the disk: forget it, so it is decoded again should it return.
        forget(path);
        Preview p;
        p.state = Preview::Missing;
        return p;
    }
    auto it = m_entries.find(path);
    if (it != m_entries.end() && it->stamp == stamp && it->slot == slot) {
        it->used = ++m_clock;
        return it->preview;
    }
    forget(path);
    ++m_decodes;
    Entry e;
    e.stamp = stamp;
    e.slot = slot;
    e.preview = decode(path, slot);
    e.used = ++m_clock;
    m_bytes += bytesOf(e.preview);
    m_entries.insert(path, e);
    // Over the bound: the previews asked for longest ago go.
    while (m_bytes > kCacheBytes && m_entries.size() > 1) {
        auto oldest = m_entries.begin();
        for (auto i = m_entries.begin(); i != m_entries.end(); ++i) {
            if (i->used < oldest->used)
                oldest = i;
        }
        m_bytes -= bytesOf(oldest.value().preview);
        m_entries.erase(oldest);
    }
    return e.preview;
}

ImageSlot::ImageSlot(int index, QWidget *parent) : QWidget(parent), m_index(index)
{
    setMouseTracking(true);
    setObjectName(QStringLiteral("Images1_%1").arg(index));
}

void ImageSlot::setFile(const QString &name, const Preview &p)
{
    const bool renamed = name != m_name;
    m_name = name;
    m_preview = p;
    setFocusPolicy(Qt::StrongFocus);
    if (renamed && QAccessible::isActive()) {
        QAccessibleEvent ev(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&ev);
    }
    update();
}

void ImageSlot::clearFile()
{
    m_name.clear();
    m_preview = Preview();
    // An empty slot is not a place to stop on.
    if (hasFocus())
        focusNextChild();
    setFocusPolicy(Qt::NoFocus);
    update();
}

void ImageSlot::setStretch(bool on)
{
    m_stretch = on;
    update();
}

void ImageSlot::paintEvent(QPaintEvent *)
{
    if (m_name.isEmpty())
        return;
    QPainter p(this);
    // The focus, drawn over the picture once it is drawn.
    const auto focusMark = qScopeGuard([&] {
        if (!hasFocus())
            return;
        p.setPen(QPen(palette().color(QPalette::Highlight), 2, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect().adjusted(1, 1, -1, -1));
    });
    switch (m_preview.state) {
    case Preview::Ok:
        if (m_stretch)
            p.drawImage(rect(), m_preview.stretched);
        else
            p.drawImage(QPoint(0, 0), m_preview.natural);
        break;
    case Preview::Unreadable:
    case Preview::Missing:
    case Preview::None: {
        p.fillRect(rect(), QColor(224, 224, 224));
        p.setPen(QColor(96, 96, 96));
        const QString what = m_preview.state == Preview::Missing ? tr("file not found")
                                                                 : tr("not a readable bitmap");
        p.drawText(rect().adjusted(4, 0, -4, 0), Qt::AlignCenter | Qt::TextSingleLine,
                   QStringLiteral("%1 (%2)").arg(m_name, what));
        break;
    }
    }
}

void ImageSlot::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton)
        m_pressed = true;
}

void ImageSlot::mouseReleaseEvent(QMouseEvent *e)
{
    const bool was = m_pressed;
    m_pressed = false;
    if (was && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit clicked(m_index);
}

void ImageSlot::mouseMoveEvent(QMouseEvent *)
{
    emit hovered(m_index);
}

void ImageSlot::enterEvent(QEnterEvent *)
{
    emit hovered(m_index);
}

void ImageSlot::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!m_name.isEmpty() && !e->isAutoRepeat()) {
            emit clicked(m_index);
            return;
        }
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(e);
}

void ImageSlot::focusInEvent(QFocusEvent *e)
{
    // The file's name is shown as for the pointer passing over it.
    emit hovered(m_index);
    update();
    QWidget::focusInEvent(e);
}

void ImageSlot::focusOutEvent(QFocusEvent *e)
{
    update();
    QWidget::focusOutEvent(e);
}

SelectionShape::SelectionShape(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setObjectName(QStringLiteral("Shape1"));
}

void SelectionShape::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QPen pen(QColor(255, 0, 0));
    pen.setWidth(4);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(rect()).adjusted(2, 2, -2, -2));
}

} // namespace cv
