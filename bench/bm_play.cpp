// The test run: one step of the entry animation, the frame taken and the
// moved buttons painted, on a small and on a large background; and the
// player's pixels of a menu scaled to fit the screen.

#include "benchfix.h"

#include "core/fit.h"

#include "platform/fakedesktop.h"
#include "ui/play/playwindow.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdint>
#include <vector>

using namespace cv;
using namespace cvbench;

namespace {

// A program directory with a background of w x h and four buttons of
// 200 x 60; the menu glides them in from the top (entry animation 1).
struct PlayDir {
    PlayDir(int w, int h) : menu(benchMenu(4))
    {
        writeBytes(tmp.path(), QStringLiteral("back.bmp"), bitmapBytes(w, h, 0x203040));
        for (int i = 0; i < 4; ++i)
            writeBytes(tmp.path(), menu.buttons[i].ButtImage, bitmapBytes(200, 60, 0xc04040));
        menu.entryAnim = 1;
        menu.anchorTop = 40 * 15;
    }
    QTemporaryDir tmp;
    Menu menu;
};

// Runs the step of each iteration: the clock moves on by one frame, the
// frame is taken and what it moved is painted (synchronously, into the
// window's backing store). `whole` paints the whole window instead, as a
// repaint of everything at every step would.
void playSteps(benchmark::State &state, bool whole)
{
    const int w = int(state.range(0));
    const int h = int(state.range(1));
    PlayDir dir(w, h);
    FakeDesktop desk;
    desk.setProgramDir(dir.tmp.path());
    desk.screen = QSize(3840, 2160);
    desk.twipp = 15;
    PlayWindow win(desk, QString(), 15);
    qint64 now = 0;
    win.clock = [&now] { return now; };
    win.printProblem = [](const QString &) {};
    win.start(dir.menu, QStringLiteral("corvbench.ini"));
    QCoreApplication::processEvents();
    if (win.size() != QSize(w, h) || !win.animating()) {
        state.SkipWithError("the run is not playing the menu's animation");
        return;
    }
    double painted = 0;
    long long steps = 0;
    for (auto _ : state) {
        if (!win.animating()) {
            state.PauseTiming();
            now = 0;
            win.start(dir.menu, QStringLiteral("corvbench.ini"));
            QCoreApplication::processEvents();
            state.ResumeTiming();
        }
        now += PlayWindow::kStepMs;
        win.animationTick();
        const QRegion r = whole ? QRegion(win.rect()) : win.lastStepRegion();
        win.repaint(r);
        for (const QRect &rect : r)
            painted += double(rect.width()) * rect.height();
        ++steps;
    }
    state.counters["painted_px"] = steps ? painted / double(steps) : 0;
}

void BM_PlayStep(benchmark::State &state) { playSteps(state, false); }
void BM_PlayStepWholeWindow(benchmark::State &state) { playSteps(state, true); }

} // namespace

BENCHMARK(BM_PlayStep)->Args({640, 480})->Args({1920, 1080})->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayStepWholeWindow)->Args({640, 480})->Args({1920, 1080})->UseRealTime()->Unit(benchmark::kMicrosecond);

namespace {

// The player's drawing of a menu larger than the screen: a 1200 x 900
// menu's pixels scaled onto 1024 x 768 (cv::core::scalePixels), the whole
// window (`/0`, a paint of everything) and the part a step of the entry
// animation paints again for one moved 200 x 60 button (`/1`).
void BM_FitScalePixels(benchmark::State &state)
{
    const cv::core::Size menu{1200, 900};
    const double scale = cv::core::fitScale(menu, {1024, 768});
    const cv::core::Size fit = cv::core::fittedSize(menu, scale);
    std::vector<std::uint32_t> from(size_t(menu.width) * size_t(menu.height));
    for (size_t i = 0; i < from.size(); ++i)
        from[i] = std::uint32_t(i * 2654435761u) & 0xffffffu;
    std::vector<std::uint32_t> to(size_t(fit.width) * size_t(fit.height));
    const cv::core::Edges part = state.range(0) == 0
                                     ? cv::core::Edges{0, 0, fit.width, fit.height}
                                     : cv::core::scaleEdges({300, 400, 500, 460}, scale);
    for (auto _ : state) {
        cv::core::scalePixels(from.data(), menu, scale, part, to.data() + size_t(part.T) * size_t(fit.width) + size_t(part.L),
                              fit.width);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.counters["painted_px"] = double(part.width()) * part.height();
}

} // namespace

BENCHMARK(BM_FitScalePixels)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
