#pragma once
// A menu of the program directory read and laid out on a canvas that is
// never shown, with every bitmap decoded as the canvas shows it: what
// --render draws, and what the web pages are made of.

#include "document/editor.h"
#include "ui/canvas/form1.h"

#include <QString>

#include <functional>

namespace cv {

class Desktop;

class HeadlessMenu {
public:
    // Reads the menu NAME of desk's program directory. Messages of the read
    // and of refused bitmaps go through desk; said tells a message desk
    // has given already (it is not given twice).
    HeadlessMenu(Desktop &desk, const QString &name, const std::function<bool(const QString &)> &said = {});
    ~HeadlessMenu();
    HeadlessMenu(const HeadlessMenu &) = delete;
    HeadlessMenu &operator=(const HeadlessMenu &) = delete;

    // The menu was read and every bitmap of it is drawn (the reasons were
    // given otherwise).
    bool ok() const { return m_ok; }
    Desktop &desk;
    Editor ed;
    Form1 canvas;

private:
    bool m_ok = false;
};

} // namespace cv
