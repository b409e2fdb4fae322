// Pictures of other formats written into the program directory as 24-bit
// bitmaps: every format read, transparency flattened, names made safe, an
// existing bitmap left alone unless forced, and sources that are no picture.

#include "model/pictureimport.h"
#include "support/fixtures.h"
#include "support/pictures.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QCryptographicHash>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace cvtest;

namespace {

// Six by four, every pixel another opaque colour.
QImage pattern()
{
    // Red depends on x alone and green on y alone, so a swapped row, column or channel shows up in
    // a comparison. The values stay within a byte: red reaches 40 * 5 = 200, green 60 * 3 = 180,
    // and blue falls from 255 to 105.
    QImage img(6, 4, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, qRgb(40 * x, 60 * y, 255 - 30 * x));
    return img;
}

// A 1 x 1 GIF of two frames: red, then blue.
QByteArray twoFrameGif()
{
    const unsigned char b[] = {
        'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, // screen, 2-colour table
        0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF,                   // red, blue
        0x21, 0xF9, 4, 0, 10, 0, 0, 0,                        // frame 1: 0.1 s
        0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 0x01, 0, // index 0
        0x21, 0xF9, 4, 0, 10, 0, 0, 0,                        // frame 2
        0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x4C, 0x01, 0, // index 1
        0x3B};
    // The bytes hold zeros, so the length must be given; the constructor that takes a length
    // copies them, and the result outlives the local array.
    return QByteArray(reinterpret_cast<const char *>(b), sizeof b);
}

// Checks that the file is an uncompressed 24-bit Windows bitmap.
void verifyBmp24(const QString &path)
{
    // A QVERIFY2 or QCOMPARE that fails here returns from this helper only. The test is marked as
    // failed, but the caller goes on with its next statement.
    const QByteArray h = readAll(path);
    // The file header takes 14 bytes and the info header 40, so anything longer than 54 also holds
    // some pixel data. This check must come before the reads at fixed offsets below.
    QVERIFY2(h.size() > 54, qPrintable(path));
    QCOMPARE(h.left(2), QByteArray("BM"));
    // Bitmap headers are little-endian. The quint8 casts keep a byte of 0x80 or more from becoming
    // negative and setting the high bits; the shift binds tighter than the "or", so bytes 24 and 0
    // give 24 | 0 << 8 = 24.
    auto le16 = [&](int at) { return quint8(h[at]) | quint8(h[at + 1]) << 8; };
    QCOMPARE(le16(28), 24); // bits a pixel
    QCOMPARE(le16(30), 0);  // BI_RGB: no compression
}

} // namespace

// Qt Test runs the private slots by name: a slot ending in _data fills a table, and the slot
// without that ending then runs once for each row, reading it with QFETCH. The two slots without a
// table run once. Each test makes its own temporary directories, for sources and for the program
// directory, so rows share no files and can run alone. The imports are checked from outside, by
// status, name, message and the bitmap read back, and the pictures come from helpers such as
// pattern(), twoFrameGif() and plainTga().
class TestPictureImport : public QObject {
    Q_OBJECT
private slots:
    void eachFormat_data();
    void eachFormat();
    void flattensOntoTheMatte_data();
    void flattensOntoTheMatte();
    void names_data();
    void names();
    void existingBitmap_data();
    void existingBitmap();
    void distinctNamesStayApart();
    void animationTakesTheFirstFrame();
    void orientation_data();
    void orientation();
    void largePictures_data();
    void largePictures();
    void refusesWhatIsNoPicture_data();
    void refusesWhatIsNoPicture();
    void parsesMatte_data();
    void parsesMatte();
    void workersForTheMachine_data();
    void workersForTheMachine();
    void batchOnSeveralThreads_data();
    void batchOnSeveralThreads();
};

void TestPictureImport::eachFormat_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("format"); // empty: bytes are made by hand
    // Zero is for formats that give back the exact colours. JPEG and WebP are lossy here, so their
    // pixels may differ from the pattern by up to 40 in each channel.
    QTest::addColumn<int>("tolerance");     // per channel against the pattern; -1: not the pattern

    QTest::newRow("png") << "pic.png" << QByteArray("png") << 0;
    QTest::newRow("bmp") << "pic.bmp" << QByteArray("bmp") << 0;
    QTest::newRow("tiff") << "pic.tif" << QByteArray("tiff") << 0;
    QTest::newRow("jpeg") << "pic.jpg" << QByteArray("jpeg") << 40;
    QTest::newRow("webp") << "pic.webp" << QByteArray("webp") << 40;
    QTest::newRow("gif") << "pic.gif" << QByteArray() << -1;
    QTest::newRow("svg") << "pic.svg" << QByteArray() << -1;
    // Most TGA files end without the version-2 footer.
    QTest::newRow("tga without footer") << "pic.tga" << QByteArray() << 0;
    // The test picks run-length packing by the leading "rle" of the name. The space and the
    // upper-case suffix are covered by the same row: the bitmap must be called "rle pic.bmp".
    QTest::newRow("tga run-length, without footer") << "rle pic.TGA" << QByteArray() << 0;
}

void TestPictureImport::eachFormat()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, format);
    QFETCH(int, tolerance);
    QTemporaryDir src, prog;
    const QString path = src.filePath(file);
    QImage source;
    if (file.endsWith(QLatin1String(".tga"), Qt::CaseInsensitive)) {
        // The second argument asks for run-length packing, so the two TGA rows differ in how the
        // same pixels are stored and must give the same bitmap.
        writeFile(src.path(), file, plainTga(pattern(), file.startsWith(QLatin1String("rle"))));
        source = pattern(); // Qt's own reader takes no such file
    } else if (format.isEmpty() && file.endsWith(QLatin1String(".gif"))) {
        writeFile(src.path(), file, twoFrameGif());
    } else if (format.isEmpty()) {
        writeFile(src.path(), file,
                  "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='5'>"
                  "<rect width='4' height='5' fill='#00ff00'/><rect x='4' width='4' height='5' fill='#0000ff'/></svg>");
    } else {
        QImageWriter w(path, format);
        // The highest quality keeps the lossy formats within the tolerance of their rows.
        w.setQuality(100);
        QVERIFY2(w.write(pattern()), qPrintable(w.errorString()));
    }
    // Reading the file back with Qt gives the reference for the import. For a lossy format that is
    // what the file really holds, not the pattern that went in, so the comparison further down can
    // be exact.
    if (source.isNull())
        source = QImage(path);
    // Without this check a Qt installation lacking, say, the WebP or SVG plugin would look like a
    // failure of the importer.
    QVERIFY2(!source.isNull(), "the test's picture is not readable: a Qt image plugin is missing");

    const cv::ImportResult r = cv::importPicture(path, prog.path());
    QVERIFY2(r.ok(), qPrintable(r.message));
    // completeBaseName() drops the last suffix only, which is the rule names() tests in more
    // detail.
    QCOMPARE(r.written, QFileInfo(file).completeBaseName() + QStringLiteral(".bmp"));
    const QString out = prog.filePath(r.written);
    verifyBmp24(out);
    // QImage equality also compares the pixel format, so the bitmap is brought to RGB32 whatever
    // format the BMP reader chose.
    const QImage back = QImage(out).convertToFormat(QImage::Format_RGB32);
    // No options were given to the import, so this also holds the default matte to white. For GIF
    // it is the one check of the pixels, since that row has no tolerance.
    QCOMPARE(back, cv::flattenOnto(source, Qt::white));

    if (tolerance >= 0) {
        const QImage want = pattern();
        QCOMPARE(back.size(), want.size());
        for (int y = 0; y < want.height(); ++y)
            for (int x = 0; x < want.width(); ++x) {
                const QRgb a = back.pixel(x, y), b = want.pixel(x, y);
                QVERIFY2(qAbs(qRed(a) - qRed(b)) <= tolerance && qAbs(qGreen(a) - qGreen(b)) <= tolerance
                             && qAbs(qBlue(a) - qBlue(b)) <= tolerance,
                         qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
            }
    } else if (file.endsWith(QLatin1String(".svg"))) {
        // The drawing is 8 wide with the colours meeting at x = 4. The two points lie well inside
        // each half, where smoothing at the border cannot reach them.
        QCOMPARE(back.size(), QSize(8, 5));
        QCOMPARE(back.pixel(1, 2), qRgb(0, 255, 0));
        QCOMPARE(back.pixel(6, 2), qRgb(0, 0, 255));
    }
}

void TestPictureImport::flattensOntoTheMatte_data()
{
    // The expected colour is source * alpha / 255 + matte * (255 - alpha) / 255 for each channel.
    QTest::addColumn<QString>("matte"); // empty: the default
    QTest::addColumn<int>("alpha");
    QTest::addColumn<QRgb>("expected");

    // Source colour #C86432 (200, 100, 50).
    QTest::newRow("opaque stays") << QString() << 255 << qRgb(200, 100, 50);
    QTest::newRow("clear is white by default") << QString() << 0 << qRgb(255, 255, 255);
    QTest::newRow("clear takes the matte") << "#102030" << 0 << qRgb(0x10, 0x20, 0x30);
    // Red: 200 * 128 / 255 + 255 * 127 / 255 = 100.4 + 127 = 227.4, so 227.
    QTest::newRow("half over white") << QString() << 128 << qRgb(227, 177, 152);
    QTest::newRow("half over black") << "#000000" << 128 << qRgb(100, 50, 25);
    // Red: 200 * 64 / 255 + 16 * 191 / 255 = 50.2 + 12.0 = 62.2, so 62. Blue comes to 12.5 + 36.0
    // = 48.5, a case where the rounding decides and the test's tolerance of one is needed.
    QTest::newRow("quarter over the matte") << "#102030" << 64 << qRgb(62, 49, 49);
}

void TestPictureImport::flattensOntoTheMatte()
{
    QFETCH(QString, matte);
    QFETCH(int, alpha);
    QFETCH(QRgb, expected);
    QTemporaryDir src, prog;
    QImage img(3, 2, QImage::Format_ARGB32);
    // ARGB32 holds colours that are not multiplied by alpha, and PNG stores them the same way, so
    // the colour reaches the importer unchanged even where alpha is 0.
    img.fill(qRgba(200, 100, 50, alpha));
    const QString path = src.filePath(QStringLiteral("alpha.png"));
    QVERIFY(img.save(path, "PNG"));

    cv::ImportOptions opt;
    // An empty matte leaves the field of a fresh ImportOptions alone, which is how the rows for
    // the default reach it.
    if (!matte.isEmpty())
        QVERIFY(cv::parseMatte(matte, &opt.matte));
    const cv::ImportResult r = cv::importPicture(path, prog.path(), opt);
    QVERIFY2(r.ok(), qPrintable(r.message));
    const QImage back(prog.filePath(r.written));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            // One step of difference in a channel is allowed, because blending may round or
            // truncate.
            const QRgb p = back.pixel(x, y);
            QVERIFY2(qAbs(qRed(p) - qRed(expected)) <= 1 && qAbs(qGreen(p) - qGreen(expected)) <= 1
                         && qAbs(qBlue(p) - qBlue(expected)) <= 1,
                     qPrintable(QColor(p).name()));
        }
}

void TestPictureImport::names_data()
{
    QTest::addColumn<QString>("source");
    // The digits appear in the rows where a character had to be replaced, and in no others: once
    // characters become "_", different names could otherwise end up the same.
    QTest::addColumn<QString>("bitmap"); // ending "_######.bmp": six hex digits of the name as it was

    QTest::newRow("suffix replaced") << "logo.png" << "logo.bmp";
    QTest::newRow("only the last suffix") << "a.b.c.jpeg" << "a.b.c.bmp";
    QTest::newRow("no suffix") << "logo" << "logo.bmp";
    QTest::newRow("bmp stays bmp") << "Logo.BMP" << "Logo.bmp";
    // Each of the six refused characters becomes one "_", so the letters keep their places.
    QTest::newRow("Windows-refused characters") << "a*b?c\"d<e>f|g.png" << "a_b_c_d_e_f_g_######.bmp";
    QTest::newRow("colon and backslash") << "c:\\x.png" << "c__x_######.bmp";
    QTest::newRow("Western letters kept") << QStringLiteral("Caf\u00e9 \u20ac.png") << QStringLiteral("Caf\u00e9 \u20ac.bmp");
    QTest::newRow("outside the code page") << QStringLiteral("\u65e5\u672c.png") << "___######.bmp";
    // The character takes two UTF-16 units in a QString but must give a single "_", so the
    // replacement has to go by characters, not by units.
    QTest::newRow("one character outside the plane") << QStringLiteral("a\U0001F600b.png") << "a_b_######.bmp";
    QTest::newRow("control character") << QStringLiteral("a\tb.png") << "a_b_######.bmp";
    // The whole name counts as a base name here, not as a suffix. An "_" in front keeps the bitmap
    // from being hidden, and as no character was replaced there are no digits.
    QTest::newRow("hidden file") << ".png" << "_.png.bmp";
}

void TestPictureImport::names()
{
    QFETCH(QString, source);
    QFETCH(QString, bitmap);
    const QString name = cv::importedBitmapName(source);
    // escape() also puts a backslash before each "#", so the six placeholders are looked for in
    // their escaped form. "logo.bmp" has none and must match literally.
    const QString pattern = QRegularExpression::escape(bitmap).replace(QStringLiteral("\\#\\#\\#\\#\\#\\#"),
                                                                      QStringLiteral("[0-9a-f]{6}"));
    QVERIFY2(QRegularExpression(QLatin1Char('^') + pattern + QLatin1Char('$')).match(name).hasMatch(),
             qPrintable(name));
    if (source.contains(QLatin1Char('\\')) || source.contains(QLatin1Char(':')))
        return; // not a name this file system can hold the same way
    // The name written on disk is the one given.
    QTemporaryDir src, prog;
    const QString path = src.filePath(source);
    // The local variable hides the function of the same name, hence the "::". The format is given
    // as PNG because some rows have no suffix or another format's, so these imports also need the
    // reader to go by the contents.
    QVERIFY(::pattern().save(path, "PNG"));
    const cv::ImportResult r = cv::importPicture(path, prog.path());
    QVERIFY2(r.ok(), qPrintable(r.message));
    QCOMPARE(r.written, name);
    // Hidden entries are listed too, so a leftover working file beside the bitmap would fail the
    // test.
    QCOMPARE(QDir(prog.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
}

// Two names that differ only in characters a bitmap name cannot hold are
// two bitmaps, and importing one of them again finds its own.
void TestPictureImport::distinctNamesStayApart()
{
    QTemporaryDir src, prog;
    const QStringList sources{QStringLiteral("\u65e5\u672c.png"), QStringLiteral("\u4e2d\u56fd.png")};
    QStringList written;
    for (const QString &s : sources) {
        QVERIFY(pattern().save(src.filePath(s), "PNG"));
        const cv::ImportResult r = cv::importPicture(src.filePath(s), prog.path());
        QVERIFY2(r.ok(), qPrintable(r.message));
        written << r.written;
    }
    // Both names become two "_" before the digits, so the digits alone tell them apart.
    QVERIFY(written[0] != written[1]);
    QCOMPARE(QDir(prog.path()).entryList(QDir::Files).size(), 2);
    const cv::ImportResult again = cv::importPicture(src.filePath(sources[0]), prog.path());
    // The same source must lead to the same digits each time. Were they random, the second import
    // would write a third bitmap instead of finding the first.
    QCOMPARE(int(again.status), int(cv::ImportResult::Status::Exists));
    QCOMPARE(again.written, written[0]);
}

void TestPictureImport::existingBitmap_data()
{
    QTest::addColumn<QString>("existing"); // "link" for a link to a file outside
    QTest::addColumn<bool>("force");
    // Kept as an int, since QFETCH needs a type known to Qt's meta-object system and QCOMPARE
    // prints a plain number on failure.
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("written");

    using S = cv::ImportResult::Status;
    QTest::newRow("kept without force") << "pic.bmp" << false << int(S::Exists) << "pic.bmp";
    QTest::newRow("other case kept") << "PIC.BMP" << false << int(S::Exists) << "PIC.BMP";
    QTest::newRow("replaced with force") << "pic.bmp" << true << int(S::Written) << "pic.bmp";
    // Windows takes both spellings for one file, while a case-sensitive file system would hold
    // them side by side. The import must therefore find the entry in any letter case and keep its
    // spelling.
    QTest::newRow("other case replaced under its own name") << "PIC.BMP" << true << int(S::Written) << "PIC.BMP";
    QTest::newRow("a link is never replaced") << "link" << true << int(S::InTheWay) << "pic.bmp";
    QTest::newRow("a directory is never replaced") << "dir" << true << int(S::InTheWay) << "pic.bmp";
}

void TestPictureImport::existingBitmap()
{
    QFETCH(QString, existing);
    QFETCH(bool, force);
    QFETCH(int, status);
    QFETCH(QString, written);
    QTemporaryDir src, prog, outside;
    const QString path = src.filePath(QStringLiteral("pic.png"));
    QVERIFY(pattern().save(path, "PNG"));
    QString kept;
    if (existing == QLatin1String("link")) {
        // The target lies outside the program directory. Following the link while writing would
        // change this file, which the comparison with its earlier bytes would show.
        kept = writeBitmap(outside.path(), QStringLiteral("target.bmp"), 2, 2);
        QVERIFY(QFile::link(kept, prog.filePath(QStringLiteral("pic.bmp"))));
    } else if (existing == QLatin1String("dir")) {
        QVERIFY(QDir(prog.path()).mkdir(QStringLiteral("pic.bmp")));
    } else {
        kept = writeBitmap(prog.path(), existing, 2, 2);
    }
    // For the directory row nothing is kept, so the test compares no bytes there and relies on the
    // status, the message and the count of entries.
    const QByteArray before = kept.isEmpty() ? QByteArray() : readAll(kept);

    cv::ImportOptions opt;
    opt.force = force;
    const cv::ImportResult r = cv::importPicture(path, prog.path(), opt);
    QCOMPARE(int(r.status), status);
    QCOMPARE(r.written, written);
    if (r.ok()) {
        QVERIFY(r.message.isEmpty());
        // The old bitmap is 2 x 2 and the pattern 6 x 4, so the size tells which of them is on
        // disk.
        QCOMPARE(QImage(prog.filePath(written)).size(), QSize(6, 4));
    } else {
        QVERIFY2(r.message.contains(written), qPrintable(r.message));
        if (!kept.isEmpty())
            QCOMPARE(readAll(kept), before);
    }
    // One entry of that name, whatever its case.
    QCOMPARE(QDir(prog.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 1);
}

void TestPictureImport::animationTakesTheFirstFrame()
{
    QTemporaryDir src, prog;
    const QString path = writeFile(src.path(), QStringLiteral("anim.gif"), twoFrameGif());
    const cv::ImportResult r = cv::importPicture(path, prog.path());
    QVERIFY2(r.ok(), qPrintable(r.message));
    // A successful import may still carry a message: here it tells the user that the rest of the
    // animation was left out.
    QVERIFY2(r.message.contains(QLatin1String("first frame")), qPrintable(r.message));
    QCOMPARE(QImage(prog.filePath(QStringLiteral("anim.bmp"))).pixel(0, 0), qRgb(255, 0, 0));
}

namespace {

// The nearest of the four colours of cvtest::quarters().
QString quarterAt(const QImage &img, int x, int y)
{
    // JPEG shifts colours a little, so exact values cannot be compared. The distance is the sum of
    // the three channel differences: (250, 5, 3) is 5 + 5 + 3 = 13 from red and far more from the
    // other three. On a tie the earlier entry stays.
    const QRgb c = img.pixel(x, y);
    const struct {
        const char *name;
        QRgb rgb;
    } all[] = {{"red", qRgb(255, 0, 0)}, {"green", qRgb(0, 255, 0)}, {"blue", qRgb(0, 0, 255)},
               {"white", qRgb(255, 255, 255)}};
    QString best;
    int bestDistance = INT_MAX;
    for (const auto &a : all) {
        const int d = qAbs(qRed(c) - qRed(a.rgb)) + qAbs(qGreen(c) - qGreen(a.rgb)) + qAbs(qBlue(c) - qBlue(a.rgb));
        if (d < bestDistance) {
            bestDistance = d;
            best = QString::fromLatin1(a.name);
        }
    }
    return best;
}

} // namespace

// A photo comes in as the camera was held: the EXIF orientation turns it.
void TestPictureImport::orientation_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("topLeft");
    // Two corners are enough: the pair of colours along the top differs in all four rows.
    QTest::addColumn<QString>("topRight");
    // Stored 240 x 160: red top left, green top right, blue and white below.
    QTest::newRow("1: as stored") << 1 << QSize(240, 160) << "red" << "green";
    QTest::newRow("3: upside down") << 3 << QSize(240, 160) << "white" << "blue";
    // Turned clockwise, the left edge becomes the top: the lower left blue moves to the top left
    // and the red to the top right, and width and height change places.
    QTest::newRow("6: a quarter clockwise") << 6 << QSize(160, 240) << "blue" << "red";
    QTest::newRow("8: a quarter anticlockwise") << 8 << QSize(160, 240) << "green" << "white";
}

void TestPictureImport::orientation()
{
    QFETCH(int, orientation);
    QFETCH(QSize, size);
    QFETCH(QString, topLeft);
    QFETCH(QString, topRight);
    QTemporaryDir src, prog;
    const QString path = writeFile(src.path(), QStringLiteral("photo.jpg"), jpegWithOrientation(quarters(240, 160), orientation));
    const cv::ImportResult r = cv::importPicture(path, prog.path());
    QVERIFY2(r.ok(), qPrintable(r.message));
    const QImage back(prog.filePath(QStringLiteral("photo.bmp")));
    QCOMPARE(back.size(), size);
    // Ten pixels in from the edges is well inside a quarter, away from the borders where JPEG
    // blends neighbouring colours.
    QCOMPARE(quarterAt(back, 10, 10), topLeft);
    QCOMPARE(quarterAt(back, back.width() - 10, 10), topRight);
}

// Pictures within the bitmap limits come in whatever the reader's own
// allocation limit; beyond them, the limit's own words refuse them.
void TestPictureImport::largePictures_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QByteArray>("format"); // "bmp header": a header declaring the size, no pixels
    QTest::addColumn<QString>("refusal");   // empty: imported
    // At 4 bytes a pixel this decodes to 140,000,000 bytes, about 134 MiB, which is more than the
    // 128 MiB that Qt 6 readers allow by default.
    QTest::newRow("7000 x 5000 JPEG") << QSize(7000, 5000) << QByteArray("jpeg") << "";
    // 8192 * 8192 * 4 bytes is exactly 256 MiB, so this row holds the limit to be inclusive.
    QTest::newRow("8192 x 8192 PNG") << QSize(8192, 8192) << QByteArray("png") << "";
    QTest::newRow("8000 x 8000 TIFF") << QSize(8000, 8000) << QByteArray("tiff") << "";
    // Both sides are just allowed, but 16384 * 16384 * 4 bytes is 1 GiB, so the decoded size
    // refuses it. The next row is the reverse: few bytes, but one side too long.
    QTest::newRow("16384 x 16384 declared")
        << QSize(16384, 16384) << QByteArray("bmp header")
        << "is 16384 x 16384 pixels, larger than a bitmap may be (at most 16384 pixels a side and 256 MiB decoded";
    QTest::newRow("20000 x 10 declared")
        << QSize(20000, 10) << QByteArray("bmp header") << "is 20000 x 10 pixels, larger than a bitmap may be";
}

void TestPictureImport::largePictures()
{
    QFETCH(QSize, size);
    QFETCH(QByteArray, format);
    QFETCH(QString, refusal);
    QTemporaryDir src, prog;
    // The first four characters give the suffix: "jpeg", "tiff", "png", and "bmp " with its space
    // trimmed off.
    const QString path = src.filePath(QStringLiteral("large.") + QString::fromLatin1(format.left(4)).trimmed());
    if (format == "bmp header") {
        writeFile(src.path(), QFileInfo(path).fileName(), bmpHeaderOnly(size.width(), size.height()));
    } else {
        QImage img(size, QImage::Format_RGB32);
        img.fill(qRgb(20, 120, 220));
        QImageWriter w(path, format);
        w.setCompression(1); // keeps the TIFF small
        QVERIFY2(w.write(img), qPrintable(w.errorString()));
    }
    const cv::ImportResult r = cv::importPicture(path, prog.path());
    if (refusal.isEmpty()) {
        QVERIFY2(r.ok(), qPrintable(r.message));
        // The size is asked of a reader, not of a decoded QImage, because decoding these bitmaps
        // here could run into Qt's own allocation limit.
        QImageReader back(prog.filePath(QStringLiteral("large.bmp")));
        QCOMPARE(back.size(), size);
    } else {
        QCOMPARE(int(r.status), int(cv::ImportResult::Status::Unreadable));
        QVERIFY2(r.message.contains(refusal), qPrintable(r.message));
        QVERIFY(QDir(prog.path()).isEmpty());
    }
}

void TestPictureImport::refusesWhatIsNoPicture_data()
{
    QTest::addColumn<QString>("kind");
    // Where this is empty the check for it passes with any message, as every string contains the
    // empty one. Those rows still need the status and the path in the message.
    QTest::addColumn<QString>("says"); // besides the file's name
    QTest::newRow("text") << "text" << "is not a picture that can be read";
    QTest::newRow("truncated png") << "truncated" << "";
    // The reader fills in the rest of a cut JPEG and says so only in a
    // warning.
    QTest::newRow("jpeg cut in half") << "cut jpeg" << "is damaged: only part of the picture can be read";
    QTest::newRow("tga cut short") << "cut tga" << "the picture ends early";
    // Refused from its header, with the size the header gives.
    QTest::newRow("tga beyond the limits") << "huge tga" << "is 20000 x 30 pixels, larger than a bitmap may be";
    QTest::newRow("missing") << "missing" << "does not exist";
    QTest::newRow("fifo") << "fifo" << "";
    QTest::newRow("directory") << "directory" << "";
}

void TestPictureImport::refusesWhatIsNoPicture()
{
    QFETCH(QString, kind);
    QFETCH(QString, says);
    QTemporaryDir src, prog;
    const bool tga = kind.endsWith(QLatin1String(" tga"));
    const QString path = src.filePath(tga ? QStringLiteral("thing.tga") : QStringLiteral("thing.png"));
    if (kind == QLatin1String("text")) {
        writeFile(src.path(), QStringLiteral("thing.png"), "not a picture\n");
    } else if (kind == QLatin1String("truncated")) {
        QVERIFY(pattern().save(path, "PNG"));
        // Twenty bytes keep the PNG signature but end inside the first chunk, so the file looks
        // like a PNG and yet has no complete header.
        QFile::resize(path, 20);
    } else if (kind == QLatin1String("cut jpeg")) {
        const QByteArray whole = jpegWithOrientation(quarters(480, 320), 1);
        // The JPEG bytes go under a .png name, so the warning about damage must come from reading
        // by contents.
        writeFile(src.path(), QStringLiteral("thing.png"), whole.left(whole.size() / 2));
    } else if (kind == QLatin1String("cut tga")) {
        const QByteArray whole = plainTga(quarters(64, 64), false);
        writeFile(src.path(), QStringLiteral("thing.tga"), whole.left(whole.size() / 2));
    } else if (kind == QLatin1String("huge tga")) {
        // A TGA header is 18 bytes, with the width at offset 12 and the height at 14, low byte
        // first. 20000 is stored as 32 and 78, since 78 * 256 + 32 = 20000. No pixels follow, so a
        // reader that went on to them would report an early end instead of the size.
        QByteArray head = plainTga(quarters(64, 64), false).left(18);
        head[12] = char(20000 & 0xFF);
        head[13] = char(20000 >> 8);
        head[14] = char(30);
        head[15] = char(0);
        writeFile(src.path(), QStringLiteral("thing.tga"), head);
    } else if (kind == QLatin1String("fifo")) {
        // Opening a pipe nobody writes to must not wait for a writer.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == QLatin1String("directory")) {
        QVERIFY(QDir(src.path()).mkdir(QStringLiteral("thing.png")));
    }
    // For "missing" no branch above has made anything, so the path leads nowhere.
    const cv::ImportResult r = cv::importPicture(path, prog.path());
    QCOMPARE(int(r.status), int(cv::ImportResult::Status::Unreadable));
    QVERIFY2(r.message.contains(path), qPrintable(r.message));
    QVERIFY2(r.message.contains(says), qPrintable(r.message));
    // A refusal must leave no empty or partly written bitmap behind.
    QVERIFY(QDir(prog.path()).isEmpty());
}

void TestPictureImport::parsesMatte_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QRgb>("rgb");
    QTest::newRow("upper") << "#A0B0C0" << true << qRgb(0xA0, 0xB0, 0xC0);
    QTest::newRow("lower") << "#0a0b0c" << true << qRgb(0x0A, 0x0B, 0x0C);
    // QColor itself would accept "#ABC" and "white", so these rows hold parseMatte() to a stricter
    // form: a hash and exactly six hex digits.
    QTest::newRow("no hash") << "A0B0C0" << false << QRgb(0);
    QTest::newRow("short") << "#ABC" << false << QRgb(0);
    QTest::newRow("colour name") << "white" << false << QRgb(0);
    QTest::newRow("not hex") << "#GG0000" << false << QRgb(0);
}

void TestPictureImport::parsesMatte()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QRgb, rgb);
    QColor c;
    QCOMPARE(cv::parseMatte(text, &c), ok);
    // The colour is compared only after a success; for the refused rows the table's zero is a
    // filler.
    if (ok)
        QCOMPARE(c.rgb(), rgb | 0xFF000000u);
}

// The tests defined below this point still belong to the run: the macro and the moc output need
// only the class declaration above, and the linker finds the definitions.
QTEST_MAIN(TestPictureImport)
#include "tst_pictureimport.moc"

// One worker a core, as many as the memory holds at the worst case.
void TestPictureImport::workersForTheMachine_data()
{
    // The rows are built from the importer's own worst case, so they stay right if that figure
    // changes.
    const qint64 worst = cv::importWorstCaseBytes();
    QTest::addColumn<int>("cores");
    QTest::addColumn<qint64>("available");
    QTest::addColumn<int>("workers");
    QTest::newRow("memory for all") << 4 << 100 * worst << 4;
    // An available memory of 0 means unknown, not none, so the number of cores alone decides.
    QTest::newRow("memory not known") << 16 << qint64(0) << 16;
    // Three and a half worst cases are rounded down: a fourth worker might not fit.
    QTest::newRow("memory for three") << 16 << 3 * worst + worst / 2 << 3;
    // The division gives 0 here, but a batch needs at least one worker to get anywhere. The same
    // floor applies when no cores are reported.
    QTest::newRow("memory for less than one") << 8 << worst / 2 << 1;
    QTest::newRow("no cores said") << 0 << 100 * worst << 1;
}

void TestPictureImport::workersForTheMachine()
{
    QFETCH(int, cores);
    QFETCH(qint64, available);
    QFETCH(int, workers);
    QCOMPARE(cv::importWorkers(cores, available), workers);
}

// A batch imported on several threads gives, in the order of the files, what
// importing them one after another gives: the same results and messages and
// the same bitmaps, also where two files write one name (in either letter
// case), where a file reads a bitmap that an earlier one writes (through a
// link that leads nowhere until then), and where the readers' warnings of
// cut pictures arrive on several threads at once.
void TestPictureImport::batchOnSeveralThreads_data()
{
    QTest::addColumn<bool>("force");
    QTest::newRow("existing names kept") << false;
    QTest::newRow("existing names replaced") << true;
}

void TestPictureImport::batchOnSeveralThreads()
{
    QFETCH(bool, force);
    QTemporaryDir in;
    QStringList names;
    // One cut JPEG serves four of the files, p02, p08, p14 and p20, so that several threads can
    // meet a reader's warning at about the same time.
    const QByteArray cut = jpegWithOrientation(quarters(480, 320), 1);
    for (int i = 0; i < 24; ++i) {
        const QString name = QStringLiteral("p%1").arg(i, 2, 10, QLatin1Char('0'));
        // Each picture's width tells which file a bitmap came from.
        QImage img(10 + i, 7, QImage::Format_RGB32);
        img.fill(qRgb(10 * i, 100, 200));
        if (i % 6 == 2) {
            writeFile(in.path(), name + QStringLiteral(".jpg"), cut.left(cut.size() / 2));
            names << name + QStringLiteral(".jpg");
        } else if (i % 6 == 4) {
            // Of the TGA files, p04 and p16 are run-length packed, p10 and p22 are not.
            writeFile(in.path(), name + QStringLiteral(".tga"), plainTga(img, i % 12 == 4));
            names << name + QStringLiteral(".tga");
        } else {
            QVERIFY(img.save(in.filePath(name + QStringLiteral(".png")), "PNG"));
            names << name + QStringLiteral(".png");
        }
    }
    QImage same(40, 3, QImage::Format_RGB32);
    same.fill(Qt::black);
    QVERIFY(same.save(in.filePath(QStringLiteral("P01.gif")), "PNG")); // a PNG under another name
    // Pictures of one size one after another, as a camera's: each bitmap
    // holds its own picture, none of the one before.
    const QList<QColor> colours{Qt::red, Qt::green, Qt::blue, Qt::yellow};
    for (int k = 0; k < 4; ++k) {
        QImage photo(40, 30, k == 2 ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        photo.fill(colours.at(k));
        // The one picture with transparency sits between opaque ones of the same size, so a buffer
        // reused from the neighbour without being cleared would show in the blended colour.
        if (k == 2)
            photo.fill(QColor(0, 0, 255, 60));
        QVERIFY(photo.save(in.filePath(QStringLiteral("s%1.%2").arg(k).arg(k == 2 ? "png" : "jpg")),
                           k == 2 ? "PNG" : "JPEG"));
    }
    writeFile(in.path(), QStringLiteral("notes.txt"), "words\n");

    // The files of the command line, "@" for the program directory.
    const QStringList line{"p00.png", "p01.png", "P01.gif", "notes.txt", "p02.jpg", "p03.png", "@/link.bmp",
                           "p04.tga", "@/p05.bmp", "p05.png", "missing.png", "p01.png", "p06.png", "p07.png",
                           "p08.jpg", "p09.png", "p10.tga", "p11.png", "p12.png", "p13.png", "p14.jpg",
                           "p15.png", "p16.tga", "p17.png", "p18.png", "p19.png", "p20.jpg", "p21.png",
                           "p22.tga", "p23.png", "@/p00.bmp", "s0.jpg", "s1.jpg", "s2.png", "s3.jpg"};
    struct Run {
        QStringList said;     // status, name written and message of each result, in the order reported
        QStringList bitmaps;  // each bitmap afterwards with its width and pixels
        QList<qsizetype> order; // the indexes as reported
        bool synced = false;
    };
    // 0 workers: each file by importPicture() alone, one after another.
    const auto run = [&](int workers) {
        QTemporaryDir prog;
        Run out;
        // A link to the bitmap that p03.png writes, and an old p05.bmp.
        QFile::link(QStringLiteral("p03.bmp"), prog.filePath(QStringLiteral("link.bmp")));
        QImage old(3, 3, QImage::Format_RGB32);
        old.fill(Qt::red);
        old.save(prog.filePath(QStringLiteral("p05.bmp")), "BMP");
        QStringList sources;
        for (const QString &f : line)
            sources << (f.startsWith(QLatin1Char('@')) ? prog.path() + f.mid(1) : in.filePath(f));
        cv::ImportOptions opt;
        opt.force = force;
        // Called once for each result. It appends to the lists without a lock, so importPictures()
        // must not call it from two threads at once.
        const auto said = [&](qsizetype i, const cv::ImportResult &r) {
            out.order << i;
            // Each run has another temporary directory, so its path is replaced by "@"; otherwise
            // equal messages would differ between runs.
            out.said << QStringLiteral("%1 %2 %3").arg(int(r.status)).arg(r.written,
                QString(r.message).replace(prog.path(), QStringLiteral("@")));
        };
        if (workers == 0) {
            for (qsizetype i = 0; i < sources.size(); ++i)
                said(i, cv::importPicture(sources.at(i), prog.path(), opt));
            out.synced = true;
        } else {
            out.synced = cv::importPictures(sources, prog.path(), opt, workers, said);
        }
        // entryList() sorts by name by default, so the lists of two runs can be compared entry by
        // entry, whatever order the bitmaps were written in.
        for (const QString &f : QDir(prog.path()).entryList(QDir::Files | QDir::Hidden)) {
            // RGB32 takes four bytes a pixel, so rows have no padding and the hash covers nothing
            // but pixels.
            const QImage img = QImage(prog.filePath(f)).convertToFormat(QImage::Format_RGB32);
            out.bitmaps << QStringLiteral("%1 %2 %3").arg(f).arg(img.width()).arg(QString::fromLatin1(
                QCryptographicHash::hash(QByteArrayView(img.constBits(), img.sizeInBytes()), QCryptographicHash::Md5).toHex()));
        }
        return out;
    };
    QList<qsizetype> inOrder;
    for (qsizetype i = 0; i < line.size(); ++i)
        inOrder << i;
    // The run without workers is the reference for the others. The checks that follow make sure it
    // really reaches the awkward cases, as two runs that were wrong in the same way would also
    // compare equal.
    const Run one = run(0);
    QCOMPARE(one.order, inOrder);
    // What the files give one after another, as importPicture gives it.
    QVERIFY2(one.said.at(2).startsWith(QStringLiteral("%1 p01.bmp").arg(int(force ? cv::ImportResult::Status::Written
                                                                               : cv::ImportResult::Status::Exists))),
             qPrintable(one.said.at(2)));
    QVERIFY2(one.said.at(4).contains(QLatin1String("only part of the picture")), qPrintable(one.said.at(4)));
    // The name link.bmp is taken by a link, hence this status even with force. It also shows that
    // p03.bmp was there in time: before that the link leads nowhere and there would be no picture
    // to read.
    QVERIFY2(one.said.at(6).startsWith(QStringLiteral("%1 link.bmp").arg(int(cv::ImportResult::Status::InTheWay))),
             qPrintable(one.said.at(6)));
    // Width 11 is p01.png, 10 + 1. Without force the first import stays; with force P01.gif puts
    // its 40 pixels there, and the second p01.png then brings 11 back.
    QVERIFY(one.bitmaps.filter(QStringLiteral("p01.bmp 11 ")).size() == 1);
    // The old bitmap is 3 wide and p05.png is 10 + 5 = 15, so the width shows whether it was
    // replaced.
    QVERIFY(one.bitmaps.filter(force ? QStringLiteral("p05.bmp 15 ") : QStringLiteral("p05.bmp 3 ")).size() == 1);
    // One worker tests the batch code without threads competing. Four are tried three times
    // because the threads interleave differently from run to run, and a fault in the ordering may
    // not show in the first.
    for (const int workers : {1, 4, 4, 4}) {
        const Run four = run(workers);
        QVERIFY(four.synced);
        QCOMPARE(four.order, inOrder);
        QCOMPARE(four.said, one.said);
        QCOMPARE(four.bitmaps, one.bitmaps);
    }
}
