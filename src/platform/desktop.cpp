#include "desktop.h"

#include "model/safefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <ctime>
#include <limits>

#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cv {

namespace {

// A file of the program directory that may be opened: a regular file, or a
// link to one that lies in the program directory itself. Directories,
// devices, pipes and links that lead elsewhere are not.
bool usable(const QString &dir, const QString &path)
{
    return SafeFile::linkStaysInside(path, dir);
}

} // namespace

void Desktop::setProgramDir(const QString &dir)
{
    QString d = dir;
    if (d.endsWith(QLatin1Char('\\')))
        d.chop(1);
    if (d.endsWith(QLatin1Char('/')) && d.size() > 1)
        d.chop(1);
    m_dir = d;
}

QString Desktop::pathOf(const QString &bareName) const
{
    return m_dir + QLatin1Char('/') + bareName;
}

bool Desktop::isBareName(const QString &name)
{
    return cv::isBareName(name);
}

QString Desktop::lookup(const QString &bareName) const
{
    if (!isBareName(bareName) || m_dir.isEmpty())
        return QString();
    const QString e = findInDir(m_dir, bareName);
    return !e.isEmpty() && usable(m_dir, pathOf(e)) ? e : QString();
}

namespace {
// A directory's entries cannot change without its change time moving on.
// The time moves in steps, though (a clock tick; two seconds on FAT), so
// a change made in the same step as the one before would look like none.
// A listing is therefore kept only when the directory's last change lies
// this far before the listing began.
constexpr qint64 kQuietNs = 3'000'000'000;

qint64 ns(const struct timespec &t) { return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }

// "*.ext" with a plain suffix: matched without a regular expression.
bool plainSuffixPattern(const QString &pattern, QString *suffix)
{
    if (pattern.size() < 2 || pattern.at(0) != QLatin1Char('*'))
        return false;
    for (qsizetype i = 1; i < pattern.size(); ++i) {
        const char16_t c = pattern.at(i).unicode();
        const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')
            || c == u'.' || c == u'_' || c == u'-';
        if (!plain)
            return false;
    }
    *suffix = pattern.mid(1);
    return true;
}
} // namespace

struct Desktop::Listing {
    QString dir;
    qint64 stamp[4] = {}; // device, inode, change and modification time (ns)
    QStringList found;    // what lookup() finds, in listing order
    QStringList files;    // the same, sorted by name (what listFiles() offers)
    bool links = false;   // links among them
    bool kept = false;
    // Made on first use.
    mutable std::unique_ptr<DirNames> names;
    mutable QHash<QString, QStringList> byPattern;
};

std::shared_ptr<const Desktop::Listing> Desktop::listing(qsizetype cap) const
{
    struct timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    struct stat st;
    const QByteArray dir = QFile::encodeName(m_dir);
    if (m_dir.isEmpty() || ::stat(dir.constData(), &st) != 0) {
        m_kept.reset();
        return nullptr;
    }
    const qint64 stamp[4] = {qint64(st.st_dev), qint64(st.st_ino), ns(st.st_ctim), ns(st.st_mtim)};
    if (m_kept && m_kept->dir == m_dir && std::equal(stamp, stamp + 4, m_kept->stamp))
        return m_kept;
    m_kept.reset();

    DIR *d = ::opendir(dir.constData());
    if (!d)
        return nullptr;
    auto l = std::make_shared<Listing>();
    l->dir = m_dir;
    std::copy(stamp, stamp + 4, l->stamp);
    bool complete = true;
    while (const dirent *e = ::readdir(d)) {
        const char *nm = e->d_name;
        if (nm[0] == '.' && (nm[1] == 0 || (nm[1] == '.' && nm[2] == 0)))
            continue;
        // What lookup() finds and listFiles() offers: regular files, and
        // links to regular files of the program directory.
        unsigned char type = e->d_type;
        if (type == DT_UNKNOWN) {
            struct stat t;
            if (::fstatat(::dirfd(d), nm, &t, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            type = S_ISREG(t.st_mode) ? DT_REG : S_ISLNK(t.st_mode) ? DT_LNK : DT_DIR;
        }
        if (type != DT_REG && type != DT_LNK)
            continue;
        if (l->found.size() >= cap) {
            complete = false;
            break;
        }
        const QString name = QFile::decodeName(nm);
        if (type == DT_LNK) {
            l->links = true;
            if (!usable(m_dir, pathOf(name)))
                continue;
        }
        l->found << name;
    }
    ::closedir(d);
    if (!complete)
        return nullptr;
    l->files = l->found;
    std::sort(l->files.begin(), l->files.end()); // by name, as a directory listing sorts
    // Links can change what they lead to (a file, a directory) without the
    // directory changing; a listing with links is never kept.
    const qint64 quietSince = ns(now) - kQuietNs;
    if (!l->links && stamp[2] < quietSince && stamp[3] < quietSince) {
        l->kept = true;
        m_kept = l;
    }
    return l;
}

DirNames Desktop::names() const
{
    DirNames n;
    n.m_desk = this;
    if (m_dir.isEmpty()) {
        n.m_listed = true; // lookup() finds nothing either
        return n;
    }
    const std::shared_ptr<const Listing> l = listing(kMaxListedNames);
    if (!l)
        return n; // not readable (but perhaps searchable), or too long: ask by name
    if (!l->names) {
        auto made = std::make_unique<DirNames>();
        made->m_all = std::make_shared<const DirListing>(m_dir);
        made->m_usable = QSet<QString>(l->found.cbegin(), l->found.cend());
        made->m_listed = true;
        l->names = std::move(made);
    }
    n = *l->names;
    n.m_desk = this;
    return n;
}

QString DirNames::lookup(const QString &bareName) const
{
    if (!m_listed)
        return m_desk ? m_desk->lookup(bareName) : QString();
    if (!m_all)
        return QString(); // no program directory: nothing is found
    const QString e = m_all->find(bareName);
    return m_usable.contains(e) ? e : QString();
}

QStringList Desktop::listFiles(const QString &pattern) const
{
    if (m_dir.isEmpty())
        return {};
    const std::shared_ptr<const Listing> l = listing(std::numeric_limits<qsizetype>::max());
    if (!l)
        return {};
    const auto known = l->byPattern.constFind(pattern);
    if (known != l->byPattern.cend())
        return *known;
    QStringList out;
    QString suffix;
    if (plainSuffixPattern(pattern, &suffix)) {
        for (const QString &e : l->files) {
            if (e.endsWith(suffix, Qt::CaseInsensitive))
                out << e;
        }
    } else {
        const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(pattern),
                                    QRegularExpression::CaseInsensitiveOption);
        for (const QString &e : l->files) {
            if (re.match(e).hasMatch())
                out << e;
        }
    }
    if (l->kept)
        l->byPattern.insert(pattern, out);
    return out;
}

bool Desktop::readFile(const QString &bareName, QByteArray *out, qint64 maxBytes) const
{
    if (!isBareName(bareName) || m_dir.isEmpty())
        return false;
    SafeFile f;
    return f.open(pathOf(bareName), -1, m_dir) && f.read(out, maxBytes);
}

bool Desktop::writeFileWhole(const QString &bareName, const QByteArray &data, QString *why)
{
    const auto fail = [why](int err) {
        if (why)
            *why = writeFailureReason(err);
        return false;
    };
    if (why)
        why->clear();
    if (!isBareName(bareName) || m_dir.isEmpty())
        return fail(0);
    const QString path = pathOf(bareName);
    const QByteArray native = QFile::encodeName(path);
    // Only a new name or a file that may be opened is replaced: never a
    // directory, a device or a pipe, and never through a link that leads
    // out of the program directory.
    struct stat st;
    const bool exists = ::lstat(native.constData(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode))
        return fail(EISDIR);
    if (exists && !usable(m_dir, path)) {
        // Said as the read and the check say it.
        SafeFile f;
        f.open(path, -1, m_dir);
        if (why && f.verdict() != SafeFile::Verdict::Ok)
            *why = QCoreApplication::translate("cv::Desktop", "\"%1\" %2; it is not replaced.").arg(bareName, SafeFile::reason(f.verdict()));
        return false;
    }
    // A file the user may not write is not replaced behind its back, even
    // though the directory would let the temporary file be renamed over it.
    if (exists && ::access(native.constData(), W_OK) != 0)
        return fail(errno);

    int err = 0;
    if (!writeWholeFile(path, data, &err, [this](WriteStage s) { return injectFault(s); })) {
        // The new file is made beside the old one: a directory the user
        // may not write refuses the save even when the file itself may be
        // written, and the message says which.
        if ((err == EACCES || err == EPERM) && ::access(QFile::encodeName(m_dir).constData(), W_OK) != 0) {
            if (why)
                *why = QCoreApplication::translate("cv::Desktop", "You have no permission to write in the program directory, where a save "
                                      "makes the new file before it replaces the old one.");
            return false;
        }
        return fail(err);
    }
    // A save also takes away what earlier saves, cut short, left behind.
    removeSaveLeftovers(m_dir);
    return true;
}

bool Desktop::copyFile(const QString &fromBare, const QString &toBare)
{
    QByteArray data;
    if (!readFile(fromBare, &data))
        return false;
    return writeFileWhole(toBare, data);
}

} // namespace cv
