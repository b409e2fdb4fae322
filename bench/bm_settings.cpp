// The settings window's 2 s refresh of the file lists, nothing changed.

#include "benchfix.h"

#include "app/startup.h"
#include "document/editor.h"
#include "platform/fakedesktop.h"
#include "ui/settings/form2.h"

#include <benchmark/benchmark.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QTimer>
#include <QTimer>

using namespace cv;
using namespace cvbench;

namespace {

void BM_RefreshUnchanged(benchmark::State &state)
{
    const BigDir &dir = quietBigDir(int(state.range(0)));
    FakeDesktop desk;
    Editor ed(desk);
    StartOptions o;
    o.programDir = dir.path();
    o.commandLine = dir.firstMenu;
    if (!cv::startup(ed, o)) {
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

} // namespace

BENCHMARK(BM_RefreshUnchanged)->Arg(1000)->Arg(10000)->UseRealTime()->Unit(benchmark::kMillisecond);
