#include "picturecache.h"

#include <QImageReader>

namespace cv {

namespace {
constexpr int kMaxEntries = 64;
}

bool PictureCache::load(const QString &path, QPixmap *out)
{
    // One stat: a file-info query asks the file system twice and turns
    // the time into local time (reading the time zone) on every call.
    FileStamp stamp;
    if (!regularFileStamp(path, &stamp))
        return false;
    auto it = m_entries.find(path);
    if (it == m_entries.end() || it->stamp != stamp) {
        Entry e;
        e.stamp = stamp;
        e.used = ++m_clock;
        QImageReader reader(path);
        reader.setAllocationLimit(kAllocationLimitMB);
        QImage img = reader.read();
        ++m_decodes;
        if (!img.isNull()) {
            e.picture = QPixmap::fromImage(std::move(img));
            e.ok = !e.picture.isNull();
        }
        it = m_entries.insert(path, e);
        trim();
        it = m_entries.find(path);
    }
    it->used = ++m_clock;
    if (!it->ok)
        return false;
    *out = it->picture;
    return true;
}

qint64 PictureCache::bytes() const
{
    qint64 n = 0;
    for (const Entry &e : m_entries)
        n += qint64(e.picture.width()) * e.picture.height() * std::max(1, e.picture.depth() / 8);
    return n;
}

void PictureCache::trim()
{
    while (m_entries.size() > kMaxEntries) {
        auto oldest = m_entries.begin();
        for (auto i = m_entries.begin(); i != m_entries.end(); ++i) {
            if (i->used < oldest->used)
                oldest = i;
        }
        m_entries.erase(oldest);
    }
}

} // namespace cv
