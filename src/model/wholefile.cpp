#include "wholefile.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace cv {

QString writeFailureReason(int err)
{
    switch (err) {
    case 0: return QString();
    case ENOSPC: return QStringLiteral("The disk is full.");
    case EDQUOT: return QStringLiteral("The disk quota is used up.");
    case EFBIG: return QStringLiteral("The file is larger than this program may write.");
    case EACCES:
    case EPERM: return QStringLiteral("You have no permission to write this file.");
    case EROFS: return QStringLiteral("The disk is read-only.");
    case EIO: return QStringLiteral("The disk reported an input/output error.");
    case ENAMETOOLONG: return QStringLiteral("The name is too long.");
    case EISDIR: return QStringLiteral("A directory has that name.");
    case ENOENT:
    case ENOTDIR: return QStringLiteral("The program directory is not there.");
    default: return QString::fromLocal8Bit(std::strerror(err)) + QLatin1Char('.');
    }
}

bool writeWholeFile(const QString &path, const QByteArray &data, int *err,
                    const std::function<bool(WriteStage)> &fault)
{
    const auto fail = [err](int e) {
        if (err)
            *err = e;
        return false;
    };
    const auto injected = [&fault](WriteStage s) { return fault && fault(s); };
    if (err)
        *err = 0;

    // The bytes go straight to the temporary file with write(2): a buffered
    // device reports a write that failed only when it is flushed, and a
    // write that stored part of its bytes sets no error at all. Every
    // count, the sync and the rename are checked; until the rename the old
    // file is untouched, and a failure before it removes the temporary file.
    QSaveFile f(path);
    errno = 0;
    if (injected(WriteStage::Open) || !f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(errno);
    const int fd = f.handle();
    if (fd < 0) {
        f.cancelWriting();
        return fail(0);
    }
    if (injected(WriteStage::Write)) {
        f.cancelWriting();
        return fail(0);
    }
    qint64 done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int e = n < 0 ? errno : ENOSPC;
            f.cancelWriting();
            return fail(e);
        }
        done += n;
    }
    if (::fdatasync(fd) != 0 && errno != EINVAL) {
        const int e = errno;
        f.cancelWriting();
        return fail(e);
    }
    // What is in the temporary file now is what is renamed into place.
    QByteArray back(data.size() + 1, Qt::Uninitialized);
    qint64 got = 0;
    while (got < back.size()) {
        const ssize_t n = ::pread(fd, back.data() + got, size_t(back.size() - got), got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += n;
    }
    if (got != data.size() || std::memcmp(back.constData(), data.constData(), size_t(got)) != 0) {
        f.cancelWriting();
        return fail(EIO);
    }
    if (injected(WriteStage::Commit)) {
        f.cancelWriting();
        return fail(0);
    }
    errno = 0;
    if (!f.commit())
        return fail(errno);
    return true;
}

} // namespace cv
