/*
 * Writes the bitmaps and menu files that the benchmarks measure on into temporary directories.
 * Each constructor builds its menus from benchMenu(), turns them into text with cv::buildMenuText
 * and stores the results through writeBytes, which ends the program on failure. The quiet and
 * browse functions build a directory on first request, keep it in a function-local static and hand
 * out the same one afterwards. Those shared directories are registered through forTheRun and
 * deleted by removeRunFixtures, so references to them must not be used after that call.
 */
#include "benchfix.h"

#include "model/menufile/menufile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QDateTime>
#include <QImage>
#include <QThread>

#include <cstdio>
#include <map>
#include <cstdlib>
#include <vector>

namespace cvbench {

// filePath() in the header spells this name out again, so the two must change together.
const QString MenuDir::kName = QStringLiteral("corvbench.ini");

// rgb is read as 0xRRGGBB; its top byte is ignored, so callers need not supply an alpha.
QByteArray bitmapBytes(int w, int h, unsigned rgb)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(QColor::fromRgb(rgb));
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "BMP");
    return out;
}

// An existing file of that name is replaced. A failed open or a short write exits with status 1,
// so no benchmark runs on an incomplete fixture.
void writeBytes(const QString &dir, const QString &name, const QByteArray &data)
{
    QFile f(dir + QLatin1Char('/') + name);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size()) {
        std::fprintf(stderr, "cvbench: cannot write %s\n", qPrintable(f.fileName()));
        std::exit(1);
    }
}

cv::Menu benchMenu(int buttons)
{
    // Coordinates are stored at 15 units a pixel: the anchor at pixel 10 becomes 150. The same 15
    // is passed to cv::buildMenuText wherever these menus are written.
    const int tw = 15;
    cv::Menu m;
    m.caption = QStringLiteral("Benchmark Disc");
    m.background = QStringLiteral("back.bmp");
    m.position = 0;
    m.gap = 0;
    m.anchorLeft = 10 * tw;
    m.anchorTop = 0;
    m.AlignVal = 0; // a column; twenty buttons run past the bottom edge
    m.MNX1 = 720 * tw;
    m.MNY1 = 10 * tw;
    m.MNX2 = 790 * tw;
    m.MNY2 = 40 * tw;
    m.DefTextStr = QStringLiteral("Point at a button.\r\nIts description shows here.");
    m.fontSize = 10;
    m.MsgC_R = 255;
    m.MsgC_G = 255;
    m.MsgC_B = 255;
    m.FTX1 = 300 * tw;
    m.FTY1 = 500 * tw;
    m.FTX2 = 780 * tw;
    m.FTY2 = 590 * tw;
    m.entryAnim = 7;
    m.rate = QStringLiteral("10");
    m.buttonCount = buttons;
    for (int i = 0; i < buttons; ++i) {
        cv::ButtonRecord &b = m.buttons[i];
        b.ButtImage = QStringLiteral("b%1.bmp").arg(i, 2, 10, QLatin1Char('0'));
        b.ButtCmd = QStringLiteral("\\prog%1\\setup.exe").arg(i);
        b.ButtArg = QStringLiteral("/s");
        b.ButtDesc = QStringLiteral("Installs program %1.\r\nFrom this disc.").arg(i);
    }
    return m;
}

MenuDir::MenuDir(int buttons) : menu(benchMenu(buttons))
{
    if (!tmp.isValid()) {
        std::fprintf(stderr, "cvbench: no temporary directory\n");
        std::exit(1);
    }
    writeBytes(path(), QStringLiteral("back.bmp"), bitmapBytes(800, 600, 0x203060));
    // The step of 8 changes only the blue byte for up to 32 buttons: button 0 is 0x408000, button
    // 19 is 0x408098.
    for (int i = 0; i < buttons; ++i)
        writeBytes(path(), menu.buttons[i].ButtImage, bitmapBytes(200, 60, 0x408000u + unsigned(i) * 8));
    writeBytes(path(), kName, cv::buildMenuText(menu, 15));
}

namespace {
std::vector<std::function<void()>> &runEndActions()
{
    static std::vector<std::function<void()>> actions;
    return actions;
}
} // namespace

void atRunEnd(std::function<void()> f)
{
    runEndActions().push_back(std::move(f));
}

void removeRunFixtures()
{
    // Swapping the list out first means a second call finds nothing to run, so no fixture is
    // deleted twice.
    std::vector<std::function<void()>> actions;
    actions.swap(runEndActions());
    // Being set is enough, whatever the value. The fixtures are then never deleted, and it is
    // their QTemporaryDir destructors that would remove the directories.
    if (qEnvironmentVariableIsSet("CV_BENCH_KEEP_FIXTURES")) {
        std::fprintf(stderr, "CV_BENCH_KEEP_FIXTURES: the fixtures are left in place\n");
        return;
    }
    for (auto it = actions.rbegin(); it != actions.rend(); ++it)
        (*it)();
}

const MenuDir &quietMenuDir()
{
    static const MenuDir *dir = [] {
        auto *d = forTheRun(new MenuDir);
        writeBytes(d->path(), QStringLiteral("CVMenuEd.INI"), "x\r\n"); // not the first use
        // The wait comes after the last write, the flag file, so the whole directory has been
        // still for 3.2 seconds. Later calls skip it.
        QThread::msleep(3200);
        return d;
    }();
    return *dir;
}

BigDir::BigDir(int files)
{
    const QByteArray bmp = bitmapBytes(200, 60, 0x336699);
    cv::Menu m = benchMenu(1);
    m.buttons[0].ButtImage = QStringLiteral("f00001.bmp");
    m.background = QStringLiteral("f00001.bmp");
    const QByteArray menu = cv::buildMenuText(m, 15);
    // Menus and bitmaps share one counter: 20 files give corv00000.ini and corv00010.ini, and
    // bitmaps for the other 18 numbers. The bitmap f00001.bmp that the menus name needs at least
    // two files.
    for (int i = 0; i < files; ++i) {
        if (i % 10 == 0) {
            const QString name = QStringLiteral("corv%1.ini").arg(i, 5, 10, QLatin1Char('0'));
            writeBytes(path(), name, menu);
            if (firstMenu.isEmpty())
                firstMenu = name;
        } else {
            writeBytes(path(), QStringLiteral("f%1.bmp").arg(i, 5, 10, QLatin1Char('0')), bmp);
        }
    }
    writeBytes(path(), QStringLiteral("CVMenuEd.INI"), "x\r\n");
    madeAtMs = QDateTime::currentMSecsSinceEpoch();
}

const BigDir &quietBigDir(int files)
{
    static std::map<int, BigDir *> dirs;
    // A new key gets a null pointer, and the reference lets the assignment below fill the map's
    // own slot.
    BigDir *&d = dirs[files];
    if (!d) {
        d = forTheRun(new BigDir(files));
        // Only the rest of the 3.2 seconds since the last write is slept: if 200 ms have passed,
        // 3000 ms remain.
        const qint64 quietAt = d->madeAtMs + 3200;
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        if (now < quietAt)
            QThread::msleep(quietAt - now);
    }
    return *d;
}

const MenuDir &browseDir(int count)
{
    static std::map<int, MenuDir *> dirs;
    MenuDir *&d = dirs[count];
    if (!d) {
        // The one-button menu brings its own back.bmp and b00.bmp, so the directory holds those
        // besides the count numbered bitmaps.
        d = forTheRun(new MenuDir(1));
        const QByteArray bmp = bitmapBytes(200, 60, 0x884422);
        for (int i = 0; i < count; ++i)
            writeBytes(d->path(), QStringLiteral("img%1.bmp").arg(i, 4, 10, QLatin1Char('0')), bmp);
    }
    return *d;
}

// Subdirectories are not copied. An empty source gives false, as does a name already present in
// the target, since QFile::copy does not overwrite; files copied before a failure stay.
bool copyDir(const QString &from, const QString &to)
{
    const QDir src(from);
    const QStringList files = src.entryList(QDir::Files);
    if (files.isEmpty())
        return false;
    for (const QString &f : files) {
        if (!QFile::copy(src.filePath(f), to + QLatin1Char('/') + f))
            return false;
    }
    return true;
}

DoctorDir::DoctorDir(int menus, int others, bool targetsThere)
{
    writeBytes(tmp.path(), QStringLiteral("back.bmp"), bitmapBytes(800, 600, 0x203060));
    writeBytes(tmp.path(), QStringLiteral("butt.bmp"), bitmapBytes(200, 60, 0x408000));
    QDir(tmp.path()).mkdir(QStringLiteral("Docs"));
    for (int i = 0; i < 20; ++i)
        writeBytes(tmp.path() + QStringLiteral("/Docs"), QStringLiteral("guide%1.pdf").arg(i), "x");
    for (int i = 0; i < others; ++i)
        writeBytes(tmp.path(), QStringLiteral("data%1.dat").arg(i, 5, 10, QLatin1Char('0')), QByteArray());
    if (targetsThere) {
        for (int k = 0; k < 100; ++k) {
            const QString tool = QStringLiteral("tool%1.exe").arg(k);
            if (k % 10 == 9)
                QFile::link(QStringLiteral("tool%1.exe").arg(k - 1), tmp.path() + QLatin1Char('/') + tool);
            else
                writeBytes(tmp.path(), tool, "MZ");
            writeBytes(tmp.path(), QStringLiteral("setup%1.exe").arg(k), "MZ");
        }
    }
    cv::Menu m = benchMenu(4);
    m.background = QStringLiteral("back.bmp");
    for (int i = 0; i < menus; ++i) {
        const QString name = i == 0 ? QStringLiteral("CorvMn.ini") : QStringLiteral("corv%1.ini").arg(i, 4, 10, QLatin1Char('0'));
        for (int b = 0; b < 4; ++b)
            m.buttons[b].ButtImage = QStringLiteral("butt.bmp");
        // With three menus, CorvMn.ini opens corv0001.ini, that opens corv0002.ini, and the last
        // has an empty command, which ends the chain.
        m.buttons[0].ButtCmd = i + 1 < menus ? QStringLiteral("corv%1.ini").arg(i + 1, 4, 10, QLatin1Char('0'))
                                             : QString();
        if (targetsThere) {
            const int k = i % 100;
            // The leading percent sign stays in the command, as only %1 is a place marker for
            // arg(). Menu 5 names %Tool5.exe and menu 105 %TOOL5.EXE, both meaning tool5.exe.
            m.buttons[1].ButtCmd = (i % 200 < 100 ? QStringLiteral("%Tool%1.exe") : QStringLiteral("%TOOL%1.EXE")).arg(k);
            m.buttons[2].ButtCmd = QStringLiteral("\\Setup%1.exe").arg(k);
            m.buttons[3].ButtCmd = QStringLiteral("\\docs\\Guide%1.pdf").arg(i % 20);
        } else {
            // Numbering by menu makes every missing target distinct. Docs exists but holds only
            // guide files, so the Manual names are not found there; BM_CheckMenus relies on
            // exactly three findings a menu.
            m.buttons[1].ButtCmd = QStringLiteral("%Tool%1.exe").arg(i);
            m.buttons[2].ButtCmd = QStringLiteral("\\Setup%1.exe").arg(i);
            m.buttons[3].ButtCmd = QStringLiteral("\\docs\\Manual%1.pdf").arg(i);
        }
        writeBytes(tmp.path(), name, cv::buildMenuText(m, 15));
    }
}

} // namespace cvbench
