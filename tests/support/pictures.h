#pragma once
// Pictures the tests make themselves: a JPEG tagged with an EXIF
// orientation, a TGA without the version-2 footer, a file cut short, and
// Windows bitmaps of every kind, written byte by byte.

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRect>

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

// A Windows bitmap as its fields say, for files no writer makes: every
// field is written as given, the pixel data as it stands.
struct BmpFile {
    int width = 1, height = 1;   // height < 0: rows top down
    int bitsPerPixel = 24;
    quint32 compression = 0;     // 0 none, 1 RLE8, 2 RLE4, 3 bit fields, ...
    int headerSize = 40;         // 12 a core header; 40, 56, 108, 124 info headers
    QList<QRgb> palette;         // written after the header (and masks)
    qint64 colorsUsed = -1;      // the header's count; -1: the palette's size (0 when empty)
    QList<quint32> masks;        // red, green, blue (alpha): in the header from 52 bytes, else after it
    qint64 pixelOffset = -1;     // -1: where the pixel data is written
    QByteArray pixels;           // the pixel data, rows as stored

    QByteArray bytes() const;
};

// Rows of uncompressed pixels, each padded to four bytes: values of
// bitsPerPixel bits (1, 4, 8: indexes; 16, 32: words; 24: 0xRRGGBB),
// rows in the order given.
QByteArray bmpRows(int bitsPerPixel, const QList<QList<quint32>> &rows);

// How far two pictures of one size are apart outside `skip`: the mean of
// every channel's difference, and the share of the pixels compared in
// which some channel differs by more than `by` (255 and 1 when the sizes
// differ).
struct Apart {
    double mean = 0, share = 0;
    int compared = 0;
};
Apart howFarApart(const QImage &a, const QImage &b, const QRect &skip, int by);

} // namespace cvtest
