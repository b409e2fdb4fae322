#pragma once
// A new menu folder: a program directory with a starter menu for an author
// to begin from ("cvmenued --new DIR" and "New menu folder..." of the
// start-up chooser).

#include <QString>
#include <QStringList>

namespace cv {

// What a starter menu puts into its folder: a background, three button
// bitmaps (a read-me, a web site, exit), a read-me text, the menu
// "CorvMn.ini" and, when one is given, the manual (CorvMn.html with its
// CorvMn-help pictures) as the folder's help file.
QStringList starterNames();

// The manual a new folder gets: the installed one, or the one beside the
// program in its build directory; empty when there is none.
QString manualForNewFolders();

// True when DIR holds a menu file (an .ini file, any letter case, whose
// first line marks it as a menu).
bool holdsMenus(const QString &dir);

// Makes DIR (created when missing) a program directory with the starter
// menu, copying MANUAL (an HTML file with its "-help" folder beside it)
// when it is not empty. Returns 0 when it is done; 2 when DIR is refused
// (a file, or it already holds a menu or a file of a name the starter
// writes: nothing is replaced); 1 when a write failed, and then nothing it
// wrote is left (nor DIR, when it made DIR). *why says what went wrong.
int makeStarterMenu(const QString &dir, const QString &manual, QString *why);

} // namespace cv
