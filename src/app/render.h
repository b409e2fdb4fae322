#pragma once
// The headless picture of a menu: the canvas laid out from a menu file and
// drawn into a PNG.

#include "app/consoledesktop.h"
#include "document/editor.h"
#include "ui/canvas/form1.h"

#include <QString>

namespace cv {

// A menu of a program directory read and laid out on a canvas that is never
// shown, with every bitmap decoded as the canvas shows it: what --render
// draws, and what the web pages are made of. Messages of the read go to
// stderr.
class HeadlessMenu {
public:
    HeadlessMenu(const QString &dir, const QString &name);
    ~HeadlessMenu();
    HeadlessMenu(const HeadlessMenu &) = delete;
    HeadlessMenu &operator=(const HeadlessMenu &) = delete;

    // The menu was read and every bitmap of it is drawn (the reasons were
    // printed otherwise).
    bool ok() const { return m_ok; }
    ConsoleDesktop desk;
    Editor ed;
    Form1 canvas;

private:
    bool m_ok = false;
};

// Reads the menu NAME of the program directory dir, lays it out on a canvas
// and writes the canvas's picture to outPng. Messages of the read go to
// stderr. Returns the exit code.
int runRender(const QString &dir, const QString &name, const QString &outPng);

} // namespace cv
