// The settings window's 2 s refresh of the file lists, nothing changed.

#include "benchfix.h"
#include "statcount.h"

#include "app/startup.h"
#include "document/editor.h"
#include "platform/fakedesktop.h"
#include "ui/settings/form2.h"

#include <benchmark/benchmark.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QTimer>

#include <ctime>

using namespace cv;
using namespace cvbench;

namespace {

// The editor as the author starts it on the first menu of DIR.
struct StartedEditor {
    explicit StartedEditor(const BigDir &dir)
    {
        StartOptions o;
        o.programDir = dir.path();
        o.commandLine = dir.firstMenu;
        ok = cv::startup(ed, o);
    }
    FakeDesktop desk;
    Editor ed{desk};
    bool ok = false;
};

void BM_RefreshUnchanged(benchmark::State &state)
{
    StartedEditor started(quietBigDir(int(state.range(0))));
    Editor &ed = started.ed;
    if (!started.ok) {
        state.SkipWithError("start-up failed");
        return;
    }
    ed.form2->Timer2->stop(); // the benchmark runs the ticks
    QCoreApplication::processEvents();
    ed.form2->refreshFileLists();
    const int menus = ed.form2->Combo4->count();
    if (menus != int(state.range(0)) / 10) {
        state.SkipWithError("the menu list is not complete");
        return;
    }
    for (auto _ : state)
        ed.form2->refreshFileLists();
    if (ed.form2->Combo4->count() != menus)
        state.SkipWithError("the menu list changed");
}

double cpuNow()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The editor left alone with 1000 menus (and 9000 bitmaps) in its program
// directory: what its settings window's 2 s timer costs. The timer runs
// as the editor runs it, only without the wait between its ticks; the
// counters are the stat calls of one tick and the processor time that
// idling takes per second at one tick every 2 s.
void BM_IdleTick(benchmark::State &state)
{
    StartedEditor started(quietBigDir(10000));
    Editor &ed = started.ed;
    if (!started.ok) {
        state.SkipWithError("start-up failed");
        return;
    }
    QCoreApplication::processEvents();
    int ticks = 0;
    QObject::connect(ed.form2->Timer2, &QTimer::timeout, [&ticks] { ++ticks; });
    ed.form2->Timer2->start(0);
    // Settled: the first ticks after start-up may list the directory.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    const int menus = ed.form2->Combo4->count();
    ticks = 0;
    const long long stats0 = statCalls();
    const double cpu0 = cpuNow();
    for (auto _ : state) {
        const int before = ticks;
        while (ticks == before)
            QCoreApplication::processEvents();
    }
    const double cpu = cpuNow() - cpu0;
    const long long stats = statCalls() - stats0;
    ed.form2->Timer2->stop();
    if (menus != 1000 || ed.form2->Combo4->count() != menus) {
        state.SkipWithError("the menu list is not the 1000 menus");
        return;
    }
    state.counters["stats_per_tick"] = ticks ? double(stats) / ticks : 0;
    state.counters["cpu_ms_per_s"] = ticks ? cpu * 1000.0 / ticks / 2.0 : 0;
}

} // namespace

BENCHMARK(BM_IdleTick)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RefreshUnchanged)->Arg(1000)->Arg(10000)->UseRealTime()->Unit(benchmark::kMillisecond);
