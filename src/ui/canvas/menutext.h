#pragma once
// How the menu's text area is drawn: the face "Arial" in the menu's size
// and styles, its colour, and the text wrapped into the area from its
// top-left corner. The canvas and the test run draw it alike.

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QPainter;

namespace cv {

struct Menu;

QFont textAreaFont(const Menu &m);
QColor textAreaColor(const Menu &m);
// Draws text (lines broken by CR LF, CR or LF) into r, wrapped at words.
void drawTextArea(QPainter &p, const QRect &r, const QString &text, const QFont &font, const QColor &color);

} // namespace cv
