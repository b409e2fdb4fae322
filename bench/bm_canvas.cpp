// The canvas: laying twenty buttons out again, and the frames of an entry
// animation.

#include "benchfix.h"

#include "app/startup.h"
#include "document/editor.h"
#include "model/animation.h"
#include "model/layout.h"
#include "platform/fakedesktop.h"
#include "ui/canvas/form1.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

using namespace cv;
using namespace cvbench;

namespace {

// GoForIt3 on an editor started on a menu of 20 buttons of 200 x 60 over
// an 800 x 600 background, nothing changed on disk since the last layout
// (nor in the seconds before).
void BM_Layout(benchmark::State &state)
{
    const MenuDir &dir = quietMenuDir();
    FakeDesktop desk;
    Editor ed(desk);
    StartOptions o;
    o.programDir = dir.path();
    o.commandLine = MenuDir::kName;
    if (!cv::startup(ed, o) || ed.menu.buttonCount != 20) {
        state.SkipWithError("start-up failed");
        return;
    }
    ed.form1->GoForIt3();
    QCoreApplication::processEvents();
    if (ed.menu.buttons[19].top != 19 * 60 * 15) {
        state.SkipWithError("the buttons are not laid out in a column");
        return;
    }
    const int reads = ed.form1->pictureReads();
    for (auto _ : state)
        ed.form1->GoForIt3();
    if (ed.form1->pictureReads() != reads)
        state.SkipWithError("the layout read bitmaps again");
    if (ed.form1->size() != QSize(800, 600))
        state.SkipWithError("the canvas is not the background's size");
}

// Every frame of entry animation kind 7, bottom up (list entry 14), for
// 20 buttons of 200 x 60 laid out on an 800 x 600 canvas.
void BM_AnimationFrames(benchmark::State &state)
{
    const int tw = 15;
    const Menu m = benchMenu(20);
    AnimInput in;
    in.kind = animrOf(14);
    in.order = loadOrdOf(14);
    in.vertical = m.AlignVal == 0;
    in.twipp = tw;
    in.canvas = QSize(800, 600) * tw;
    QList<QSize> sizes;
    for (int i = 0; i < 20; ++i)
        sizes << QSize(200, 60) * tw;
    const QList<QPoint> at = buttonPositions(QPoint(m.anchorLeft, m.anchorTop), sizes, m.gap * tw, m.AlignVal);
    for (int i = 0; i < 20; ++i) {
        in.place.push_back(at[i]);
        in.size.push_back(sizes[i]);
    }
    if (in.kind != 7 || in.order != 1) {
        state.SkipWithError("list entry 14 is not kind 7 bottom up");
        return;
    }
    size_t frames = 0;
    for (auto _ : state) {
        const std::vector<AnimFrame> all = EntryAnimation::all(in);
        frames = all.size();
        benchmark::DoNotOptimize(all.data());
    }
    state.counters["frames"] = double(frames);
}

} // namespace

BENCHMARK(BM_Layout)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnimationFrames)->UseRealTime()->Unit(benchmark::kMicrosecond);
