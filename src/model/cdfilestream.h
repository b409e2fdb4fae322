#pragma once
// A file of the disk as the image library reads it into the CD image: in
// blocks of up to 1 MiB rather than the library's own 2 KiB at a time, and
// with every fault noted for the caller (the library itself would fill the
// rest of the file with zeros and say so only as a warning).
//
// The library reads the files one after the other on its writer thread;
// the faults are collected under a lock and read once the image is done.

#include "model/isofslib.h"

#include <QByteArray>
#include <QList>

#include <mutex>

#include <sys/stat.h>

namespace cv {

// What went wrong while the files were read, by the caller's number of
// each file.
class CdReadFaults {
public:
    enum class Kind { Unreadable, Changed };
    struct Fault {
        int file;
        Kind kind;
        int err; // errno for Unreadable, else 0
    };
    void add(int file, Kind kind, int err);
    QList<Fault> all() const;

private:
    mutable std::mutex m_lock;
    QList<Fault> m_faults;
};

// Largest block a file is read in.
inline constexpr size_t kCdReadBlock = size_t(1) << 20;

// A new stream over the file at path (as the file system names it), which
// held st when it went into the image: its size is what the image gives it,
// and a file of another size or kind at the time of the read is a fault
// (numbered file) in faults, which has to outlive the stream. The stream is
// the caller's, with one reference (iso_stream_unref, or handed on to
// iso_tree_add_new_file); null when out of memory.
IsoStream *newCdFileStream(const QByteArray &path, const struct stat &st, int file, CdReadFaults *faults);

} // namespace cv
