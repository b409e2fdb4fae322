// Writes the fuzzing seeds: menus made by the editor's own writer, from a
// plain one-button menu to twenty buttons with every value at its edge.
//
//   cvseedgen DIR

#include "model/menu.h"
#include "model/menufile/menufile.h"

#include <QDir>
#include <QFile>
#include <QLocale>

#include <cstdio>
#include <functional>

namespace {

// The menu each seed starts from: one button, its texts filled in and its positions whole pixels
// at 15 twips each, so that a seed's edit only has to set what that seed is about.
cv::Menu base()
{
    cv::Menu m;
    // 40 * tw is 600 twips, 40 pixels at 15 twips each. The factor stays 15 for a seed written
    // with 12 as well, where the same 600 come to 50 pixels.
    const int tw = 15;
    m.caption = QStringLiteral("Seed Disc");
    m.background = QStringLiteral("SeedBack.bmp");
    m.gap = 8;
    m.anchorLeft = 40 * tw;
    m.anchorTop = 100 * tw;
    m.MNX1 = 560 * tw;
    m.MNY1 = 10 * tw;
    m.MNX2 = 630 * tw;
    m.MNY2 = 40 * tw;
    m.DefTextStr = QStringLiteral("Point at a button.");
    m.fontSize = 10;
    m.MsgC_R = 255;
    m.MsgC_G = 255;
    m.MsgC_B = 255;
    m.FTX1 = 250 * tw;
    m.FTY1 = 380 * tw;
    m.FTX2 = 620 * tw;
    m.FTY2 = 460 * tw;
    m.rate = QStringLiteral("10");
    m.buttonCount = 1;
    m.buttons[0].ButtImage = QStringLiteral("Seed0.bmp");
    m.buttons[0].ButtCmd = QStringLiteral("\\setup\\setup.exe");
    m.buttons[0].ButtDesc = QStringLiteral("Installs the programs.");
    return m;
}

// Sets the button count and overwrites the first n records; later ones stay as they are. The
// caller keeps n within the record array; 20 is the largest used here.
void fillButtons(cv::Menu &m, int n)
{
    m.buttonCount = n;
    for (int i = 0; i < n; ++i) {
        cv::ButtonRecord &b = m.buttons[i];
        b.ButtImage = QStringLiteral("Seed%1.bmp").arg(i);
        // Commands go round in threes: 0 gets an address, 1 gets corvsub1.ini, 2 gets none, 3 an
        // address again. Together with the argument on each fourth button the pattern repeats
        // after 12.
        b.ButtCmd = i % 3 == 0 ? QStringLiteral("http://www.example.com/")
                  : i % 3 == 1 ? QStringLiteral("corvsub%1.ini").arg(i)
                               : QString();
        b.ButtExit = i % 2;
        b.ButtArg = i % 4 == 0 ? QStringLiteral("/quiet") : QString();
        // Two lines, so the writer has to carry a line break inside a text.
        b.ButtDesc = QStringLiteral("Button %1\r\nsecond line").arg(i);
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: cvseedgen DIR\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(dir);

    struct Seed {
        const char *name;
        std::function<void(cv::Menu &)> edit;
        QLocale loc;
        int twipp;
    };
    const QLocale c = QLocale::c();
    const QLocale de(QLocale::German, QLocale::Germany);
    const Seed seeds[] = {
        {"plain", [](cv::Menu &) {}, c, 15},
        {"four-buttons", [](cv::Menu &m) { fillButtons(m, 4); }, c, 15},
        {"twenty-buttons", [](cv::Menu &m) { fillButtons(m, 20); }, c, 15},
        {"styles-and-edges",
         [](cv::Menu &m) {
             fillButtons(m, 3);
             // 4, 100, 14 and 5 (position, gap and the two animations) are the highest values the
             // fuzz target's range check lets through.
             m.position = 4;
             m.gap = 100;
             m.AlignVal = 1;
             // Minus 30 twips, two pixels at 15: a coordinate below zero.
             m.MNX1 = -2 * 15;
             m.bold = m.italic = m.underline = true;
             m.entryAnim = 14;
             m.imageAnim = 5;
             m.animateCaption = 1;
             m.fontSize = 8.25;
         },
         c, 15},
        {"fractions-comma",
         [](cv::Menu &m) {
             m.fontSize = 9.75;
             // 1501 is no multiple of 12 (125 pixels and one twip left over), and the 7 below is
             // less than one pixel.
             m.anchorTop = 1501;
             m.anchorLeft = 7;
         },
         de, 12},
        {"western-text",
         [](cv::Menu &m) {
             // The euro sign, like the dash and curly quotes below, is in Windows-1252 but not in
             // Latin-1.
             m.caption = QStringLiteral("Caf\u00e9 \u20ac \u00a9 \u00b6 done");
             m.DefTextStr = QStringLiteral("Line one\r\nLine two\r\n\r\nLine \u00e4\u00f6\u00fc");
             m.buttons[0].ButtDesc = QStringLiteral("\u00bfQu\u00e9?\r\n\u2013 \u201cquoted\u201d");
         },
         c, 15},
        {"empty-texts",
         [](cv::Menu &m) {
             // Texts are emptied, but button 0 keeps its image name, by which the fuzz target
             // counts a record as begun.
             m.caption.clear();
             m.background.clear();
             m.DefTextStr.clear();
             m.rate.clear();
             m.buttons[0].ButtCmd.clear();
             m.buttons[0].ButtDesc.clear();
         },
         c, 15},
    };
    for (const Seed &s : seeds) {
        // Made anew for each seed, so that no edit carries over to the next.
        cv::Menu m = base();
        s.edit(m);
        QFile f(dir + QLatin1Char('/') + QString::fromLatin1(s.name) + QStringLiteral(".ini"));
        // Opening for writing empties a file of the same name. The first failure ends the run, and
        // the seeds written before it stay.
        if (!f.open(QIODevice::WriteOnly) || f.write(cv::buildMenuText(m, s.twipp, s.loc)) < 0) {
            std::fprintf(stderr, "cvseedgen: cannot write %s\n", s.name);
            return 1;
        }
    }
    return 0;
}
