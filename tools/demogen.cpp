// Draws the demo program directory: a background, four button bitmaps, the
// notes its first button opens and the menu "CorvMn.ini" that uses them.
// Everything is drawn here. Every command leads to something the directory
// holds (or to the web and mail), so the demo passes the check and makes a
// CD image as it is.

#include "model/drawnart.h"
#include "model/menu.h"
#include "model/menufile/menufile.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <cstdio>

namespace {

// Builds a small menu directory from code alone: main() saves the bitmap painted here and four
// button bitmaps, fills a cv::Menu that names those files, then writes the notes and the menu
// file. One success flag runs through these steps, and the menu file is opened only if it still
// holds, so a failed bitmap or note leaves no newly written menu.
QImage background()
{
    QImage img(640, 480, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, 480);
    g.setColorAt(0, QColor(18, 40, 86));
    g.setColorAt(1, QColor(6, 12, 30));
    p.fillRect(img.rect(), g);
    p.setRenderHint(QPainter::Antialiasing);
    // a disc rising over the horizon
    QRadialGradient disc(470, 300, 220);
    // The alpha falls to 0 at radius 220, so filling the whole image with this gradient leaves the
    // sky beyond the disc unchanged.
    disc.setColorAt(0, QColor(255, 200, 90, 220));
    disc.setColorAt(0.5, QColor(220, 110, 60, 90));
    disc.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(img.rect(), disc);
    p.setPen(QPen(QColor(255, 255, 255, 40), 1));
    // The square widens the gaps downwards like a receding plane: y is 330, 331, 334, 339 and so
    // on to 451 for i = 11, still inside the 480 rows.
    for (int i = 0; i < 12; ++i)
        p.drawLine(0, 330 + i * i * 1, 640, 330 + i * i * 1);
    cv::drawTitle(p, QColor(235, 240, 255), QStringLiteral("Demo Disc"), 26,
                  QStringLiteral("Start-up menu made with the menu editor"), 70);
    return img;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: cvdemogen DIR\n");
        return 2;
    }
    // Has to come before the QGuiApplication, which picks its platform when constructed; offscreen
    // lets the text be drawn without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString dir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(dir);

    struct B {
        const char *file, *label, *cmd, *desc;
        QColor color;
        int exit;
    };
    const B buttons[] = {
        {"DemoRead.bmp", "Read Me", "%ReadMe.txt",
         "Opens the notes on this disc.", QColor(40, 140, 70), 0},
        {"DemoWeb.bmp", "Web Site", "http://www.example.com/", "Opens our web site.",
         QColor(40, 90, 170), 0},
        {"DemoMail.bmp", "Write to Us", "mailto:info@example.com", "Sends us an e-mail.",
         QColor(150, 90, 30), 0},
        {"DemoExit.bmp", "Exit", "", "Closes this menu.", QColor(150, 40, 40), 0},
    };

    bool ok = background().save(dir + QStringLiteral("/DemoBack.bmp"), "BMP");
    cv::Menu m;
    const int tw = cv::core::kTwipsPerPixel;
    m.caption = QStringLiteral("Demo Disc");
    m.background = QStringLiteral("DemoBack.bmp");
    m.position = 0;
    m.gap = 12;
    // Positions are pixels times tw, and buildMenuText() gets the same tw below; gap and fontSize
    // are set unscaled.
    m.anchorLeft = 40 * tw;
    m.anchorTop = 140 * tw;
    m.AlignVal = 0;
    m.MNX1 = 560 * tw;
    m.MNY1 = 10 * tw;
    m.MNX2 = 630 * tw;
    m.MNY2 = 40 * tw;
    m.DefTextStr = QStringLiteral("Welcome to the demo disc.\r\nPoint at a button to learn more.");
    m.fontSize = 12;
    m.bold = true;
    m.MsgC_R = 255;
    m.MsgC_G = 240;
    m.MsgC_B = 200;
    m.FTX1 = 250 * tw;
    m.FTY1 = 380 * tw;
    m.FTX2 = 620 * tw;
    m.FTY2 = 460 * tw;
    m.entryAnim = 4;
    m.imageAnim = 0;
    m.rate = QStringLiteral("10");
    m.animateCaption = 0;
    // Must agree with the entries in the buttons array and the loop bound below.
    m.buttonCount = 4;
    for (int i = 0; i < 4; ++i) {
        const B &b = buttons[i];
        // save() stands before "&& ok", so each bitmap is attempted even after a failure, while an
        // earlier failure still sticks.
        ok = cv::drawnButton(QSize(180, 44), QColor(10, 20, 45), b.color, 10, 12, QString::fromUtf8(b.label))
                  .save(dir + QLatin1Char('/') + QString::fromLatin1(b.file), "BMP") && ok;
        m.buttons[i].ButtImage = QString::fromLatin1(b.file);
        m.buttons[i].ButtCmd = QString::fromLatin1(b.cmd);
        m.buttons[i].ButtExit = b.exit;
        // A bare CR in a description becomes CR LF; one already written as CR LF would end up with
        // a second LF.
        m.buttons[i].ButtDesc = QString::fromUtf8(b.desc).replace(QLatin1Char('\r'), QStringLiteral("\r\n"));
    }
    // The name has to match the first button's command, "%ReadMe.txt".
    QFile notes(dir + QStringLiteral("/ReadMe.txt"));
    ok = notes.open(QIODevice::WriteOnly)
        && notes.write("Demo Disc\r\n\r\nThis disc shows a start-up menu made with the menu editor.\r\n"
                       "Its buttons open these notes, a web site and an e-mail, and close the menu.\r\n")
            > 0
        && ok;
    notes.close();
    QFile f(dir + QLatin1Char('/') + cv::kStartMenu);
    if (!ok || !f.open(QIODevice::WriteOnly) || f.write(cv::buildMenuText(m, tw)) < 0) {
        std::fprintf(stderr, "cvdemogen: cannot write the demo into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
