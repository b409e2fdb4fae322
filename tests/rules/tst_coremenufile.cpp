// The shared menu file rules without Qt: numbers in a format given as a
// parameter, the code page, the reader's stops and the writer's lines.

#include "core/menufile.h"

#include <QTest>

using namespace cv::core;

namespace {

// Sets the decimal separator alone and leaves the other members at their defaults. The separator
// is held as a string of its own, so callers may pass the short-lived buffer of qPrintable.
NumberFormat format(const char *point)
{
    NumberFormat f;
    f.decimalPoint = point;
    return f;
}

// The lines of a menu file text.
std::vector<std::string> lines(const std::string &text)
{
    std::vector<std::string> out;
    std::size_t pos = 0;
    std::string_view l;
    // nextLine moves pos on and points l into the text. Each line is copied out, because callers
    // pass a temporary text that is gone once this returns.
    while (nextLine(text, pos, &l))
        out.emplace_back(l);
    return out;
}

// A menu in which most neighbouring fields differ, so that a swapped or shifted line shows up in
// the comparisons. Positions are multiples of 15 twips and come out as whole pixels: 40 * 15 is
// written as 40.
Menu sample()
{
    Menu m;
    m.caption = "Caf\xe9 menu";
    m.background = "back.bmp";
    m.position = 3;
    m.gap = 12;
    m.anchorTop = 40 * 15;
    m.anchorLeft = 25 * 15;
    m.AlignVal = 1;
    m.MNX1 = -2 * 15;
    m.MNY1 = 5 * 15;
    m.MNX2 = 60 * 15;
    m.MNY2 = 20 * 15;
    m.DefTextStr = "two\r\nlines";
    // A size with a fraction brings the decimal separator into the file, so the comma format is
    // put to the test as well.
    m.fontSize = 9.75;
    m.bold = true;
    // Italic stays unset between bold and underline, which lets a mix-up of the three flags be
    // seen.
    m.underline = true;
    m.MsgC_R = 255;
    m.MsgC_G = 128;
    m.FTX1 = 10 * 15;
    m.FTY1 = 300 * 15;
    m.FTX2 = 400 * 15;
    m.FTY2 = 350 * 15;
    // This and the image animation below are the highest values the reader takes; stops_data shows
    // 15 and 6 refused.
    m.entryAnim = 14;
    m.imageAnim = 5;
    m.rate = "12";
    m.animateCaption = 1;
    m.buttonCount = 3;
    for (int i = 0; i < 3; ++i) {
        Button &b = m.buttons[size_t(i)];
        b.ButtImage = "b" + std::to_string(i) + ".bmp";
        // The first button starts a file on the CD with an argument and the exit flag, the others
        // open sub-menus with an empty argument. An empty line inside a record is thus part of the
        // sample.
        b.ButtCmd = i == 0 ? "\\setup.exe" : "corv_0" + std::to_string(i) + ".ini";
        b.ButtExit = i == 0;
        b.ButtArg = i == 0 ? "%CD%:\\docs\\a.txt" : "";
        // The byte B6 is also the mark the file uses for a line break, so this text does not come
        // back as it went in; roundTrip allows for that.
        b.ButtDesc = "\x80 euro\r\nand \xb6 mark";
    }
    return m;
}

} // namespace

// Numbers, code page and line coding are checked alone first, then whole files. For those,
// buildMenuText writes the sample, the text is used as it is, altered or cut, and readMenu reads
// it into a menu with known old values. What the reader took, where it stopped and which old
// values survived are then compared.
class TestCoreMenuFile : public QObject {
    Q_OBJECT
private slots:
    void numbers_data()
    {
        QTest::addColumn<QString>("point");
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        QTest::newRow("plain") << "." << QByteArray("42") << true << 42.0;
        // Blanks, tabs and the no-break space of the code page are ignored at both ends, but not
        // between digits, as a later row shows.
        QTest::newRow("blanks around, tab and no-break space") << "." << QByteArray(" \t42\xa0 ") << true << 42.0;
        QTest::newRow("minus") << "." << QByteArray("-2") << true << -2.0;
        QTest::newRow("plus") << "." << QByteArray("+7") << true << 7.0;
        QTest::newRow("fraction") << "." << QByteArray("9.75") << true << 9.75;
        QTest::newRow("comma format takes a comma") << "," << QByteArray("9,75") << true << 9.75;
        // The point is not skipped as a thousands separator: 9.75 is refused, not read as 975.
        QTest::newRow("comma format refuses a point") << "," << QByteArray("9.75") << false << 0.0;
        QTest::newRow("two separators") << "." << QByteArray("1.2.3") << false << 0.0;
        QTest::newRow("exponent") << "." << QByteArray("1e3") << true << 1000.0;
        QTest::newRow("exponent without digits") << "." << QByteArray("1e") << false << 0.0;
        QTest::newRow("empty") << "." << QByteArray("") << false << 0.0;
        QTest::newRow("blank") << "." << QByteArray("   ") << false << 0.0;
        QTest::newRow("a lone minus") << "." << QByteArray("-") << false << 0.0;
        QTest::newRow("text after") << "." << QByteArray("12a") << false << 0.0;
        QTest::newRow("blank inside") << "." << QByteArray("1 2") << false << 0.0;
        QTest::newRow("a word") << "." << QByteArray("True") << false << 0.0;
        // The form is right, but the value overflows a double, and that counts as a failure.
        QTest::newRow("infinity is no number") << "." << QByteArray("1e999") << false << 0.0;
        // Too large for a 32-bit integer, yet below 2 to the power of 53, so a double holds it
        // exactly.
        QTest::newRow("16 digits") << "." << QByteArray("1234567890123456") << true << 1234567890123456.0;
    }
    void numbers()
    {
        QFETCH(QString, point);
        QFETCH(QByteArray, line);
        QFETCH(bool, ok);
        QFETCH(double, value);
        double v = -1;
        // The view takes its length from the byte array and does not depend on a closing zero
        // byte.
        QCOMPARE(parseNumber(std::string_view(line.constData(), size_t(line.size())), format(qPrintable(point)), &v), ok);
        if (ok)
            QCOMPARE(v, value);
    }

    // A host format reads what is not a plain whole number; plain whole
    // numbers never reach it.
    void hostFormat()
    {
        NumberFormat f;
        int asked = 0;
        // Stands in for the host's reader: it counts the calls and knows a single word, so the
        // test can tell who read a line.
        f.parse = [&asked](std::string_view line, double &out) {
            ++asked;
            if (line != "half")
                return false;
            out = 0.5;
            return true;
        };
        double v = 0;
        QVERIFY(parseNumber("half", f, &v));
        QCOMPARE(v, 0.5);
        // The host's refusal is final. A line the built-in reading could take under a point is not
        // tried again.
        QVERIFY(!parseNumber("9.75", f, &v));
        QVERIFY(parseNumber("-12", f, &v));
        QCOMPARE(v, -12.0);
        // The calls were for "half" and "9.75"; -12 was read without asking.
        QCOMPARE(asked, 2);
        // A blank line is refused before the host is asked, so the count stays at 2.
        QVERIFY(!parseNumber("  ", f, &v));
        QCOMPARE(asked, 2);
    }

    void formatting_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("point");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("whole") << 12.0 << "," << QByteArray("12");
        QTest::newRow("negative whole") << -2.0 << "." << QByteArray("-2");
        // The sign of a negative zero is dropped, so the file never shows "-0" for it.
        QTest::newRow("negative zero") << -0.0 << "." << QByteArray("0");
        QTest::newRow("fraction, comma") << 9.75 << "," << QByteArray("9,75");
        QTest::newRow("shortest form") << 0.1 << "." << QByteArray("0.1");
        // The shortest text that reads back as the same double can still need 17 digits, as here.
        QTest::newRow("third of a twip") << 600.0 / 15 + 1.0 / 3 << "." << QByteArray("40.333333333333336");
        QTest::newRow("small") << 1e-5 << "." << QByteArray("1e-05");
        // A whole number of this size is written with an exponent, not as a row of digits.
        QTest::newRow("huge whole") << 1.5e20 << "." << QByteArray("1.5e+20");
    }
    void formatting()
    {
        QFETCH(double, value);
        QFETCH(QString, point);
        QFETCH(QByteArray, text);
        const NumberFormat f = format(qPrintable(point));
        const std::string s = formatNumber(value, f);
        QCOMPARE(QByteArray::fromStdString(s), text);
        double back = 0;
        QVERIFY(parseNumber(s, f, &back));
        // QCOMPARE allows doubles a tiny relative difference, so the exact digits are held by the
        // text column, not by this check.
        QCOMPARE(back, value == 0 ? 0.0 : value);
    }

    void codePage()
    {
        // Every byte has to survive the way to a character and back, including the few that
        // Windows-1252 leaves undefined; otherwise reading and saving a menu could change its
        // text.
        for (int b = 0; b < 256; ++b)
            QCOMPARE(byteOf1252(charOf1252(static_cast<unsigned char>(b))), b);
        // The euro sign and the next character sit between 80 and 9F, where the code page differs
        // from Latin-1, so a plain cast would not find them.
        QCOMPARE(byteOf1252(U'\u20AC'), 0x80);
        QCOMPARE(byteOf1252(U'\u0178'), 0x9F);
        // A character outside the code page gives -1. Cutting it to its low byte would turn this
        // one into 0.
        QCOMPARE(byteOf1252(U'\u0100'), -1);
        QCOMPARE(byteOf1252(U'\U0001F600'), -1);
    }

    void multiline_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("coded");
        QTest::addColumn<QByteArray>("decoded");
        // The literal is split because b is a hexadecimal digit and would otherwise be read as
        // part of the escape. In the coding CR becomes the mark and LF is dropped, so the pair
        // gives one mark.
        QTest::newRow("CR LF") << QByteArray("a\r\nb") << QByteArray("a\xb6" "b") << QByteArray("a\r\nb");
        QTest::newRow("CR alone") << QByteArray("a\rb") << QByteArray("a\xb6" "b") << QByteArray("a\r\nb");
        // No mark is left for it, so the words on both sides run together and the break cannot be
        // restored.
        QTest::newRow("LF alone is dropped") << QByteArray("a\nb") << QByteArray("ab") << QByteArray("ab");
        QTest::newRow("a typed mark comes back a break")
            << QByteArray("a\xb6" "b") << QByteArray("a\xb6" "b") << QByteArray("a\r\nb");
    }
    void multiline()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, coded);
        QFETCH(QByteArray, decoded);
        const std::string c = encodeMultiline(text.toStdString());
        QCOMPARE(QByteArray::fromStdString(c), coded);
        QCOMPARE(QByteArray::fromStdString(decodeMultiline(c)), decoded);
    }

    void header()
    {
        QCOMPARE(menuHeaderLine(), std::string("Corvela Graphic Menu Editor Menu Definition File. Version: 5.0.0"));
        QVERIFY(isMenuHeader(menuHeaderLine()));
        // The beginning is enough; the rest of the line with the version number is not required.
        QVERIFY(isMenuHeader("Corvela Graphic"));
        QVERIFY(!isMenuHeader("Corvela Graph"));
        // A line break does not pass for the blank between the words.
        QVERIFY(!isMenuHeader("Corvela\r\nGraphic"));
        QCOMPARE(buttonImageNotFound(0), std::string("Button 0 image not found!"));
    }

    // The writer's lines, and the reader giving back what was written,
    // under a point and under a comma and at two twips per pixel.
    void roundTrip_data()
    {
        QTest::addColumn<QString>("point");
        QTest::addColumn<int>("twipp");
        QTest::newRow("point, 15") << "." << 15;
        QTest::newRow("comma, 15") << "," << 15;
        QTest::newRow("point, pixels") << "." << 1;
    }
    void roundTrip()
    {
        QFETCH(QString, point);
        QFETCH(int, twipp);
        const NumberFormat f = format(qPrintable(point));
        Menu m = sample();
        if (twipp != 15) { // the same pixels in other twips
            // The division comes first and is exact, since the sample holds multiples of 15: 600 /
            // 15 * 1 gives 40 twips at one twip per pixel, which is still pixel 40.
            for (int *v : {&m.anchorTop, &m.anchorLeft, &m.MNX1, &m.MNY1, &m.MNX2, &m.MNY2, &m.FTX1, &m.FTY1,
                           &m.FTX2, &m.FTY2})
                *v = *v / 15 * twipp;
        }
        const std::string text = buildMenuText(m, twipp, f);
        const std::vector<std::string> l = lines(text);
        // The fixed lines, three records of five lines each, and two empty lines at the end: 48.
        QCOMPARE(l.size(), size_t(31 + 15 + 1 + 1));
        QCOMPARE(l[2], m.caption);
        QCOMPARE(l[4], std::string("3"));
        QCOMPARE(l[6], std::string("40"));
        QCOMPARE(l[11], std::string("-2"));
        QCOMPARE(l[15], std::string("two\xb6lines"));
        QCOMPARE(l[16], "9" + f.decimalPoint + "75");
        QCOMPARE(l[17], std::string("True"));
        QCOMPARE(l[18], std::string("False"));
        // The first record begins at index 31 and its description is the fifth line, 35. The break
        // and the typed mark look the same here.
        QCOMPARE(l[35], std::string("\x80 euro\xb6" "and \xb6 mark"));
        QVERIFY(l[46].empty() && l[47].empty());
        QVERIFY(text.size() >= 4 && text.substr(text.size() - 4) == "\r\n\r\n");

        Menu back;
        back.clearRecords();
        const ReadResult r = readMenu(back, text, twipp, f);
        QVERIFY(r.complete);
        QCOMPARE(r.buttonsRead, 3);
        QCOMPARE(r.fixedTaken, kFixedLines);
        // The expected texts are changed to what the reader can give back: the typed mark has
        // become a line break.
        m.buttons[0].ButtDesc = m.buttons[1].ButtDesc = m.buttons[2].ButtDesc = "\x80 euro\r\nand \r\n mark";
        QCOMPARE(back.caption, m.caption);
        QCOMPARE(back.position, 3);
        QCOMPARE(back.anchorTop, m.anchorTop);
        QCOMPARE(back.MNX1, m.MNX1);
        QCOMPARE(back.DefTextStr, m.DefTextStr);
        QCOMPARE(back.fontSize, 9.75);
        QVERIFY(back.bold && !back.italic && back.underline);
        QCOMPARE(back.FTY2, m.FTY2);
        QCOMPARE(back.entryAnim, 14);
        QCOMPARE(back.rate, m.rate);
        QCOMPARE(back.buttonCount, 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(back.buttons[size_t(i)].ButtCmd, m.buttons[size_t(i)].ButtCmd);
            QCOMPARE(back.buttons[size_t(i)].ButtExit, m.buttons[size_t(i)].ButtExit);
            QCOMPARE(back.buttons[size_t(i)].ButtArg, m.buttons[size_t(i)].ButtArg);
            QCOMPARE(back.buttons[size_t(i)].ButtDesc, m.buttons[size_t(i)].ButtDesc);
        }
        // Writing both menus again also covers the written fields not compared one by one above.
        // The changed descriptions do no harm, since break and mark are coded alike.
        QCOMPARE(buildMenuText(back, twipp, f), buildMenuText(m, twipp, f));
    }

    // A line that cannot be read stops the reader there: what came before
    // is new, that line and everything after keep their old values.
    void stops_data()
    {
        QTest::addColumn<int>("line");  // 1-based line replaced
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("stopLine");
        QTest::addColumn<int>("fixedTaken");
        QTest::newRow("position 5") << 5 << QByteArray("5") << 5 << 4;
        QTest::newRow("position -1") << 5 << QByteArray("-1") << 5 << 4;
        QTest::newRow("gap 101") << 6 << QByteArray("101") << 6 << 5;
        QTest::newRow("anchor not a number") << 7 << QByteArray("x") << 7 << 6;
        // The line is a valid number, but 40000 is above 32767, the largest signed 16-bit value.
        QTest::newRow("orientation beyond 16 bits") << 9 << QByteArray("40000") << 9 << 8;
        QTest::newRow("control area beyond int") << 12 << QByteArray("1e12") << 12 << 11;
        QTest::newRow("text size 0") << 17 << QByteArray("0") << 17 << 16;
        QTest::newRow("text size beyond 2160") << 17 << QByteArray("2161") << 17 << 16;
        QTest::newRow("bold is a word") << 18 << QByteArray("Yes") << 18 << 17;
        QTest::newRow("entry animation 15") << 28 << QByteArray("15") << 28 << 27;
        QTest::newRow("image animation 6") << 29 << QByteArray("6") << 29 << 28;
        QTest::newRow("animate caption 2") << 31 << QByteArray("2") << 31 << 30;
        QTest::newRow("exit flag of the second record") << 39 << QByteArray("x") << 39 << 31;
    }
    void stops()
    {
        QFETCH(int, line);
        QFETCH(QByteArray, text);
        QFETCH(int, stopLine);
        QFETCH(int, fixedTaken);
        std::vector<std::string> l = lines(buildMenuText(sample(), 15));
        l[size_t(line - 1)] = text.toStdString();
        std::string data;
        for (const std::string &s : l)
            data += s + "\r\n";
        // The old values differ from the sample's, so each field shows whether the reader wrote
        // it.
        Menu m;
        m.caption = "old";
        m.rate = "old";
        m.fontSize = 20;
        m.entryAnim = 2;
        m.buttonCount = 7;
        const ReadResult r = readMenu(m, data, 15);
        QVERIFY(!r.complete);
        QCOMPARE(r.stopLine, stopLine);
        QCOMPARE(r.fixedTaken, fixedTaken);
        // Even when the first record was read in full, the button count changes only if the list
        // ends properly.
        QCOMPARE(m.buttonCount, 7);
        QCOMPARE(m.caption, r.took(kLineCaption) ? std::string("Caf\xe9 menu") : std::string("old"));
        QCOMPARE(m.rate, r.took(kLineRate) ? std::string("12") : std::string("old"));
        QCOMPARE(m.fontSize, r.took(17) ? 9.75 : 20.0);
        QCOMPARE(m.entryAnim, r.took(28) ? 14 : 2);
    }

    // Where the button list ends.
    void records_data()
    {
        QTest::addColumn<int>("count");      // records written
        QTest::addColumn<QByteArray>("tail"); // what replaces the end of the file after them
        QTest::addColumn<bool>("complete");
        QTest::addColumn<int>("buttons");    // the button count after the read (7 before)
        QTest::newRow("three and the empty line") << 3 << QByteArray("\r\n\r\n") << true << 3;
        // The data may end right behind a complete record; the empty line is not required.
        QTest::newRow("no empty line at the end") << 3 << QByteArray() << true << 3;
        QTest::newRow("whatever follows the empty line") << 2 << QByteArray("\r\nnot read\r\n") << true << 2;
        QTest::newRow("LF line ends") << 2 << QByteArray("\n") << true << 2;
        // An empty line in place of the first record is no valid list, so the old count of 7
        // stays.
        QTest::newRow("no record at all") << 0 << QByteArray("\r\n") << false << 7;
        QTest::newRow("twenty") << 20 << QByteArray("\r\n") << true << 20;
        // Twenty records are the limit. One more makes the read incomplete; the count is not cut
        // to 20.
        QTest::newRow("twenty-one") << 21 << QByteArray("\r\n") << false << 7;
        QTest::newRow("cut inside a record") << 2 << QByteArray("b2.bmp\r\n\\x.exe\r\n") << false << 7;
    }
    void records()
    {
        QFETCH(int, count);
        QFETCH(QByteArray, tail);
        QFETCH(bool, complete);
        QFETCH(int, buttons);
        Menu w = sample();
        w.buttonCount = 0;
        std::string data = buildMenuText(w, 15);
        // A menu without buttons ends in two empty lines. With them removed, the records below
        // follow directly on the fixed block.
        data.resize(data.size() - 4); // the empty line and the CR LF after it
        if (tail == "\n") {
            std::string lf;
            // Dropping every CR is harmless to the content, because line breaks inside texts are
            // already coded as marks.
            for (char c : data)
                if (c != '\r')
                    lf += c;
            data = lf;
        }
        for (int i = 0; i < count; ++i) {
            const std::string sep = tail == "\n" ? "\n" : "\r\n";
            // The double separator makes the empty argument line. The reader must not take it for
            // the end of the list, which is an empty line where a record would begin.
            data += "b" + std::to_string(i) + ".bmp" + sep + "cmd" + sep + "0" + sep + sep + "desc" + sep;
        }
        data += tail.toStdString();
        Menu m;
        m.buttonCount = 7;
        m.buttons[5].ButtCmd = "left over";
        const ReadResult r = readMenu(m, data, 15);
        QCOMPARE(r.complete, complete);
        QCOMPARE(m.buttonCount, buttons);
        QCOMPARE(r.fixedTaken, kFixedLines);
        QVERIFY(m.buttons[5].ButtCmd != "left over"); // the records are cleared first
        // The entry behind the twentieth exists, but stays empty even when a twenty-first record
        // is in the data.
        QVERIFY(m.buttons[20].ButtImage.empty());
        // Complete records stay in the array after a failed read too: cut inside the third, b0.bmp
        // and b1.bmp are there although the count is still 7.
        for (int i = 0; i < std::min(count, 20); ++i)
            QCOMPARE(m.buttons[size_t(i)].ButtImage, "b" + std::to_string(i) + ".bmp");
    }

    // The end of the data in the middle of the fixed block: the line read
    // last was taken.
    void cutShort()
    {
        const std::vector<std::string> l = lines(buildMenuText(sample(), 15));
        std::string data;
        // Line numbers start at 1, so this copies up to and including the caption, and the data
        // ends right behind it.
        for (int i = 0; i < kLineCaption; ++i)
            data += l[size_t(i)] + "\r\n";
        Menu m;
        m.background = "old.bmp";
        const ReadResult r = readMenu(m, data, 15);
        QVERIFY(!r.complete);
        QVERIFY(r.took(kLineCaption));
        // The line that was not there counts as not taken, and its field keeps the old name, as
        // with a line that cannot be read.
        QVERIFY(!r.took(kLineBackground));
        QCOMPARE(m.caption, std::string("Caf\xe9 menu"));
        QCOMPARE(m.background, std::string("old.bmp"));
    }
};

QTEST_APPLESS_MAIN(TestCoreMenuFile)
#include "tst_coremenufile.moc"
