#include "copylock.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cv {

namespace {

QByteArray holderText()
{
    return QByteArray::number(QCoreApplication::applicationPid()) + '\n'
        + QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8() + '\n'
        + QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n'
        + QSysInfo::bootUniqueId() + '\n';
}

bool writeAll(int fd, const QByteArray &data)
{
    qint64 done = 0;
    while (done < data.size()) {
        const ssize_t n = ::pwrite(fd, data.constData() + done, size_t(data.size() - done), done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

} // namespace

std::unique_ptr<CopyLock> CopyLock::take(const QString &path, Outcome *outcome)
{
    const QByteArray native = QFile::encodeName(path);
    // A few tries: an editor that ends removes its file, and a start that
    // opened that file just before holds a lock on a file that is gone.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            *outcome = Outcome::Failed;
            return nullptr;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int e = errno;
            ::close(fd);
            *outcome = e == EWOULDBLOCK ? Outcome::HeldElsewhere : Outcome::Failed;
            return nullptr;
        }
        struct stat held, named;
        if (::fstat(fd, &held) != 0 || ::stat(native.constData(), &named) != 0 || held.st_dev != named.st_dev
            || held.st_ino != named.st_ino) {
            ::close(fd);
            continue;
        }
        if (::ftruncate(fd, 0) != 0 || !writeAll(fd, holderText())) {
            ::close(fd);
            *outcome = Outcome::Failed;
            return nullptr;
        }
        *outcome = Outcome::Taken;
        return std::unique_ptr<CopyLock>(new CopyLock(path, fd));
    }
    *outcome = Outcome::Failed;
    return nullptr;
}

CopyLock::~CopyLock()
{
    // Removed while still held: a start that comes after finds no file,
    // or a file of its own.
    ::unlink(QFile::encodeName(m_path).constData());
    ::close(m_fd);
}

} // namespace cv
