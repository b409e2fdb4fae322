/*
 * Turns a menu's font and colour settings into Qt objects and paints text with such a font and
 * colour, clipped to the given rectangle.
 */
#include "menutext.h"

#include "model/menu.h"

#include <QPainter>

#include <algorithm>

namespace cv {

QFont textAreaFont(const Menu &m)
{
    QFont f(QStringLiteral("Arial"));
    if (m.fontSize > 0 && m.fontSize < 1000)
        f.setPointSizeF(m.fontSize);
    f.setBold(m.bold);
    f.setItalic(m.italic);
    f.setUnderline(m.underline);
    return f;
}

QColor textAreaColor(const Menu &m)
{
    return QColor(std::clamp(m.MsgC_R, 0, 255), std::clamp(m.MsgC_G, 0, 255), std::clamp(m.MsgC_B, 0, 255));
}

void drawTextArea(QPainter &p, const QRect &r, const QString &text, const QFont &font, const QColor &color)
{
    if (text.isEmpty() || r.width() <= 0 || r.height() <= 0)
        return;
    QString shown = text;
    // CR LF has to go first: with lone CRs replaced before it, "a\r\nb" would come out with two
    // line breaks instead of one.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    p.save();
    p.setClipRect(r);
    p.setFont(font);
    p.setPen(color);
    p.drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, shown);
    p.restore();
}

} // namespace cv
