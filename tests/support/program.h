#pragma once
// Running the program as an author runs it from a shell, for the tests of
// its command line.

#include <QString>
#include <QStringList>

#include <sys/resource.h>

namespace cvtest {

struct Run {
    int exitCode = -1; // -1 when it crashed or did not end in time
    QString out, err;
};

// Runs exe with args in cwd on the offscreen platform. A fileSizeLimit
// makes the kernel refuse writes past it (RLIMIT_FSIZE); with ignoreSignal
// the write then fails with EFBIG, without it the program gets SIGXFSZ as
// under "ulimit -f".
Run runProgram(const QString &cwd, const QString &exe, const QStringList &args,
               rlim_t fileSizeLimit = RLIM_INFINITY, bool ignoreSignal = true);

} // namespace cvtest
