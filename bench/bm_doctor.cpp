// The menu check over many menus and files, and the canvas switching
// between large backgrounds it has seen before.

#include "benchfix.h"

#include "app/startup.h"
#include "document/editor.h"
#include "model/doctor.h"
#include "model/menufile/menufile.h"
#include "platform/fakedesktop.h"
#include "ui/canvas/form1.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>

#include <map>

using namespace cv;
using namespace cvbench;

namespace {

// A program directory of `menus` menus chained by sub-menu buttons from
// CorvMn.ini, each with three more buttons whose targets are missing (one
// beside the menus, one below the CD root, one in a directory of the CD),
// and 10,000 other files.
struct DoctorDir {
    explicit DoctorDir(int menus)
    {
        writeBytes(tmp.path(), QStringLiteral("back.bmp"), bitmapBytes(800, 600, 0x203060));
        writeBytes(tmp.path(), QStringLiteral("butt.bmp"), bitmapBytes(200, 60, 0x408000));
        QDir(tmp.path()).mkdir(QStringLiteral("Docs"));
        for (int i = 0; i < 20; ++i)
            writeBytes(tmp.path() + QStringLiteral("/Docs"), QStringLiteral("guide%1.pdf").arg(i), "x");
        for (int i = 0; i < 10000; ++i)
            writeBytes(tmp.path(), QStringLiteral("data%1.dat").arg(i, 5, 10, QLatin1Char('0')), QByteArray());
        Menu m = benchMenu(4);
        m.background = QStringLiteral("back.bmp");
        for (int i = 0; i < menus; ++i) {
            const QString name = i == 0 ? QStringLiteral("CorvMn.ini") : QStringLiteral("corv%1.ini").arg(i, 4, 10, QLatin1Char('0'));
            for (int b = 0; b < 4; ++b)
                m.buttons[b].ButtImage = QStringLiteral("butt.bmp");
            m.buttons[0].ButtCmd = i + 1 < menus ? QStringLiteral("corv%1.ini").arg(i + 1, 4, 10, QLatin1Char('0'))
                                                 : QString();
            m.buttons[1].ButtCmd = QStringLiteral("%Tool%1.exe").arg(i);
            m.buttons[2].ButtCmd = QStringLiteral("\\Setup%1.exe").arg(i);
            m.buttons[3].ButtCmd = QStringLiteral("\\docs\\Manual%1.pdf").arg(i);
            writeBytes(tmp.path(), name, buildMenuText(m, 15));
        }
    }
    QTemporaryDir tmp;
};

void BM_CheckMenus(benchmark::State &state)
{
    static std::map<int, DoctorDir *> dirs;
    DoctorDir *&d = dirs[int(state.range(0))];
    if (!d)
        d = new DoctorDir(int(state.range(0)));
    qsizetype findings = 0;
    for (auto _ : state) {
        const QList<Finding> fs = checkMenus(d->tmp.path(), QString(), QLocale::c());
        findings = fs.size();
        benchmark::DoNotOptimize(fs.constData());
    }
    // Three missing targets a menu, nothing else.
    if (findings != 3 * state.range(0))
        state.SkipWithError(qPrintable(QStringLiteral("%1 findings, not three a menu").arg(findings)));
    state.counters["findings"] = double(findings);
}

// The settings window's background box switching between two backgrounds of
// 2000 x 1500 that the canvas has shown before: set the name, ask for the
// background again, lay out.
void BM_BackgroundSwitch(benchmark::State &state)
{
    static const MenuDir *dir = [] {
        auto *m = new MenuDir(4);
        for (int i = 0; i < 10; ++i)
            writeBytes(m->path(), QStringLiteral("bg%1.bmp").arg(i), bitmapBytes(2000, 1500, 0x102030u * unsigned(i + 1)));
        writeBytes(m->path(), QStringLiteral("CVMenuEd.INI"), "x\r\n");
        return m;
    }();
    FakeDesktop desk;
    Editor ed(desk);
    StartOptions o;
    o.programDir = dir->path();
    o.commandLine = MenuDir::kName;
    if (!startup(ed, o)) {
        state.SkipWithError("start-up failed");
        return;
    }
    auto show = [&ed](const QString &bg) {
        ed.menu.background = bg;
        ed.doc.NoImage = true;
        ed.form1->GoForIt3();
    };
    const QString a = QStringLiteral("bg0.bmp"), b = QStringLiteral("bg1.bmp");
    show(a);
    show(b);
    QCoreApplication::processEvents();
    const int reads = ed.form1->pictureReads();
    bool atA = false;
    for (auto _ : state) {
        show(atA ? b : a);
        atA = !atA;
    }
    if (ed.form1->pictureReads() != reads)
        state.SkipWithError("a background seen before was decoded again");
    if (ed.form1->size() != QSize(2000, 1500))
        state.SkipWithError("the canvas is not the background's size");
    // Not timed: what the cache holds after ten different backgrounds.
    for (int i = 0; i < 10; ++i)
        show(QStringLiteral("bg%1.bmp").arg(i));
    state.counters["cache_MiB"] = double(ed.form1->pictureCacheBytes()) / (1024.0 * 1024.0);
}

} // namespace

BENCHMARK(BM_CheckMenus)->Arg(100)->Arg(1000)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BackgroundSwitch)->UseRealTime()->Unit(benchmark::kMillisecond);
