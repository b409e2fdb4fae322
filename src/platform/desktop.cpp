#include "desktop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>
#include <ctime>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace cv {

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
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() == 0)
            return false;
    }
    return true;
}

QString Desktop::lookup(const QString &bareName) const
{
    if (!isBareName(bareName) || m_dir.isEmpty())
        return QString();
    // Fast path: the name as given is on disk. One stat (which follows a
    // link, as the listing below does) rather than a file-info query,
    // which asks the file system twice.
    struct stat st;
    if (::stat(QFile::encodeName(pathOf(bareName)).constData(), &st) == 0 && !S_ISDIR(st.st_mode))
        return bareName;
    const QStringList entries = QDir(m_dir).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &e : entries) {
        if (e.compare(bareName, Qt::CaseInsensitive) == 0)
            return e;
    }
    return QString();
}

namespace {
// A directory's entries cannot change without its change time moving on.
// The time moves in steps, though (a clock tick; two seconds on FAT), so
// a change made in the same step as the one before would look like none.
// A listing is therefore kept only when the directory's last change lies
// this far before the listing began.
constexpr qint64 kQuietNs = 3'000'000'000;

qint64 ns(const struct timespec &t) { return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }
} // namespace

DirNames Desktop::names() const
{
    struct timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    struct stat st;
    if (m_dir.isEmpty() || ::stat(QFile::encodeName(m_dir).constData(), &st) != 0) {
        m_namesDir.clear();
        m_names = DirNames();
        return listNames();
    }
    const qint64 stamp[4] = {qint64(st.st_dev), qint64(st.st_ino), ns(st.st_ctim), ns(st.st_mtim)};
    if (m_namesDir == m_dir && std::equal(stamp, stamp + 4, m_namesStamp))
        return m_names;
    DirNames n = listNames();
    // Links can change what they lead to (a file, a directory) without the
    // directory changing; a listing with links is never kept.
    const qint64 quietSince = ns(now) - kQuietNs;
    if (n.m_listed && !n.m_links && stamp[2] < quietSince && stamp[3] < quietSince) {
        m_names = n;
        m_namesDir = m_dir;
        std::copy(stamp, stamp + 4, m_namesStamp);
    } else {
        m_names = DirNames();
        m_namesDir.clear();
    }
    return n;
}

DirNames Desktop::listNames() const
{
    DirNames n;
    n.m_desk = this;
    if (m_dir.isEmpty()) {
        n.m_listed = true; // lookup() finds nothing either
        return n;
    }
    DIR *d = ::opendir(QFile::encodeName(m_dir).constData());
    if (!d)
        return n; // a directory that can be searched but not read: ask by name
    bool tooMany = false;
    while (const dirent *e = ::readdir(d)) {
        const char *nm = e->d_name;
        if (nm[0] == '.' && (nm[1] == 0 || (nm[1] == '.' && nm[2] == 0)))
            continue;
        // lookup() passes over directories, also through a link; a link
        // that leads nowhere is listed as a file, as the listing in lookup()
        // has it.
        if (e->d_type == DT_DIR)
            continue;
        if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) {
            n.m_links = true;
            struct stat st;
            if (::fstatat(::dirfd(d), nm, &st, 0) == 0 && S_ISDIR(st.st_mode))
                continue;
        }
        if (n.m_names.size() >= kMaxListedNames) {
            tooMany = true;
            break;
        }
        n.m_names << QFile::decodeName(nm);
    }
    ::closedir(d);
    if (tooMany) {
        n.m_names.clear();
        return n;
    }
    n.m_exact.reserve(n.m_names.size());
    for (qsizetype i = 0; i < n.m_names.size(); ++i) {
        n.m_exact.insert(n.m_names.at(i), i);
        n.m_folded.insert(n.m_names.at(i).toCaseFolded(), i);
    }
    n.m_listed = true;
    return n;
}

QString DirNames::lookup(const QString &bareName) const
{
    if (!m_listed)
        return m_desk ? m_desk->lookup(bareName) : QString();
    if (!Desktop::isBareName(bareName))
        return QString();
    if (m_exact.contains(bareName))
        return bareName;
    // The first name in listing order that matches regardless of case, as
    // the listing in Desktop::lookup finds it.
    const QString folded = bareName.toCaseFolded();
    qsizetype best = -1;
    for (auto it = m_folded.constFind(folded); it != m_folded.cend() && it.key() == folded; ++it) {
        if (m_names.at(it.value()).compare(bareName, Qt::CaseInsensitive) == 0 && (best < 0 || it.value() < best))
            best = it.value();
    }
    if (best >= 0)
        return m_names.at(best);
    for (const QString &e : m_names) { // folding and comparing may disagree on rare letters
        if (e.compare(bareName, Qt::CaseInsensitive) == 0)
            return e;
    }
    return QString();
}

QStringList Desktop::listFiles(const QString &pattern) const
{
    if (m_dir.isEmpty())
        return {};
    const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(pattern),
                                QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    const QStringList entries = QDir(m_dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &e : entries) {
        if (re.match(e).hasMatch())
            out << e;
    }
    return out;
}

bool Desktop::readFile(const QString &bareName, QByteArray *out, qint64 maxBytes) const
{
    if (!isBareName(bareName))
        return false;
    QFile f(pathOf(bareName));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    *out = maxBytes < 0 ? f.readAll() : f.read(maxBytes);
    return f.error() == QFileDevice::NoError;
}

bool Desktop::writeFileWhole(const QString &bareName, const QByteArray &data)
{
    if (!isBareName(bareName) || m_dir.isEmpty())
        return false;
    const QString path = pathOf(bareName);
    if (QFileInfo(path).isDir())
        return false;
    QSaveFile f(path);
    if (injectFault(WriteStage::Open) || !f.open(QIODevice::WriteOnly))
        return false;
    if (injectFault(WriteStage::Write) || f.write(data) != data.size()) {
        f.cancelWriting();
        f.commit();
        return false;
    }
    if (injectFault(WriteStage::Commit)) {
        f.cancelWriting();
        f.commit();
        return false;
    }
    return f.commit();
}

bool Desktop::copyFile(const QString &fromBare, const QString &toBare)
{
    QByteArray data;
    if (!readFile(fromBare, &data))
        return false;
    return writeFileWhole(toBare, data);
}

} // namespace cv
