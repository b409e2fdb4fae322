#pragma once
// Pictures the import tests make themselves: a JPEG tagged with an EXIF
// orientation, a TGA without the version-2 footer, a file cut short.

#include <QByteArray>
#include <QImage>

namespace cvtest {

// The picture as a JPEG whose EXIF block says how the camera was held
// (1 upright, 3 upside down, 6 to be turned a quarter clockwise, 8 a
// quarter anticlockwise), the pixels stored as given.
QByteArray jpegWithOrientation(const QImage &stored, int orientation);

// The picture as a 24-bit TGA file without footer (the plain form most
// programs write), rows bottom up, run-length coded or not.
QByteArray plainTga(const QImage &picture, bool rle);

// A picture of w x h in four quarters: red top left, green top right, blue
// bottom left, white bottom right, for telling how a picture was turned.
QImage quarters(int w, int h);

} // namespace cvtest
