#include "form1.h"

#include "app/editor.h"

namespace cv {

Form1::Form1(Editor &e, QWidget *parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::Tool), ed(e)
{
    Twipp = ed.doc.Twipp;
    setWindowTitle(ed.menu.caption);
}

Form1::~Form1() = default;

void Form1::GoForIt3()
{
    if (ed.doc.busy)
        return;
    ed.doc.Dirty = true;
}

void Form1::TextSize() {}
void Form1::MinSize() {}
void Form1::ButtAni() {}
void Form1::loadButtonPicture(int, const QString &) {}
void Form1::showDefaultText() {}

} // namespace cv
