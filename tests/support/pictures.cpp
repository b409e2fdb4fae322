/*
 * Builds image files byte by byte in memory, and compares pictures pixel by pixel. The JPEG comes
 * from Qt's writer and gets an EXIF block spliced in; TGA and BMP are written from their headers
 * up. For a bitmap, bmpRows() packs the pixel values into padded rows, which a caller can put into
 * BmpFile::pixels before bytes() sets the headers in front. The functions share no state.
 */
#include "pictures.h"

#include <QBuffer>
#include <QImageWriter>

#include <algorithm>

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
    // The value field is four bytes with the SHORT at its front: orientation 6 becomes 00 06 00
    // 00.
    tiff += char(0) + QByteArray(1, char(orientation)) + QByteArray(2, '\0');
    tiff += QByteArray(4, '\0');                                // no next directory
    const QByteArray body = QByteArray("Exif\0\0", 6) + tiff;
    // The segment length counts its own two bytes but not the marker: 6 + 26 bytes of body give
    // 34, stored as 00 22.
    const int len = int(body.size()) + 2;
    QByteArray app1("\xFF\xE1", 2);
    app1 += char(len >> 8);
    app1 += char(len & 0xFF);
    app1 += body;
    // The first two bytes are the start-of-image marker, which has to stay in front; APP1 goes
    // right behind it.
    return jpeg.left(2) + app1 + jpeg.mid(2);
}

QByteArray plainTga(const QImage &picture, bool rle)
{
    const QImage img = picture.convertToFormat(QImage::Format_RGB32);
    // Bytes left at zero include the descriptor, which then means a bottom-left origin; hence the
    // rows run from the last to the first.
    QByteArray out(18, '\0');
    out[2] = char(rle ? 10 : 2);
    out[12] = char(img.width() & 0xFF);
    out[13] = char(img.width() >> 8);
    out[14] = char(img.height() & 0xFF);
    out[15] = char(img.height() >> 8);
    out[16] = 24;
    for (int y = img.height() - 1; y >= 0; --y) {
        for (int x = 0; x < img.width();) {
            const QRgb c = img.pixel(x, y);
            // A run stays within its row and ends at 128 pixels, the most seven bits hold. Each
            // packet is a run packet, single pixels too: one pixel gives 0x80, three equal ones
            // 0x82.
            int run = 1;
            if (rle)
                while (x + run < img.width() && run < 128 && img.pixel(x + run, y) == c)
                    ++run;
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

namespace {
// Little-endian, lowest byte first. Negative values come out in two's complement: a height of -2
// in four bytes is FE FF FF FF.
void put(QByteArray &b, qint64 v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        b += char((v >> (8 * i)) & 0xff);
}
} // namespace

QByteArray BmpFile::bytes() const
{
    QByteArray head;
    if (headerSize == 12) {
        put(head, 12, 4);
        put(head, width, 2);
        put(head, height, 2);
        put(head, 1, 2);
        put(head, bitsPerPixel, 2);
    } else {
        put(head, headerSize, 4);
        put(head, width, 4);
        put(head, height, 4);
        put(head, 1, 2);
        put(head, bitsPerPixel, 2);
        put(head, compression, 4);
        put(head, pixels.size(), 4);
        put(head, 2835, 4);
        put(head, 2835, 4);
        put(head, colorsUsed >= 0 ? colorsUsed : palette.size(), 4);
        put(head, 0, 4);
        // Masks start at byte 40 of the header, so 52 bytes have room for three and 56 or more for
        // four; those not given are zero.
        for (int i = 0; headerSize >= 52 && i < 4 && 40 + 4 * i + 4 <= headerSize; ++i)
            put(head, i < masks.size() ? masks[i] : 0, 4);
        head.append(QByteArray(qMax(0, headerSize - int(head.size())), '\0'));
        if (headerSize < 52)
            for (quint32 m : masks)
                put(head, m, 4);
    }
    for (QRgb c : palette) {
        head += char(qBlue(c));
        head += char(qGreen(c));
        head += char(qRed(c));
        if (headerSize != 12)
            head += '\0';
    }
    // A given offset changes the header field alone; the pixels still follow the palette directly.
    const qint64 offset = pixelOffset >= 0 ? pixelOffset : 14 + head.size();
    QByteArray out("BM");
    put(out, 14 + head.size() + pixels.size(), 4);
    put(out, 0, 4);
    put(out, offset, 4);
    return out + head + pixels;
}

QByteArray bmpRows(int bitsPerPixel, const QList<QList<quint32>> &rows)
{
    QByteArray out;
    for (const QList<quint32> &row : rows) {
        QByteArray r;
        if (bitsPerPixel < 8) {
            const int perByte = 8 / bitsPerPixel;
            for (int x = 0; x < row.size(); x += perByte) {
                unsigned byte = 0;
                // The leftmost pixel takes the highest bits: 4-bit values 1, 2, 3 become 12 30,
                // then two zero bytes of padding.
                for (int k = 0; k < perByte; ++k)
                    byte |= (x + k < row.size() ? row[x + k] : 0) << (8 - bitsPerPixel * (k + 1));
                r += char(byte & 0xff);
            }
        } else {
            for (quint32 v : row)
                put(r, v, bitsPerPixel / 8);
        }
        while (r.size() % 4)
            r += '\0';
        out += r;
    }
    return out;
}

Apart howFarApart(const QImage &a, const QImage &b, const QRect &skip, int by)
{
    Apart d;
    if (a.size() != b.size())
        return Apart{255, 1, 0};
    long long sum = 0, far = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            if (skip.contains(x, y))
                continue;
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int dr = qAbs(qRed(p) - qRed(q)), dg = qAbs(qGreen(p) - qGreen(q)), db = qAbs(qBlue(p) - qBlue(q));
            sum += dr + dg + db;
            far += std::max({dr, dg, db}) > by;
            ++d.compared;
        }
    // With every pixel skipped, mean and share stay 0, so compared is what tells this from equal
    // pictures.
    if (d.compared) {
        d.mean = double(sum) / (3.0 * d.compared);
        d.share = double(far) / d.compared;
    }
    return d;
}

} // namespace cvtest
