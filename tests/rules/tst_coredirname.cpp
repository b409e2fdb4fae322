// Which entry of a directory a name stands for, by the shared rule alone:
// the fold of each unit, the match of two names, the choice between two
// entries that match.

#include "core/dirname.h"

#include <QTest>

using namespace cv::core;

class TestCoreDirName : public QObject {
    Q_OBJECT
private slots:
    void fold_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<int>("folded");
        const auto row = [](const char *name, int unit, int folded) { QTest::newRow(name) << unit << folded; };
        row("A", 'A', 'a');
        row("z stays", 'z', 'z');
        row("@ before A", '@', '@');
        row("[ after Z", '[', '[');
        row("À", 0xC0, 0xE0);
        row("Þ", 0xDE, 0xFE);
        row("× is no letter", 0xD7, 0xD7);
        row("ß has no capital", 0xDF, 0xDF);
        row("Š (Windows-1252 0x8A)", 0x160, 0x161);
        row("Œ (0x8C)", 0x152, 0x153);
        row("Ž (0x8E)", 0x17D, 0x17E);
        row("Ÿ (0x9F)", 0x178, 0xFF);
        row("Ā", 0x100, 0x101);
        row("ā stays", 0x101, 0x101);
        row("dotted I stands for itself", 0x130, 0x130);
        row("Ĺ, after the shift", 0x139, 0x13A);
        row("Ł", 0x141, 0x142);
        row("ŉ has no capital", 0x149, 0x149);
        row("Ŋ, after the shift back", 0x14A, 0x14B);
        row("Ź", 0x179, 0x17A);
        row("Σ", 0x3A3, 0x3C3);
        row("no capital between Ρ and Σ", 0x3A2, 0x3A2);
        row("Я", 0x42F, 0x44F);
        row("Ё", 0x401, 0x451);
        row("the Kelvin sign stands for itself", 0x212A, 0x212A);
        row("fullwidth A stands for itself", 0xFF21, 0xFF21);
    }
    void fold()
    {
        QFETCH(int, unit);
        QFETCH(int, folded);
        QCOMPARE(int(foldNameUnit(char16_t(unit))), folded);
    }

    void choice()
    {
        QVERIFY(namesMatch(u"Back.BMP", u"bACK.bmp"));
        QVERIFY(namesMatch(u"\u00DCber.bmp", u"\u00FCBER.BMP"));
        QVERIFY(!namesMatch(u"strasse.bmp", u"stra\u00DFe.bmp"));
        QVERIFY(!namesMatch(u"back.bmp", u"back.bmp "));
        // That very name wins over any other, else the first by name.
        QVERIFY(betterMatch(u"back.bmp", u"back.bmp", u"Back.bmp"));
        QVERIFY(!betterMatch(u"back.bmp", u"BACK.bmp", u"back.bmp"));
        QVERIFY(betterMatch(u"BACK.BMP", u"Back.bmp", u"back.bmp"));
        QVERIFY(!betterMatch(u"BACK.BMP", u"back.bmp", u"Back.bmp"));
    }
};

QTEST_GUILESS_MAIN(TestCoreDirName)
#include "tst_coredirname.moc"
