#pragma once
// Decoded bitmaps of the program directory, kept by path and file stamp
// (size, times, identity), so that laying the canvas out again reads from disk
// only the bitmaps that changed since they were last read. Every bitmap is
// taken through the one bitmap probe, so the canvas shows exactly what the
// menu check passes. The pictures kept are bounded in bytes: beyond the
// budget the least recently used ones that nothing shows are dropped.

#include "model/bitmapprobe.h"
#include "platform/filestamp.h"

#include <QHash>
#include <memory>
#include <QPixmap>
#include <QString>

namespace cv {

class BitmapPrefetch;

class PictureCache {
public:
    // The picture of a file; false (and *out untouched) when the file is
    // missing or is not a usable bitmap. For a file that is there but
    // refused, *problem gets the probe's message the first time this
    // version of the file is refused (later calls leave it empty).
    bool load(const QString &path, QPixmap *out, QString *problem = nullptr);

    // How many times a file was actually read and decoded.
    int decodes() const { return m_decodes; }
    // Bytes held by the decoded pictures kept.
    qint64 bytes() const { return m_bytes; }
    void clear();
    // Bitmaps decoded ahead (while the editor starts): a file decoded
    // there is taken from there instead of being read again. Null: none.
    void setPrefetch(std::shared_ptr<BitmapPrefetch> prefetch) { m_prefetch = std::move(prefetch); }
    // Drops what lies beyond the budget; a picture still shown somewhere
    // (its pixmap shared with a window) is never dropped.
    void trim();

    // What the pictures kept may take; pictures on screen can take more.
    static constexpr qint64 kBudgetBytes = qint64(64) * 1024 * 1024;
    // Files remembered at most, pictures or refusals.
    static constexpr int kMaxEntries = 256;

private:
    struct Entry {
        FileStamp stamp;
        QPixmap picture;
        qint64 bytes = 0;
        bool ok = false;
        QString problem; // the probe's message for a refused file
        bool told = false;
        quint64 used = 0;
    };
    void drop(QHash<QString, Entry>::iterator it);

    QHash<QString, Entry> m_entries;
    quint64 m_clock = 0;
    qint64 m_bytes = 0;
    int m_decodes = 0;
    std::shared_ptr<BitmapPrefetch> m_prefetch;
};

} // namespace cv
