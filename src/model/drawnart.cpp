/*
 * Paints with QPainter in bold DejaVu Sans. One function builds and returns a whole button image;
 * the other writes two lines of text through a painter the caller has already opened, and leaves
 * that painter's pen and font changed.
 */
#include "drawnart.h"

#include <QLinearGradient>
#include <QPainter>

namespace cv {

QImage drawnButton(QSize size, const QColor &surround, const QColor &base, qreal radius, int pointSize,
                   const QString &label)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(surround);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, base.lighter(150));
    g.setColorAt(1, base.darker(130));
    p.setBrush(g);
    p.setPen(QPen(base.lighter(180), 2));
    // The 2-pixel pen is centred on this outline, so the frame covers 1 to 3 pixels from the edge
    // and none of it is cut off.
    p.drawRoundedRect(QRectF(2, 2, size.width() - 4, size.height() - 4), radius, radius);
    p.setPen(Qt::white);
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), pointSize, QFont::Bold));
    p.drawText(img.rect(), Qt::AlignCenter, label);
    return img;
}

void drawTitle(QPainter &p, const QColor &color, const QString &title, int pointSize, const QString &line,
               int lineTop)
{
    p.setPen(color);
    QFont f(QStringLiteral("DejaVu Sans"), pointSize, QFont::Bold);
    p.setFont(f);
    p.drawText(QRect(30, 24, 580, 50), Qt::AlignLeft | Qt::AlignVCenter, title);
    f.setPointSize(11);
    f.setBold(false);
    p.setFont(f);
    p.drawText(QRect(32, lineTop, 580, 24), Qt::AlignLeft, line);
}

} // namespace cv
