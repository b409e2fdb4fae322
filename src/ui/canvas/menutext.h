#pragma once
// How the menu's text area is drawn: the face "Arial" in the size, styles
// and colour of the menu as shown, and the text wrapped into the area from
// its top-left corner. The canvas and the test run draw it alike.

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QPainter;

namespace cv {

namespace core {
struct ShownMenu;
}

QFont textAreaFont(const core::ShownMenu &s);
QColor textAreaColor(const core::ShownMenu &s);
// Draws text (lines broken by CR LF, CR or LF) into r, wrapped at words.
void drawTextArea(QPainter &p, const QRect &r, const QString &text, const QFont &font, const QColor &color);

} // namespace cv
