// The shared bitmap rules without Qt: the header, the limits, other
// formats renamed ".bmp", and the words said about each.

#include "core/bitmap.h"

#include <QTest>

using namespace cv::core;

// Checks the header rules on byte strings built in memory; no picture is read from disk or
// decoded. infoHeader() and coreHeader() lay out a valid header, and the rows of headers_data()
// change a value or the claimed file length to cross a limit. headers() then compares the verdict
// and the full message, while the other tests call the smaller functions directly. Declaring the
// verdict to Qt's type system lets it be a column of the test table.
Q_DECLARE_METATYPE(cv::core::BitmapCheck::Verdict)

namespace {

// Writes the low 32 bits with the lowest byte first, as BMP files store numbers. A negative value
// comes out in two's complement: -60 becomes C4 FF FF FF. The four bytes must already exist in b.
void put32(QByteArray &b, int at, qint64 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xff);
}
void put16(QByteArray &b, int at, int v)
{
    b[at] = char(v & 0xff);
    b[at + 1] = char((v >> 8) & 0xff);
}

// A BMP file header and info header of the given size.
QByteArray infoHeader(qint64 w, qint64 h, int bpp = 24, int planes = 1, quint32 compression = 0, int dib = 40)
{
    QByteArray b(54, '\0');
    b[0] = 'B';
    b[1] = 'M';
    // The pixels are said to start right behind the headers, so the expected file lengths count
    // from 54.
    put32(b, 10, 54);
    put32(b, 14, dib);
    put32(b, 18, w);
    put32(b, 22, h);
    put16(b, 26, planes);
    put16(b, 28, bpp);
    put32(b, 30, compression);
    return b;
}

// The older, shorter header: 14 + 12 bytes, with width and height in 16 bits each.
QByteArray coreHeader(int w, int h, int bpp = 8)
{
    QByteArray b(26, '\0');
    b[0] = 'B';
    b[1] = 'M';
    // Leaves room for a palette of 256 entries of three bytes, so the pixels start at 794.
    put32(b, 10, 26 + 3 * 256);
    put32(b, 14, 12);
    put16(b, 18, w);
    put16(b, 20, h);
    put16(b, 22, 1);
    put16(b, 24, bpp);
    return b;
}

} // namespace

class TestCoreBitmap : public QObject {
    Q_OBJECT
private slots:
    void headers_data()
    {
        using V = BitmapCheck::Verdict;
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<qint64>("fileSize");
        QTest::addColumn<V>("verdict");
        QTest::addColumn<QString>("message");
        // Rows are padded to a multiple of four bytes: (4800 + 31) / 32 = 150 units of four give
        // 600 bytes a row, and 60 rows end at 36054.
        const qint64 rows = 54 + qint64(((200 * 24 + 31) / 32) * 4) * 60;
        QTest::newRow("24 bits, whole") << infoHeader(200, 60) << rows << V::Ok << QString();
        // A length of -1 means unknown, which turns off the check for missing pixels.
        QTest::newRow("unknown length") << infoHeader(200, 60) << qint64(-1) << V::Ok << QString();
        QTest::newRow("top down") << infoHeader(200, -60) << rows << V::Ok << QString();
        // 26 + 768 of palette + 16 rows of 16 bytes = 1050, exactly enough.
        QTest::newRow("core header") << coreHeader(16, 16) << qint64(26 + 768 + 256) << V::Ok << QString();
        QTest::newRow("cut short")
            << infoHeader(200, 60) << rows - 1 << V::Damaged
            << "\"x.bmp\" is a BMP bitmap that cannot be decoded (damaged or cut short, or too little memory)";
        // The packed length cannot be worked out from the size, so 60 bytes pass although plain
        // rows would need 12000 for the pixels alone.
        QTest::newRow("run-length data has no end to check") << infoHeader(200, 60, 8, 1, 1) << qint64(60) << V::Ok
                                                             << QString();
        // Each side is within the limit, but 225 million pixels at four bytes are about 858 MiB.
        QTest::newRow("15000 a side")
            << infoHeader(15000, 15000) << qint64(-1) << V::TooLarge
            << "\"x.bmp\" is 15000 x 15000 pixels, larger than a bitmap may be (at most 16384 pixels a side and 256 "
               "MiB decoded, such as 8192 x 8192)";
        // 16384 x 4096 x 4 bytes is exactly 256 MiB, and the limit itself is allowed.
        QTest::newRow("16384 x 4096 is the most") << infoHeader(16384, 4096, 32) << qint64(-1) << V::Ok << QString();
        // One row too many. The header says 24 bits, at which this would be about 192 MiB, so the
        // refusal shows that four bytes a pixel are counted whatever the file's depth.
        QTest::newRow("16384 x 4097")
            << infoHeader(16384, 4097) << qint64(-1) << V::TooLarge
            << "\"x.bmp\" is 16384 x 4097 pixels, larger than a bitmap may be (at most 16384 pixels a side and 256 "
               "MiB decoded, such as 8192 x 8192)";
        // Few pixels, so only the limit on a side can refuse it.
        QTest::newRow("16385 a side") << infoHeader(16385, 1) << qint64(-1) << V::TooLarge
                                      << "\"x.bmp\" is 16385 x 1 pixels, larger than a bitmap may be (at most 16384 "
                                         "pixels a side and 256 MiB decoded, such as 8192 x 8192)";
        // The header is good; the length alone decides, and the verdict is NoFile instead of
        // Damaged or TooLarge.
        QTest::newRow("a file longer than any bitmap needs")
            << infoHeader(200, 60) << qint64(kMaxBitmapFileBytes + 1) << V::NoFile
            << "\"x.bmp\" is larger than the 257 MiB such a file may have";
        const QString notBmp = "\"x.bmp\" is not a BMP bitmap; menus use Windows bitmaps (.bmp) only";
        QTest::newRow("two planes") << infoHeader(200, 60, 24, 2) << qint64(-1) << V::NotBmp << notBmp;
        QTest::newRow("width 0") << infoHeader(0, 60) << qint64(-1) << V::NotBmp << notBmp;
        QTest::newRow("negative width") << infoHeader(-5, 60) << qint64(-1) << V::NotBmp << notBmp;
        QTest::newRow("12 bits a pixel") << infoHeader(20, 60, 12) << qint64(-1) << V::NotBmp << notBmp;
        QTest::newRow("an unknown header size") << infoHeader(20, 60, 24, 1, 0, 20) << qint64(-1) << V::NotBmp
                                                << notBmp;
        // Cut inside the info header, so the size fields cannot be read in full.
        QTest::newRow("only the file header") << infoHeader(20, 60).left(20) << qint64(20) << V::NotBmp << notBmp;
        QTest::newRow("empty") << QByteArray() << qint64(0) << V::NotBmp << notBmp;
        QTest::newRow("png") << QByteArray("\x89PNG\r\n\x1a\n") << qint64(-1) << V::NotBmp
                             << "\"x.bmp\" is not a BMP bitmap but a PNG picture; menus use Windows bitmaps (.bmp) only";
        QTest::newRow("jpeg") << QByteArray("\xff\xd8\xff\xe0") << qint64(-1) << V::NotBmp
                              << "\"x.bmp\" is not a BMP bitmap but a JPEG picture; menus use Windows bitmaps (.bmp) only";
        // The length is given because the text has zero bytes, at which a plain C string would
        // end.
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
        const BitmapCheck c = checkBitmapHeader(std::string_view(head.constData(), size_t(head.size())), fileSize);
        QCOMPARE(c.verdict, verdict);
        QCOMPARE(QString::fromStdString(c.message("x.bmp")), message);
        // A verdict counts as ok exactly when there is nothing to say about it.
        QCOMPARE(c.ok(), message.isEmpty());
    }

    void headerFacts()
    {
        BmpHeader h;
        // The height is stored as -60; the reader must return 60 and keep the direction in
        // topDown.
        QVERIFY(readBmpHeader(infoHeader(200, -60, 32, 1, 3).toStdString(), &h));
        QCOMPARE(h.width, 200);
        QCOMPARE(h.height, 60);
        QVERIFY(h.topDown);
        QCOMPARE(h.bitsPerPixel, 32);
        // 32 bits a pixel need no padding: 54 + 48000 = 48054.
        QCOMPARE(h.pixelEnd, qint64(54 + 200 * 4 * 60));
        // Reading succeeds even for an absurd width, as the limits are a separate check.
        QVERIFY(readBmpHeader(infoHeader(0x7fffffff, 1).toStdString(), &h));
        QCOMPARE(h.pixelEnd, qint64(-1)); // beyond the limits: no product worked out
    }

    void sizes()
    {
        QVERIFY(bitmapSizeAllowed(8192, 8192));
        // 8192 x 8192 is exactly 256 MiB at four bytes a pixel, so one more row is over.
        QVERIFY(!bitmapSizeAllowed(8192, 8193));
        QVERIFY(!bitmapSizeAllowed(0, 10));
        QVERIFY(!bitmapSizeAllowed(10, -1));
    }

    void fileProblems()
    {
        QCOMPARE(bitmapFileProblem(FileProblem::Special).message("x.bmp"),
                 std::string("\"x.bmp\" is a named pipe, device or socket, not a file"));
        QCOMPARE(bitmapFileProblem(FileProblem::LinkOut).message("x.bmp"),
                 std::string("\"x.bmp\" is a link that leads out of the program directory"));
        // The limit is passed in bytes and shown in MiB; without one, as below, the text gives no
        // number.
        QCOMPARE(fileProblemText(FileProblem::TooLarge, 64 * 1024 * 1024),
                 std::string("is larger than the 64 MiB such a file may have"));
        QCOMPARE(fileProblemText(FileProblem::TooLarge), std::string("is too large"));
        QVERIFY(bitmapFileProblem(FileProblem::None).ok());
    }
};

// No application object is created, as nothing here uses windows or events.
QTEST_APPLESS_MAIN(TestCoreBitmap)
#include "tst_corebitmap.moc"
