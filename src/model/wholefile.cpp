#include "wholefile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cv {

QString writeFailureReason(int err)
{
    switch (err) {
    case 0: return QString();
    case ENOSPC: return QCoreApplication::translate("cv::WholeFile", "The disk is full.");
    case EDQUOT: return QCoreApplication::translate("cv::WholeFile", "The disk quota is used up.");
    case EFBIG: return QCoreApplication::translate("cv::WholeFile", "The file is larger than this program may write.");
    case EACCES:
    case EPERM: return QCoreApplication::translate("cv::WholeFile", "You have no permission to write this file.");
    case EROFS: return QCoreApplication::translate("cv::WholeFile", "The disk is read-only.");
    case EIO: return QCoreApplication::translate("cv::WholeFile", "The disk reported an input/output error.");
    case ENAMETOOLONG: return QCoreApplication::translate("cv::WholeFile", "The name is too long.");
    case EISDIR: return QCoreApplication::translate("cv::WholeFile", "A directory has that name.");
    case ENOENT:
    case ENOTDIR: return QCoreApplication::translate("cv::WholeFile", "The program directory is not there.");
    default: return QString::fromLocal8Bit(std::strerror(err)) + QLatin1Char('.');
    }
}

namespace {

// The file a write to `path` replaces: a link's target, so that the link
// stays a link (its target must be a file that is there).
QString finalName(const QString &path)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode)) {
        const QString target = QFileInfo(path).canonicalFilePath();
        if (!target.isEmpty())
            return target;
    }
    return path;
}

constexpr char kLeftoverMark[] = ".cvsave-";

// When this program started: a temporary file older than that is no write
// of this program's.
const qint64 kStartedMs = QDateTime::currentMSecsSinceEpoch();

// A new temporary file beside `target` (".<name>.cvsave-XXXXXX"), created
// with the mode a new file gets from the umask and locked for as long as
// the write holds it; -1 with errno on failure.
int createTemporary(const QByteArray &target, QByteArray *name)
{
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray dir = target.left(slash + 1);
    const QByteArray base = target.mid(slash + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray n = dir + '.' + base + kLeftoverMark;
        for (int i = 0; i < 6; ++i)
            n += kChars[QRandomGenerator::global()->bounded(int(sizeof kChars - 1))];
        const int fd = ::open(n.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            // The lock tells a clean-up that this file is being written.
            ::flock(fd, LOCK_EX | LOCK_NB);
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

bool isSaveLeftover(const QString &fileName)
{
    static const QRegularExpression re(QStringLiteral("^\\..+\\.cvsave-[A-Za-z0-9]{6}$"),
                                       QRegularExpression::DotMatchesEverythingOption);
    return re.match(fileName).hasMatch();
}

QStringList removeSaveLeftovers(const QString &dir)
{
    QStringList removed;
    const QByteArray native = QFile::encodeName(dir.isEmpty() ? QStringLiteral(".") : dir);
    // One pass over the names as the directory holds them: every save
    // ends with this, so nothing is sorted or matched that plainly is no
    // leftover (only names that begin with a dot and hold the mark).
    DIR *d = ::opendir(native.constData());
    if (!d)
        return removed;
    QList<QByteArray> candidates;
    while (const dirent *e = ::readdir(d)) {
        if (e->d_name[0] == '.' && std::strstr(e->d_name, kLeftoverMark))
            candidates << QByteArray(e->d_name);
    }
    ::closedir(d);
    for (const QByteArray &entry : candidates) {
        const QString n = QFile::decodeName(entry);
        if (!isSaveLeftover(n))
            continue;
        const QByteArray path = native + '/' + entry;
        const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st;
        // Only a regular file made before this program started, that no
        // write holds: a write of another editor, or of this one, goes on.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)
            && qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000 < kStartedMs
            && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlink(path.constData()) == 0)
            removed << n;
        ::close(fd);
    }
    if (!removed.isEmpty())
        syncDirectory(dir);
    return removed;
}

bool syncDirectory(const QString &dir, int *err)
{
    const int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        if (err)
            *err = errno;
        return false;
    }
    // A file system that cannot sync a directory (EINVAL) keeps its names
    // in its own way.
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    const int e = errno;
    ::close(fd);
    if (!ok && err)
        *err = e;
    return ok;
}

bool writeWholeFile(const QString &path, const QByteArray &data, int *err,
                    const std::function<bool(WriteStage)> &fault, DirectorySync dirSync)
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
    int lockFd = -1; // holds the temporary file's lock until the rename
    const auto fail = [&](int e) {
        if (fd >= 0)
            ::close(fd);
        if (lockFd >= 0)
            ::close(lockFd);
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
    lockFd = ::dup(fd);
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
    // What is in the temporary file now is what is renamed into place. It
    // is read back in pieces: a large bitmap is not held twice.
    constexpr qint64 kPiece = qint64(1) << 20;
    QByteArray back(int(qMin<qint64>(kPiece, data.size() + 1)), Qt::Uninitialized);
    qint64 got = 0;
    bool same = true;
    while (same) {
        const ssize_t n = ::pread(fd, back.data(), size_t(back.size()), got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        same = got + n <= data.size() && std::memcmp(back.constData(), data.constData() + got, size_t(n)) == 0;
        got += n;
    }
    if (!same || got != data.size())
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
    temp.clear(); // renamed: nothing left to remove
    if (dirSync == DirectorySync::Later) {
        ::close(lockFd);
        return true;
    }
    // The rename itself reaches the disk: without this a power cut can
    // bring the old file back after "Menu Saved".
    const qsizetype slash = target.lastIndexOf('/');
    const QString dir = QFile::decodeName(slash > 0 ? target.left(slash) : QByteArray(slash == 0 ? "/" : "."));
    int syncErr = 0;
    if (!syncDirectory(dir, &syncErr))
        return fail(syncErr);
    ::close(lockFd);
    lockFd = -1;
    return true;
}

} // namespace cv
