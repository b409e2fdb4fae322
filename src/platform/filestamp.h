#pragma once
// What a cache of a file's content compares to tell whether the file
// changed: one stat for the lot, with the times to the nanosecond and the
// file's identity, so that a file replaced by another of the same size
// within the same millisecond still differs.

#include <QString>
#include <QtGlobal>

namespace cv {

struct FileStamp {
    qint64 device = -1, inode = -1, size = -1;
    qint64 modifiedNs = 0, changedNs = 0;
    bool operator==(const FileStamp &o) const
    {
        return device == o.device && inode == o.inode && size == o.size && modifiedNs == o.modifiedNs
            && changedNs == o.changedNs;
    }
    bool operator!=(const FileStamp &o) const { return !(*this == o); }
};

// The stamp of a regular file (through a link to one); false, and *out
// untouched, when the path is missing or is anything else.
bool regularFileStamp(const QString &path, FileStamp *out);

} // namespace cv
