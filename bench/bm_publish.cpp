// The CD image: many small files in one folder, in the program (plan and
// write of the image) and as whole processes against xorriso, and 1 GB in
// ten files against cat(1).
//
// The routine run has the two folder sizes in the program. The process
// pairs (100,000 files, where xorriso takes minutes, and 1 GB, which the
// fixture writes to the disk) run only with CV_BENCH_LARGE=1 in the
// environment (make bench BENCH_LARGE=1).

#include "benchfix.h"
#include "procrun.h"

#include "model/cdimage.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdlib>
#include <map>

using namespace cvbench;

namespace {

// A CD root whose folder "files" holds `count` small files (names in
// ascending order, as a listing gives them), beside a copy of the demo as
// the program directory "menu" (for the processes, whose check needs its
// menus); `big` files of 100 MB each instead, when given.
struct PublishDir {
    PublishDir(int count, int big)
    {
        root = tmp.filePath(QStringLiteral("cd"));
        QDir().mkpath(root + QStringLiteral("/files"));
        QDir().mkpath(root + QStringLiteral("/menu"));
        ok = copyDir(QStringLiteral(CV_DEMO_DIR), root + QStringLiteral("/menu"));
        for (int i = 0; i < count; ++i)
            writeBytes(root + QStringLiteral("/files"), QStringLiteral("f%1.txt").arg(i, 6, 10, QLatin1Char('0')),
                       QByteArray("file ") + QByteArray::number(i) + '\n');
        QByteArray block;
        if (big > 0) {
            block = QByteArray(100 * 1000 * 1000, Qt::Uninitialized);
            // Bytes that no file system keeps as holes or in less room.
            quint64 x = 0x9E3779B97F4A7C15ull;
            auto *w = reinterpret_cast<quint64 *>(block.data());
            for (size_t i = 0; i < size_t(block.size()) / sizeof x; ++i) {
                x ^= x << 13;
                x ^= x >> 7;
                x ^= x << 17;
                w[i] = x;
            }
        }
        for (int i = 0; i < big; ++i) {
            block[0] = char(i);
            writeBytes(root + QStringLiteral("/files"), QStringLiteral("big%1.bin").arg(i), block);
            bigFiles << root + QStringLiteral("/files/big%1.bin").arg(i);
        }
    }
    QString out() const { return tmp.filePath(QStringLiteral("out.iso")); }
    QTemporaryDir tmp;
    QString root;
    QStringList bigFiles;
    bool ok = false;
};

const PublishDir &publishDir(int count, int big)
{
    static std::map<std::pair<int, int>, PublishDir *> dirs;
    PublishDir *&d = dirs[{count, big}];
    if (!d)
        d = forTheRun(new PublishDir(count, big));
    return *d;
}

// The plan and the image of a CD root of that many files in one folder, as
// --publish makes them; the program directory is the CD root, no player.
void BM_PublishImage(benchmark::State &state)
{
    const PublishDir &d = publishDir(int(state.range(0)), 0);
    qint64 bytes = 0;
    for (auto _ : state) {
        const cv::CdImagePlan plan = cv::planCdImage(d.root, d.root, QStringLiteral("BENCH"), d.out());
        const cv::CdImageResult r = cv::writeCdImage(plan, d.out());
        if (!r.ok) {
            state.SkipWithError(qPrintable(r.error.isEmpty() ? plan.errors.join(QLatin1Char(' ')) : r.error));
            break;
        }
        bytes = r.bytes;
    }
    state.counters["image_MiB"] = double(bytes) / (1024.0 * 1024.0);
}

enum class Who { Editor, Xorriso, Cat };

void BM_PublishProcess(benchmark::State &state, Who who, int count, int big)
{
    const PublishDir &d = publishDir(count, big);
    if (!d.ok) {
        state.SkipWithError("no demo directory; build the target demo");
        return;
    }
    QStringList argv;
    switch (who) {
    case Who::Editor:
        argv = {QStringLiteral(CV_EDITOR_BIN), QStringLiteral("--publish"), d.out(), QStringLiteral("--dir"),
                d.root + QStringLiteral("/menu"), QStringLiteral("--cd-root"), d.root};
        break;
    case Who::Xorriso: {
        const QString x = QStandardPaths::findExecutable(QStringLiteral("xorriso"));
        if (x.isEmpty()) {
            state.SkipWithError("xorriso is not installed");
            return;
        }
        argv = {x, QStringLiteral("-as"), QStringLiteral("mkisofs"), QStringLiteral("-R"), QStringLiteral("-J"),
                QStringLiteral("-quiet"), QStringLiteral("-o"), d.out(), d.root};
        break;
    }
    case Who::Cat: {
        QString files;
        for (const QString &f : d.bigFiles)
            files += QLatin1Char(' ') + f;
        argv = {QStringLiteral("/bin/sh"), QStringLiteral("-c"), QStringLiteral("exec cat%1 > %2").arg(files, d.out())};
        break;
    }
    }
    double peak = 0, cpu = 0;
    int n = 0;
    for (auto _ : state) {
        QFile::remove(d.out());
        const ProcRun r = runProcess(argv, false);
        if (!r.started || r.exitCode != 0) {
            state.SkipWithError(qPrintable(QStringLiteral("%1 failed (exit %2)").arg(argv.first()).arg(r.exitCode)));
            break;
        }
        state.SetIterationTime(r.wallSec);
        peak += r.peakMiB;
        cpu += r.cpuSec;
        ++n;
        state.counters["peak_MiB"] = peak / n;
        state.counters["cpu_ms"] = cpu * 1000.0 / n;
    }
    QFile::remove(d.out());
}

// The process pairs, registered only for a large run.
const bool g_large = [] {
    if (qEnvironmentVariableIntValue("CV_BENCH_LARGE") == 0)
        return false;
    struct P {
        const char *name;
        Who who;
        int count, big;
    };
    for (const P &p : {P{"BM_PublishProcess/editor_100k", Who::Editor, 100000, 0},
                       P{"BM_PublishProcess/xorriso_100k", Who::Xorriso, 100000, 0},
                       P{"BM_PublishProcess/editor_1GB", Who::Editor, 0, 10},
                       P{"BM_PublishProcess/cat_1GB", Who::Cat, 0, 10}}) {
        benchmark::RegisterBenchmark(p.name, BM_PublishProcess, p.who, p.count, p.big)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(3);
    }
    return true;
}();

} // namespace

BENCHMARK(BM_PublishImage)->Arg(2000)->Arg(20000)->UseRealTime()->Unit(benchmark::kMillisecond);
