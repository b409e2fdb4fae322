#include "safefile.h"

#include "core/bitmap.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cv {

namespace {

QByteArray canonicalDir(const QString &dir)
{
    char buf[PATH_MAX];
    const QByteArray native = QFile::encodeName(dir.isEmpty() ? QStringLiteral(".") : dir);
    if (!::realpath(native.constData(), buf))
        return QByteArray();
    return QByteArray(buf);
}

QByteArray parentOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash <= 0)
        return QByteArrayLiteral("/");
    return path.left(slash);
}

QString dirOf(const QString &path)
{
    return QFileInfo(path).absolutePath();
}

SafeFile::Verdict fromErrno(int err)
{
    switch (err) {
    case ENOENT:
    case ENOTDIR:
        return SafeFile::Verdict::Missing;
    case ENXIO:  // a socket, or a device without its driver
    case ENODEV:
        return SafeFile::Verdict::Special;
    case EISDIR:
        return SafeFile::Verdict::Directory;
    default:
        return SafeFile::Verdict::Unreadable;
    }
}

SafeFile::Verdict fromMode(mode_t mode)
{
    if (S_ISREG(mode))
        return SafeFile::Verdict::Ok;
    if (S_ISDIR(mode))
        return SafeFile::Verdict::Directory;
    return SafeFile::Verdict::Special;
}

// Where a link leads: its target resolved as a whole (every link on the
// way followed), or the verdict that refuses it.
SafeFile::Verdict resolveLink(const QByteArray &native, const QString &inside, QByteArray *target)
{
    char buf[PATH_MAX];
    if (!::realpath(native.constData(), buf))
        return errno == EACCES ? SafeFile::Verdict::Unreadable : SafeFile::Verdict::LinkBroken;
    const QByteArray real(buf);
    const QByteArray allowed = canonicalDir(inside);
    if (allowed.isEmpty())
        return SafeFile::Verdict::LinkOut;
    // The two sides resolved: the same directory reached by two paths (a
    // bind mount, the same disk mounted twice) is the same directory.
    if (parentOf(real) != allowed) {
        struct stat a, b;
        if (::stat(parentOf(real).constData(), &a) != 0 || ::stat(allowed.constData(), &b) != 0
            || a.st_dev != b.st_dev || a.st_ino != b.st_ino)
            return SafeFile::Verdict::LinkOut;
    }
    *target = real;
    return SafeFile::Verdict::Ok;
}

} // namespace

SafeFile::SafeFile() = default;
SafeFile::~SafeFile() = default;

int SafeFile::openDescriptor(int dirFd, const char *name, const QString &path, qint64 maxBytes,
                             const QString &inside, Verdict *verdict, qint64 *size)
{
    // Never follow a link blindly and never wait on a pipe: a pipe opened
    // for reading without O_NONBLOCK waits for a writer that may never come.
    int fd = ::openat(dirFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0 && errno == ELOOP) {
        // A link: followed only to a regular file in the allowed directory,
        // and then the target itself is opened without following anything,
        // so a link changed in between is refused rather than followed.
        QByteArray target;
        const QString full = path.isEmpty() ? inside + QLatin1Char('/') + QFile::decodeName(name) : path;
        const Verdict v = resolveLink(QFile::encodeName(full), inside.isEmpty() ? dirOf(full) : inside, &target);
        if (v != Verdict::Ok) {
            *verdict = v;
            return -1;
        }
        fd = ::open(target.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0 && errno == ELOOP) {
            *verdict = Verdict::LinkBroken;
            return -1;
        }
    }
    if (fd < 0) {
        *verdict = fromErrno(errno);
        return -1;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        *verdict = Verdict::Unreadable;
        return -1;
    }
    *verdict = fromMode(st.st_mode);
    if (*verdict != Verdict::Ok) {
        ::close(fd);
        return -1;
    }
    if (maxBytes >= 0 && st.st_size > maxBytes) {
        ::close(fd);
        *verdict = Verdict::TooLarge;
        return -1;
    }
    *size = qint64(st.st_size);
    return fd;
}

bool SafeFile::open(const QString &path, qint64 maxBytes, const QString &inside)
{
    m_file.reset();
    m_size = 0;
    const QByteArray native = QFile::encodeName(path);
    qint64 size = 0;
    const int fd = openDescriptor(AT_FDCWD, native.constData(), path, maxBytes, inside, &m_verdict, &size);
    if (fd < 0)
        return false;
    // Reads of a regular file never wait; the flag only mattered for the
    // open, and a QFile is handed the descriptor as a plain one.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    auto f = std::make_unique<QFile>();
    // Unbuffered: every read here is of a whole file or its first bytes, and
    // a buffer would only be filled and copied out again.
    if (!f->open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        m_verdict = Verdict::Unreadable;
        return false;
    }
    m_size = size;
    m_file = std::move(f);
    return true;
}

bool SafeFile::read(QByteArray *out, qint64 maxBytes)
{
    if (!m_file)
        return false;
    QFile &f = *m_file;
    const qint64 left = std::max<qint64>(0, m_size - f.pos());
    if (maxBytes >= 0 && left >= maxBytes) {
        *out = f.read(maxBytes);
    } else {
        // Sized from the file rather than from the bound, which can be far
        // larger: a read of n bytes first makes room for n. A file that grew
        // since is read on, up to the bound.
        QByteArray data = f.read(left);
        if (f.error() == QFileDevice::NoError && !f.atEnd())
            data += maxBytes < 0 ? f.readAll() : f.read(maxBytes - data.size());
        *out = data;
    }
    if (f.error() != QFileDevice::NoError) {
        m_verdict = Verdict::Unreadable;
        return false;
    }
    return true;
}

QString SafeFile::reason(Verdict v, qint64 maxBytes)
{
    return QString::fromStdString(core::fileProblemText(problem(v), maxBytes));
}

core::FileProblem SafeFile::problem(Verdict v)
{
    switch (v) {
    case Verdict::Ok: return core::FileProblem::None;
    case Verdict::Missing: return core::FileProblem::Missing;
    case Verdict::Directory: return core::FileProblem::Directory;
    case Verdict::Special: return core::FileProblem::Special;
    case Verdict::LinkOut: return core::FileProblem::LinkOut;
    case Verdict::LinkBroken: return core::FileProblem::LinkBroken;
    case Verdict::Unreadable: return core::FileProblem::Unreadable;
    case Verdict::TooLarge: return core::FileProblem::TooLarge;
    }
    return core::FileProblem::Unreadable;
}

bool SafeFile::linkStaysInside(const QString &path, const QString &inside)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st;
    if (::lstat(native.constData(), &st) != 0)
        return false;
    if (S_ISREG(st.st_mode))
        return true;
    if (!S_ISLNK(st.st_mode))
        return false;
    QByteArray target;
    if (resolveLink(native, inside.isEmpty() ? dirOf(path) : inside, &target) != Verdict::Ok)
        return false;
    return ::stat(target.constData(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace cv
