/*
 * Turns the shown menu's settings into a font and a colour, and paints the text with them, clipped
 * to its rectangle.
 */
#include "menutext.h"

#include "core/shown.h"

#include <QPainter>

namespace cv {

QFont textAreaFont(const core::ShownMenu &s)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(s.fontPoints);
    f.setBold(s.bold);
    f.setItalic(s.italic);
    f.setUnderline(s.underline);
    return f;
}

QColor textAreaColor(const core::ShownMenu &s)
{
    return QColor(s.color.r, s.color.g, s.color.b);
}

void drawTextArea(QPainter &p, const QRect &r, const QString &text, const QFont &font, const QColor &color)
{
    if (text.isEmpty() || r.width() <= 0 || r.height() <= 0)
        return;
    QString shown = text;
    // CR LF goes first: with lone CRs replaced before it, "a\r\nb" would end up with two breaks
    // and an empty line between.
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
