// The words a menu is refused with, from the shared rules alone: the
// check and the player both say these, so what is tested here is what
// every front end says.

#include "core/refusal.h"

#include <QTest>

using namespace cv::core;

namespace {

// A sound menu of one button, as bytes, with line `line` (1-based) replaced
// by `text`; a line of -1 cuts the file after its first `cut` lines.
std::string menuBytes(int line = 0, const std::string &text = std::string(), int cut = -1)
{
    Menu m;
    m.background = "Back.bmp";
    m.buttons[0].ButtImage = "B0.bmp";
    m.buttonCount = 1;
    std::string all = buildMenuText(m, kTwipsPerPixel);
    std::string out;
    std::size_t pos = 0;
    std::string_view l;
    for (int n = 1; nextLine(all, pos, &l); ++n) {
        if (cut >= 0 && n > cut)
            break;
        out += n == line ? text : std::string(l);
        out += "\r\n";
    }
    return out;
}

} // namespace

class TestCoreRefusal : public QObject {
    Q_OBJECT
private slots:
    void readStop_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("line");
        QTest::addColumn<QByteArray>("words");
        const auto row = [](const char *name, const std::string &bytes, int line, const char *words) {
            QTest::newRow(name) << QByteArray::fromStdString(bytes) << line << QByteArray(words);
        };
        row("a value out of its range", menuBytes(17, "0"), 17,
            "reading stops here: expected the text size, a number of points above 0, found \"0\"; this line and "
            "everything after it are not read");
        // The found text as one line: control characters and the code
        // page's C1 bytes escaped, its other bytes as they are.
        row("control characters in the line", menuBytes(5, "\t4\x01\x81\xe9"), 5,
            "reading stops here: expected the screen position, a whole number from 0 to 4, found \"\\t4\\x01\\x81\xe9\"; this "
            "line and everything after it are not read");
        row("the file ends early", menuBytes(0, std::string(), 20), 20,
            "the file ends too early: line 21 (the red part of the text colour, a number) is missing; the menu is "
            "read only up to here");
        row("no button record", menuBytes(kFirstRecordLine, std::string()), kFirstRecordLine,
            "the button list is empty: a menu needs at least one button record here");
        {
            // The fixed lines, then one record more than a menu holds.
            std::string many = menuBytes(0, std::string(), kFixedLines);
            for (int i = 0; i < kButtonRecords; ++i)
                many += "B.bmp\r\n\r\n0\r\n\r\n\r\n";
            many += "\r\n";
            row("more records than a menu holds", many, recordLine(kMaxButtons),
                "a menu holds at most 20 buttons; reading stops at this record and everything after it is not read");
        }
    }
    void readStop()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, line);
        QFETCH(QByteArray, words);
        const std::string data = bytes.toStdString();
        Menu m;
        const ReadResult r = readMenu(m, data, kTwipsPerPixel);
        QVERIFY(!r.complete);
        const ReadStop s = cv::core::readStop(data, r, kTwipsPerPixel, NumberFormat());
        QCOMPARE(s.line, line);
        QCOMPARE(QByteArray::fromStdString(s.words), words);
    }

    void bitmapRefusal_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("problem"); // a FileProblem; -1: the file is a BMP that does not decode
        QTest::addColumn<QByteArray>("shown");
        QTest::addColumn<QByteArray>("words");
        const int missing = int(FileProblem::Missing);
        QTest::newRow("not named") << -1 << QByteArray() << missing << QByteArray()
                                   << QByteArray("no background bitmap is named");
        QTest::newRow("a path") << 2 << QByteArray("..\\b.bmp") << missing << QByteArray()
                                << QByteArray("the bitmap of button 2 \"..\\b.bmp\" must be a bare file name in the "
                                              "program directory, without a path");
        QTest::newRow("not there") << -1 << QByteArray("Back.bmp") << missing << QByteArray()
                                   << QByteArray("the background bitmap \"Back.bmp\" is not in the program directory");
        QTest::newRow("a directory, by its name on disk")
            << 0 << QByteArray("b.bmp") << int(FileProblem::Directory) << QByteArray("B.BMP")
            << QByteArray("the bitmap of button 0 \"B.BMP\" is a directory, not a file");
        QTest::newRow("does not decode") << -1 << QByteArray("Back.bmp") << -1 << QByteArray()
                                         << QByteArray("the background bitmap \"Back.bmp\" is a BMP bitmap that cannot "
                                                       "be decoded (damaged or cut short, or too little memory)");
    }
    void bitmapRefusal()
    {
        QFETCH(int, button);
        QFETCH(QByteArray, name);
        QFETCH(int, problem);
        QFETCH(QByteArray, shown);
        QFETCH(QByteArray, words);
        BitmapCheck c = bitmapFileProblem(problem < 0 ? FileProblem::None : FileProblem(problem));
        if (problem < 0)
            c.verdict = BitmapCheck::Verdict::Damaged;
        QCOMPARE(QByteArray::fromStdString(cv::core::bitmapRefusal(button, name.toStdString(), c, shown.toStdString())),
                 words);
    }
};

QTEST_GUILESS_MAIN(TestCoreRefusal)
#include "tst_corerefusal.moc"
