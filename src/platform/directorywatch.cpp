#include "directorywatch.h"

#include <QFile>
#include <QSocketNotifier>

#include <cerrno>

#include <sys/inotify.h>
#include <unistd.h>

namespace cv {

namespace {

// Names added, removed or renamed, and a file's content, size, times or
// mode changed; the directory itself gone or moved.
constexpr uint32_t kMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_MODIFY | IN_CLOSE_WRITE
                           | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

} // namespace

DirectoryWatch::DirectoryWatch(QObject *parent) : QObject(parent) {}

DirectoryWatch::~DirectoryWatch()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool DirectoryWatch::watch(const QString &dir)
{
    if (dir == m_dir && m_wd >= 0)
        return true;
    m_changed = true;
    m_dir = dir;
    if (m_fd >= 0 && m_wd >= 0)
        ::inotify_rm_watch(m_fd, m_wd);
    m_wd = -1;
    if (dir.isEmpty())
        return false;
    if (m_fd < 0) {
        m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_fd < 0)
            return false;
        m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, [this] {
            drain();
            if (m_changed)
                emit changed();
        });
    }
    m_wd = ::inotify_add_watch(m_fd, QFile::encodeName(dir).constData(), kMask);
    return m_wd >= 0;
}

void DirectoryWatch::drain()
{
    if (m_fd < 0)
        return;
    alignas(inotify_event) char buf[8192];
    for (;;) {
        const ssize_t n = ::read(m_fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        for (ssize_t at = 0; at < n;) {
            const auto *e = reinterpret_cast<const inotify_event *>(buf + at);
            // Events of a watch given up before (another directory) do not count.
            if (e->wd == m_wd || (e->mask & IN_Q_OVERFLOW))
                m_changed = true;
            if (e->wd == m_wd && (e->mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF)))
                m_wd = -1; // gone: watched again at the next watch()
            at += ssize_t(sizeof(inotify_event)) + e->len;
        }
    }
}

bool DirectoryWatch::takeChange()
{
    drain();
    const bool changed = m_changed || m_wd < 0;
    m_changed = false;
    return changed;
}

} // namespace cv
