// The floor of the check: a program that reads every file of a directory
// tree once, whole, and does nothing else with it.
//
// usage: cvreadfloor DIR: prints "FILES BYTES" and exits 0.

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

long long g_files = 0, g_bytes = 0;
std::vector<char> g_buf(1 << 16);

void readTree(int dirFd)
{
    DIR *d = ::fdopendir(dirFd);
    if (!d)
        return;
    while (const dirent *e = ::readdir(d)) {
        if (e->d_name[0] == '.' && (!e->d_name[1] || (e->d_name[1] == '.' && !e->d_name[2])))
            continue;
        if (e->d_type == DT_DIR) {
            const int sub = ::openat(::dirfd(d), e->d_name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (sub >= 0)
                readTree(sub);
            continue;
        }
        if (e->d_type != DT_REG)
            continue;
        const int fd = ::openat(::dirfd(d), e->d_name, O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        ++g_files;
        for (ssize_t n; (n = ::read(fd, g_buf.data(), g_buf.size())) > 0;)
            g_bytes += n;
        ::close(fd);
    }
    ::closedir(d);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    const int fd = ::open(argv[1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return 1;
    readTree(fd);
    std::printf("%lld %lld\n", g_files, g_bytes);
    return 0;
}
