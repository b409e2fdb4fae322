// The benchmark program: a widget application on the offscreen platform,
// the usual Google Benchmark table, then each figure beside its target.

#include "benchfix.h"
#include "ui/canvas/picturecache.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// Keeps the median of every benchmark (or its single figure without
// repetitions), in nanoseconds of real time.
class TargetReporter : public benchmark::ConsoleReporter {
public:
    // The key is the function name plus "/" and the arguments, as in "BM_RefreshUnchanged/10000",
    // without the suffixes the library prints for options such as manual time. Finalize looks
    // figures up by these exact strings, so a renamed benchmark silently loses its row there.
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs) {
            // The library hands the time over in the benchmark's own unit, so it is brought to
            // nanoseconds before figures are compared: 2.5 in milliseconds becomes 2.5 * 1e6.
            const double ns = r.GetAdjustedRealTime() * unitNs(r.time_unit);
            std::string key = r.run_name.function_name;
            if (!r.run_name.args.empty())
                key += "/" + r.run_name.args;
            // Of the aggregates only the median is kept; mean, deviation and the like fall through
            // unused. A median overwrites whatever single figure was stored under its key.
            if (r.run_type == Run::RT_Aggregate) {
                if (r.aggregate_name == "median") {
                    medians[key] = ns;
                    for (const auto &c : r.counters)
                        counters[key + ":" + c.first] = c.second.value;
                }
            } else if (!medians.count(key)) {
                // Reached only while the key is still free, so the first single run stays and a
                // later one can replace neither it nor a median.
                medians[key] = ns;
                for (const auto &c : r.counters)
                    counters[key + ":" + c.first] = c.second.value;
            }
        }
    }

    // Prints the comparison after the base class has finished its own table. A row appears only
    // when all its figures were recorded, so a run filtered to a few benchmarks gives a short
    // table rather than false misses.
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%-26s %12s  %-34s %s\n", "figure (median)", "value", "target", "");
        // Must be asked before medians[...] is read: operator[] inserts a zero for an absent name,
        // which would then count as a figure met.
        auto has = [&](const char *n) { return medians.count(n) != 0; };
        auto ms = [&](const char *n) { return medians[n] / 1e6; };
        // The verdict is text only; a missed target does not change the exit status.
        auto line = [](const std::string &what, const std::string &val, const std::string &target, bool ok) {
            std::printf("%-26s %12s  %-34s %s\n", what.c_str(), val.c_str(), target.c_str(), ok ? "met" : "NOT MET");
        };
        // Takes milliseconds and switches to microseconds below one: 0.25 prints as "250.0 us",
        // 2.5 as "2.50 ms".
        auto fmtMs = [](double v) {
            char b[32];
            if (v < 1.0)
                std::snprintf(b, sizeof b, "%.1f us", v * 1000.0);
            else
                std::snprintf(b, sizeof b, "%.2f ms", v);
            return std::string(b);
        };
        // Rounds for display only, while the targets are tested on the full value: 1.154 against a
        // limit of 1.15 prints "1.15 x" and still is not met.
        auto fmtX = [](double v) {
            char b[32];
            std::snprintf(b, sizeof b, "%.2f x", v);
            return std::string(b);
        };
        if (has("BM_FileFloor"))
            std::printf("%-26s %12s  %s\n", "BM_FileFloor", fmtMs(ms("BM_FileFloor")).c_str(), "(the floor)");
        if (has("BM_ReadMenu") && has("BM_FileFloor")) {
            const double r = medians["BM_ReadMenu"] / medians["BM_FileFloor"];
            line("BM_ReadMenu / floor", fmtX(r), "<= 5 x", r <= 5.0);
        }
        // The limit is in milliseconds, the unit ms() returns, though the map holds nanoseconds.
        auto absolute = [&](const char *n, double limitMs) {
            if (!has(n))
                return;
            char t[64];
            std::snprintf(t, sizeof t, "<= %g ms", limitMs);
            line(n, fmtMs(ms(n)), t, ms(n) <= limitMs);
        };
        absolute("BM_SaveMenu", 2);
        absolute("BM_Layout", 1);
        absolute("BM_RefreshUnchanged/10000", 15);
        // Guards the growth rather than the speed: ten times the argument may cost at most 12
        // times the time. Linear work gives about 10, quadratic work about 100.
        if (has("BM_RefreshUnchanged/10000") && has("BM_RefreshUnchanged/1000")) {
            const double r = medians["BM_RefreshUnchanged/10000"] / medians["BM_RefreshUnchanged/1000"];
            line("Refresh /10000 : /1000", fmtX(r), "<= 12 x", r <= 12.0);
        }
        absolute("BM_BrowserPage/1000", 2);
        absolute("BM_AnimationFrames", 1);
        absolute("BM_Startup", 50);
        // This figure is tested again further down against 0.6 * 51.2 = 30.72 ms, so 50 ms shows
        // as met here and as not met there.
        absolute("BM_CheckMenus/1000", 100);
        if (has("BM_CheckMenus/1000") && has("BM_CheckMenus/100")) {
            const double r = medians["BM_CheckMenus/1000"] / medians["BM_CheckMenus/100"];
            line("CheckMenus /1000 : /100", fmtX(r), "<= 12 x", r <= 12.0);
        }
        absolute("BM_BackgroundSwitch", 5);
        auto ratio = [&](const char *what, const char *a, const char *b, double limit) {
            if (!has(a) || !has(b))
                return;
            const double r = medians[a] / medians[b];
            char t[64];
            std::snprintf(t, sizeof t, "<= %.2f x", limit);
            line(what, fmtX(r), t, r <= limit);
        };
        // Like ratio, but over counters under "name:counter" keys. A divisor that is zero or
        // negative drops the row, and the count tests come first so that operator[] adds no entry.
        auto counterRatio = [&](const char *what, const std::string &a, const std::string &b, double limit) {
            if (!counters.count(a) || !counters.count(b) || counters[b] <= 0)
                return;
            const double r = counters[a] / counters[b];
            char t[64];
            std::snprintf(t, sizeof t, "<= %.2f x", limit);
            line(what, fmtX(r), t, r <= limit);
        };
        const char *ed = "BM_StartProcess/editor";
        ratio("start-up : one label", ed, "BM_StartProcess/label", 1.15);
        ratio("start-up : two windows", ed, "BM_StartProcess/two", 1.05);
        counterRatio("start-up peak : one label", std::string(ed) + ":peak_MiB", "BM_StartProcess/label:peak_MiB", 1.20);
        counterRatio("start-up peak : two windows", std::string(ed) + ":peak_MiB", "BM_StartProcess/two:peak_MiB", 1.05);
        // The counter is used as the benchmark reported it; unlike the times, counters pass
        // through ReportRuns without a unit conversion.
        if (counters.count("BM_IdleTick:cpu_ms_per_s")) {
            char v[32];
            std::snprintf(v, sizeof v, "%.3f ms/s", counters["BM_IdleTick:cpu_ms_per_s"]);
            line("idle, 1000 menus", v, "<= 0.2 ms CPU a second", counters["BM_IdleTick:cpu_ms_per_s"] <= 0.2);
        }
        // 60 % of the 51.2 ms measured on this machine before the check
        // kept no menu's bytes (docs/benchmarks.md).
        absolute("BM_CheckMenus/1000", 0.6 * 51.2);
        ratio("check 10k/100k : find", "BM_CheckProcess/editor", "BM_CheckProcess/find", 2.0);
        counterRatio("check peak : find", "BM_CheckProcess/editor:peak_MiB", "BM_CheckProcess/find:peak_MiB", 1.5);
        ratio("publish 20000 : 2000 files", "BM_PublishImage/20000", "BM_PublishImage/2000", 12.0);
        // A limit below 1 asks for a gain: at most a tenth of the other program's time.
        ratio("publish 100k : xorriso", "BM_PublishProcess/editor_100k", "BM_PublishProcess/xorriso_100k", 0.1);
        ratio("publish 1 GB : cat", "BM_PublishProcess/editor_1GB", "BM_PublishProcess/cat_1GB", 1.15);
        ratio("check 100k, missing : read", "BM_CheckHuge/missing", "BM_CheckHuge/missing_floor", 3.0);
        ratio("check 100k, there : read", "BM_CheckHuge/there", "BM_CheckHuge/there_floor", 3.0);
        // The shared decoder against Qt's BMP reader (4000 x 3000 in memory).
        ratio("decode 24 bit : Qt's", "BM_DecodeBackground/bpp:24/ours:1", "BM_DecodeBackground/bpp:24/ours:0", 1.25);
        // Named arguments are part of the key as "name:value", so these strings must match the
        // argument names given where the benchmark is registered.
        ratio("decode 8 bit : Qt's", "BM_DecodeBackground/bpp:8/ours:1", "BM_DecodeBackground/bpp:8/ours:0", 1.25);
        ratio("Button Properties : dialog", "BM_ButtonPropsOpen", "BM_BareDialog", 1.2);
        ratio("the same on X", "BM_ButtonPropsOpenX", "BM_BareDialogX", 1.2);
        ratio("save : write+sync+rename", "BM_SaveMenu", "BM_SaveFloor", 1.3);
        // Four workers sharing the work perfectly would reach 0.25; the limit of 0.40 leaves room
        // for the parts that do not divide.
        ratio("import 4 workers : 1", "BM_Import/4", "BM_Import/1", 0.40);
        counterRatio("player peak : bare window", "BM_PlayerPeakMemory:player_MiB",
                     "BM_PlayerPeakMemory:floor_MiB", 1.20);
        // The same floor with the directory's sync after the rename, which a
        // save needs for the rename to outlast a power cut: what is left
        // above it is the save's own work. Shown without a target.
        if (has("BM_SaveMenu") && has("BM_SaveFloorSyncDir"))
            std::printf("%-26s %12s  %s\n", "save : the same + dir sync",
                        fmtX(medians["BM_SaveMenu"] / medians["BM_SaveFloorSyncDir"]).c_str(), "(no target)");
        // The limit is taken from PictureCache itself, so a changed budget moves this target along
        // with it.
        if (counters.count("BM_BackgroundSwitch:cache_MiB")) {
            const double mib = counters["BM_BackgroundSwitch:cache_MiB"];
            char v[32];
            std::snprintf(v, sizeof v, "%.1f MiB", mib);
            const double budget = double(cv::PictureCache::kBudgetBytes) / (1024.0 * 1024.0);
            char t[64];
            std::snprintf(t, sizeof t, "<= %.0f MiB (the budget)", budget);
            line("cache after 10 backgrounds", v, t, mib <= budget);
        }
    }

    // Nanoseconds by key; filled by ReportRuns and read by Finalize.
    std::map<std::string, double> medians;
    std::map<std::string, double> counters; // "name:counter" of the medians

private:
    // Nanoseconds in one unit of u. A value outside the four cases counts as nanoseconds.
    static double unitNs(benchmark::TimeUnit u)
    {
        switch (u) {
        case benchmark::kNanosecond: return 1;
        case benchmark::kMicrosecond: return 1e3;
        case benchmark::kMillisecond: return 1e6;
        case benchmark::kSecond: return 1e9;
        }
        return 1;
    }
};

// The offscreen platform cannot raise a window and says so each time the
// editor raises one; that says nothing about the figures.
QtMessageHandler g_previous = nullptr;
// Drops just this one message, matched by its whole text, and passes the rest to the handler that
// was there before, so g_previous has to be set by then.
void quietRaise(QtMsgType type, const QMessageLogContext &ctx, const QString &msg)
{
    if (msg == QLatin1String("This plugin does not support raise()"))
        return;
    g_previous(type, ctx, msg);
}

} // namespace

int main(int argc, char **argv)
{
    // Installed ahead of the QApplication so that the filter is in place before any window exists.
    // Qt returns the handler being replaced.
    g_previous = qInstallMessageHandler(quietRaise);
    // Has to precede the QApplication, whose constructor loads the platform plugin. A platform
    // already named in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt removes the options it knows, such as -platform, from argc and argv here, so the copy
    // made below holds only what is left for the benchmark library.
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Corvela Graphic Menu Editor"));
    // Medians of five repetitions unless the command line says otherwise
    // (a later flag wins over these). The repetitions of all benchmarks
    // run in a random order, so that a change in the machine's load during
    // the run does not fall on one benchmark alone.
    std::vector<char *> args{argv[0]};
    // Writable arrays, because the library takes its arguments as char ** and not as const
    // strings.
    static char reps[] = "--benchmark_repetitions=5";
    static char aggr[] = "--benchmark_report_aggregates_only=true";
    static char mint[] = "--benchmark_min_time=0.2";
    static char mix[] = "--benchmark_enable_random_interleaving=true";
    args.push_back(reps);
    args.push_back(mix);
    args.push_back(aggr);
    args.push_back(mint);
    for (int i = 1; i < argc; ++i)
        args.push_back(argv[i]);
    // Counted before the closing null pointer is added, as for a real argv: one argument from the
    // user gives 1 + 4 + 1 = 6, with the null at index 6.
    int n = int(args.size());
    args.push_back(nullptr);
    // Takes out the flags it recognizes and lowers n, so anything beyond the program name that
    // remains is a mistake and ends the program before a benchmark runs.
    benchmark::Initialize(&n, args.data());
    if (benchmark::ReportUnrecognizedArguments(n, args.data()))
        return 1;
    // Given explicitly, it takes the place of the default console reporter; the library calls its
    // Finalize after the last benchmark.
    TargetReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Comes after the last benchmark, since the fixtures are shared by the run.
    cvbench::removeRunFixtures();
    return 0;
}
