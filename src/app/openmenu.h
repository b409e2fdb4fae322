#pragma once
// "--open FILE": the menu file names its own program directory, so that an
// installed editor can work on a menu wherever it lies.

#include "document/installation.h"

#include <QString>
#include <QStringList>

namespace cv {

// A desktop launcher passes "--open" with nothing after it when it starts
// the editor without a file; that "--open" gets an empty value instead of
// being refused as an option without its value.
QStringList openWithoutFile(QStringList args);

// Turns the value of --open into the program directory and the menu name:
// a file gives its directory and its name; a directory gives itself and no
// name (the default menu). An empty value asks for the file with a file
// dialog (not when headless), which also offers a new menu folder: the
// folder made gives itself and the default menu. A file that is there but is not a menu
// definition file is refused with 2 and *refusal saying so. Returns -1 to
// go on, otherwise the exit code the program ends with (0 when the author
// cancels the dialog).
// The start-up chooser (StartChooser) in the current directory until the
// author picks a menu file (*path) or a new menu folder is made
// (*newFolder, with its starter menu). Returns -1 then, or 0 when the
// author cancels.
int chooseAtStart(QString *path, QString *newFolder);

int resolveOpen(const QString &value, bool headless, QString *dir, QString *menuName,
                QString *refusal = nullptr);

} // namespace cv
