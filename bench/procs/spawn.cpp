// Starts a program and reports its peak resident memory: the benchmark
// forks from a large process, and a child's peak counts what it shared
// with its parent before its exec. Forked from this small program, the
// program measured counts only its own.
//
// usage: cvspawn FD PROGRAM [ARG...]: writes the peak in KiB to FD and
// exits with the program's status.

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc < 3)
        return 126;
    const int fd = std::atoi(argv[1]);
    const pid_t pid = ::fork();
    if (pid < 0)
        return 126;
    if (pid == 0) {
        ::close(fd);
        ::execv(argv[2], argv + 2);
        ::_exit(127);
    }
    int status = 0;
    rusage ru {};
    while (::wait4(pid, &status, 0, &ru) < 0) {
    }
    char buf[32];
    const int n = std::snprintf(buf, sizeof buf, "%ld\n", ru.ru_maxrss);
    [[maybe_unused]] const ssize_t w = ::write(fd, buf, size_t(n));
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
