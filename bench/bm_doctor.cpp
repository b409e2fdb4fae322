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

void BM_CheckMenus(benchmark::State &state)
{
    static std::map<int, DoctorDir *> dirs;
    DoctorDir *&d = dirs[int(state.range(0))];
    if (!d)
        d = forTheRun(new DoctorDir(int(state.range(0)), 10000));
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
        auto *m = forTheRun(new MenuDir(4));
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
