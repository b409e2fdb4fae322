#pragma once
// Reading a menu for a test run: the editor's read operation, and what
// keeps the menu from being shown as the player would show it. A menu file
// that is not there, that cannot be opened as a file, that is not a menu,
// or whose read stops before the end of the menu is not shown; the run
// says why in the read's own words and at the line the read stopped at.

#include "model/menu.h"

#include <QString>

namespace cv {

class Desktop;

struct PlayMenu {
    bool ok = false; // the menu can be shown
    Menu menu;
    QString disk;    // the file's name as it is on disk (ok)
    QString problem; // why it cannot be shown (not ok): one line
};

// Reads the menu NAME of desk's program directory, positions in twipp
// twips to the pixel. Nothing is shown in a box and nothing is opened.
PlayMenu readMenuForPlay(const Desktop &desk, const QString &name, int twipp);

} // namespace cv
