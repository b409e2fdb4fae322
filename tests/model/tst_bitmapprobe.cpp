// The one answer to "is this a usable bitmap": the kinds of file found in
// a program directory, real ones made on disk, each with its verdict.

#include "model/bitmapprobe.h"
#include "support/fixtures.h"
#include "support/pictures.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QtTest>

#include <unistd.h>

using namespace cvtest;

namespace {

using Make = std::function<QString(const QString &dir, const QString &outside)>;

// Gives back what writeFile returns, so a row can write its file and hand verdicts() the path to
// probe in one expression.
QString put(const QString &dir, const char *name, const QByteArray &bytes)
{
    return writeFile(dir, QString::fromLatin1(name), bytes);
}

// Returns the path of the link itself, not of its target, so the probe has to follow the link. The
// target need not exist, which the dangling and looping rows rely on.
QString link(const QString &dir, const char *name, const QString &target)
{
    const QString path = dir + QLatin1Char('/') + QString::fromLatin1(name);
    QFile::link(target, path);
    return path;
}

// The format picks the encoder, so the same call gives real bitmaps and the PNG and JPEG bytes
// that rows store under a .bmp name.
QByteArray encoded(int w, int h, const char *format)
{
    return cvtest::pictureBytes(w, h, format, 0x008080);
}

} // namespace

// Both addColumn() and QFETCH pass values through QVariant, which needs these types declared, and
// the macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Make)
Q_DECLARE_METATYPE(cv::BitmapProbe::Verdict)
Q_DECLARE_METATYPE(cv::SafeFile::Verdict)

class TestBitmapProbe : public QObject {
    Q_OBJECT
private slots:
    // Each row holds a function instead of a path, because the temporary directories exist only
    // once verdicts() runs. The columns after it are the probe's verdict, the verdict on opening
    // the file, the size reported and a piece of the message. An empty piece means that there must
    // be no message at all.
    void verdicts_data()
    {
        using V = cv::BitmapProbe::Verdict;
        using O = cv::SafeFile::Verdict;
        QTest::addColumn<Make>("make");
        QTest::addColumn<V>("verdict");
        QTest::addColumn<O>("open");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("says");

        QTest::newRow("bmp") << Make([](const QString &d, const QString &) {
            return writeBitmap(d, QStringLiteral("a.bmp"), 30, 20);
        }) << V::Ok << O::Ok << QSize(30, 20) << QString();
        QTest::newRow("8-bit bmp") << Make([](const QString &d, const QString &) {
            QImage img(17, 9, QImage::Format_Indexed8);
            // On an indexed image fill(1) takes a palette index, not a colour, so every pixel
            // becomes entry 1, the red.
            img.setColorTable({qRgb(0, 0, 0), qRgb(255, 0, 0)});
            img.fill(1);
            img.save(d + QStringLiteral("/p.bmp"), "BMP");
            return d + QStringLiteral("/p.bmp");
        }) << V::Ok << O::Ok << QSize(17, 9) << QString();
        QTest::newRow("link inside") << Make([](const QString &d, const QString &) {
            writeBitmap(d, QStringLiteral("real.bmp"), 8, 6);
            return link(d, "l.bmp", d + QStringLiteral("/real.bmp"));
        }) << V::Ok << O::Ok << QSize(8, 6) << QString();
        // 8192 x 8192 is 67,108,864 pixels, the most that is allowed. This row decodes a whole
        // picture of that size, where the refused sizes below need only a header.
        QTest::newRow("largest allowed") << Make([](const QString &d, const QString &) {
            return put(d, "big.bmp", encoded(8192, 8192, "BMP"));
        }) << V::Ok << O::Ok << QSize(8192, 8192) << QString();

        // The content decides, not the suffix. Opening succeeds, so only the probe's own verdict
        // tells of the trouble, and no size is reported.
        QTest::newRow("png renamed") << Make([](const QString &d, const QString &) {
            return put(d, "p.bmp", encoded(10, 10, "PNG"));
        }) << V::NotBmp << O::Ok << QSize() << QStringLiteral("is not a BMP bitmap but a PNG picture");
        QTest::newRow("jpeg renamed") << Make([](const QString &d, const QString &) {
            return put(d, "j.bmp", encoded(10, 10, "JPEG"));
        }) << V::NotBmp << O::Ok << QSize() << QStringLiteral("is not a BMP bitmap but a JPEG picture");
        QTest::newRow("empty") << Make([](const QString &d, const QString &) { return put(d, "e.bmp", {}); })
                               << V::NotBmp << O::Ok << QSize() << QStringLiteral("is not a BMP bitmap;");
        // Starts with the two letters of a BMP signature, which must not be enough. The semicolon
        // in the expected text pins that no other format is named, as "but a PNG picture" would
        // be.
        QTest::newRow("text") << Make([](const QString &d, const QString &) {
            return put(d, "t.bmp", "BM but only words follow here, nothing a header would hold");
        }) << V::NotBmp << O::Ok << QSize() << QStringLiteral("is not a BMP bitmap;");

        // No pixel data follows the header, so the verdict has to come from the declared size.
        // Both sides are below 16384, but 225,000,000 pixels exceed the 67,108,864 allowed.
        QTest::newRow("15000 square") << Make([](const QString &d, const QString &) {
            return put(d, "h.bmp", bmpHeaderOnly(15000, 15000));
        }) << V::TooLarge << O::Ok << QSize(15000, 15000) << QStringLiteral("is 15000 x 15000 pixels, larger");
        // Only 32,770 pixels, so it is the limit of 16384 on a side that refuses this one.
        QTest::newRow("too wide") << Make([](const QString &d, const QString &) {
            return put(d, "w.bmp", bmpHeaderOnly(16385, 2));
        }) << V::TooLarge << O::Ok << QSize(16385, 2) << QStringLiteral("is 16385 x 2 pixels");
        // One row more than the largest allowed square: 67,117,056 pixels, with both sides well
        // within their limit.
        QTest::newRow("one pixel too many") << Make([](const QString &d, const QString &) {
            return put(d, "w.bmp", bmpHeaderOnly(8192, 8193));
        }) << V::TooLarge << O::Ok << QSize(8192, 8193) << QStringLiteral("is 8192 x 8193 pixels");
        // Guards the arithmetic: INT_MAX times INT_MAX needs 64 bits, and its low 32 bits are just
        // 1, which would pass for a tiny picture.
        QTest::newRow("largest header") << Make([](const QString &d, const QString &) {
            return put(d, "m.bmp", bmpHeaderOnly(INT_MAX, INT_MAX, 32));
        }) << V::TooLarge << O::Ok << QSize(INT_MAX, INT_MAX) << QStringLiteral("is 2147483647 x 2147483647 pixels");
        // The first 200 bytes keep the header but not all the pixels, so the size is still
        // reported. Since verdicts() expects the same answer at header depth, the missing data has
        // to be noticed without decoding.
        QTest::newRow("cut short") << Make([](const QString &d, const QString &) {
            return put(d, "c.bmp", encoded(40, 40, "BMP").left(200));
        }) << V::Damaged << O::Ok << QSize(40, 40) << QStringLiteral("cannot be decoded");

        QTest::newRow("missing") << Make([](const QString &d, const QString &) { return d + "/none.bmp"; })
                                 << V::NoFile << O::Missing << QSize() << QStringLiteral("is not in the program");
        QTest::newRow("directory") << Make([](const QString &d, const QString &) {
            QDir(d).mkdir(QStringLiteral("d.bmp"));
            return d + QStringLiteral("/d.bmp");
        }) << V::NoFile << O::Directory << QSize() << QStringLiteral("is a directory");
        // Opening a pipe for reading normally waits for a writer, and none ever comes here, so a
        // probe that simply opened it would hang the test.
        QTest::newRow("fifo") << Make([](const QString &d, const QString &) {
            makeFifo(d + QStringLiteral("/pipe.bmp"));
            return d + QStringLiteral("/pipe.bmp");
        }) << V::NoFile << O::Special << QSize() << QStringLiteral("is a named pipe");
        // The target is a device, yet the expected answer is LinkOut, not Special: where the link
        // leads counts before what it leads to. Reading /dev/zero would never reach an end.
        QTest::newRow("device") << Make([](const QString &d, const QString &) {
            return link(d, "dev.bmp", QStringLiteral("/dev/zero"));
        }) << V::NoFile << O::LinkOut << QSize() << QStringLiteral("leads out of the program directory");
        QTest::newRow("link out") << Make([](const QString &d, const QString &out) {
            writeBitmap(out, QStringLiteral("o.bmp"), 8, 8);
            return link(d, "l.bmp", out + QStringLiteral("/o.bmp"));
        }) << V::NoFile << O::LinkOut << QSize() << QStringLiteral("leads out of the program directory");
        // The first hop stays inside the directory and only the second leaves it, so looking at
        // the link's immediate target is not enough.
        QTest::newRow("link to a link out") << Make([](const QString &d, const QString &out) {
            writeBitmap(out, QStringLiteral("o.bmp"), 8, 8);
            link(d, "hop.bmp", out + QStringLiteral("/o.bmp"));
            return link(d, "l.bmp", d + QStringLiteral("/hop.bmp"));
        }) << V::NoFile << O::LinkOut << QSize() << QStringLiteral("leads out");
        QTest::newRow("dangling link") << Make([](const QString &d, const QString &) {
            return link(d, "l.bmp", d + QStringLiteral("/gone.bmp"));
        }) << V::NoFile << O::LinkBroken << QSize() << QStringLiteral("leads nowhere");
        // The first link is made while its target does not exist yet; the second closes the
        // circle. A loop gets the same verdict as a dangling link.
        QTest::newRow("link loop") << Make([](const QString &d, const QString &) {
            link(d, "a.bmp", d + QStringLiteral("/b.bmp"));
            return link(d, "b.bmp", d + QStringLiteral("/a.bmp"));
        }) << V::NoFile << O::LinkBroken << QSize() << QStringLiteral("leads nowhere");
        // The file claims 30 GiB but, being sparse, takes hardly any disk space. Its 100 x 100
        // header is fine, so the length alone refuses it. The qint64 matters, as 30 << 30 does not
        // fit an int.
        QTest::newRow("sparse beyond the bound") << Make([](const QString &d, const QString &) {
            const QString p = d + QStringLiteral("/s.bmp");
            makeSparse(p, qint64(30) << 30, bmpHeaderOnly(100, 100));
            return p;
        }) << V::NoFile << O::TooLarge << QSize() << QStringLiteral("is larger than the 257 MiB");
        // Same length as the row above, but here the header already declares too many pixels. That
        // verdict wins over the file's length, so open stays Ok and the size is reported.
        QTest::newRow("sparse, declaring too many pixels") << Make([](const QString &d, const QString &) {
            const QString p = d + QStringLiteral("/s.bmp");
            makeSparse(p, qint64(30) << 30, bmpHeaderOnly(15000, 15000));
            return p;
        }) << V::TooLarge << O::Ok << QSize(15000, 15000) << QStringLiteral("is 15000 x 15000 pixels, larger");
    }

    // Probes each row's file twice, first in full and then by its header, and expects the same
    // verdict and size both times.
    void verdicts()
    {
        QFETCH(Make, make);
        QFETCH(cv::BitmapProbe::Verdict, verdict);
        QFETCH(cv::SafeFile::Verdict, open);
        QFETCH(QSize, size);
        QFETCH(QString, says);
        QTemporaryDir tmp;
        const QString dir = tmp.path() + QStringLiteral("/prog");
        // A sibling of the program directory, so links to it really lead out, while the one
        // temporary directory still cleans up both.
        const QString out = tmp.path() + QStringLiteral("/elsewhere");
        QDir().mkpath(dir);
        QDir().mkpath(out);
        const QString path = make(dir, out);

        const cv::BitmapProbe p = cv::probeBitmap(path);
        QCOMPARE(p.verdict, verdict);
        QCOMPARE(p.open, open);
        QCOMPARE(p.size, size);
        // An image is present exactly when the verdict is Ok; every refusal must leave it null.
        QCOMPARE(p.image.isNull(), verdict != cv::BitmapProbe::Verdict::Ok);
        if (p.ok())
            QCOMPARE(p.image.size(), size);
        const QString msg = p.message(QStringLiteral("x.bmp"));
        // Every string contains the empty string, so rows without expected text need their own
        // check that the message is empty. The others must also begin with the quoted name passed
        // to message().
        QVERIFY2(says.isEmpty() ? msg.isEmpty() : msg.startsWith(QStringLiteral("\"x.bmp\" ")) && msg.contains(says),
                 qPrintable(msg));

        // The header alone tells all of these apart.
        const cv::BitmapProbe h = cv::probeBitmap(path, cv::ProbeDepth::Header);
        QCOMPARE(h.verdict, verdict);
        QCOMPARE(h.size, size);
        // Holds for the Ok rows too: a header probe never carries a picture.
        QVERIFY(h.image.isNull());
    }

    // Permissions are the kernel's answer, so the probe runs as a user they
    // apply to.
    void unreadableFile()
    {
        QTemporaryDir tmp;
        const QString path = writeBitmap(tmp.path(), QStringLiteral("locked.bmp"), 4, 4);
        // A QTemporaryDir is open to its owner only. Others must be able to enter it, or the probe
        // would fail at the directory instead of at the locked file.
        QFile::setPermissions(tmp.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                              | QFileDevice::ExeOther | QFileDevice::ReadOther);
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        // The three conditions are folded into one exit value, 0 when all hold, and checked after
        // asNobody() returns.
        const int got = asNobody([&path] {
            const cv::BitmapProbe p = cv::probeBitmap(path);
            return p.verdict == cv::BitmapProbe::Verdict::NoFile && p.open == cv::SafeFile::Verdict::Unreadable
                    && p.message(QStringLiteral("locked.bmp")).contains(QStringLiteral("cannot be read"))
                ? 0
                : 1;
        });
        QCOMPARE(got, 0);
    }

    // Covers both limits at their edges. 16384 x 4096 is the same 67,108,864 pixels as 8192 x 8192
    // and passes; one more row fails on the pixel count. 16385 x 1 fails on its side alone, and a
    // side of 0 is refused as well.
    void sizeRule_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("1 x 1") << QSize(1, 1) << true;
        QTest::newRow("8192 x 8192") << QSize(8192, 8192) << true;
        QTest::newRow("16384 x 4096") << QSize(16384, 4096) << true;
        QTest::newRow("16384 x 4097") << QSize(16384, 4097) << false;
        QTest::newRow("16385 x 1") << QSize(16385, 1) << false;
        QTest::newRow("0 x 5") << QSize(0, 5) << false;
        QTest::newRow("int max") << QSize(INT_MAX, INT_MAX) << false;
    }
    void sizeRule()
    {
        QFETCH(QSize, size);
        QFETCH(bool, allowed);
        QCOMPARE(cv::bitmapSizeAllowed(size), allowed);
    }

    // The picture is the shared decoder's: opaque, whatever the file's
    // alpha channel, and with the decoder's notes; a bitmap the decoder
    // refuses for its pixel data is refused here too, though its header
    // is sound.
    void picturesAreTheDecoders()
    {
        // Two pixels, a red with alpha 0x80 and a green with alpha 0x10. Blending the alpha in
        // would darken the red to about 128, so the full 255 expected below shows that it is
        // ignored.
        const QByteArray alpha = BmpFile{2, 1, 32, 3, 108, {}, -1, {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000},
                                         -1, bmpRows(32, {{0x80FF0000, 0x1000FF00}})}.bytes();
        const cv::BitmapProbe p = cv::probeBitmapData(alpha);
        QVERIFY(p.ok());
        QCOMPARE(p.image.format(), QImage::Format_RGB32);
        QCOMPARE(p.image.pixel(0, 0), qRgb(255, 0, 0));
        QCOMPARE(p.image.pixel(1, 0), qRgb(0, 255, 0));
        QCOMPARE(p.notes(QStringLiteral("a.bmp")),
                 QStringList{QStringLiteral("\"a.bmp\" has pixels that are transparent or translucent (an alpha "
                                            "channel); menus show every bitmap opaque, each pixel in its own colour")});
        // The picture outlives the probe that made it.
        const QImage kept = cv::probeBitmapData(alpha).image;
        QCOMPARE(kept.pixel(1, 0), qRgb(0, 255, 0));

        // The explicit length keeps the zero bytes; without it the array would end after the first
        // byte. The runs say four pixels of index 0, then end of row, for a picture declared four
        // rows high.
        QByteArray runs = QByteArray("\x04\x00\x00\x00", 4); // one row of four, no end mark
        const QByteArray cut = BmpFile{4, 4, 8, 1, 40, {qRgb(1, 2, 3)}, -1, {}, -1, runs}.bytes();
        // Header depth does not look into the runs, so it answers Ok where the full probe answers
        // Damaged. An Ok from the header is therefore no promise that the picture decodes.
        QCOMPARE(cv::probeBitmapData(cut, cv::ProbeDepth::Header).verdict, cv::BitmapProbe::Verdict::Ok);
        const cv::BitmapProbe c = cv::probeBitmapData(cut);
        QCOMPARE(c.verdict, cv::BitmapProbe::Verdict::Damaged);
        QVERIFY(c.image.isNull());
        QVERIFY(c.notes(QStringLiteral("c.bmp")).isEmpty());
    }

    // Bytes in memory get the same answer as the file they came from.
    void bytesInMemory()
    {
        QCOMPARE(cv::probeBitmapData(encoded(5, 7, "BMP")).size, QSize(5, 7));
        QVERIFY(cv::probeBitmapData(encoded(5, 7, "BMP")).ok());
        QCOMPARE(cv::probeBitmapData(encoded(5, 7, "PNG")).format, QByteArray("png"));
        // Each side is within 16384, but 81,000,000 pixels are too many, so the pixel limit holds
        // for bytes in memory as well.
        QCOMPARE(cv::probeBitmapData(bmpHeaderOnly(9000, 9000)).verdict, cv::BitmapProbe::Verdict::TooLarge);
    }
};

// QImage works without a GUI application, so this test needs no display.
QTEST_GUILESS_MAIN(TestBitmapProbe)
#include "tst_bitmapprobe.moc"
