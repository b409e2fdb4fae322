#pragma once
// Headless commands of the program.

#include "model/menu.h"

#include <QByteArray>
#include <QString>

namespace cv {

class Desktop;

// The menu as JSON, positions in twips as held in memory.
QByteArray menuToJson(const Menu &m, const QString &file, int twipp);

// Reads the menu NAME of the desktop's program directory and prints it as
// JSON on stdout, each message of the read on stderr. Returns the exit code.
int runDump(Desktop &desk, const QString &name);

} // namespace cv
