// Opening Button Properties against a bare dialog on a real X server: the
// benchmark starts an Xvfb of its own and runs each dialog in a program on
// the X platform (bench/procs/dialogopen.cpp), which times every open up to
// the dialog's first paint having reached the server.

#include "benchfix.h"
#include "support/xserver.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <memory>

using namespace cvbench;

namespace {

// One X server for the whole run (1280 x 1024, no window manager); it ends
// with the benchmark program.
QByteArray xDisplay()
{
    static QProcess *server = nullptr;
    static QByteArray display;
    if (!server) {
        server = new QProcess;
        display = cvtest::startXServer(*server, QStringLiteral("1280x1024x24"));
    }
    return display;
}

void dialogOnX(benchmark::State &state, const char *kind)
{
    const QByteArray display = xDisplay();
    if (display.isEmpty()) {
        state.SkipWithError("no X server (Xvfb) would start");
        return;
    }
    QTemporaryDir runtime;
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const MenuDir &dir = quietMenuDir();
    child.start(QStringLiteral(CV_BENCH_BIN_DIR "/cvdialogopen"),
                {QString::fromLatin1(kind), dir.path(), MenuDir::kName});
    const auto readLine = [&child]() -> QByteArray {
        while (!child.canReadLine()) {
            if (!child.waitForReadyRead(20000))
                return {};
        }
        return child.readLine().trimmed();
    };
    if (!child.waitForStarted(10000) || readLine() != "ready") {
        state.SkipWithError("the dialog program did not start on the X server");
        child.kill();
        child.waitForFinished();
        return;
    }
    double first = -1;
    for (auto _ : state) {
        child.write("o\n");
        bool ok = false;
        const qint64 ns = readLine().toLongLong(&ok);
        if (!ok || ns < 0) {
            state.SkipWithError("the dialog did not open");
            break;
        }
        if (first < 0)
            first = double(ns) / 1e6;
        state.SetIterationTime(double(ns) / 1e9);
    }
    // The first open of the run, which builds what later opens reuse.
    state.counters["first_ms"] = first;
    child.write("q\n");
    child.closeWriteChannel();
    if (!child.waitForFinished(10000)) {
        child.kill();
        child.waitForFinished();
    }
}

void BM_ButtonPropsOpenX(benchmark::State &state) { dialogOnX(state, "props"); }
// The floor: an empty dialog over the canvas, opened the same way.
void BM_BareDialogX(benchmark::State &state) { dialogOnX(state, "bare"); }

} // namespace

BENCHMARK(BM_ButtonPropsOpenX)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareDialogX)->UseManualTime()->Unit(benchmark::kMillisecond);
