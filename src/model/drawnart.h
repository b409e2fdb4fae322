#pragma once
// The pictures of the menus the program draws itself (the starter menu of
// --new and the demo): buttons, and the title of a background.

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

class QPainter;

namespace cv {

// A button of SIZE on SURROUND: a rounded rectangle 2 pixels inside the
// edge with corners of RADIUS, shaded from a light to a dark BASE and
// framed in a lighter one, with LABEL centred in white bold DejaVu Sans
// of POINTSIZE.
QImage drawnButton(QSize size, const QColor &surround, const QColor &base, qreal radius, int pointSize,
                   const QString &label);

// A background's TITLE at the top left in bold DejaVu Sans of POINTSIZE,
// and LINE below it, from LINETOP down, in 11 points, both in COLOR.
void drawTitle(QPainter &p, const QColor &color, const QString &title, int pointSize, const QString &line,
               int lineTop);

} // namespace cv
