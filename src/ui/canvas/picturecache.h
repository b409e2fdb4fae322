#pragma once
// Decoded bitmaps of the program directory, kept by path and file stamp
// (size, times, identity), so that laying the canvas out again reads from disk
// only the bitmaps that changed since they were last read.

#include "platform/filestamp.h"

#include <QHash>
#include <QPixmap>
#include <QString>

namespace cv {

class PictureCache {
public:
    // The picture of a file; false (and *out untouched) when the file is
    // missing or is not a picture that can be decoded.
    bool load(const QString &path, QPixmap *out);

    // How many times a file was actually read and decoded.
    int decodes() const { return m_decodes; }
    // Bytes held by the decoded pictures kept.
    qint64 bytes() const;
    void clear() { m_entries.clear(); }

    // Largest picture that is decoded at all, in megabytes of memory.
    static constexpr int kAllocationLimitMB = 1024;

private:
    struct Entry {
        FileStamp stamp;
        QPixmap picture;
        bool ok = false;
        quint64 used = 0;
    };
    void trim();

    QHash<QString, Entry> m_entries;
    quint64 m_clock = 0;
    int m_decodes = 0;
};

} // namespace cv
