// The shared bitmap rules without Qt: the header, the limits, other
// formats renamed ".bmp", the words said about each, and the pixels the
// decoder gives for bitmaps of every kind, written byte by byte.

#include "core/bitmap.h"
#include "support/pictures.h"

#include <QTest>

using namespace cv::core;

// Checks the bitmap rules from the outside, with BMP files built in memory. Bare headers made by
// infoHeader and coreHeader go through checkBitmapHeader, with the file length passed beside them;
// whole files from cvtest::BmpFile go through decodeBitmap, and decode() compares verdict, size,
// chosen pixels and the two notes about the look. The _data slots hold the cases, the slots of the
// same name run them row by row, and the later tests cover the size limits, header fields and
// message texts directly. No test depends on another having run.
Q_DECLARE_METATYPE(cv::core::BitmapCheck::Verdict)

// A pixel the decoder must give: at (x, y), counted from the top left.
struct Px {
    int x, y;
    // Written 0xAARRGGBB with the top byte FF, since decode() requires opaque pixels.
    quint32 argb;
};
// Lets a list of pixels travel through QVariant as a test table column. The macro specialises a Qt
// template, so it has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(QList<Px>)

namespace {

// Stores the low 32 bits of v, lowest byte first, as BMP fields are. Taking qint64 lets one
// function serve signed and large unsigned values: a height of -60 is stored as C4 FF FF FF.
// Callers size the buffer beforehand.
void put32(QByteArray &b, int at, qint64 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xff);
}
// Stores the low 16 bits, lowest byte first; anything above them is dropped.
void put16(QByteArray &b, int at, int v)
{
    b[at] = char(v & 0xff);
    b[at + 1] = char((v >> 8) & 0xff);
}

// A BMP file header and info header of the given size.
QByteArray infoHeader(qint64 w, qint64 h, int bpp = 24, int planes = 1, quint32 compression = 0, int dib = 40)
{
    // 14 bytes of file header and 40 of info header, zeroed so that fields not set below, such as
    // the palette count, read as 0. The buffer stays 54 bytes even when dib names another header
    // size, and no pixels follow, which is why tests give the file length separately.
    QByteArray b(54, '\0');
    b[0] = 'B';
    b[1] = 'M';
    // Byte 10 holds where the pixels start, here straight after the 54 header bytes.
    put32(b, 10, 54);
    put32(b, 14, dib);
    put32(b, 18, w);
    // A negative height marks rows stored from the top down.
    put32(b, 22, h);
    put16(b, 26, planes);
    put16(b, 28, bpp);
    put32(b, 30, compression);
    return b;
}

// The older, shorter header: 14 bytes of file header plus 12, with 16-bit width and height and no
// compression or palette count. The pixel offset leaves room for 256 palette entries of three
// bytes, 26 + 768 = 794, whatever bpp is.
QByteArray coreHeader(int w, int h, int bpp = 8)
{
    QByteArray b(26, '\0');
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 10, 26 + 3 * 256);
    put32(b, 14, 12);
    put16(b, 18, w);
    put16(b, 20, h);
    put16(b, 22, 1);
    put16(b, 24, bpp);
    return b;
}

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data fills the table for
// its namesake, which then runs once per row.
class TestCoreBitmap : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the first bytes of a file, the length the file is said to have (-1 when
    // unknown), and the verdict with its full message. An accepted header has an empty message,
    // which headers() relies on.
    void headers_data()
    {
        using V = BitmapCheck::Verdict;
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<qint64>("fileSize");
        QTest::addColumn<V>("verdict");
        QTest::addColumn<QString>("message");
        // The exact length of a 200 x 60 file at 24 bits. A row is rounded up to a multiple of 4
        // bytes: (4800 + 31) / 32 = 150 words, 600 bytes, so 54 + 600 * 60 = 36054.
        const qint64 rows = 54 + qint64(((200 * 24 + 31) / 32) * 4) * 60;
        QTest::newRow("24 bits, whole") << infoHeader(200, 60) << rows << V::Ok << QString();
        QTest::newRow("unknown length") << infoHeader(200, 60) << qint64(-1) << V::Ok << QString();
        QTest::newRow("top down") << infoHeader(200, -60) << rows << V::Ok << QString();
        // 16 pixels of one byte need no padding, so the pixels take 16 * 16 = 256 bytes after the
        // header and the 768-byte palette.
        QTest::newRow("core header") << coreHeader(16, 16) << qint64(26 + 768 + 256) << V::Ok << QString();
        // One byte less than the rows need is enough to fail when the length is known.
        QTest::newRow("cut short")
            << infoHeader(200, 60) << rows - 1 << V::Damaged
            << "\"x.bmp\" is a BMP bitmap that cannot be decoded (damaged or cut short, or too little memory)";
        // Two data bytes are far fewer than the 12000 that 200 x 60 plain pixels would take, yet
        // the header passes: the length of run-length data can't be worked out from width and
        // height.
        const QByteArray rle = cvtest::BmpFile{200, 60, 8, 1, 40, {0xFF000000}, -1, {}, -1, QByteArray(2, '\0')}.bytes();
        QTest::newRow("run-length data has no end to check") << rle << qint64(rle.size()) << V::Ok << QString();
        const QString damaged
            = "\"x.bmp\" is a BMP bitmap that cannot be decoded (damaged or cut short, or too little memory)";
        // Taking off four bytes removes the two data bytes and half of the single four-byte
        // palette entry.
        QTest::newRow("a palette beyond the file") << rle << qint64(rle.size() - 4) << V::Damaged << damaged;
        // Each side is below 16384, so it is the decoded size that fails: 15000 * 15000 * 4 bytes
        // is 900000000, against 268435456 in 256 MiB.
        QTest::newRow("15000 a side")
            << infoHeader(15000, 15000) << qint64(-1) << V::TooLarge
            << "\"x.bmp\" is 15000 x 15000 pixels, larger than a bitmap may be (at most 16384 pixels a side and 256 "
               "MiB decoded, such as 8192 x 8192)";
        // 16384 * 4096 * 4 bytes is exactly 256 MiB, so both limits are inclusive. The next row
        // adds one line of pixels and is refused.
        QTest::newRow("16384 x 4096 is the most") << infoHeader(16384, 4096, 32) << qint64(-1) << V::Ok << QString();
        QTest::newRow("16384 x 4097")
            << infoHeader(16384, 4097) << qint64(-1) << V::TooLarge
            << "\"x.bmp\" is 16384 x 4097 pixels, larger than a bitmap may be (at most 16384 pixels a side and 256 "
               "MiB decoded, such as 8192 x 8192)";
        // Few pixels in total, so this row tests the limit on a side alone.
        QTest::newRow("16385 a side") << infoHeader(16385, 1) << qint64(-1) << V::TooLarge
                                      << "\"x.bmp\" is 16385 x 1 pixels, larger than a bitmap may be (at most 16384 "
                                         "pixels a side and 256 MiB decoded, such as 8192 x 8192)";
        // The header itself is good; the length decides. The verdict is NoFile, not TooLarge,
        // which is kept for pictures with too many pixels.
        QTest::newRow("a file longer than any bitmap needs")
            << infoHeader(200, 60) << qint64(kMaxBitmapFileBytes + 1) << V::NoFile
            << "\"x.bmp\" is larger than the 257 MiB such a file may have";
        const QString notBmp = "\"x.bmp\" is not a BMP bitmap; menus use Windows bitmaps (.bmp) only";
        // From here on, a header that starts with "BM" but holds values no accepted bitmap has is
        // reported as not a BMP at all, rather than as damaged.
        QTest::newRow("two planes") << infoHeader(200, 60, 24, 2) << qint64(-1) << V::NotBmp << notBmp;
        QTest::newRow("width 0") << infoHeader(0, 60) << qint64(-1) << V::NotBmp << notBmp;
        QTest::newRow("negative width") << infoHeader(-5, 60) << qint64(-1) << V::NotBmp << notBmp;
        QTest::newRow("12 bits a pixel") << infoHeader(20, 60, 12) << qint64(-1) << V::NotBmp << notBmp;
        QTest::newRow("an unknown header size") << infoHeader(20, 60, 24, 1, 0, 20) << qint64(-1) << V::NotBmp
                                                << notBmp;
        // 20 bytes reach past the header size field at byte 14 but break off inside the width at
        // byte 18.
        QTest::newRow("only the file header") << infoHeader(20, 60).left(20) << qint64(20) << V::NotBmp << notBmp;
        QTest::newRow("empty") << QByteArray() << qint64(0) << V::NotBmp << notBmp;
        QTest::newRow("png") << QByteArray("\x89PNG\r\n\x1a\n") << qint64(-1) << V::NotBmp
                             << "\"x.bmp\" is not a BMP bitmap but a PNG picture; menus use Windows bitmaps (.bmp) only";
        QTest::newRow("jpeg") << QByteArray("\xff\xd8\xff\xe0") << qint64(-1) << V::NotBmp
                              << "\"x.bmp\" is not a BMP bitmap but a JPEG picture; menus use Windows bitmaps (.bmp) only";
        // The length is given because the literal holds zero bytes; without it QByteArray would
        // stop after "RIFF" and the WEBP mark at byte 8 would be lost.
        QTest::newRow("webp") << QByteArray("RIFF\0\0\0\0WEBPVP8 ", 16) << qint64(-1) << V::NotBmp
                              << "\"x.bmp\" is not a BMP bitmap but a WEBP picture; menus use Windows bitmaps (.bmp) only";
        QTest::newRow("tiff") << QByteArray("MM\0*", 4) << qint64(-1) << V::NotBmp
                              << "\"x.bmp\" is not a BMP bitmap but a TIFF picture; menus use Windows bitmaps (.bmp) only";
    }
    void headers()
    {
        QFETCH(QByteArray, head);
        QFETCH(qint64, fileSize);
        QFETCH(BitmapCheck::Verdict, verdict);
        QFETCH(QString, message);
        // The view is built from pointer and length, as headers are full of zero bytes that would
        // end a C string.
        const BitmapCheck c = checkBitmapHeader(std::string_view(head.constData(), size_t(head.size())), fileSize);
        QCOMPARE(c.verdict, verdict);
        QCOMPARE(QString::fromStdString(c.message("x.bmp")), message);
        // Ties ok() to the message: a verdict is good exactly when there is nothing to say about
        // it.
        QCOMPARE(c.ok(), message.isEmpty());
    }

    // Each row holds a whole file and what decoding must give. The pixel list is a sample, not the
    // full picture; decode() checks the pixel count and opacity for the rest.
    void decode_data()
    {
        using V = BitmapCheck::Verdict;
        using cvtest::BmpFile;
        using cvtest::bmpRows;
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<V>("verdict");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QList<Px>>("pixels");
        QTest::addColumn<bool>("alphaIgnored");
        QTest::addColumn<bool>("undrawn");

        const QRgb red = 0xFFFF0000, green = 0xFF00FF00, blue = 0xFF0000FF, white = 0xFFFFFFFF, black = 0xFF000000;
        const QList<QRgb> rgbw{red, green, blue, white};
        // The values in the braces are width, height, bits per pixel, compression, header size,
        // palette, palette count, masks, pixel offset and pixel data. A count or offset of -1 sets
        // no value of its own; other numbers put a chosen, perhaps wrong, value in the file.
        auto file = [](BmpFile f) { return f.bytes(); };

        // Every depth, uncompressed. Rows are stored bottom up.
        QTest::newRow("1 bit, 9 wide") << file({9, 2, 1, 0, 40, {black, white}, -1, {}, -1,
                                                bmpRows(1, {{1, 0, 0, 0, 0, 0, 0, 0, 1}, {0, 1, 1, 1, 1, 1, 1, 1, 0}})})
                                       << V::Ok << QSize(9, 2)
                                       << QList<Px>{{0, 0, black}, {1, 0, white}, {8, 0, black}, {0, 1, white}, {8, 1, white}}
                                       << false << false;
        // The first row given is the bottom one, so indexes 0, 1, 2 appear at y = 1 as red, green,
        // blue, and 3, 2, 1 at y = 0.
        QTest::newRow("4 bits") << file({3, 2, 4, 0, 40, rgbw, -1, {}, -1, bmpRows(4, {{0, 1, 2}, {3, 2, 1}})})
                                << V::Ok << QSize(3, 2) << QList<Px>{{0, 0, white}, {2, 0, green}, {0, 1, red}, {2, 1, blue}}
                                << false << false;
        // With the height negative, the first row given is the top one.
        QTest::newRow("8 bits, top down") << file({2, -2, 8, 0, 40, rgbw, -1, {}, -1, bmpRows(8, {{0, 1}, {2, 3}})})
                                          << V::Ok << QSize(2, 2) << QList<Px>{{0, 0, red}, {1, 0, green}, {0, 1, blue}, {1, 1, white}}
                                          << false << false;
        // Index 200 has no entry in a palette of two; the pixel becomes opaque black and the file
        // is still accepted.
        QTest::newRow("an index beyond the palette is black")
            << file({2, 1, 8, 0, 40, {red, green}, -1, {}, -1, bmpRows(8, {{1, 200}})}) << V::Ok << QSize(2, 1)
            << QList<Px>{{0, 0, green}, {1, 0, black}} << false << false;
        // Five bits are widened to eight so that 31 becomes 255. 0x4210 has 16 in each field, and
        // 16 * 255 / 31 is about 132, which is 0x84.
        QTest::newRow("16 bits are 5-5-5") << file({3, 1, 16, 0, 40, {}, -1, {}, -1, bmpRows(16, {{0x7FFF, 0x001F, 0x4210}})})
                                           << V::Ok << QSize(3, 1)
                                           << QList<Px>{{0, 0, white}, {1, 0, blue}, {2, 0, 0xFF848484}} << false << false;
        QTest::newRow("16-bit bit fields, 5-6-5")
            << file({2, 1, 16, 3, 40, {}, -1, {0xF800, 0x07E0, 0x001F}, -1, bmpRows(16, {{0xF800, 0x07E0}})}) << V::Ok
            << QSize(2, 1) << QList<Px>{{0, 0, red}, {1, 0, green}} << false << false;
        // Three pixels take 9 bytes and the row is padded to 12; without skipping the padding, the
        // second row would be read three bytes too early.
        QTest::newRow("24 bits, rows padded") << file({3, 2, 24, 0, 40, {}, -1, {}, -1,
                                                       bmpRows(24, {{0x102030, 0x405060, 0x708090}, {0xFF0000, 0x00FF00, 0x0000FF}})})
                                              << V::Ok << QSize(3, 2)
                                              << QList<Px>{{0, 0, red}, {2, 0, blue}, {0, 1, 0xFF102030}, {2, 1, 0xFF708090}}
                                              << false << false;
        // A 40-byte header without bit fields names no alpha, so the differing top bytes 00 and 7F
        // neither change the pixels nor raise the alpha note.
        QTest::newRow("32 bits: the fourth byte is not read")
            << file({2, 1, 32, 0, 40, {}, -1, {}, -1, bmpRows(32, {{0x00123456, 0x7F654321}})}) << V::Ok << QSize(2, 1)
            << QList<Px>{{0, 0, 0xFF123456}, {1, 0, 0xFF654321}} << false << false;
        // The red mask is the lowest byte, so 0x00332211 gives red 11, green 22, blue 33.
        QTest::newRow("32-bit bit fields in another order")
            << file({1, 1, 32, 3, 40, {}, -1, {0x000000FF, 0x0000FF00, 0x00FF0000}, -1, bmpRows(32, {{0x00332211}})})
            << V::Ok << QSize(1, 1) << QList<Px>{{0, 0, 0xFF112233}} << false << false;
        QTest::newRow("a mask that reaches the top bit")
            << file({1, 1, 32, 3, 40, {}, -1, {0xFF000000, 0x00FF0000, 0x0000FF00}, -1, bmpRows(32, {{0x11223300}})})
            << V::Ok << QSize(1, 1) << QList<Px>{{0, 0, 0xFF112233}} << false << false;
        // The two lowest bits of each field are dropped: 0x3FF becomes FF, 0x200 becomes 80 and
        // 0x004 becomes 01.
        QTest::newRow("10-bit fields keep their top bits")
            << file({1, 1, 32, 3, 40, {}, -1, {0x3FF00000, 0x000FFC00, 0x000003FF}, -1,
                     bmpRows(32, {{(0x3FFu << 20) | (0x200u << 10) | 0x004u}})})
            << V::Ok << QSize(1, 1) << QList<Px>{{0, 0, 0xFFFF8001}} << false << false;
        QTest::newRow("core header, 8 bits") << file({2, 1, 8, 0, 12, {red, green, blue}, -1, {}, -1, bmpRows(8, {{2, 1}})})
                                             << V::Ok << QSize(2, 1) << QList<Px>{{0, 0, blue}, {1, 0, green}} << false << false;
        // This header has no palette count, and 4 bits could use 16 colours. The space before the
        // pixels holds two entries, so index 1 is green and index 7 falls outside and turns black.
        QTest::newRow("core header, a palette as long as room allows")
            << file({2, 1, 4, 0, 12, {red, green}, -1, {}, -1, bmpRows(4, {{1, 7}})}) << V::Ok << QSize(2, 1)
            << QList<Px>{{0, 0, green}, {1, 0, black}} << false << false;
        QTest::newRow("core header, 24 bits") << file({1, 2, 24, 0, 12, {}, -1, {}, -1, bmpRows(24, {{0xFF0000}, {0x0000FF}})})
                                              << V::Ok << QSize(1, 2) << QList<Px>{{0, 0, blue}, {0, 1, red}} << false << false;
        QTest::newRow("an offset of 0 means after the palette")
            << file({1, 1, 8, 0, 40, {red, green}, -1, {}, 0, bmpRows(8, {{1}})}) << V::Ok << QSize(1, 1)
            << QList<Px>{{0, 0, green}} << false << false;
        // The four filler bytes would show as 0x555555 if the pixels were read straight after the
        // header instead of at the stated offset.
        QTest::newRow("a gap before the pixels")
            << file({1, 1, 24, 0, 40, {}, -1, {}, 54 + 4, QByteArray(4, '\x55') + bmpRows(24, {{0x0000FF}})}) << V::Ok
            << QSize(1, 1) << QList<Px>{{0, 0, blue}} << false << false;
        // More colours than 4 bits can address are accepted, up to 256; the row with 257 further
        // down is not. The unused entries still count when finding the pixels.
        QTest::newRow("4 bits with 256 colours declared")
            << file({1, 1, 4, 0, 40, QList<QRgb>(256, green), -1, {}, -1, bmpRows(4, {{3}})}) << V::Ok << QSize(1, 1)
            << QList<Px>{{0, 0, green}} << false << false;
        // The same count makes an 8-bit file damaged, since there the palette is needed.
        QTest::newRow("24 bits: a palette count is not read")
            << file({1, 1, 24, 0, 40, {}, 0x7FFFFFFF, {}, -1, bmpRows(24, {{0x00FF00}})}) << V::Ok << QSize(1, 1)
            << QList<Px>{{0, 0, green}} << false << false;

        // An alpha channel is not applied: the pixels are opaque, and only a
        // channel that is neither all opaque nor all 0 is worth a word.
        const QList<quint32> rgba{0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
        // The alpha bytes are 80 and 00, a mixture, so the note is raised while both colours come
        // out in full.
        QTest::newRow("alpha, translucent")
            << file({2, 1, 32, 3, 108, {}, -1, rgba, -1, bmpRows(32, {{0x80FF0000, 0x000000FF}})}) << V::Ok << QSize(2, 1)
            << QList<Px>{{0, 0, red}, {1, 0, blue}} << true << false;
        // The alpha mask in the 124-byte header counts even though the compression is 0.
        QTest::newRow("alpha without bit fields")
            << file({1, 1, 32, 0, 124, {}, -1, rgba, -1, bmpRows(32, {{0x40FFFFFF}})}) << V::Ok << QSize(1, 1)
            << QList<Px>{{0, 0, white}} << true << false;
        QTest::newRow("alpha all opaque") << file({2, 1, 32, 3, 108, {}, -1, rgba, -1, bmpRows(32, {{0xFFFF0000, 0xFF00FF00}})})
                                          << V::Ok << QSize(2, 1) << QList<Px>{{0, 0, red}, {1, 0, green}} << false << false;
        // A channel that is 0 throughout would hide the whole picture if applied, so it is treated
        // as unused and gives no note.
        QTest::newRow("alpha all 0") << file({2, 1, 32, 3, 108, {}, -1, rgba, -1, bmpRows(32, {{0x00FF0000, 0x0000FF00}})})
                                     << V::Ok << QSize(2, 1) << QList<Px>{{0, 0, red}, {1, 0, green}} << false << false;
        // A one-bit alpha: 0x7C00 has it clear and 0x83E0 has it set, which again makes a mixture.
        QTest::newRow("16-bit alpha") << file({2, 1, 16, 3, 56, {}, -1, {0x7C00, 0x03E0, 0x001F, 0x8000}, -1,
                                               bmpRows(16, {{0x7C00, 0x83E0}})})
                                      << V::Ok << QSize(2, 1) << QList<Px>{{0, 0, red}, {1, 0, green}} << true << false;

        // Run-length data.
        auto rle = [](int w, int h, int bpp, const QByteArray &data) {
            // Compression 1 belongs to 8 bits and 2 to 4 bits. Index 0 is black, the colour
            // undrawn pixels get too, so the undrawn flag is what tells the two apart.
            return BmpFile{w, h, bpp, quint32(bpp == 8 ? 1 : 2), 40, {0xFF000000, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF},
                           -1, {}, -1, data}.bytes();
        };
        // Pairs are a count and an index: 04 01 draws four red on the bottom row, 00 00 ends the
        // row, 02 02 and 02 03 draw green and blue above it, and 00 01 ends the picture.
        QTest::newRow("RLE8") << rle(4, 2, 8, QByteArray("\x04\x01\x00\x00\x02\x02\x02\x03\x00\x01", 10)) << V::Ok
                              << QSize(4, 2) << QList<Px>{{0, 0, green}, {1, 0, green}, {2, 0, blue}, {3, 0, blue}, {3, 1, red}}
                              << false << false;
        // 00 03 means three indexes follow as they are. An odd number is followed by a filler
        // byte, and the next pair, 01 03, starts after it.
        QTest::newRow("RLE8 as they stand, padded")
            << rle(4, 1, 8, QByteArray("\x00\x03\x01\x02\x03\x00\x01\x03\x00\x01", 10)) << V::Ok << QSize(4, 1)
            << QList<Px>{{0, 0, red}, {1, 0, green}, {2, 0, blue}, {3, 0, blue}} << false << false;
        // After one pixel at x = 1, 00 02 02 01 moves two right and one row up, so the blue pixel
        // lands at (3, 0). The pixels passed over stay black and are reported as undrawn.
        QTest::newRow("RLE8 skip") << rle(4, 2, 8, QByteArray("\x01\x01\x00\x02\x02\x01\x01\x03\x00\x01", 10)) << V::Ok
                                   << QSize(4, 2) << QList<Px>{{0, 1, red}, {1, 1, black}, {2, 0, black}, {3, 0, blue}}
                                   << false << true;
        QTest::newRow("RLE8 ends early") << rle(4, 2, 8, QByteArray("\x02\x01\x00\x01", 4)) << V::Ok << QSize(4, 2)
                                         << QList<Px>{{0, 1, red}, {1, 1, red}, {2, 1, black}, {0, 0, black}} << false << true;
        // A missing end mark is forgiven when the data stops after a complete pair and no row is
        // left over.
        QTest::newRow("RLE8 without its end mark, every row drawn")
            << rle(2, 2, 8, QByteArray("\x02\x01\x00\x00\x02\x02", 6)) << V::Ok << QSize(2, 2)
            << QList<Px>{{0, 1, red}, {1, 0, green}} << false << false;
        // A run of nine in a row of two draws two pixels; the rest is dropped and does not flow
        // into the next row, which starts with its own green pixel.
        QTest::newRow("RLE8 run beyond the edge is clipped")
            << rle(2, 2, 8, QByteArray("\x09\x01\x00\x00\x01\x02\x00\x01", 8)) << V::Ok << QSize(2, 2)
            << QList<Px>{{0, 1, red}, {1, 1, red}, {0, 0, green}, {1, 0, black}} << false << true;
        QTest::newRow("RLE8 top down") << [&] {
            BmpFile f{2, -2, 8, 1, 40, {black, red}, -1, {}, -1, QByteArray("\x02\x01\x00\x01", 4)};
            return f.bytes();
        }() << V::Ok << QSize(2, 2) << QList<Px>{{0, 0, red}, {1, 0, red}, {0, 1, black}} << false << true;
        // A 4-bit run alternates two indexes: 03 12 gives 1, 2, 1. Then 00 03 takes the nibbles 3,
        // 0, 1 from 30 10; those two bytes already fill an even length, so no filler follows. The
        // black pixel is drawn with index 0, hence no undrawn note.
        QTest::newRow("RLE4") << rle(6, 1, 4, QByteArray("\x03\x12\x00\x03\x30\x10\x00\x01", 8)) << V::Ok
                              << QSize(6, 1)
                              << QList<Px>{{0, 0, red}, {1, 0, green}, {2, 0, red}, {3, 0, blue}, {4, 0, black}, {5, 0, red}}
                              << false << false;

        // Fillers for rows that must fail; decode() returns before it looks at them.
        const QSize none;
        const QList<Px> no;
        // The data stops after a count without its index, with rows still missing.
        QTest::newRow("RLE8 cut short") << rle(4, 4, 8, QByteArray("\x04\x01\x00\x00\x04", 5)) << V::Damaged << none << no
                                        << false << false;
        // 00 06 promises six indexes and two follow.
        QTest::newRow("RLE8 cut inside a run as it stands")
            << rle(8, 1, 8, QByteArray("\x00\x06\x01\x02", 4)) << V::Damaged << none << no << false << false;
        QTest::newRow("RLE8 at 24 bits") << file({1, 1, 24, 1, 40, {}, -1, {}, -1, QByteArray("\x00\x01", 2)})
                                         << V::Damaged << none << no << false << false;
        QTest::newRow("RLE4 at 8 bits") << file({1, 1, 8, 2, 40, {red}, -1, {}, -1, QByteArray("\x00\x01", 2)})
                                        << V::Damaged << none << no << false << false;

        // Bit fields and palettes that cannot be.
        QTest::newRow("masks that overlap")
            << file({1, 1, 32, 3, 40, {}, -1, {0x00FF0000, 0x00FFFF00, 0x000000FF}, -1, bmpRows(32, {{0}})}) << V::Damaged
            << none << no << false << false;
        // The lowest byte of the alpha mask covers the same bits as the blue mask.
        QTest::newRow("alpha overlapping a colour")
            << file({1, 1, 32, 3, 108, {}, -1, {0x00FF0000, 0x0000FF00, 0x000000FF, 0x010000FF}, -1, bmpRows(32, {{0}})})
            << V::Damaged << none << no << false << false;
        // 0x00F00F00 has a hole between its two groups of set bits, so no single shift could bring
        // the field down to one number.
        QTest::newRow("a mask in two pieces")
            << file({1, 1, 32, 3, 40, {}, -1, {0x00F00F00, 0x000000F0, 0x0000000F}, -1, bmpRows(32, {{0}})}) << V::Damaged
            << none << no << false << false;
        // 0x7C000 reaches bit 18, beyond what a 16-bit pixel holds.
        QTest::newRow("a 16-bit mask beyond 16 bits")
            << file({1, 1, 16, 3, 40, {}, -1, {0x7C000, 0x03E0, 0x001F}, -1, bmpRows(16, {{0}})}) << V::Damaged << none
            << no << false << false;
        QTest::newRow("bit fields at 24 bits")
            << file({1, 1, 24, 3, 40, {}, -1, {0xFF0000, 0xFF00, 0xFF}, -1, bmpRows(24, {{0}})}) << V::Damaged << none
            << no << false << false;
        // With a 40-byte header the three masks stand after it and need 12 bytes; there are 8.
        QTest::newRow("masks cut off") << file({1, 1, 32, 3, 40, {}, -1, {}, -1, QByteArray(8, '\0')}) << V::Damaged
                                       << none << no << false << false;
        // At four bytes an entry this count also goes past 32 bits, so the palette size has to be
        // worked out in a wider type or checked first.
        QTest::newRow("palette count 0x7FFFFFFF")
            << file({1, 1, 8, 0, 40, {red}, 0x7FFFFFFF, {}, -1, bmpRows(8, {{0}})}) << V::Damaged << none << no << false
            << false;
        QTest::newRow("palette count 257")
            << file({1, 1, 8, 0, 40, QList<QRgb>(257, red), -1, {}, -1, bmpRows(8, {{0}})}) << V::Damaged << none << no
            << false << false;
        // A count of 0 stands for the full 256 entries, 1024 bytes, but the pixels are said to
        // start right after the header.
        QTest::newRow("palette beyond the file")
            << file({1, 1, 8, 0, 40, {}, 0, {}, 54, bmpRows(8, {{0}})}) << V::Damaged << none << no << false << false;
        QTest::newRow("embedded JPEG") << file({1, 1, 24, 4, 40, {}, -1, {}, -1, QByteArray("\xff\xd8\xff\xe0", 4)})
                                       << V::Damaged << none << no << false << false;
        // Four rows of 12 bytes need 48, one more than given.
        QTest::newRow("rows cut short") << file({4, 4, 24, 0, 40, {}, -1, {}, -1, QByteArray(47, '\0')}) << V::Damaged
                                        << none << no << false << false;
        QTest::newRow("pixels beyond the file") << file({1, 1, 8, 1, 40, {red}, -1, {}, 4000, QByteArray("\x00\x01", 2)})
                                                << V::Damaged << none << no << false << false;
    }

    // Decodes one row's file. A refused file must leave no pixels and no notes behind; an accepted
    // one is checked for size, sampled pixels, opacity and notes.
    void decode()
    {
        QFETCH(QByteArray, file);
        QFETCH(BitmapCheck::Verdict, verdict);
        QFETCH(QSize, size);
        QFETCH(QList<Px>, pixels);
        QFETCH(bool, alphaIgnored);
        QFETCH(bool, undrawn);
        const DecodedBitmap d = decodeBitmap(std::string_view(file.constData(), size_t(file.size())));
        QCOMPARE(d.check.verdict, verdict);
        // The header check alone agrees wherever it can tell.
        const BitmapCheck head = checkBitmapHeader(
            std::string_view(file.constData(), std::min(size_t(file.size()), kBitmapHeadBytes)), file.size());
        // Checked in this direction alone: a good header may still precede bad data, as in the
        // run-length rows that are cut short.
        if (verdict == BitmapCheck::Verdict::Ok)
            QVERIFY(head.ok());
        if (!d.ok()) {
            QVERIFY(d.pixels.empty());
            QVERIFY(d.look.plain());
            QCOMPARE(QString::fromStdString(d.check.message("x.bmp")),
                     QStringLiteral("\"x.bmp\" is a BMP bitmap that cannot be decoded (damaged or cut short, or too "
                                    "little memory)"));
            return;
        }
        QCOMPARE(QSize(d.width, d.height), size);
        QCOMPARE(d.pixels.size(), size_t(size.width()) * size_t(size.height()));
        // Pixels are stored row by row from the top left, so (x, y) is at y * width + x. Comparing
        // hexadecimal text makes a failure show readable colours.
        for (const Px &p : pixels)
            QCOMPARE(QString::number(d.pixels[size_t(p.y) * size_t(d.width) + size_t(p.x)], 16),
                     QString::number(p.argb, 16));
        for (std::uint32_t v : d.pixels)
            QCOMPARE(v >> 24, 0xFFu); // every pixel opaque
        QCOMPARE(d.look.alphaIgnored, alphaIgnored);
        QCOMPARE(d.look.undrawn, undrawn);
        // One note for each flag set, so both counts add up to 0, 1 or 2.
        QCOMPARE(d.look.notes("x.bmp").size(), size_t(alphaIgnored) + size_t(undrawn));
    }

    // The warnings for the author, in full.
    void notes()
    {
        // Sets both flags by hand, which also fixes the order of the notes: alpha first, then
        // undrawn pixels.
        BitmapLook l;
        l.alphaIgnored = true;
        l.undrawn = true;
        const std::vector<std::string> n = l.notes("logo.bmp");
        QCOMPARE(n.size(), size_t(2));
        QCOMPARE(QString::fromStdString(n[0]),
                 QStringLiteral("\"logo.bmp\" has pixels that are transparent or translucent (an alpha channel); "
                                "menus show every bitmap opaque, each pixel in its own colour"));
        QCOMPARE(QString::fromStdString(n[1]),
                 QStringLiteral("\"logo.bmp\" leaves pixels undrawn in its run-length data; menus show them black"));
    }

    // The largest picture allowed, from a file of a few bytes: the decoder
    // keeps to the limits and says so cheaply for what is beyond them.
    void largest()
    {
        // The data is just the end mark, so no pixel is drawn, yet the full 16384 * 4096 pixels
        // must exist. This takes 256 MiB of memory while the test runs.
        const QByteArray rleTiny = cvtest::BmpFile{16384, 4096, 8, 1, 40, {0xFF112233}, -1, {}, -1,
                                                   QByteArray("\x00\x01", 2)}.bytes();
        const DecodedBitmap d = decodeBitmap(std::string_view(rleTiny.constData(), size_t(rleTiny.size())));
        QVERIFY(d.ok());
        QCOMPARE(d.pixels.size(), size_t(16384) * 4096);
        QVERIFY(d.look.undrawn);
        // One more row passes the limit, and no pixels may be handed back.
        const QByteArray beyond = cvtest::BmpFile{16384, 4097, 8, 1, 40, {0xFF112233}, -1, {}, -1,
                                                  QByteArray("\x00\x01", 2)}.bytes();
        const DecodedBitmap b = decodeBitmap(std::string_view(beyond.constData(), size_t(beyond.size())));
        QCOMPARE(b.check.verdict, BitmapCheck::Verdict::TooLarge);
        QVERIFY(b.pixels.empty());
    }

    // Reads header fields without judging them: the height comes back positive with the direction
    // in topDown, and a width far beyond the limits is still read successfully.
    void headerFacts()
    {
        BmpHeader h;
        QVERIFY(readBmpHeader(infoHeader(200, -60, 32, 1, 3).toStdString(), &h));
        QCOMPARE(h.width, 200);
        QCOMPARE(h.height, 60);
        QVERIFY(h.topDown);
        QCOMPARE(h.bitsPerPixel, 32);
        // 32-bit rows need no padding, so the pixels end at 54 + 48000 = 48054.
        QCOMPARE(h.pixelEnd, qint64(54 + 200 * 4 * 60));
        QVERIFY(readBmpHeader(infoHeader(0x7fffffff, 1).toStdString(), &h));
        QCOMPARE(h.pixelEnd, qint64(-1)); // beyond the limits: no product worked out
    }

    // 8192 * 8192 * 4 bytes is exactly 256 MiB and allowed; one more row is not. Zero and negative
    // sides are refused.
    void sizes()
    {
        QVERIFY(bitmapSizeAllowed(8192, 8192));
        QVERIFY(!bitmapSizeAllowed(8192, 8193));
        QVERIFY(!bitmapSizeAllowed(0, 10));
        QVERIFY(!bitmapSizeAllowed(10, -1));
    }

    // Covers failures met before any bytes are read as a bitmap. The first calls go through the
    // bitmap verdict, which adds the file name; fileProblemText gives the bare words.
    void fileProblems()
    {
        QCOMPARE(bitmapFileProblem(FileProblem::Special).message("x.bmp"),
                 std::string("\"x.bmp\" is a named pipe, device or socket, not a file"));
        QCOMPARE(bitmapFileProblem(FileProblem::LinkOut).message("x.bmp"),
                 std::string("\"x.bmp\" is a link that leads out of the program directory"));
        // The limit is passed in bytes and shown in MiB: 67108864 becomes 64. Left out, as in the
        // next check, the text names no number.
        QCOMPARE(fileProblemText(FileProblem::TooLarge, 64 * 1024 * 1024),
                 std::string("is larger than the 64 MiB such a file may have"));
        QCOMPARE(fileProblemText(FileProblem::TooLarge), std::string("is too large"));
        // No problem must turn into a good verdict, so callers can pass the result on without a
        // special case.
        QVERIFY(bitmapFileProblem(FileProblem::None).ok());
    }
};

// Makes a main without an application object, as nothing here needs an event loop. The moc file is
// included below because the class with Q_OBJECT is declared in this source file rather than a
// header.
QTEST_APPLESS_MAIN(TestCoreBitmap)
#include "tst_corebitmap.moc"
