#pragma once
// Headless commands of the program.

#include "model/menu.h"

#include <QByteArray>
#include <QString>

namespace cv {

// The menu as JSON, positions in twips as held in memory.
QByteArray menuToJson(const Menu &m, const QString &file, int twipp);

// Reads the menu NAME of the program directory DIR with the editor's read
// operation and prints it as JSON on stdout, each message of the read on
// stderr. Returns the exit code.
int runDump(const QString &dir, const QString &name);

} // namespace cv
