// Whole processes side by side: the editor's start-up against a one-label
// Qt window and a two-window floor, and `--check` of a large program
// directory against listing its files with find(1).

#include "benchfix.h"
#include "procrun.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

using namespace cvbench;

namespace {

enum StartKind { Editor = 0, Label = 1, TwoWindows = 2 };

const QString &demoCopy()
{
    static QTemporaryDir *tmp = [] {
        auto *t = forTheRun(new QTemporaryDir);
        if (!copyDir(QStringLiteral(CV_DEMO_DIR), t->path()))
            return static_cast<QTemporaryDir *>(nullptr);
        // Not the first use: no note.
        writeBytes(t->path(), QStringLiteral("CVMenuEd.INI"), "x\r\n");
        return t;
    }();
    static const QString path = tmp ? tmp->path() : QString();
    return path;
}

// Each process gets a runtime directory of its own, so that a running
// editor of the user's does not refuse the benchmark's.
const QString &runtimeDir()
{
    static QTemporaryDir tmp;
    static const QString path = tmp.path();
    return path;
}

void report(benchmark::State &state, const ProcRun &r, double *peak, double *cpu, int n)
{
    state.SetIterationTime(r.wallSec);
    *peak += r.peakMiB;
    *cpu += r.cpuSec;
    state.counters["peak_MiB"] = *peak / n;
    state.counters["cpu_ms"] = *cpu * 1000.0 / n;
}

void BM_StartProcess(benchmark::State &state, StartKind kind)
{
    const QString dir = demoCopy();
    if (dir.isEmpty()) {
        state.SkipWithError("no demo directory; build the target demo");
        return;
    }
    QStringList argv;
    switch (kind) {
    case Editor: argv = {QStringLiteral(CV_BENCH_BIN_DIR "/cvstartedit"), dir}; break;
    case Label: argv = {QStringLiteral(CV_BENCH_BIN_DIR "/cvstartfloor"), QStringLiteral("label")}; break;
    case TwoWindows:
        argv = {QStringLiteral(CV_BENCH_BIN_DIR "/cvstartfloor"), QStringLiteral("two"),
                dir + QStringLiteral("/DemoBack.bmp")};
        break;
    }
    const QStringList env{QStringLiteral("XDG_RUNTIME_DIR=") + runtimeDir()};
    double peak = 0, cpu = 0;
    int n = 0;
    for (auto _ : state) {
        const ProcRun r = runProcess(argv, true, env);
        if (!r.ready || r.exitCode != 0) {
            state.SkipWithError(qPrintable(QStringLiteral("%1 did not start (exit %2)").arg(argv.first()).arg(r.exitCode)));
            break;
        }
        report(state, r, &peak, &cpu, ++n);
    }
}

// 10,000 menus among 100,000 files.
const DoctorDir &bigCheckDir()
{
    static const DoctorDir *d = forTheRun(new DoctorDir(10000, 90000));
    return *d;
}

void BM_CheckProcess(benchmark::State &state, bool editor)
{
    const QString dir = bigCheckDir().path();
    const QStringList argv = editor
        ? QStringList{QStringLiteral(CV_EDITOR_BIN), QStringLiteral("--check"), QStringLiteral("--dir"), dir}
        : QStringList{QStringLiteral("/usr/bin/find"), dir, QStringLiteral("-type"), QStringLiteral("f")};
    double peak = 0, cpu = 0;
    int n = 0;
    for (auto _ : state) {
        const ProcRun r = runProcess(argv, false);
        // The check finds three missing targets a menu (exit 1: errors);
        // find lists every file.
        const qint64 want = editor ? 3 * 10000 : 100000 + 20;
        if (!r.started || r.outLines < want) {
            state.SkipWithError(qPrintable(QStringLiteral("%1 printed %2 lines, not %3")
                                               .arg(argv.first()).arg(r.outLines).arg(want)));
            break;
        }
        report(state, r, &peak, &cpu, ++n);
    }
}

// 100,000 menus, their commands naming files that are missing (three
// findings a menu) or files that are there (no finding), against a program
// that reads every file of the same directory once.
enum HugeKind { HugeMissing = 0, HugeThere = 1 };

const DoctorDir &hugeCheckDir(HugeKind kind)
{
    static const DoctorDir *d[2] = {};
    if (!d[kind])
        d[kind] = forTheRun(new DoctorDir(100000, 0, kind == HugeThere));
    return *d[kind];
}

void BM_CheckHuge(benchmark::State &state, HugeKind kind, bool editor)
{
    const QString dir = hugeCheckDir(kind).path();
    const QStringList argv = editor
        ? QStringList{QStringLiteral(CV_EDITOR_BIN), QStringLiteral("--check"), QStringLiteral("--dir"), dir}
        : QStringList{QStringLiteral(CV_BENCH_BIN_DIR "/cvreadfloor"), dir};
    double peak = 0, cpu = 0;
    int n = 0;
    for (auto _ : state) {
        const ProcRun r = runProcess(argv, false);
        // The floor prints one line; the check one a missing target.
        const qint64 want = !editor ? 1 : kind == HugeMissing ? 3 * 100000 : 0;
        const int status = editor && kind == HugeMissing ? 1 : 0;
        if (!r.started || r.outLines != want || r.exitCode != status) {
            state.SkipWithError(qPrintable(QStringLiteral("%1 printed %2 lines (not %3), exit %4 (not %5)")
                                               .arg(argv.first()).arg(r.outLines).arg(want).arg(r.exitCode)
                                               .arg(status)));
            break;
        }
        report(state, r, &peak, &cpu, ++n);
    }
}

} // namespace

BENCHMARK_CAPTURE(BM_StartProcess, editor, Editor)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartProcess, label, Label)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartProcess, two, TwoWindows)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CheckProcess, editor, true)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CheckProcess, find, false)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CheckHuge, missing, HugeMissing, true)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CheckHuge, missing_floor, HugeMissing, false)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CheckHuge, there, HugeThere, true)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CheckHuge, there_floor, HugeThere, false)->UseManualTime()->Unit(benchmark::kMillisecond);
