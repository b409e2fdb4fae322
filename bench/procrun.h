#pragma once
// Runs a program as a process of its own, for the benchmarks that compare
// whole processes: its wall time (to a byte it writes when ready, or to its
// end), its processor time and its peak resident memory.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace cvbench {

struct ProcRun {
    bool started = false;
    bool ready = false;       // the ready byte came (when waited for)
    int exitCode = -1;        // -1: ended by a signal
    double wallSec = 0;       // to the ready byte, or to the end
    double cpuSec = 0;        // user + system of the whole process
    double peakMiB = 0;       // its largest resident set
    qint64 outLines = 0;      // lines written to its standard output
};

// `waitReady`: the program is handed a pipe in CV_BENCH_READY_FD and the
// wall time stops at its first byte. `env` adds NAME=VALUE entries.
ProcRun runProcess(const QStringList &argv, bool waitReady, const QStringList &env = {});

} // namespace cvbench
