/*
 * Makes a starter menu folder by building each file's bytes in memory, then writing them one after
 * another. makeStarterMenu first holds the folder against starterNames and holdsMenus, then
 * collects drawn bitmaps, texts, the manual and the menu, and takes its own files back if a write
 * fails. One button table feeds the bitmaps, the menu's entries and the names checked, so these
 * stay in step.
 */
#include "newmenu.h"

#include "document/installation.h"
#include "model/dirlisting.h"
#include "model/drawnart.h"
#include "model/menu.h"
#include "model/menufile/menufile.h"
#include "model/safefile.h"
#include "model/wholefile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

namespace cv {

namespace {

const QString kBack = QStringLiteral("StartBack.bmp");
const QString kReadMe = QStringLiteral("ReadMe.txt");
const QString kManual = QStringLiteral("CorvMn.html");
const QString kManualPictures = QStringLiteral("CorvMn-help");

// The strings go through QString::fromLatin1, so they must stay within Latin-1. The label is only
// drawn into the bitmap; file, command and description go into the menu.
struct StarterButton {
    const char *file, *label, *command, *description;
    QColor color;
};

// The order of rows is the order of the menu's buttons. A new row also gets its bitmap written and
// its file name checked for in the target folder without further changes.
const StarterButton kButtons[] = {
    {"StartRead.bmp", "Read Me", "ReadMe.txt", "Shows what is on this disc.", QColor(40, 120, 80)},
    {"StartWeb.bmp", "Web Site", "http://www.example.com/", "Opens the web site.", QColor(40, 90, 160)},
    {"StartExit.bmp", "Exit", "", "Closes this menu.", QColor(150, 50, 40)},
};

QImage starterBackground()
{
    QImage img(640, 480, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, 640, 480);
    g.setColorAt(0, QColor(30, 60, 70));
    g.setColorAt(1, QColor(10, 20, 28));
    p.fillRect(img.rect(), g);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(255, 255, 255, 30), 2));
    // Circles around the bottom right corner, so only a quarter of each can fall on the picture.
    // The radii run 80, 140 and so on to 680, short of the 800 pixel diagonal, which leaves the
    // top left corner plain.
    for (int r = 80; r < 700; r += 60)
        p.drawEllipse(QPoint(640, 480), r, r);
    drawTitle(p, QColor(230, 240, 240), QStringLiteral("My Disc"), 24,
              QStringLiteral("Replace this background with a picture of your own"), 72);
    return img;
}

// Encodes to memory rather than to a file, so that a bitmap is written and undone the same way as
// the texts.
QByteArray bmp(const QImage &img)
{
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "BMP");
    return out;
}

// Places are given in pixels of the 640 by 480 background and multiplied by twipp: at 10 twips a
// pixel, the left anchor of 40 is stored as 400. The gap and font size are stored unscaled.
// buildMenuText must be given the same twipp.
Menu starterMenu(int twipp)
{
    Menu m;
    m.caption = QStringLiteral("My Disc");
    m.background = kBack;
    m.position = 0;
    m.gap = 14;
    m.anchorLeft = 40 * twipp;
    m.anchorTop = 150 * twipp;
    m.AlignVal = 0;
    m.MNX1 = 560 * twipp;
    m.MNY1 = 10 * twipp;
    m.MNX2 = 630 * twipp;
    m.MNY2 = 40 * twipp;
    m.DefTextStr = QStringLiteral("Point at a button to learn more.");
    m.fontSize = 12;
    m.bold = true;
    m.MsgC_R = 240;
    m.MsgC_G = 240;
    m.MsgC_B = 220;
    // A box 370 by 80 pixels, from 250 to 620 across and 380 to 460 down, which keeps it inside
    // the background.
    m.FTX1 = 250 * twipp;
    m.FTY1 = 380 * twipp;
    m.FTX2 = 620 * twipp;
    m.FTY2 = 460 * twipp;
    m.entryAnim = 0;
    m.imageAnim = 0;
    m.rate = QStringLiteral("10");
    m.animateCaption = 0;
    m.buttonCount = int(std::size(kButtons));
    for (int i = 0; i < m.buttonCount; ++i) {
        m.buttons[i].ButtImage = QString::fromLatin1(kButtons[i].file);
        m.buttons[i].ButtCmd = QString::fromLatin1(kButtons[i].command);
        m.buttons[i].ButtDesc = QString::fromLatin1(kButtons[i].description);
    }
    return m;
}

// One file of the starter: its bare name (or name below DIR) and bytes.
struct Output {
    QString name;
    QByteArray data;
};

} // namespace

// Includes the manual and its picture folder even when no manual will be copied, so a folder
// holding just one of these is refused too.
QStringList starterNames()
{
    QStringList names{kBack};
    for (const StarterButton &b : kButtons)
        names << QString::fromLatin1(b.file);
    names << kReadMe << kStartMenu << kManual << kManualPictures;
    return names;
}

// An empty result is not an error: makeStarterMenu then leaves out the manual and its pictures.
QString manualForNewFolders()
{
    if (runsInstalled())
        return installedManual();
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/demo/") + kManual;
    return QFileInfo(beside).isFile() ? beside : QString();
}

bool holdsMenus(const QString &dir)
{
    // QDir matches name filters without regard to case unless told otherwise, so "MENU.INI" is
    // found as well; Hidden adds names that begin with a dot.
    const QStringList inis = QDir(dir).entryList({QStringLiteral("*.ini")}, QDir::Files | QDir::Hidden,
                                                 QDir::Name | QDir::IgnoreCase);
    for (const QString &name : inis) {
        SafeFile f;
        QByteArray head;
        // The start of the file is enough to judge its header. A file that cannot be opened or
        // read does not count as a menu, and the search goes on.
        if (f.open(dir + QLatin1Char('/') + name, -1, dir) && f.read(&head, 256) && isMenuHeader(head))
            return true;
    }
    return false;
}

int makeStarterMenu(const QString &dirPath, const QString &manual, QString *why)
{
    const QString dir = QDir::cleanPath(QDir(dirPath).absolutePath());
    const QString shown = QDir::toNativeSeparators(dir);
    const QFileInfo di(dir);
    if (di.exists() && !di.isDir()) {
        *why = QCoreApplication::translate("cv::NewMenu", "%1 is not a folder.").arg(shown);
        return 2;
    }
    if (di.isDir()) {
        // Nothing of the author's is replaced: any name the starter would
        // write, in any letter case, or any menu, refuses the folder.
        const DirListing there(dir);
        for (const QString &name : starterNames()) {
            const QString have = there.find(name);
            if (!have.isEmpty()) {
                *why = QCoreApplication::translate("cv::NewMenu", "%1 already holds %2: a new menu folder is made only where its "
                                      "files are not there yet.")
                           .arg(shown, have);
                return 2;
            }
        }
        // Catches menus under names the starter does not use, such as "Other.ini", which the loop
        // above lets through.
        if (holdsMenus(dir)) {
            *why = QCoreApplication::translate("cv::NewMenu", "%1 already holds menus: open one of them instead.").arg(shown);
            return 2;
        }
    }

    const int twipp = core::kTwipsPerPixel;
    // Filled completely before the disk is touched, so a manual that cannot be read returns
    // without anything to undo.
    std::vector<Output> out;
    out.push_back({kBack, bmp(starterBackground())});
    for (const StarterButton &b : kButtons) {
        const QImage button = drawnButton(QSize(170, 40), QColor(20, 40, 50), b.color, 9, 11, QString::fromLatin1(b.label));
        out.push_back({QString::fromLatin1(b.file), bmp(button)});
    }
    out.push_back({kReadMe, QByteArrayLiteral(
                                "This is the read-me of the disc. Put the files of your disc into\r\n"
                                "this folder and give each button of the menu the file it opens.\r\n")});
    if (!manual.isEmpty()) {
        QByteArray html;
        SafeFile f;
        if (!f.open(manual) || !f.read(&html)) {
            *why = QCoreApplication::translate("cv::NewMenu", "The manual %1 cannot be read: it %2.")
                       .arg(QDir::toNativeSeparators(manual), SafeFile::reason(f.verdict()));
            return 1;
        }
        out.push_back({kManual, html});
        const QString pictures = QFileInfo(manual).absolutePath() + QLatin1Char('/') + kManualPictures;
        // A missing picture folder gives an empty list, and the manual is then copied alone.
        // Folders inside it are not followed.
        const QStringList files = QDir(pictures).entryList(QDir::Files, QDir::Name);
        for (const QString &name : files) {
            QByteArray data;
            SafeFile p;
            if (!p.open(pictures + QLatin1Char('/') + name) || !p.read(&data)) {
                *why = QCoreApplication::translate("cv::NewMenu", "The manual's picture %1 cannot be read.")
                           .arg(QDir::toNativeSeparators(pictures + QLatin1Char('/') + name));
                return 1;
            }
            // The slash in the name is what tells the writing loop to make the picture folder
            // first.
            out.push_back({kManualPictures + QLatin1Char('/') + name, data});
        }
    }
    // The menu last: until it is there, the folder holds no menu.
    out.push_back({kStartMenu, buildMenuText(starterMenu(twipp), twipp)});

    // Written one whole file at a time; a failure takes back what was
    // written, and the folders made for it.
    const bool madeDir = !di.exists();
    // Set only once this run has made the folder, so that undo leaves alone one it did not make.
    bool madePictures = false;
    QStringList written;
    // Captures by reference and so sees what had been written when it is called. Files go first,
    // then the picture folder, then the folder itself, because rmdir removes only empty folders;
    // one that has gained a foreign file meanwhile stays.
    const auto undo = [&] {
        for (const QString &name : written)
            QFile::remove(dir + QLatin1Char('/') + name);
        if (madePictures)
            QDir(dir).rmdir(kManualPictures);
        if (madeDir)
            QDir().rmdir(dir);
    };
    if (madeDir && !QDir().mkpath(dir)) {
        *why = QCoreApplication::translate("cv::NewMenu", "The folder %1 cannot be made.").arg(shown);
        return 1;
    }
    for (const Output &o : out) {
        if (o.name.contains(QLatin1Char('/')) && !madePictures) {
            // Made once, at the first picture. mkdir also fails when the folder exists already,
            // which the name check above has ruled out unless it appeared since.
            if (!QDir(dir).mkdir(kManualPictures)) {
                *why = QCoreApplication::translate("cv::NewMenu", "The folder %1 cannot be made.")
                           .arg(QDir::toNativeSeparators(dir + QLatin1Char('/') + kManualPictures));
                undo();
                return 1;
            }
            madePictures = true;
        }
        int err = 0;
        if (!writeWholeFile(dir + QLatin1Char('/') + o.name, o.data, &err)) {
            *why = QCoreApplication::translate("cv::NewMenu", "%1 cannot be written. %2")
                       .arg(QDir::toNativeSeparators(dir + QLatin1Char('/') + o.name), writeFailureReason(err));
            undo();
            return 1;
        }
        // Noted only after a successful write, so undo removes no file whose write was not
        // reported as done.
        written << o.name;
    }
    return 0;
}

} // namespace cv
