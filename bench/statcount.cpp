/*
 * Defines the C library's stat functions within the program, so that calls to them land here,
 * raise one shared counter and go on with their arguments and result unchanged. Each wrapper looks
 * up the next definition of its own name once, on its first call, and statCalls() reads the
 * running total.
 */
#include "statcount.h"

#include <atomic>

#include <dlfcn.h>

namespace {

// Atomic, since stat calls may come from several threads at once.
std::atomic<long long> g_calls{0};

template <typename F>
F next(const char *name)
{
    // RTLD_NEXT searches only the objects after this one. A lookup from the start could find the
    // wrapper itself, which would then call itself without end.
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

} // namespace

long long cvbench::statCalls() { return g_calls.load(); }

// Declared here without the system headers, whose own declarations of the
// same names would clash with these definitions.
extern "C" {

int stat(const char *path, void *buf)
{
    static auto f = next<int (*)(const char *, void *)>("stat");
    ++g_calls;
    return f(path, buf);
}

int stat64(const char *path, void *buf)
{
    static auto f = next<int (*)(const char *, void *)>("stat64");
    ++g_calls;
    return f(path, buf);
}

int lstat(const char *path, void *buf)
{
    static auto f = next<int (*)(const char *, void *)>("lstat");
    ++g_calls;
    return f(path, buf);
}

int lstat64(const char *path, void *buf)
{
    static auto f = next<int (*)(const char *, void *)>("lstat64");
    ++g_calls;
    return f(path, buf);
}

int fstatat(int dir, const char *path, void *buf, int flags)
{
    static auto f = next<int (*)(int, const char *, void *, int)>("fstatat");
    ++g_calls;
    return f(dir, path, buf, flags);
}

int fstatat64(int dir, const char *path, void *buf, int flags)
{
    static auto f = next<int (*)(int, const char *, void *, int)>("fstatat64");
    ++g_calls;
    return f(dir, path, buf, flags);
}

int statx(int dir, const char *path, int flags, unsigned mask, void *buf)
{
    static auto f = next<int (*)(int, const char *, int, unsigned, void *)>("statx");
    ++g_calls;
    return f(dir, path, flags, mask, buf);
}

} // extern "C"
