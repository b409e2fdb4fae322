// The whole start-up of both windows on the demo menu, with the scripted
// desktop, up to the windows being painted.

#include "benchfix.h"

#include "app/startup.h"
#include "document/editor.h"
#include "platform/fakedesktop.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>

using namespace cv;
using namespace cvbench;

namespace {

void BM_Startup(benchmark::State &state)
{
    QTemporaryDir tmp;
    if (!copyDir(QStringLiteral(CV_DEMO_DIR), tmp.path())) {
        state.SkipWithError("no demo directory; build the target demo");
        return;
    }
    // Not the first use: no note, no flag file written.
    writeBytes(tmp.path(), QStringLiteral("CVMenuEd.INI"), "x\r\n");
    FakeDesktop desk;
    desk.processEvents = true;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        auto ed = std::make_unique<Editor>(desk);
        StartOptions o;
        o.programDir = tmp.path();
        if (!cv::startup(*ed, o)) {
            state.SkipWithError("start-up refused");
            break;
        }
        QCoreApplication::processEvents(); // the first paint of both windows
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        if (!desk.messages.isEmpty()) {
            state.SkipWithError(qPrintable(QStringLiteral("start-up said: ") + desk.texts().join(QLatin1Char('|'))));
            break;
        }
        ed.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace

BENCHMARK(BM_Startup)->UseManualTime()->Unit(benchmark::kMillisecond);
