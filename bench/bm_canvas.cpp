// The canvas: laying twenty buttons out again, the frames of an entry
// animation, and a paint of a background larger than the screen.

#include "benchfix.h"

#include "app/startup.h"
#include "document/editor.h"
#include "model/animation.h"
#include "model/layout.h"
#include "platform/fakedesktop.h"
#include "ui/canvas/form1.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QElapsedTimer>
#include <QWindow>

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


// One paint of the canvas window over a 4000 x 3000 background (the
// offscreen screen is 800 x 600): /0 the window's own paint (Image1
// repainted), /1 every pixel of the canvas drawn into an image of its
// size, which is what the window's paint cost while it drew the whole
// background.
void BM_PaintLargeBackground(benchmark::State &state)
{
    static const MenuDir *dir = [] {
        auto *d = forTheRun(new MenuDir);
        writeBytes(d->path(), QStringLiteral("back.bmp"), bitmapBytes(4000, 3000, 0x305070));
        return d;
    }();
    FakeDesktop desk;
    Editor ed(desk);
    StartOptions o;
    o.programDir = dir->path();
    o.commandLine = MenuDir::kName;
    if (!cv::startup(ed, o) || !ed.form1) {
        state.SkipWithError("start-up failed");
        return;
    }
    ed.form1->GoForIt3();
    ed.form1->move(0, 0);
    ed.form1->show();
    QElapsedTimer waited;
    waited.start();
    while (!(ed.form1->windowHandle() && ed.form1->windowHandle()->isExposed()) && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!ed.form1->windowHandle() || !ed.form1->windowHandle()->isExposed() || ed.form1->size() != QSize(4000, 3000)) {
        state.SkipWithError("the canvas is not shown at the background's size");
        return;
    }
    QCoreApplication::processEvents();
    const bool whole = state.range(0) == 1;
    QImage all;
    if (whole) {
        all = QImage(ed.form1->size(), QImage::Format_RGB32);
        all.fill(Qt::black);
    }
    for (auto _ : state) {
        if (whole) {
            QPainter p(&all);
            ed.form1->render(&p);
        } else {
            ed.form1->Image1->repaint();
        }
    }
    if (whole && (all.pixel(3999, 2999) & 0xffffff) != 0x305070)
        state.SkipWithError("the drawn canvas does not show the background's far corner");
}

} // namespace

BENCHMARK(BM_Layout)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnimationFrames)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintLargeBackground)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);
