#include "wholefile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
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

namespace {

// The file a write to `path` replaces: a link's target, so that the link
// stays a link (its target must be a file that is there).
QString finalName(const QString &path)
{
    const QFileInfo fi(path);
    if (fi.isSymLink()) {
        const QString target = fi.canonicalFilePath();
        if (!target.isEmpty())
            return target;
    }
    return path;
}

// A new temporary file beside `target` ("<name>.XXXXXX"), created with
// the mode a new file gets from the umask; -1 with errno on failure.
int createTemporary(const QByteArray &target, QByteArray *name)
{
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray n = target + '.';
        for (int i = 0; i < 6; ++i)
            n += kChars[QRandomGenerator::global()->bounded(int(sizeof kChars - 1))];
        const int fd = ::open(n.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            *name = n;
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    errno = EEXIST;
    return -1;
}

} // namespace

bool writeWholeFile(const QString &path, const QByteArray &data, int *err,
                    const std::function<bool(WriteStage)> &fault)
{
    const auto injected = [&fault](WriteStage s) { return fault && fault(s); };
    if (err)
        *err = 0;

    // The bytes go straight to a temporary file beside the target with
    // write(2); every count, the one sync to disk and the rename are
    // checked. Until the rename the old file is untouched, and a failure
    // before it removes the temporary file.
    const QByteArray target = QFile::encodeName(finalName(path));
    QByteArray temp;
    int fd = -1;
    const auto fail = [&](int e) {
        if (fd >= 0)
            ::close(fd);
        if (!temp.isEmpty())
            ::unlink(temp.constData());
        if (err)
            *err = e;
        return false;
    };
    errno = 0;
    if (injected(WriteStage::Open))
        return fail(0);
    fd = createTemporary(target, &temp);
    if (fd < 0)
        return fail(errno);
    // A file replaced keeps its permissions.
    struct stat old;
    if (::stat(target.constData(), &old) == 0 && S_ISREG(old.st_mode)
        && ::fchmod(fd, old.st_mode & 07777) != 0)
        return fail(errno);
    if (injected(WriteStage::Write))
        return fail(0);
    qint64 done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return fail(n < 0 ? errno : ENOSPC);
        done += n;
    }
    if (::fdatasync(fd) != 0 && errno != EINVAL)
        return fail(errno);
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
    if (got != data.size() || std::memcmp(back.constData(), data.constData(), size_t(got)) != 0)
        return fail(EIO);
    if (injected(WriteStage::Commit))
        return fail(0);
    if (::close(fd) != 0) {
        fd = -1;
        return fail(errno);
    }
    fd = -1;
    if (::rename(temp.constData(), target.constData()) != 0)
        return fail(errno);
    return true;
}

} // namespace cv
