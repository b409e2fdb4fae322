#include "picturecache.h"

#include "ui/canvas/bitmapprefetch.h"

#include <QFileInfo>

namespace cv {

namespace {
qint64 bytesOf(const QPixmap &pm)
{
    return qint64(pm.width()) * pm.height() * std::max(1, pm.depth() / 8);
}
} // namespace

bool PictureCache::load(const QString &path, QPixmap *out, QString *problem)
{
    // One stat: a file-info query asks the file system twice and turns
    // the time into local time (reading the time zone) on every call.
    FileStamp stamp;
    if (!regularFileStamp(path, &stamp))
        return false;
    auto it = m_entries.find(path);
    if (it == m_entries.end() || it->stamp != stamp) {
        if (it != m_entries.end())
            drop(it);
        Entry e;
        e.stamp = stamp;
        BitmapProbe probe;
        if (!m_prefetch || !m_prefetch->take(path, stamp, &probe))
            probe = probeBitmap(path);
        ++m_decodes;
        if (probe.ok()) {
            e.picture = QPixmap::fromImage(std::move(probe.image));
            e.ok = !e.picture.isNull();
            e.bytes = bytesOf(e.picture);
            if (!e.ok) // the screen side could not take it: memory
                probe.verdict = BitmapProbe::Verdict::Damaged;
        }
        if (!e.ok)
            e.problem = probe.message(QFileInfo(path).fileName());
        m_bytes += e.bytes;
        it = m_entries.insert(path, e);
        // Made room for the new picture; it is the one wanted now.
        it->used = ++m_clock;
        trim();
        it = m_entries.find(path);
    }
    it->used = ++m_clock;
    if (!it->ok) {
        if (problem && !it->told) {
            *problem = it->problem;
            it->told = true;
        }
        return false;
    }
    *out = it->picture;
    return true;
}

void PictureCache::clear()
{
    m_entries.clear();
    m_bytes = 0;
}

void PictureCache::drop(QHash<QString, Entry>::iterator it)
{
    m_bytes -= it->bytes;
    m_entries.erase(it);
}

void PictureCache::trim()
{
    while (m_bytes > kBudgetBytes || m_entries.size() > kMaxEntries) {
        // The least recently used entry that no window shows, and never
        // the one just loaded (which its caller is about to show).
        auto victim = m_entries.end();
        for (auto i = m_entries.begin(); i != m_entries.end(); ++i) {
            if (i->used == m_clock || (i->ok && !i->picture.isDetached()))
                continue;
            // Over the bytes, only a picture frees any; a refusal is kept
            // so that it is not reported again.
            if (m_bytes > kBudgetBytes && m_entries.size() <= kMaxEntries && !i->ok)
                continue;
            if (victim == m_entries.end() || i->used < victim->used)
                victim = i;
        }
        if (victim == m_entries.end())
            return; // all that is left is on screen
        drop(victim);
    }
}

} // namespace cv
