#pragma once
// The bitmaps of the menu an editor starts on, decoded on a thread of
// their own while the windows that will show them are being built. Each
// file is decoded by the one bitmap probe, between two looks at its stamp
// (a file that changed meanwhile is left out). The canvas's picture cache
// takes a result only for the very file it is about to read (the same
// path, the same stamp), and then does with it what it does with a probe
// of its own: the same picture, the same message, in the same place. What
// it does not take it decodes itself, as without this.

#include "model/bitmapprobe.h"
#include "platform/filestamp.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace cv {

class BitmapPrefetch {
public:
    // Starts at once: reads the menu file MENU (a bare name, matched
    // regardless of case) of the program directory DIR and decodes the
    // bitmaps it names, its buttons' images in their order, then its
    // background. A menu that is not there gives nothing to take.
    BitmapPrefetch(const QString &dir, const QString &menu);
    // Stops after the bitmap being decoded and waits for that.
    ~BitmapPrefetch();
    BitmapPrefetch(const BitmapPrefetch &) = delete;
    BitmapPrefetch &operator=(const BitmapPrefetch &) = delete;

    // The probe of the file at PATH, when it was decoded ahead and its
    // stamp then was STAMP. Waits while that file is still being decoded.
    // Each result is given once; false when there is none to give.
    bool take(const QString &path, const FileStamp &stamp, BitmapProbe *out);

    // The paths of the bitmaps a menu names, in the order above, each once:
    // the names looked up in DIR as on disk (exactly, else regardless of
    // case), joined to DIR as the desktop joins them. Empty when the menu
    // cannot be read.
    static QStringList pathsOfMenu(const QString &dir, const QString &menu);

private:
    struct Item {
        QString path;
        FileStamp stamp;
        BitmapProbe probe;
        bool done = false;   // decoded (or left out)
        bool usable = false; // the stamp held from before to after
        bool taken = false;
    };
    void run(QString dir, QString menu);

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Item> m_items; // set once, when m_listed becomes true
    bool m_listed = false;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace cv
