/*
 * Makes pictures whose bytes the tests control, by writing file structures by hand around or
 * instead of Qt's own output. jpegWithOrientation() inserts an EXIF segment into a JPEG from Qt,
 * plainTga() writes the whole file itself, and quarters() supplies an image whose four corners
 * differ, so a turn or mirroring shows.
 */
#include "pictures.h"

#include <QBuffer>
#include <QImageWriter>

namespace cvtest {

QByteArray jpegWithOrientation(const QImage &stored, int orientation)
{
    QByteArray jpeg;
    {
        QBuffer b(&jpeg);
        b.open(QIODevice::WriteOnly);
        QImageWriter w(&b, "jpeg");
        w.setQuality(95);
        w.write(stored);
    }
    // APP1 "Exif": a big-endian TIFF header and one directory with one
    // entry, Orientation (0x0112), a SHORT.
    QByteArray tiff("MM\0*\0\0\0\x08", 8);
    tiff += QByteArray("\0\x01", 2);                            // one entry
    tiff += QByteArray("\x01\x12\0\x03\0\0\0\x01", 8);         // tag, SHORT, count 1
    // A SHORT sits left-aligned in the four-byte value field, so orientation 6 is 00 06 00 00.
    tiff += char(0) + QByteArray(1, char(orientation)) + QByteArray(2, '\0');
    tiff += QByteArray(4, '\0');                                // no next directory
    const QByteArray body = QByteArray("Exif\0\0", 6) + tiff;
    // The segment length counts its own two bytes but not the marker: 6 + 26 + 2 = 34, stored high
    // byte first as 00 22.
    const int len = int(body.size()) + 2;
    QByteArray app1("\xFF\xE1", 2);
    app1 += char(len >> 8);
    app1 += char(len & 0xFF);
    app1 += body;
    // The segment goes directly after the two-byte start marker, ahead of everything Qt wrote.
    return jpeg.left(2) + app1 + jpeg.mid(2);
}

QByteArray plainTga(const QImage &picture, bool rle)
{
    const QImage img = picture.convertToFormat(QImage::Format_RGB32);
    QByteArray out(18, '\0');
    out[2] = char(rle ? 10 : 2);
    out[12] = char(img.width() & 0xFF);
    out[13] = char(img.width() >> 8);
    out[14] = char(img.height() & 0xFF);
    out[15] = char(img.height() >> 8);
    out[16] = 24;
    // The zero descriptor byte puts the origin at the bottom left, so the last row comes first.
    for (int y = img.height() - 1; y >= 0; --y) {
        for (int x = 0; x < img.width();) {
            const QRgb c = img.pixel(x, y);
            int run = 1;
            if (rle)
                while (x + run < img.width() && run < 128 && img.pixel(x + run, y) == c)
                    ++run;
            // The low seven bits hold the run less one, hence the limit of 128: 300 equal pixels
            // become runs of 128, 128 and 44, with packet bytes FF, FF and AB.
            if (rle)
                out += char(0x80 | (run - 1));
            out += char(qBlue(c));
            out += char(qGreen(c));
            out += char(qRed(c));
            x += run;
        }
    }
    return out;
}

QImage quarters(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, y < h / 2 ? (x < w / 2 ? qRgb(255, 0, 0) : qRgb(0, 255, 0))
                                         : (x < w / 2 ? qRgb(0, 0, 255) : qRgb(255, 255, 255)));
    return img;
}

} // namespace cvtest
