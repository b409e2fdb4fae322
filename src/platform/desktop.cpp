#include "desktop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

namespace cv {

namespace {

// A file of the program directory that may be opened: a regular file, or a
// link to one that lies in the program directory itself. Directories,
// devices, pipes and links that lead elsewhere are not.
bool usable(const QString &dir, const QString &path)
{
    const QFileInfo fi(path);
    if (!fi.isFile())
        return false;
    if (!fi.isSymLink())
        return true;
    return QFileInfo(fi.canonicalFilePath()).absolutePath() == QFileInfo(dir).canonicalFilePath();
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
    // Fast path: the name as given is on disk.
    if (usable(m_dir, pathOf(bareName)))
        return bareName;
    const QStringList entries = QDir(m_dir).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &e : entries) {
        if (e.compare(bareName, Qt::CaseInsensitive) == 0 && usable(m_dir, pathOf(e)))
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
        if (re.match(e).hasMatch() && usable(m_dir, pathOf(e)))
            out << e;
    }
    return out;
}

bool Desktop::readFile(const QString &bareName, QByteArray *out, qint64 maxBytes) const
{
    if (!isBareName(bareName) || !usable(m_dir, pathOf(bareName)))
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
    // Only a new name or a file that may be opened is replaced: never a
    // directory, a device or a pipe, and never through a link that leads
    // out of the program directory.
    const QFileInfo fi(path);
    if ((fi.exists() || fi.isSymLink()) && !usable(m_dir, path))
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
