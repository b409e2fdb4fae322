#pragma once
// Counts the stat calls of the whole benchmark process (stat, lstat,
// fstatat and statx, from the program and from Qt alike): the program
// defines them itself and hands each call on to the C library.

namespace cvbench {
long long statCalls();
}
