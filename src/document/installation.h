#pragma once
// Where an installed editor keeps what it brings along.

#include <QString>

namespace cv {

// True when the program runs from an installation (its data directory
// share/cvmenued lies beside its bin directory) rather than from a
// program directory of its own.
bool runsInstalled();
// The installed manual, or empty when there is none.
QString installedManual();

} // namespace cv
