/*
 * Starts a program through a small helper and measures it from outside, over up to three pipes:
 * one for its standard output, one for the ready byte and one for the helper's peak memory figure.
 * The clock starts just before the spawn. A poll loop then drains the output and watches for the
 * ready byte, after which the child is reaped and the remaining figures are filled in. A failure
 * before the spawn succeeds returns a result with `started` still false.
 */
#include "procrun.h"

#include <QElapsedTimer>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace cvbench {

ProcRun runProcess(const QStringList &argv, bool waitReady, const QStringList &env)
{
    ProcRun r;
    int ready[2] = {-1, -1}, out[2] = {-1, -1}, peak[2] = {-1, -1};
    if (::pipe2(out, O_CLOEXEC) != 0)
        return r;
    // Not close-on-exec as a pair: the helper gets the write end by number in its arguments, so
    // that end must survive the exec.
    if (::pipe(peak) != 0)
        return r;
    ::fcntl(peak[0], F_SETFD, FD_CLOEXEC);
    if (waitReady && ::pipe(ready) != 0) {
        ::close(out[0]);
        ::close(out[1]);
        return r;
    }
    ::fcntl(ready[0], F_SETFD, FD_CLOEXEC);
    // Through the small spawner, for a peak of the program's own.
    std::vector<std::string> args{CV_BENCH_BIN_DIR "/cvspawn", std::to_string(peak[1])};
    for (const QString &a : argv)
        args.push_back(a.toStdString());
    std::vector<std::string> envs;
    for (const QString &e : env)
        envs.push_back(e.toStdString());
    if (waitReady)
        envs.push_back("CV_BENCH_READY_FD=" + std::to_string(ready[1]));
    std::vector<char *> cargs;
    // These pointers go into the strings themselves, so `args` must not grow or change from here
    // until the spawn.
    for (std::string &a : args)
        cargs.push_back(a.data());
    cargs.push_back(nullptr);

    // The environment of this process, with the benchmark's additions.
    std::vector<char *> cenv;
    for (char **e = environ; *e; ++e)
        cenv.push_back(*e);
    for (std::string &e : envs)
        cenv.push_back(e.data());
    cenv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    ::posix_spawn_file_actions_init(&fa);
    ::posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    ::posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);

    // posix_spawn, not fork: a fork copies the page tables of this large
    // process, which costs the parent milliseconds that would be counted
    // against every program started, the floors alike.
    QElapsedTimer t;
    t.start();
    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, cargs[0], &fa, nullptr, cargs.data(), cenv.data());
    ::posix_spawn_file_actions_destroy(&fa);
    if (spawned != 0)
        return r;
    // The write ends held here must be closed, or the reads below would never see the end of the
    // output.
    r.started = true;
    ::close(out[1]);
    ::close(peak[1]);
    if (waitReady)
        ::close(ready[1]);
    // poll() skips a negative descriptor, which is how an unused or finished pipe drops out of the
    // loop.
    pollfd fds[2] = {{out[0], POLLIN, 0}, {waitReady ? ready[0] : -1, POLLIN, 0}};
    bool outOpen = true, readyOpen = waitReady;
    char buf[65536];
    while (outOpen || readyOpen) {
        if (::poll(fds, 2, 20000) <= 0)
            break;
        if (fds[0].revents) {
            const ssize_t n = ::read(out[0], buf, sizeof buf);
            if (n <= 0) {
                outOpen = false;
                fds[0].fd = -1;
            } else {
                // Counts newlines, so a last line without one is not counted.
                for (ssize_t i = 0; i < n; ++i)
                    r.outLines += buf[i] == '\n';
            }
        }
        if (fds[1].revents) {
            char c;
            // A read of 0 means the pipe closed without the byte: `ready` stays false, and the
            // pipe is retired either way.
            if (::read(ready[0], &c, 1) == 1 && !r.ready) {
                r.ready = true;
                r.wallSec = double(t.nsecsElapsed()) / 1e9;
            }
            readyOpen = false;
            fds[1].fd = -1;
        }
    }
    int status = 0;
    rusage ru {};
    while (::wait4(pid, &status, 0, &ru) < 0 && errno == EINTR) {
    }
    if (!waitReady)
        r.wallSec = double(t.nsecsElapsed()) / 1e9;
    ::close(out[0]);
    if (waitReady)
        ::close(ready[0]);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // The spawner's own processor time is small against the program's.
    r.cpuSec = double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) + double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
    char kib[32] = {};
    const ssize_t got = ::read(peak[0], kib, sizeof kib - 1);
    ::close(peak[0]);
    // The figure arrives as decimal text in KiB: "51200" gives 50 MiB, and no text gives 0.
    r.peakMiB = got > 0 ? double(std::atol(kib)) / 1024.0 : 0;
    return r;
}

} // namespace cvbench
