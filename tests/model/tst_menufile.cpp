// The menu definition file both ways: every line the writer puts out, every
// line the reader takes in, where a damaged file stops the read, and the
// records.

#include "model/menufile/menufile.h"
#include "support/fixtures.h"

#include <QtTest>

using namespace cv;
using cvtest::crlf;
using cvtest::fixedLines;
using cvtest::record;

namespace {

// A menu with a value in every field, chosen so that each line is distinct.
Menu sampleMenu()
{
    // Coordinates are held in units of 1/15 pixel, which is why they are built as pixels times 15
    // and why the tests pass 15 to the writer and the reader.
    Menu m;
    m.caption = QStringLiteral("Caf\u00e9 \u20ac Menu");
    m.background = QStringLiteral("Back.bmp");
    m.position = 3;
    m.gap = 17;
    // 123 * 15 + 7 = 1852, and 1852 / 15 = 123.4666..., so the written line carries a fraction.
    // The reader keeps the whole part only, so this field comes back as 1845.
    m.anchorTop = 123 * 15 + 7; // not a whole pixel
    m.anchorLeft = 40 * 15;
    m.AlignVal = 1;
    m.MNX1 = -2 * 15;
    // 164 / 15 = 10.93 is written as 10. Unlike the anchor above, this coordinate loses its
    // fraction already on writing.
    m.MNY1 = 10 * 15 + 14; // rounded down when written
    m.MNX2 = 600 * 15;
    m.MNY2 = 40 * 15;
    // The CR LF pair must not reach the file as such, because it would split one value over two
    // lines. It goes out as the single byte 0xB6.
    m.DefTextStr = QStringLiteral("First line\r\nSecond line");
    m.fontSize = 8.25;
    m.bold = true;
    m.italic = false;
    m.underline = true;
    m.MsgC_R = 255;
    m.MsgC_G = 128;
    m.MsgC_B = 7;
    m.FTX1 = 100 * 15;
    m.FTY1 = 300 * 15;
    m.FTX2 = 400 * 15;
    m.FTY2 = 350 * 15;
    m.entryAnim = 14;
    m.imageAnim = 5;
    m.rate = QStringLiteral("12");
    m.animateCaption = 1;
    // One less than the number of slots filled below, so that the writer is seen to go by this
    // count and not by the slots that hold data.
    m.buttonCount = 3;
    m.buttons[0] = {QStringLiteral("b0.bmp"), QStringLiteral("\\setup.exe"), 1, QStringLiteral("-x"),
                    QStringLiteral("Install\r\nnow"), 0, 0};
    m.buttons[1] = {QStringLiteral("b1.bmp"), QStringLiteral("http://www.example.com/"), 0, QString(),
                    QStringLiteral("Web"), 0, 0};
    // Empty texts still take a line each, so a record is five lines long whatever it holds.
    m.buttons[2] = {QStringLiteral("b2.bmp"), QString(), 0, QString(), QString(), 0, 0};
    // Lies beyond buttonCount. Its name must show up neither in the written text nor in a menu
    // read back from it.
    m.buttons[3] = {QStringLiteral("hidden.bmp"), QStringLiteral("corv_9.ini"), 0, QString(), QString(), 0, 0};
    return m;
}

// Line n of the file is at index n - 1. The text ends in LF, so the split adds one empty part at
// the end, which has to be counted when the size of the list is checked.
QList<QByteArray> linesOf(const QByteArray &text)
{
    return text.split('\n'); // every line ends in CR LF; the CR stays on each part
}

// One field of a menu as a variant, by name, for table rows.
QVariant field(const Menu &m, const QString &name)
{
    // Built once, on the first call. A name that is not a key yields an empty std::function, and
    // calling that throws, so a new name in a table row needs an entry here first.
    static const QHash<QString, std::function<QVariant(const Menu &)>> get = {
        {"caption", [](const Menu &x) { return QVariant(x.caption); }},
        {"background", [](const Menu &x) { return QVariant(x.background); }},
        {"position", [](const Menu &x) { return QVariant(x.position); }},
        {"gap", [](const Menu &x) { return QVariant(x.gap); }},
        {"anchorTop", [](const Menu &x) { return QVariant(x.anchorTop); }},
        {"anchorLeft", [](const Menu &x) { return QVariant(x.anchorLeft); }},
        {"AlignVal", [](const Menu &x) { return QVariant(x.AlignVal); }},
        {"MNX1", [](const Menu &x) { return QVariant(x.MNX1); }},
        {"MNY2", [](const Menu &x) { return QVariant(x.MNY2); }},
        {"DefTextStr", [](const Menu &x) { return QVariant(x.DefTextStr); }},
        {"fontSize", [](const Menu &x) { return QVariant(x.fontSize); }},
        {"bold", [](const Menu &x) { return QVariant(x.bold); }},
        {"italic", [](const Menu &x) { return QVariant(x.italic); }},
        {"MsgC_R", [](const Menu &x) { return QVariant(x.MsgC_R); }},
        {"FTX1", [](const Menu &x) { return QVariant(x.FTX1); }},
        {"FTY2", [](const Menu &x) { return QVariant(x.FTY2); }},
        {"entryAnim", [](const Menu &x) { return QVariant(x.entryAnim); }},
        {"imageAnim", [](const Menu &x) { return QVariant(x.imageAnim); }},
        {"rate", [](const Menu &x) { return QVariant(x.rate); }},
        {"animateCaption", [](const Menu &x) { return QVariant(x.animateCaption); }},
        {"buttonCount", [](const Menu &x) { return QVariant(x.buttonCount); }},
    };
    return get.value(name)(m);
}

// Stands in for the disk and the user interface. The hooks hold the messages and loaded pointers,
// so both targets must outlive the read. Only loaded may be null.
ReadHooks hooksFor(const QStringList &bitmapsOnDisk, QStringList *messages, QList<int> *loaded = nullptr)
{
    ReadHooks h;
    // The list is captured by value and so lives as long as the hook. A match ignores case but
    // returns the spelling of the list, as "BACK.BMP" gives "back.bmp". An empty string means not
    // found.
    h.lookup = [bitmapsOnDisk](const QString &n) {
        for (const QString &b : bitmapsOnDisk)
            if (b.compare(n, Qt::CaseInsensitive) == 0)
                return b;
        return QString();
    };
    h.findBackground = h.lookup;
    // Notes just the record number, which is enough to tell for which records the reader asked for
    // an image and in what order.
    h.loadButtonImage = [loaded](int n, const QString &) {
        if (loaded)
            loaded->append(n);
    };
    h.message = [messages](const QString &t) { messages->append(t); };
    return h;
}

} // namespace

// Qt Test runs each private slot as a test and calls the slot with the _data suffix first to fill
// its table; the test then runs once per row. The object has no fields, so each test builds its
// own Menu and message list and none depends on the order. The default locale is the one setting
// they share.
class TestMenuFile : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the first test. The expected texts use a decimal point, so the result must
    // not vary with the regional settings of the machine. Tests of other locales pass theirs
    // explicitly.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void writesEveryLine_data();
    void writesEveryLine();
    void writesRecordsAndEnd();
    void readsEveryLine_data();
    void readsEveryLine();
    void stopsAtDamagedLine_data();
    void stopsAtDamagedLine();
    void recordsEndings_data();
    void recordsEndings();
    void missingBitmapsAreReported();
    void roundTripKeepsEverything();
    void paragraphMarks_data();
    void paragraphMarks();
    void windows1252Bytes_data();
    void windows1252Bytes();
    void lineEndings_data();
    void lineEndings();
    void decimalSeparatorOfTheLocale();
    void numbersInOtherLocales_data();
    void numbersInOtherLocales();
    void wideBackgroundDoesNotOverflow();
};

void TestMenuFile::writesEveryLine_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("1 header") << 1 << QByteArray("Corvela Graphic Menu Editor Menu Definition File. Version: 5.0.0");
    // One byte per character: e acute is 0xE9 and the euro sign 0x80. In UTF-8 they would take two
    // and three bytes.
    QTest::newRow("3 caption, code page") << 3 << QByteArray("Caf\xe9 \x80 Menu");
    QTest::newRow("4 background") << 4 << QByteArray("Back.bmp");
    QTest::newRow("5 position") << 5 << QByteArray("3");
    QTest::newRow("6 gap") << 6 << QByteArray("17");
    // 1852 / 15 with enough digits to give the same double again when parsed.
    QTest::newRow("7 anchor top, a fraction") << 7 << QByteArray("123.46666666666667");
    QTest::newRow("8 anchor left") << 8 << QByteArray("40");
    QTest::newRow("9 orientation") << 9 << QByteArray("1");
    QTest::newRow("12 control left negative") << 12 << QByteArray("-2");
    // From 164 / 15 = 10.93. Rounding to the nearest pixel would give 11.
    QTest::newRow("13 control top rounded down") << 13 << QByteArray("10");
    QTest::newRow("14") << 14 << QByteArray("600");
    QTest::newRow("15") << 15 << QByteArray("40");
    QTest::newRow("16 default text, paragraph mark") << 16 << QByteArray("First line\xb6Second line");
    QTest::newRow("17 size with fraction") << 17 << QByteArray("8.25");
    // Flags go out as English words, while the reader also takes numbers for them.
    QTest::newRow("18 bold") << 18 << QByteArray("True");
    QTest::newRow("19 italic") << 19 << QByteArray("False");
    QTest::newRow("20 underline") << 20 << QByteArray("True");
    QTest::newRow("21 red") << 21 << QByteArray("255");
    QTest::newRow("22 green") << 22 << QByteArray("128");
    QTest::newRow("23 blue") << 23 << QByteArray("7");
    QTest::newRow("24 text left") << 24 << QByteArray("100");
    QTest::newRow("27 text bottom") << 27 << QByteArray("350");
    QTest::newRow("28 entry animation") << 28 << QByteArray("14");
    QTest::newRow("29 image animation") << 29 << QByteArray("5");
    QTest::newRow("30 rate text") << 30 << QByteArray("12");
    QTest::newRow("31 animate caption") << 31 << QByteArray("1");
}

void TestMenuFile::writesEveryLine()
{
    QFETCH(int, line);
    QFETCH(QByteArray, expected);
    const QList<QByteArray> lines = linesOf(buildMenuText(sampleMenu(), 15));
    // The split removes the LF only, so the CR is part of what has to match. This checks the line
    // ending along with the value.
    QCOMPARE(lines.at(line - 1), expected + "\r");
    // reserved lines carry fixed, non-empty text
    for (int r : {2, 10, 11})
        QVERIFY(lines.at(r - 1).size() > 1);
}

void TestMenuFile::writesRecordsAndEnd()
{
    const QByteArray text = buildMenuText(sampleMenu(), 15);
    // The last sample record has an empty argument and an empty description, each a bare CR LF, so
    // the exact number of closing lines is settled by the count of 49 below.
    QVERIFY(text.endsWith("\r\n\r\n\r\n")); // last record line, empty line, one further CR LF
    QVERIFY(!text.contains("hidden.bmp")); // only the first three records are written
    const QList<QByteArray> lines = linesOf(text);
    // 31 fixed lines + 15 record lines + the empty line + one further empty line + the split's tail
    QCOMPARE(lines.size(), 31 + 15 + 2 + 1);
    // Record n starts at index 31 + 5 * n, in the order image, command, exit flag, argument,
    // description. Record 2 therefore starts at 41, and the records end at 45.
    QCOMPARE(lines.at(31), QByteArray("b0.bmp\r"));
    QCOMPARE(lines.at(32), QByteArray("\\setup.exe\r"));
    QCOMPARE(lines.at(33), QByteArray("1\r"));
    QCOMPARE(lines.at(34), QByteArray("-x\r"));
    QCOMPARE(lines.at(35), QByteArray("Install\xb6now\r"));
    QCOMPARE(lines.at(41), QByteArray("b2.bmp\r"));
    QCOMPARE(lines.at(42), QByteArray("\r")); // empty command
    // Index 46 is the empty line that ends the list, where a sixteenth record line would otherwise
    // be. Index 47 is the further one.
    QCOMPARE(lines.at(46), QByteArray("\r"));
    QCOMPARE(lines.at(47), QByteArray("\r"));
}

void TestMenuFile::readsEveryLine_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("caption") << 3 << "Hello there" << "caption" << QVariant(QStringLiteral("Hello there"));
    // The name is replaced by the spelling found on disk.
    QTest::newRow("background other case") << 4 << "BACK.BMP" << "background" << QVariant(QStringLiteral("back.bmp"));
    QTest::newRow("background not in the directory kept as read")
        << 4 << "nothere.bmp" << "background" << QVariant(QStringLiteral("nothere.bmp"));
    QTest::newRow("position 3 bottom left") << 5 << "3" << "position" << QVariant(3);
    // The fraction is dropped, so 4.9 passes as 4, although 5 is refused.
    QTest::newRow("position whole part") << 5 << "4.9" << "position" << QVariant(4);
    QTest::newRow("gap with blanks") << 6 << "  42 " << "gap" << QVariant(42);
    // The anchor is cut to whole pixels before scaling: 20 * 15 = 300. Scaling first would give
    // 313 or 314.
    QTest::newRow("anchor top whole part") << 7 << "20.9" << "anchorTop" << QVariant(300);
    // Rounds towards minus infinity: -1.5 becomes -2, then -2 * 15 = -30. Cutting off the fraction
    // would give -15.
    QTest::newRow("anchor left negative rounds down") << 8 << "-1.5" << "anchorLeft" << QVariant(-30);
    QTest::newRow("orientation other than 0") << 9 << "7" << "AlignVal" << QVariant(7);
    QTest::newRow("control area -2") << 12 << "-2" << "MNX1" << QVariant(-30);
    // Here the scaling comes first and the rounding after it: 2.1 * 15 = 31.5, which becomes 32.
    // Treated like an anchor it would be 30.
    QTest::newRow("control area fraction rounds") << 15 << "2.1" << "MNY2" << QVariant(32);
    QTest::newRow("default text marks") << 16 << "a\u00b6b" << "DefTextStr" << QVariant(QStringLiteral("a\r\nb"));
    QTest::newRow("size unchanged") << 17 << "9.75" << "fontSize" << QVariant(9.75);
    QTest::newRow("bold True") << 18 << "True" << "bold" << QVariant(true);
    QTest::newRow("bold 1") << 18 << "1" << "bold" << QVariant(true);
    QTest::newRow("bold -1") << 18 << "-1" << "bold" << QVariant(true);
    QTest::newRow("italic 0") << 19 << "0" << "italic" << QVariant(false);
    // A half goes to the even neighbour, so 2.5 gives 2 and not 3.
    QTest::newRow("red rounds half to even") << 21 << "2.5" << "MsgC_R" << QVariant(2);
    QTest::newRow("text left") << 24 << "7" << "FTX1" << QVariant(105);
    QTest::newRow("text bottom") << 27 << "3.5" << "FTY2" << QVariant(52); // 52.5 to even
    QTest::newRow("entry animation") << 28 << "13" << "entryAnim" << QVariant(13);
    QTest::newRow("image animation") << 29 << "5" << "imageAnim" << QVariant(5);
    // The rate is not parsed as a number, so no content of this line is refused as malformed.
    QTest::newRow("rate is text") << 30 << "abc" << "rate" << QVariant(QStringLiteral("abc"));
    QTest::newRow("animate caption") << 31 << "1" << "animateCaption" << QVariant(1);
}

void TestMenuFile::readsEveryLine()
{
    QFETCH(int, line);
    QFETCH(QString, value);
    QFETCH(QString, fieldName);
    QFETCH(QVariant, expected);
    QStringList lines = fixedLines();
    lines[line - 1] = value;
    // At least one record is needed for a complete read, and the empty line ends the list.
    lines << record(QStringLiteral("b.bmp")) << QString();
    Menu m;
    // Differs from the values expected in the background rows, so a reader that left the field
    // alone would fail them.
    m.background = QStringLiteral("keep.bmp");
    QStringList msgs;
    const ReadResult r = parseMenu(m, crlf(lines), 15, hooksFor({"back.bmp", "b.bmp"}, &msgs));
    QVERIFY(r.complete);
    QCOMPARE(field(m, fieldName), expected);
    QCOMPARE(m.buttonCount, 1);
    // This also covers the background that is not on disk: its name is kept and, unlike a missing
    // button image, it is not reported.
    QVERIFY(msgs.isEmpty());
}

// Several rows sit just past an accepted value: entry animation 14 is read and 15 is not, image
// animation 5 is read and 6 is not. The others are no numbers at all or do not fit the field.
void TestMenuFile::stopsAtDamagedLine_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("value");
    QTest::newRow("position letters") << 5 << "x";
    QTest::newRow("position 5 outside") << 5 << "5";
    QTest::newRow("position -1") << 5 << "-1";
    QTest::newRow("gap 101") << 6 << "101";
    QTest::newRow("gap empty") << 6 << "";
    // A valid number, but 99999999999 * 15 is far beyond a 32-bit integer.
    QTest::newRow("anchor huge") << 7 << "99999999999";
    // Above the largest double, about 1.8e308, so the conversion itself overflows.
    QTest::newRow("anchor 1e400") << 8 << "1e400";
    // The largest signed 16-bit value is 32767. A small unexpected value such as 7 is accepted on
    // this line.
    QTest::newRow("orientation beyond 16 bits") << 9 << "40000";
    QTest::newRow("control area text") << 13 << "12px";
    QTest::newRow("size zero") << 17 << "0";
    QTest::newRow("bold word") << 18 << "Yes";
    QTest::newRow("red not a number") << 21 << "red";
    QTest::newRow("entry animation 15") << 28 << "15";
    QTest::newRow("image animation 6") << 29 << "6";
    QTest::newRow("animate caption 2") << 31 << "2";
    // Qt's conversion to double accepts this word, so a successful conversion alone does not make
    // a usable coordinate.
    QTest::newRow("infinity") << 24 << "inf";
}

void TestMenuFile::stopsAtDamagedLine()
{
    QFETCH(int, line);
    QFETCH(QString, value);
    QStringList lines = fixedLines();
    lines[line - 1] = value;
    // Two good records follow the damage. Had the reader gone on, the count would be 2 instead of
    // the 5 set below.
    lines << record(QStringLiteral("b.bmp")) << record(QStringLiteral("b.bmp")) << QString();
    Menu m;
    m.caption = QStringLiteral("old caption");
    m.rate = QStringLiteral("old rate");
    m.buttonCount = 5;
    QStringList msgs;
    const ReadResult r = parseMenu(m, crlf(lines), 15, hooksFor({"b.bmp"}, &msgs));
    QVERIFY(!r.complete);
    QCOMPARE(r.stopLine, line);
    QCOMPARE(m.caption, QStringLiteral("My Caption")); // taken before the stop
    // after the stop: old value (the rate is line 30)
    QCOMPARE(m.rate, line < 30 ? QStringLiteral("old rate") : QStringLiteral("10"));
    QCOMPARE(m.buttonCount, 5);                        // count unchanged
    QVERIFY(msgs.isEmpty());                           // no message
}

void TestMenuFile::recordsEndings_data()
{
    QTest::addColumn<QByteArray>("tail");
    QTest::addColumn<bool>("complete");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("stopLine");
    // Gives n complete records without the closing empty line, so that each row decides how the
    // list ends.
    const auto recs = [](int n) {
        QStringList l;
        for (int i = 0; i < n; ++i)
            l << record(QStringLiteral("b.bmp"), QStringLiteral("cmd%1").arg(i));
        return l;
    };
    QTest::newRow("three and the empty line") << crlf(recs(3) << QString()) << true << 3 << 0;
    QTest::newRow("no empty line at the end") << crlf(recs(2)) << true << 2 << 0;
    QTest::newRow("ignores what follows the empty line")
        << crlf(recs(1) << QString() << record(QStringLiteral("b.bmp"))) << true << 1 << 0;
    // An empty first line of a record is the same thing as the closing empty line. The rest of
    // that record and the good one after it are not read.
    QTest::newRow("empty image name ends the list")
        << crlf(recs(1) << record(QString(), QStringLiteral("x")) << recs(1)) << true << 1 << 0;
    QTest::newRow("no records keeps the count") << crlf({QString()}) << false << 7 << 32;
    // Nothing follows the fixed part, so the stop is at the last line there is, 31.
    QTest::newRow("end of file right after line 31") << QByteArray() << false << 7 << 31;
    QTest::newRow("record cut short") << crlf(recs(1) << "b.bmp" << "cmd") << false << 7 << 38;
    // The second record starts at 37, so its third line, the exit flag, is 39.
    QTest::newRow("exit flag not a number")
        << crlf(recs(1) << record(QStringLiteral("b.bmp"), QString(), QStringLiteral("yes"))) << false << 7 << 39;
    QTest::newRow("twenty records") << crlf(recs(20) << QString()) << true << 20 << 0;
    QTest::newRow("more records than a menu holds") << crlf(recs(21) << QString()) << false << 7 << 31 + 100 + 1;
}

void TestMenuFile::recordsEndings()
{
    QFETCH(QByteArray, tail);
    QFETCH(bool, complete);
    QFETCH(int, count);
    QFETCH(int, stopLine);
    Menu m;
    m.buttonCount = 7;
    // No row may fill slot 20, since a menu takes records 0 to 19. If it is empty afterwards, it
    // was cleared, and this holds for reads that fail as well.
    m.buttons[20].ButtCmd = QStringLiteral("stale");
    QStringList msgs;
    const ReadResult r = parseMenu(m, crlf(fixedLines()) + tail, 15, hooksFor({"b.bmp"}, &msgs));
    QCOMPARE(r.complete, complete);
    QCOMPARE(m.buttonCount, count);
    // For complete reads the stop line column is just a filler and is not compared.
    if (!complete)
        QCOMPARE(r.stopLine, stopLine);
    QVERIFY(m.buttons[20].ButtCmd.isEmpty()); // every record is cleared first
    QVERIFY(msgs.isEmpty());
}

// A missing image does not end the read: the record is kept and counted, a message names it by its
// number from 0, and only the image is not loaded.
void TestMenuFile::missingBitmapsAreReported()
{
    QStringList lines = fixedLines();
    // Three cases: a file that is not there, one that differs in case only, and a name with a
    // directory part. The last is reported although b.bmp exists, so the path is not stripped to
    // find a match.
    lines << record(QStringLiteral("gone.bmp"), QStringLiteral("a")) << record(QStringLiteral("B.BMP"), QStringLiteral("b"))
          << record(QStringLiteral("../b.bmp"), QStringLiteral("c")) << QString();
    Menu m;
    QStringList msgs;
    QList<int> loaded;
    const ReadResult r = parseMenu(m, crlf(lines), 15, hooksFor({"b.bmp"}, &msgs, &loaded));
    QVERIFY(r.complete);
    QCOMPARE(msgs, QStringList({"Button 0 image not found!", "Button 2 image not found!"}));
    QCOMPARE(loaded, QList<int>({1}));
    QCOMPARE(m.buttonCount, 3);
    QCOMPARE(m.buttons[0].ButtImage, QStringLiteral("gone.bmp")); // the record keeps the name
    // The record keeps the case as read, whereas the background takes the spelling on disk.
    QCOMPARE(m.buttons[1].ButtImage, QStringLiteral("B.BMP"));
    QCOMPARE(m.buttons[2].ButtCmd, QStringLiteral("c"));
}

// Fields that are whole pixels or plain text come back equal. The anchor top and the control top
// lose their part pixel on the way, so they are compared with rounded values, and the last check
// writes the original with the same two values rounded.
void TestMenuFile::roundTripKeepsEverything()
{
    const Menu a = sampleMenu();
    const QByteArray text = buildMenuText(a, 15);
    Menu b;
    QStringList msgs;
    const ReadResult r = parseMenu(b, text, 15, hooksFor({"Back.bmp", "b0.bmp", "b1.bmp", "b2.bmp"}, &msgs));
    QVERIFY(r.complete);
    QVERIFY(msgs.isEmpty());
    QCOMPARE(b.caption, a.caption);
    QCOMPARE(b.background, a.background);
    QCOMPARE(b.position, a.position);
    // 1852 is written as 123.4666... and read as 123, which gives 1845.
    QCOMPARE(b.anchorTop, 123 * 15); // whole part of the pixel value
    QCOMPARE(b.MNX1, a.MNX1);
    QCOMPARE(b.MNY1, 10 * 15);
    QCOMPARE(b.DefTextStr, a.DefTextStr);
    QCOMPARE(b.fontSize, a.fontSize);
    QCOMPARE(b.underline, true);
    QCOMPARE(b.entryAnim, 14);
    QCOMPARE(b.buttonCount, 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(b.buttons[i].ButtImage, a.buttons[i].ButtImage);
        QCOMPARE(b.buttons[i].ButtCmd, a.buttons[i].ButtCmd);
        QCOMPARE(b.buttons[i].ButtExit, a.buttons[i].ButtExit);
        QCOMPARE(b.buttons[i].ButtArg, a.buttons[i].ButtArg);
        QCOMPARE(b.buttons[i].ButtDesc, a.buttons[i].ButtDesc);
    }
    // Slot 3 was not written because it lies beyond the count, so nothing fills it here.
    QVERIFY(b.buttons[3].ButtImage.isEmpty());
    // and written again it is the same file, byte for byte
    QCOMPARE(buildMenuText(b, 15), buildMenuText([&] { Menu c = a; c.anchorTop = 123 * 15; c.MNY1 = 150; return c; }(), 15));
}

void TestMenuFile::paragraphMarks_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QString>("readBack");
    QTest::newRow("two lines") << "one\r\ntwo" << QByteArray("one\xb6two") << "one\r\ntwo";
    // In the file a typed mark cannot be told from a coded line break. The literal is split
    // because b is a hex digit and would otherwise be taken into the escape.
    QTest::newRow("typed mark becomes a break") << "a\u00b6b" << QByteArray("a\xb6" "b") << "a\r\nb";
    // Only the CR LF pair counts as a break. A lone LF would end the line in the file and shift
    // all that follow, so it is left out and the words join.
    QTest::newRow("lone LF dropped") << "a\nb" << QByteArray("ab") << "ab";
    QTest::newRow("empty lines kept") << "a\r\n\r\nb" << QByteArray("a\xb6\xb6" "b") << "a\r\n\r\nb";
}

void TestMenuFile::paragraphMarks()
{
    QFETCH(QString, typed);
    QFETCH(QByteArray, written);
    QFETCH(QString, readBack);
    Menu m = sampleMenu();
    m.DefTextStr = typed;
    // The same text goes into a fixed line and into a record, since both have to code breaks in
    // the same way.
    m.buttons[1].ButtDesc = typed;
    const QByteArray text = buildMenuText(m, 15);
    const QList<QByteArray> lines = linesOf(text);
    QCOMPARE(lines.at(15), written + "\r");
    // 31 fixed lines, 5 lines of record 0, then the fifth line of record 1, its description.
    QCOMPARE(lines.at(31 + 5 + 4), written + "\r");
    Menu b;
    QStringList msgs;
    // No bitmap is known here, so msgs receives reports, but the texts are read regardless.
    parseMenu(b, text, 15, hooksFor({}, &msgs));
    QCOMPARE(b.DefTextStr, readBack);
    QCOMPARE(b.buttons[1].ButtDesc, readBack);
}

// 0x80 and 0x9F tell Windows-1252 from Latin-1, which would give U+0080 and U+009F. 0x81 has no
// character in the code page and must still survive reading and writing.
void TestMenuFile::windows1252Bytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("euro 0x80") << QByteArray("\x80") << QStringLiteral("\u20ac");
    QTest::newRow("undefined 0x81 kept") << QByteArray("\x81") << QStringLiteral("\u0081");
    QTest::newRow("e acute") << QByteArray("\xe9") << QStringLiteral("\u00e9");
    QTest::newRow("0x9f") << QByteArray("\x9f") << QStringLiteral("\u0178");
}

void TestMenuFile::windows1252Bytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QByteArray data = crlf(fixedLines());
    // The raw byte is put in after the lines have been encoded, so the test's own encoding cannot
    // hide an error. X and Y show that one byte becomes exactly one character.
    data.replace("My Caption", "X" + bytes + "Y");
    data += crlf(record(QStringLiteral("b.bmp")) << QString());
    Menu m;
    QStringList msgs;
    QVERIFY(parseMenu(m, data, 15, hooksFor({"b.bmp"}, &msgs)).complete);
    QCOMPARE(m.caption, QStringLiteral("X") + text + QStringLiteral("Y"));
    QVERIFY(linesOf(buildMenuText(m, 15)).at(2) == "X" + bytes + "Y\r");
}

void TestMenuFile::lineEndings_data()
{
    QTest::addColumn<QByteArray>("eol");
    QTest::newRow("CR LF") << QByteArray("\r\n");
    QTest::newRow("LF alone") << QByteArray("\n");
    QTest::newRow("CR alone") << QByteArray("\r");
}

void TestMenuFile::lineEndings()
{
    QFETCH(QByteArray, eol);
    // The mark in the description must give CR LF in memory whichever line ending the file uses.
    QByteArray data = crlf(fixedLines() << record(QStringLiteral("b.bmp"), QStringLiteral("c"), "1", "", "d\u00b6e")
                                        << record(QStringLiteral("b.bmp")) << QString());
    data.replace("\r\n", eol);
    Menu m;
    QStringList msgs;
    const ReadResult r = parseMenu(m, data, 15, hooksFor({"b.bmp"}, &msgs));
    QVERIFY(r.complete);
    QCOMPARE(m.buttonCount, 2);
    QCOMPARE(m.buttons[0].ButtExit, 1);
    QCOMPARE(m.buttons[0].ButtDesc, QStringLiteral("d\r\ne"));
    // With the CR LF pairs taken out, any LF still there would be a lone one.
    QVERIFY(!buildMenuText(m, 15).replace("\r\n", "").contains('\n')); // written back as CR LF only
}

void TestMenuFile::decimalSeparatorOfTheLocale()
{
    const QLocale de(QLocale::German, QLocale::Germany);
    Menu m = sampleMenu();
    const QList<QByteArray> lines = linesOf(buildMenuText(m, 15, de));
    QCOMPARE(lines.at(16), QByteArray("8,25\r"));
    QCOMPARE(lines.at(4), QByteArray("3\r"));
    Menu b;
    QStringList msgs;
    QVERIFY(parseMenu(b, buildMenuText(m, 15, de), 15, hooksFor({}, &msgs), de).complete);
    QCOMPARE(b.fontSize, 8.25);
    // the same file read with a point as separator refuses "8,25" there
    Menu c;
    const ReadResult r = parseMenu(c, buildMenuText(m, 15, de), 15, hooksFor({}, &msgs), QLocale::c());
    QCOMPARE(r.complete, false);
    QCOMPARE(r.stopLine, 7); // the fraction of the anchor top comes first
}

// Each row picks a line of the sample menu that shows the difference: 12 holds a negative number,
// 17 a fraction and 6 a plain two-digit one.
void TestMenuFile::numbersInOtherLocales_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("line");
    QTest::addColumn<QByteArray>("text");
    // Some locales write a minus sign (U+2212) or digits of their own that
    // the code page cannot hold; the file has "-" and 0 to 9 all the same.
    QTest::newRow("Swedish, negative") << "sv_SE" << 12 << QByteArray("-2");
    QTest::newRow("Swedish, fraction") << "sv_SE" << 17 << QByteArray("8,25");
    QTest::newRow("Finnish, negative") << "fi_FI" << 12 << QByteArray("-2");
    QTest::newRow("Norwegian, negative") << "nb_NO" << 12 << QByteArray("-2");
    QTest::newRow("Arabic, digits") << "ar_EG" << 6 << QByteArray("17");
}

void TestMenuFile::numbersInOtherLocales()
{
    QFETCH(QString, locale);
    QFETCH(int, line);
    QFETCH(QByteArray, text);
    const QLocale loc(locale);
    const QByteArray file = buildMenuText(sampleMenu(), 15, loc);
    QCOMPARE(linesOf(file).at(line - 1), text + "\r");
    // and the line reads back under the same locale
    Menu b;
    QStringList msgs;
    const ReadResult r = parseMenu(b, file, 15, hooksFor({}, &msgs), loc);
    // The row is about one line only. It was accepted if the read completed or stopped further
    // down; otherwise the failure message shows where it stopped.
    QVERIFY2(r.complete || r.stopLine > line, qPrintable(QString::number(r.stopLine)));
}

void TestMenuFile::wideBackgroundDoesNotOverflow()
{
    QStringList lines = fixedLines();
    // 3000 * 15 = 45000, already more than the 32767 a signed 16-bit value can hold, as is the
    // 60000 of the next line.
    lines[7 - 1] = QStringLiteral("3000");
    lines[26 - 1] = QStringLiteral("4000"); // 60000 twips
    lines << record(QStringLiteral("b.bmp")) << QString();
    Menu m;
    QStringList msgs;
    QVERIFY(parseMenu(m, crlf(lines), 15, hooksFor({"b.bmp"}, &msgs)).complete);
    QCOMPARE(m.anchorTop, 45000);
    QCOMPARE(m.FTX2, 60000);
    const QList<QByteArray> out = linesOf(buildMenuText(m, 15));
    // Dividing by 15 on the way out must also work with the large values, so the file gets the
    // same numbers back.
    QCOMPARE(out.at(6), QByteArray("3000\r"));
    QCOMPARE(out.at(25), QByteArray("4000\r"));
}

// Supplies a main function with a QCoreApplication and no GUI, so the tests run without a display.
// The moc include after it is needed because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_GUILESS_MAIN(TestMenuFile)
#include "tst_menufile.moc"
