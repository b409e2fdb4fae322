/*
 * Packs the result of one stat call into a stamp that can be compared field by field.
 */
#include "filestamp.h"

#include <QFile>

#include <sys/stat.h>

namespace cv {

bool regularFileStamp(const QString &path, FileStamp *out)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    out->device = qint64(st.st_dev);
    out->inode = qint64(st.st_ino);
    out->size = qint64(st.st_size);
    // The cast precedes the multiplication to keep it 64-bit: 2 s and 5 ns give 2000000005.
    out->modifiedNs = qint64(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    out->changedNs = qint64(st.st_ctim.tv_sec) * 1'000'000'000 + st.st_ctim.tv_nsec;
    return true;
}

} // namespace cv
