/*
 * Decodes the bitmaps one menu names on a worker thread, so that take can hand over finished
 * probes. run first publishes the list of paths, then fills in the items one by one, waking
 * waiters after each step. Both sides share the items under one mutex and one condition variable;
 * the decoding itself runs outside the lock.
 */
#include "bitmapprefetch.h"

#include "model/dirlisting.h"
#include "model/menu.h"
#include "model/menufile/menufile.h"
#include "model/safefile.h"
#include "platform/desktop.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

namespace cv {

namespace {

// Enough of a menu file for its records: a menu of twenty buttons takes a
// few kilobytes. Of a longer file the names past this are not decoded ahead.
constexpr qint64 kMenuBytesRead = 1024 * 1024;

} // namespace

BitmapPrefetch::BitmapPrefetch(const QString &dir, const QString &menu, std::function<void()> first)
    : m_thread([this, dir, menu, first = std::move(first)] {
          if (first)
              first();
          run(dir, menu);
      })
{
}

BitmapPrefetch::~BitmapPrefetch()
{
    // run still passes over the remaining items after this, marking each done but not usable
    // without decoding it, so the join waits for one bitmap at most.
    m_stop = true;
    m_thread.join();
}

QStringList BitmapPrefetch::pathsOfMenu(const QString &dir, const QString &menu)
{
    // A name is usually written as it is on disk; the directory is listed
    // only for one that is not.
    const auto onDisk = [&dir](const QString &name) { return findInDir(dir, name); };
    const QString menuFile = onDisk(menu);
    if (menuFile.isEmpty())
        return {};
    SafeFile f;
    QByteArray data;
    if (!f.open(dir + QLatin1Char('/') + menuFile, -1, dir) || !f.read(&data, kMenuBytesRead))
        return {};
    Menu m;
    m.background.clear();
    parseMenu(m, data, core::kTwipsPerPixel, ReadHooks{});
    QStringList names;
    // The list of buttons ends at the first one without an image: with images A, B, none, C only A
    // and B are taken, then the background.
    for (const ButtonRecord &b : m.buttons) {
        if (b.ButtImage.isEmpty())
            break;
        names << b.ButtImage;
    }
    names << m.background;
    QStringList paths;
    for (const QString &n : std::as_const(names)) {
        const QString disk = onDisk(n);
        const QString path = dir + QLatin1Char('/') + disk;
        // Two spellings of one file give the same path on disk, and it is kept once.
        if (!disk.isEmpty() && !paths.contains(path))
            paths << path;
    }
    return paths;
}

void BitmapPrefetch::run(const QString &dir, const QString &menu)
{
    const QStringList paths = pathsOfMenu(dir, menu);
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        // Sized once, before m_listed is set: take holds a reference to an item while it waits,
        // which a later resize would break.
        m_items.resize(size_t(paths.size()));
        for (qsizetype i = 0; i < paths.size(); ++i)
            m_items[size_t(i)].path = paths[i];
        m_listed = true;
    }
    m_changed.notify_all();
    for (size_t i = 0; i < size_t(paths.size()); ++i) {
        FileStamp before, after;
        BitmapProbe probe;
        bool usable = false;
        if (!m_stop && regularFileStamp(paths[qsizetype(i)], &before)) {
            probe = probeBitmap(paths[qsizetype(i)]);
            usable = regularFileStamp(paths[qsizetype(i)], &after) && after == before;
        }
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            Item &it = m_items[i];
            it.stamp = before;
            it.probe = std::move(probe);
            it.usable = usable;
            it.done = true;
        }
        m_changed.notify_all();
    }
}

bool BitmapPrefetch::take(const QString &path, const FileStamp &stamp, BitmapProbe *out)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return m_listed; });
    for (Item &it : m_items) {
        if (it.taken || it.path != path)
            continue;
        m_changed.wait(lock, [&it] { return it.done; });
        // Used up even when the stamps differ, so a second call for this path finds nothing.
        it.taken = true;
        if (!it.usable || it.stamp != stamp)
            return false;
        *out = std::move(it.probe);
        return true;
    }
    return false;
}

} // namespace cv
