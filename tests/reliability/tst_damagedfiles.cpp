// Damaged and odd menu files: each is read as far as it makes sense and no
// further, values before the bad line take their new values, the rest keep
// theirs, and bytes the code page has no character for survive a read and
// a save.

#include "document/editor.h"
#include "model/menufile/menufile.h"
#include "platform/fakedesktop.h"
#include "support/fixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace cv;
using namespace cvtest;

namespace {

// A menu whose every value differs from what the test files hold, so a
// test can see which values a read took.
Menu oldMenu()
{
    // The values have to stay unlike those in fixedLines(). The caption, font size and button
    // count are compared after a read, so OLD, 7 and 5 mean that the read did not take the file's
    // value, while My Caption and 10 mean that it did.
    Menu m;
    m.caption = QStringLiteral("OLD");
    m.gap = 3;
    m.fontSize = 7;
    m.MsgC_R = 9;
    // Five is a count that no complete row in these tests expects (they expect 1, 2 or 20), so a 5
    // afterwards shows that the old count was kept. The image names below let partialRead() see
    // that old records were cleared.
    m.buttonCount = 5;
    for (int i = 0; i < 5; ++i)
        m.buttons[i].ButtImage = QStringLiteral("old%1.bmp").arg(i);
    return m;
}

// Builds the 31 fixed lines, five lines for each button and one empty line that ends the records,
// so valid(2) has 31 + 10 + 1 = 42 lines. The count is not limited here: valid(5000) deliberately
// goes past what a menu can hold.
QStringList valid(int buttons)
{
    QStringList l = fixedLines();
    for (int i = 0; i < buttons; ++i)
        l << record(QStringLiteral("b%1.bmp").arg(i), QStringLiteral("cmd%1").arg(i));
    l << QString();
    return l;
}

QStringList withLine(QStringList l, int lineNo, const QString &value)
{
    l[lineNo - 1] = value;
    return l;
}

// Every line gets the line end, the last one too. Latin-1 turns each character up to U+00FF into
// the one byte of the same value.
QByteArray joined(const QStringList &lines, const char *eol)
{
    QByteArray out;
    for (const QString &l : lines)
        out += l.toLatin1() + eol;
    return out;
}

// Both lookups hand back the name they were given, so what parseMenu() makes of a file does not
// depend on which images exist on the disk.
ReadHooks quietHooks()
{
    ReadHooks h;
    h.lookup = [](const QString &n) { return n; };
    h.findBackground = [](const QString &n) { return n; };
    return h;
}

} // namespace

// Qt Test runs each _data slot first and then calls the slot of the same name once per row. QFETCH
// finds a value by its column name and type, so a column and its QFETCH must be changed together.
class TestDamagedFiles : public QObject {
    Q_OBJECT
private slots:
    void partialRead_data();
    void partialRead();
    void tenMegabyteValue();
    void hugeFile_data();
    void hugeFile();
    void bytesSurviveReadAndSave_data();
    void bytesSurviveReadAndSave();
};

void TestDamagedFiles::partialRead_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("complete");
    QTest::addColumn<int>("stopLine");
    QTest::addColumn<int>("buttonCount");
    QTest::addColumn<QString>("caption"); // null: not checked
    QTest::addColumn<double>("fontSize");

    const QString OLD = QStringLiteral("OLD");
    const QString NEW = QStringLiteral("My Caption");

    QTest::newRow("empty") << QByteArray() << false << 0 << 5 << OLD << 7.0;
    QTest::newRow("one line break") << QByteArray("\r\n") << false << 1 << 5 << OLD << 7.0;
    {
        QByteArray bin;
        for (int r = 0; r < 4; ++r)
            for (int b = 0; b < 256; ++b)
                bin += char(b);
        // Lines: 00..09 | 0B 0C | 0E..FF 00..09 (caption) | 0B 0C | 0E.. (not a number)
        QTest::newRow("binary") << bin << false << 5 << 5 << QString() << 7.0;
    }
    QTest::newRow("one 10 MB line") << QByteArray(10 * 1024 * 1024, 'A') << false << 1 << 5 << OLD << 7.0;
    QTest::newRow("LF only") << joined(valid(2), "\n") << true << 0 << 2 << NEW << 10.0;
    QTest::newRow("CR only") << joined(valid(2), "\r") << true << 0 << 2 << NEW << 10.0;
    {
        QByteArray mixed;
        const QStringList l = valid(2);
        // This order keeps the line count right even for empty lines: the line after a lone CR
        // ends in CR LF, so a CR and an LF that belong to two different lines never meet and pass
        // for one break.
        const char *eols[] = {"\r\n", "\n", "\r"};
        for (int i = 0; i < l.size(); ++i)
            mixed += l[i].toLatin1() + eols[i % 3];
        QTest::newRow("mixed line ends") << mixed << true << 0 << 2 << NEW << 10.0;
    }
    QTest::newRow("UTF-8 byte-order mark") << QByteArray("\xEF\xBB\xBF") + crlf(valid(2)) << true << 0 << 2
                                           << NEW << 10.0;
    // The length is given because a plain C string would end at the NUL: 2 + 1 + 7 = 10 bytes.
    QTest::newRow("NUL inside the caption")
        << crlf(valid(1)).replace("My Caption", QByteArray("My\0Caption", 10)) << true << 0 << 1
        << QString::fromLatin1("My\0Caption", 10) << 10.0;
    QTest::newRow("NUL after a number") << crlf(valid(1)).replace("\r\n10\r\n20\r\n", QByteArray("\r\n10\0\r\n20\r\n", 11))
                                        << false << 6 << 5 << NEW << 7.0;
    // The literal is split before B because a hexadecimal escape takes every hex digit that
    // follows, and B is one.
    QTest::newRow("undefined code page bytes in the caption")
        << crlf(valid(1)).replace("My Caption", "A\x81\x8D\x8F\x90\x9D" "B") << true << 0 << 1
        << QStringLiteral("A\u0081\u008D\u008F\u0090\u009DB") << 10.0;
    // 1e400 is beyond the largest double, about 1.8e308. The bad line itself takes no value
    // either, so the font size stays 7.
    QTest::newRow("font size 1e400") << crlf(withLine(valid(1), 17, QStringLiteral("1e400"))) << false << 17 << 5
                                     << NEW << 7.0;
    QTest::newRow("font size -1e400") << crlf(withLine(valid(1), 17, QStringLiteral("-1e400"))) << false << 17
                                      << 5 << NEW << 7.0;
    QTest::newRow("font size nan") << crlf(withLine(valid(1), 17, QStringLiteral("nan"))) << false << 17 << 5
                                   << NEW << 7.0;
    QTest::newRow("font size inf") << crlf(withLine(valid(1), 17, QStringLiteral("inf"))) << false << 17 << 5
                                   << NEW << 7.0;
    // 99999999999 does not fit in 32 bits, where the largest signed value is 2147483647. It must
    // be refused, not wrapped or cut to fit.
    QTest::newRow("position 99999999999") << crlf(withLine(valid(1), 5, QStringLiteral("99999999999"))) << false
                                          << 5 << 5 << NEW << 7.0;
    QTest::newRow("anchor 99999999999") << crlf(withLine(valid(1), 7, QStringLiteral("99999999999"))) << false
                                        << 7 << 5 << NEW << 7.0;
    QTest::newRow("anchor -99999999999") << crlf(withLine(valid(1), 8, QStringLiteral("-99999999999"))) << false
                                         << 8 << 5 << NEW << 7.0;
    QTest::newRow("orientation 99999999999") << crlf(withLine(valid(1), 9, QStringLiteral("99999999999")))
                                             << false << 9 << 5 << NEW << 7.0;
    QTest::newRow("control area 99999999999") << crlf(withLine(valid(1), 12, QStringLiteral("99999999999")))
                                              << false << 12 << 5 << NEW << 7.0;
    QTest::newRow("colour 99999999999") << crlf(withLine(valid(1), 21, QStringLiteral("99999999999"))) << false
                                        << 21 << 5 << NEW << 10.0;
    QTest::newRow("text area 1e400") << crlf(withLine(valid(1), 24, QStringLiteral("1e400"))) << false << 24
                                     << 5 << NEW << 10.0;
    QTest::newRow("entry animation 1e400") << crlf(withLine(valid(1), 28, QStringLiteral("1e400"))) << false
                                           << 28 << 5 << NEW << 10.0;
    QTest::newRow("gap in hexadecimal") << crlf(withLine(valid(1), 6, QStringLiteral("0x10"))) << false << 6 << 5
                                        << NEW << 7.0;
    QTest::newRow("blank number") << crlf(withLine(valid(1), 6, QStringLiteral("   "))) << false << 6 << 5 << NEW
                                  << 7.0;
    // Blanks around a number are accepted, while the row before shows that blanks alone are not a
    // number.
    QTest::newRow("blanks around numbers") << crlf(withLine(valid(1), 6, QStringLiteral("  10 "))) << true << 0
                                           << 1 << NEW << 10.0;
    QTest::newRow("exit flag 99999999999")
        << crlf(withLine(valid(1), 34, QStringLiteral("99999999999"))) << false << 34 << 5 << NEW << 10.0;
    QTest::newRow("exactly twenty records") << crlf(valid(20)) << true << 0 << 20 << NEW << 10.0;
    QTest::newRow("five thousand records") << crlf(valid(5000)) << false << 31 + 20 * 5 + 1 << 5 << NEW << 10.0;
    {
        QStringList l = valid(3);
        l = l.mid(0, 31 + 10 + 2); // two records, then image and command of the third
        QTest::newRow("cut inside a record") << crlf(l) << false << 43 << 5 << NEW << 10.0;
    }
    {
        QStringList l = valid(2);
        // The end of the data straight after a whole record counts as the end of the menu, just as
        // the empty line does.
        l.removeLast();
        QTest::newRow("no empty line at the end") << crlf(l) << true << 0 << 2 << NEW << 10.0;
    }
    QTest::newRow("anything after the empty line")
        << crlf(valid(2)) + QByteArray(5000, '\x81') + "\r\n\0\0\0" << true << 0 << 2 << NEW << 10.0;
    {
        QStringList l = fixedLines();
        for (int i = 0; i < 10000; ++i)
            l << QString();
        QTest::newRow("thousands of empty lines, no record") << crlf(l) << false << 32 << 5 << NEW << 10.0;
    }
}

void TestDamagedFiles::partialRead()
{
    QFETCH(QByteArray, data);
    QFETCH(bool, complete);
    QFETCH(int, stopLine);
    QFETCH(int, buttonCount);
    QFETCH(QString, caption);
    QFETCH(double, fontSize);

    Menu m = oldMenu();
    // The C locale fixes the decimal point, so the results do not change with the settings of the
    // machine.
    const ReadResult r = parseMenu(m, data, 15, quietHooks(), QLocale::c());
    QCOMPARE(r.complete, complete);
    if (!complete)
        QCOMPARE(r.stopLine, stopLine);
    QCOMPARE(m.buttonCount, buttonCount);
    if (!caption.isNull())
        QCOMPARE(m.caption, caption);
    QCOMPARE(m.fontSize, fontSize);
    // Every value stays inside the range the windows rely on.
    QVERIFY(m.position >= 0 && m.position <= 4);
    QVERIFY(m.gap >= 0 && m.gap <= 100);
    QVERIFY(m.entryAnim >= 0 && m.entryAnim <= 14);
    QVERIFY(m.imageAnim >= 0 && m.imageAnim <= 5);
    // The records are cleared before reading; only those read hold data.
    for (int i = r.buttonsRead + 1; i < kButtonRecords; ++i)
        QVERIFY2(m.buttons[i].ButtImage.isEmpty(), qPrintable(QString::number(i)));
}

// A 10 MB caption is read whole and written back whole.
void TestDamagedFiles::tenMegabyteValue()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString big(10 * 1024 * 1024, QLatin1Char('x'));
    writeFile(dir.path(), QStringLiteral("corvbig.ini"), crlf(withLine(valid(1), 3, big)));

    FakeDesktop desk;
    desk.setProgramDir(dir.path());
    Editor ed(desk);
    ed.doc.INIFile = QStringLiteral("corvbig.ini");
    QVERIFY(ed.readMenuFile());
    QCOMPARE(ed.menu.caption.size(), big.size());
    QVERIFY(ed.saveMenu());
    QCOMPARE(readAll(dir.filePath(QStringLiteral("corvbig.ini"))), buildMenuText(ed.menu, ed.doc.Twipp));
    QCOMPARE(splitLines(readAll(dir.filePath(QStringLiteral("corvbig.ini")))).at(2).size(), big.size());
}

void TestDamagedFiles::hugeFile_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<bool>("complete");
    QTest::addColumn<int>("buttonCount");

    QTest::newRow("a menu, then 20 GB after its empty line") << crlf(valid(2)) << true << 2;
    {
        QStringList l = valid(2);
        l.removeLast();
        QTest::newRow("a menu without its empty line, then 20 GB of one line") << crlf(l) << true << 2;
    }
    QTest::newRow("the fixed lines, then 20 GB of one line") << crlf(fixedLines()) << false << 5;
    QTest::newRow("20 GB of one line") << QByteArray() << false << 5;
}

// A sparse file of 20 GB (it takes no disk space) after a head: the read
// ends within bounded memory, at the end of the last whole line it saw,
// and says so.
void TestDamagedFiles::hugeFile()
{
    QFETCH(QByteArray, head);
    QFETCH(bool, complete);
    QFETCH(int, buttonCount);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile f(dir.filePath(QStringLiteral("corvhuge.ini")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(head), head.size());
    // Growing the file fills it with zero bytes, which contain no line end, so everything after
    // the head is one endless line. qint64 is needed because 20 GiB is 21474836480, too large for
    // a 32-bit int.
    if (!f.resize(qint64(20) * 1024 * 1024 * 1024))
        QSKIP("the file system here cannot hold a sparse file of 20 GB");
    f.close();

    FakeDesktop desk;
    desk.setProgramDir(dir.path());
    // These are the images that valid(2) names. They are put in place because the list of messages
    // below must hold exactly one text, the one about the size.
    for (int i = 0; i < 2; ++i)
        writeBitmap(dir.path(), QStringLiteral("b%1.bmp").arg(i));
    Editor ed(desk);
    ed.menu = oldMenu();
    ed.doc.INIFile = QStringLiteral("corvhuge.ini");
    // The result is true in every row, also where the menu is incomplete, so the tests below look
    // at doc.partial and the menu itself.
    QVERIFY(ed.readMenuFile());
    // The read says that it stopped at the bound, and a save over the file
    // will ask first.
    QCOMPARE(desk.texts(), QStringList{QStringLiteral("corvhuge.ini is larger than 64 MiB: only its first 64 MiB "
                                                      "were read, and what follows is not in the editor.")});
    QVERIFY(ed.doc.partial);
    QCOMPARE(ed.menu.buttonCount, buttonCount);
    QCOMPARE(ed.menu.caption, head.isEmpty() ? QStringLiteral("OLD") : QStringLiteral("My Caption"));
    if (complete)
        QCOMPARE(ed.menu.buttons[1].ButtCmd, QStringLiteral("cmd1"));
}

void TestDamagedFiles::bytesSurviveReadAndSave_data()
{
    QTest::addColumn<int>("line"); // line number in the file
    QTest::addColumn<QByteArray>("bytes");

    // Every byte that can stand inside a line.
    QByteArray all;
    // CR and LF are left out because either would end the line. The other 254 values stay, NUL
    // included.
    for (int b = 0; b < 256; ++b)
        if (b != '\r' && b != '\n')
            all += char(b);
    QByteArray allButPilcrow = all;
    allButPilcrow.replace('\xB6', "");

    QTest::newRow("caption, undefined bytes") << 3 << QByteArray("Menu \x81\x8D\x8F\x90\x9D");
    QTest::newRow("caption, every byte") << 3 << all;
    QTest::newRow("caption, SUB beside an accented letter") << 3 << QByteArray("Caf\xE9 \x1A end");
    QTest::newRow("caption, UTF-8 as written elsewhere") << 3 << QByteArray("Caf\xC3\xA9");
    // Multi-line texts: "\xB6" is a line break and comes back as "\xB6".
    QTest::newRow("default text, every byte") << 16 << all;
    QTest::newRow("button argument, every byte") << 31 + 4 << all;
    QTest::newRow("button text, every byte") << 31 + 5 << all;
    QTest::newRow("button command, every byte but the pilcrow") << 31 + 2 << allButPilcrow;
}

void TestDamagedFiles::bytesSurviveReadAndSave()
{
    QFETCH(int, line);
    QFETCH(QByteArray, bytes);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QList<QByteArray> lines;
    // The lines are kept as bytes from here on, so the tested bytes reach the file without passing
    // through a QString.
    for (const QString &l : valid(1))
        lines << l.toLatin1();
    lines[line - 1] = bytes;
    QByteArray data;
    for (const QByteArray &l : lines)
        data += l + "\r\n";
    writeFile(dir.path(), QStringLiteral("corvold.ini"), data);
    writeBitmap(dir.path(), QStringLiteral("b0.bmp"));

    FakeDesktop desk;
    desk.setProgramDir(dir.path());
    Editor ed(desk);
    ed.doc.INIFile = QStringLiteral("corvold.ini");
    QVERIFY(ed.readMenuFile());
    // The one button of valid(1) must have been read, which shows that the odd bytes did not end
    // the read early.
    QCOMPARE(ed.menu.buttonCount, 1);
    // Saving under a second name makes sure that the bytes compared were written by the save and
    // are not those of the input file.
    ed.doc.INIFile = QStringLiteral("corvnew.ini");
    QVERIFY(ed.saveMenu());

    const QList<QByteArray> saved = splitLines(readAll(dir.filePath(QStringLiteral("corvnew.ini"))));
    // A line must also follow the tested one, so a file cut off right after it fails here, and
    // at() below stays in range.
    QVERIFY(saved.size() > line);
    QCOMPARE(saved.at(line - 1), bytes);
}

// This main makes a QCoreApplication, so the tests need no display. The moc include after it is
// required because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestDamagedFiles)
#include "tst_damagedfiles.moc"
