#include "cdfilestream.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>

#include <fcntl.h>
#include <unistd.h>

namespace cv {

void CdReadFaults::add(int file, Kind kind, int err)
{
    const std::lock_guard<std::mutex> lock(m_lock);
    m_faults.append(Fault{file, kind, err});
}

QList<CdReadFaults::Fault> CdReadFaults::all() const
{
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_faults;
}

namespace {

// The layout of the library's struct iso_stream, which its header shows
// to C only (a member of it is named "class").
struct StreamLayout {
    IsoStreamIface *iface;
    int refcount;
    void *data;
};

// Identifies these streams to the library; with the file's device and
// inode, the same file reached twice (through a link) is stored once.
constexpr unsigned kStreamFsId = 0x43564653;

struct FileStream {
    QByteArray path;
    off_t size;
    dev_t dev;
    ino_t ino;
    int file;
    CdReadFaults *faults;

    int fd = -1;
    char *buf = nullptr;
    size_t cap = 0, at = 0, len = 0;
    bool eof = false;
    bool faulted = false; // said once per open

    void fault(CdReadFaults::Kind kind, int err)
    {
        if (!faulted)
            faults->add(file, kind, err);
        faulted = true;
    }
};

FileStream *dataOf(IsoStream *s) { return static_cast<FileStream *>(reinterpret_cast<StreamLayout *>(s)->data); }

int streamClose(IsoStream *s)
{
    FileStream *d = dataOf(s);
    if (d->fd >= 0) {
        // What was read has to be what the file still is.
        struct stat st {};
        if (::fstat(d->fd, &st) == 0 && st.st_size != d->size)
            d->fault(CdReadFaults::Kind::Changed, 0);
        ::close(d->fd);
    }
    d->fd = -1;
    std::free(d->buf);
    d->buf = nullptr;
    d->cap = d->at = d->len = 0;
    return 1;
}

int streamOpen(IsoStream *s)
{
    FileStream *d = dataOf(s);
    if (d->fd >= 0)
        return static_cast<int>(ISO_FILE_ALREADY_OPENED);
    d->faulted = false;
    d->eof = false;
    d->at = d->len = 0;
    // Not blocking on a pipe that took the file's place meanwhile.
    d->fd = ::open(d->path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (d->fd < 0) {
        d->fault(CdReadFaults::Kind::Unreadable, errno);
        return static_cast<int>(ISO_FILE_ERROR);
    }
    struct stat st {};
    if (::fstat(d->fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        d->fault(CdReadFaults::Kind::Changed, 0);
        ::close(d->fd);
        d->fd = -1;
        return static_cast<int>(ISO_FILE_ERROR);
    }
    ::posix_fadvise(d->fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    // Small files in one read; large ones in blocks of kCdReadBlock.
    d->cap = std::clamp<size_t>(size_t(d->size) + 1, 2048, kCdReadBlock);
    d->buf = static_cast<char *>(std::malloc(d->cap));
    if (!d->buf) {
        streamClose(s);
        return static_cast<int>(ISO_OUT_OF_MEM);
    }
    if (st.st_size != d->size) {
        d->fault(CdReadFaults::Kind::Changed, 0);
        return st.st_size > d->size ? 2 : 3;
    }
    return 1;
}

off_t streamSize(IsoStream *s) { return dataOf(s)->size; }

// Fills the buffer from the file: false on a read error (errno set).
bool refill(FileStream *d)
{
    d->at = d->len = 0;
    while (d->len < d->cap) {
        const ssize_t n = ::read(d->fd, d->buf + d->len, d->cap - d->len);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0) {
            d->eof = true;
            break;
        }
        d->len += size_t(n);
    }
    return true;
}

// Whole counts until the file ends: only the last read is short.
int streamRead(IsoStream *s, void *buf, size_t count)
{
    FileStream *d = dataOf(s);
    if (d->fd < 0)
        return static_cast<int>(ISO_FILE_NOT_OPENED);
    auto *out = static_cast<char *>(buf);
    size_t done = 0;
    while (done < count) {
        if (d->at == d->len) {
            if (d->eof)
                break;
            if (!refill(d)) {
                d->fault(CdReadFaults::Kind::Unreadable, errno);
                return static_cast<int>(ISO_FILE_READ_ERROR);
            }
            if (d->len == 0)
                break;
        }
        const size_t n = std::min(count - done, d->len - d->at);
        std::memcpy(out + done, d->buf + d->at, n);
        d->at += n;
        done += n;
    }
    return int(done);
}

int streamRepeatable(IsoStream *) { return 1; }

void streamId(IsoStream *s, unsigned int *fsId, dev_t *dev, ino_t *ino)
{
    const FileStream *d = dataOf(s);
    *fsId = kStreamFsId;
    *dev = d->dev;
    *ino = d->ino;
}

void streamFree(IsoStream *s)
{
    FileStream *d = dataOf(s);
    if (d->fd >= 0)
        ::close(d->fd);
    std::free(d->buf);
    delete d;
}

int streamUpdateSize(IsoStream *s)
{
    FileStream *d = dataOf(s);
    struct stat st {};
    if (::stat(d->path.constData(), &st) != 0)
        return static_cast<int>(ISO_FILE_ERROR);
    d->size = st.st_size;
    return 1;
}

IsoStreamIface g_iface = {
    1, {'u', 's', 'e', 'r'}, streamOpen, streamClose, streamSize, streamRead, streamRepeatable, streamId,
    streamFree, streamUpdateSize,
    nullptr, nullptr, nullptr,
};

} // namespace

IsoStream *newCdFileStream(const QByteArray &path, const struct stat &st, int file, CdReadFaults *faults)
{
    auto *d = new (std::nothrow) FileStream{path, st.st_size, st.st_dev, st.st_ino, file, faults};
    // Allocated as the library frees it (free(), after the iface's free).
    auto *s = static_cast<StreamLayout *>(std::malloc(sizeof(StreamLayout)));
    if (!d || !s) {
        delete d;
        std::free(s);
        return nullptr;
    }
    s->iface = &g_iface;
    s->refcount = 1;
    s->data = d;
    return reinterpret_cast<IsoStream *>(s);
}

} // namespace cv
