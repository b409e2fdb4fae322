/*
 * Runs the external programs xorriso and isoinfo on an image and turns what they leave behind into
 * Qt containers; the Joliet label is read straight from the image's blocks, with no program
 * involved. Extraction and the Rock Ridge listing share one helper that starts xorriso, waits and
 * judges how it ended, while the isoinfo listing follows the same steps by itself. Failure shows
 * as an empty result, with the reason in *failure where the caller passed a pointer. Nothing is
 * kept between calls, so they may come in any order.
 */
#include "isoread.h"

#include "fixtures.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace cvtest {

namespace {

// Success takes three things: an end within 120 seconds, no crash and exit code 0. Both out and
// failure may be null, and out is written on success alone.
bool xorriso(const QStringList &args, QByteArray *out, QString *failure)
{
    const QString exe = xorrisoPath();
    if (exe.isEmpty()) {
        if (failure)
            *failure = QStringLiteral("xorriso is not installed");
        return false;
    }
    QProcess x;
    x.start(exe, args);
    if (!x.waitForFinished(120000) || x.exitStatus() != QProcess::NormalExit || x.exitCode() != 0) {
        if (failure)
            *failure = QStringLiteral("xorriso %1 failed: %2").arg(args.join(QLatin1Char(' ')),
                                                                   QString::fromLocal8Bit(x.readAllStandardError()));
        return false;
    }
    if (out)
        *out = x.readAllStandardOutput();
    return true;
}

} // namespace

QString xorrisoPath() { return QStandardPaths::findExecutable(QStringLiteral("xorriso")); }

QMap<QString, QByteArray> isoFiles(const QString &iso, IsoTree tree, QString *failure)
{
    QMap<QString, QByteArray> files;
    QTemporaryDir tmp;
    const QString ex = tmp.filePath(QStringLiteral("x"));
    // With "any" xorriso prefers the Rock Ridge names; "norock" passes them over so that Joliet's
    // are taken, and "ecma119" leaves the plain tree.
    const char *fs = tree == IsoTree::RockRidge ? "any" : tree == IsoTree::Joliet ? "norock" : "ecma119";
    if (!xorriso({"-osirrox", "on", "-read_fs", QString::fromLatin1(fs), "-indev", iso, "-extract", "/", ex}, nullptr,
                 failure))
        return files;
    // Hidden and System keep dot files and special entries in the walk. The bytes go into the map
    // now because tmp deletes the extracted tree on return.
    QDirIterator it(ex, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        files.insert(QDir(ex).relativeFilePath(f), readAll(f));
    }
    return files;
}

QStringList isoListing(const QString &iso)
{
    QByteArray out;
    if (!xorriso({"-indev", iso, "-find", "/", "-exec", "lsdl"}, &out, nullptr))
        return {};
    return QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString isoinfoPath() { return QStandardPaths::findExecutable(QStringLiteral("isoinfo")); }

QStringList isoinfoListing(const QString &iso, IsoTree tree, QString *failure)
{
    const QString exe = isoinfoPath();
    if (exe.isEmpty()) {
        if (failure)
            *failure = QStringLiteral("isoinfo is not installed");
        return {};
    }
    QStringList args{QStringLiteral("-i"), iso, QStringLiteral("-l")};
    if (tree == IsoTree::Joliet)
        args << QStringLiteral("-J");
    else if (tree == IsoTree::RockRidge)
        args << QStringLiteral("-R");
    QProcess p;
    p.start(exe, args);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (failure)
            *failure = QStringLiteral("isoinfo %1 failed: %2").arg(args.join(QLatin1Char(' ')),
                                                                   QString::fromLocal8Bit(p.readAllStandardError()));
        return {};
    }
    return QString::fromLocal8Bit(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString jolietLabel(const QString &iso)
{
    QFile f(iso);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    // The volume descriptors from block 16 on; Joliet's is a supplementary
    // one (type 2) with a UCS-2 escape sequence.
    for (int block = 16; block < 32; ++block) {
        // Blocks are 2048 bytes, so the first descriptor lies at byte 32768.
        if (!f.seek(qint64(block) * 2048))
            break;
        // A short block, a missing "CD001" or type 255, which closes the descriptor set, ends the
        // search without a label.
        const QByteArray d = f.read(2048);
        if (d.size() < 2048 || d.mid(1, 5) != "CD001" || quint8(d[0]) == 255)
            break;
        if (d[0] == 2 && d.mid(88, 2) == "%/") {
            // The label is 16 big-endian characters in bytes 40 to 71: 0x00 0x4D gives "M".
            // trimmed() drops the padding.
            QString label;
            for (int i = 40; i < 72; i += 2)
                label += QChar(char16_t(quint8(d[i]) << 8 | quint8(d[i + 1])));
            return label.trimmed();
        }
    }
    return QString();
}

} // namespace cvtest
