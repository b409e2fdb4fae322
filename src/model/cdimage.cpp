#include "cdimage.h"

#include "model/doctor.h"
#include "model/menufile/menufile.h"
#include "model/safefile.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryFile>

// No libburn here: libisofs then declares the burn_source it hands out.
#define LIBISOFS_WITHOUT_LIBBURN
#include <libisofs/libisofs.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace cv {

namespace {

const QString kStartupFile = QStringLiteral("autorun.inf");

QDir::Filters everything()
{
    return QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
}

// The entry of dir whose name matches regardless of case, or empty.
QString entryNoCase(const QString &dir, const QString &name)
{
    const QStringList all = QDir(dir).entryList(everything());
    for (const QString &e : all) {
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return e;
    }
    return QString();
}

bool jolietRefuses(char32_t c)
{
    return c < 0x20 || c > 0xFFFF || c == '*' || c == '/' || c == ':' || c == ';' || c == '?' || c == '\\';
}

// Checks the names of one directory of the image (rel: its path in the
// image, "" for the root) and of everything below it.
void checkNames(const QString &dir, const QString &rel, const QStringList &extra, const QString &skip,
                QStringList *errors)
{
    QStringList names = QDir(dir).entryList(everything(), QDir::Name);
    names += extra;
    QHash<QString, QString> folded;
    for (const QString &n : names) {
        const QString path = QDir(dir).filePath(n);
        if (path == skip)
            continue;
        const QString shown = rel.isEmpty() ? n : rel + QLatin1Char('/') + n;
        const QList<uint> code = n.toUcs4();
        if (code.size() > kMaxJolietName)
            *errors << QStringLiteral("%1: the name has %2 characters; a CD holds at most %3")
                           .arg(shown)
                           .arg(code.size())
                           .arg(kMaxJolietName);
        for (const uint c : code) {
            if (jolietRefuses(char32_t(c))) {
                *errors << QStringLiteral("%1: the name holds a character a CD cannot hold (%2)")
                               .arg(shown, c < 0x20 ? QStringLiteral("a control character")
                                                    : QStringLiteral("\"%1\"").arg(QString::fromUcs4(
                                                          reinterpret_cast<const char32_t *>(&c), 1)));
                break;
            }
        }
        const QString key = n.toCaseFolded();
        if (const auto it = folded.constFind(key); it != folded.constEnd()) {
            *errors << QStringLiteral("%1: differs from %2 only in letter case; a CD holds only one of them")
                           .arg(shown, rel.isEmpty() ? *it : rel + QLatin1Char('/') + *it);
        } else {
            folded.insert(key, n);
        }
        const QFileInfo fi(path);
        if (fi.isDir() && !fi.isSymLink())
            checkNames(path, shown, {}, skip, errors);
    }
}

// The path of a file to be written, its directory's links resolved, so
// that it compares with the paths found below the (resolved) CD root.
QString resolvedOutPath(const QString &outPath)
{
    const QFileInfo fi(outPath);
    const QString dir = QFileInfo(fi.absolutePath()).canonicalFilePath();
    return dir.isEmpty() ? fi.absoluteFilePath() : QDir(dir).filePath(fi.fileName());
}

bool inside(const QString &dir, const QString &root)
{
    if (dir == root)
        return true;
    const QString r = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    return dir.startsWith(r);
}

// Drains the messages of the image just built and returns the files (paths
// in the image, without the leading "/") that the Joliet tree left out.
QStringList droppedFromJoliet()
{
    QStringList out;
    char text[ISO_MSGS_MESSAGE_LEN];
    char severity[80];
    int errorCode = 0, imgid = 0;
    char minimum[] = "WARNING";
    while (iso_obtain_msgs(minimum, &errorCode, &imgid, text, severity) > 0) {
        const QString t = QString::fromUtf8(text);
        if (!t.contains(QLatin1String("Joliet tree")))
            continue;
        const qsizetype a = t.indexOf(QLatin1Char('"')), b = t.lastIndexOf(QLatin1Char('"'));
        if (a >= 0 && b > a)
            out << t.mid(a + 1, b - a - 1).remove(0, t.at(a + 1) == QLatin1Char('/') ? 1 : 0);
    }
    return out;
}

QString libisofsMessage(int code)
{
    char text[ISO_MSGS_MESSAGE_LEN];
    char severity[80];
    int errorCode = 0, imgid = 0;
    QString last;
    char minimum[] = "SORRY";
    while (iso_obtain_msgs(minimum, &errorCode, &imgid, text, severity) > 0)
        last = QString::fromLocal8Bit(text).trimmed();
    if (last.isEmpty() && code < 0)
        last = QString::fromLocal8Bit(iso_error_to_msg(code));
    return last;
}

} // namespace

QString volumeLabelFromCaption(const QString &caption)
{
    QString out;
    for (const QChar ch : caption.trimmed().toUpper()) {
        if (out.size() == kMaxVolumeLabel)
            break;
        const char16_t c = ch.unicode();
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (ch.isLowSurrogate())
            continue; // one "_" for a character outside the plane
        out += ok ? ch : QLatin1Char('_');
    }
    return out.isEmpty() ? QStringLiteral("CDROM") : out;
}

bool isValidVolumeLabel(const QString &label)
{
    if (label.isEmpty() || label.size() > kMaxVolumeLabel)
        return false;
    for (const QChar ch : label) {
        const char16_t c = ch.unicode();
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    }
    return true;
}

QString startMenuCaption(const QString &programDir)
{
    const QString name = entryNoCase(programDir, kStartMenu);
    if (name.isEmpty())
        return QString();
    SafeFile f;
    QByteArray data;
    if (!f.open(QDir(programDir).filePath(name), kMaxMenuFileBytes) || !f.read(&data, kMaxMenuFileBytes))
        return QString();
    const QList<QByteArray> lines = splitLines(data);
    // Line 3 holds the caption (after the header and a reserved line).
    if (lines.size() < 3 || !isMenuHeader(lines[0]))
        return QString();
    return decode1252(lines[2]);
}

QString programDirOutsideCdRoot(const QString &programDir, const QString &cdRoot)
{
    const QString dir = QDir(programDir).canonicalPath(), root = QDir(cdRoot).canonicalPath();
    if (dir.isEmpty() || root.isEmpty() || inside(dir, root))
        return QString();
    return QStringLiteral("the program directory %1 does not lie inside the CD root %2")
        .arg(QDir::toNativeSeparators(dir), QDir::toNativeSeparators(root));
}

CdImagePlan planCdImage(const QString &programDir, const QString &cdRoot, const QString &label,
                        const QString &outPath)
{
    CdImagePlan p;
    p.programDir = QDir(programDir).canonicalPath();
    p.cdRoot = cdRoot.isEmpty() ? p.programDir : QDir(cdRoot).canonicalPath();
    p.label = label;
    if (p.programDir.isEmpty() || p.cdRoot.isEmpty()) {
        p.errors << QStringLiteral("%1 is not a directory").arg(p.programDir.isEmpty() ? programDir : cdRoot);
        return p;
    }
    if (const QString outside = programDirOutsideCdRoot(p.programDir, p.cdRoot); !outside.isEmpty()) {
        p.errors << outside;
        return p;
    }
    if (!isValidVolumeLabel(label))
        p.errors << QStringLiteral("the volume label \"%1\" is not 1 to %2 characters of A-Z, 0-9 and _")
                        .arg(label)
                        .arg(kMaxVolumeLabel);

    QStringList atRoot;
    if (p.programDir != p.cdRoot) {
        const QString startup = entryNoCase(p.programDir, kStartupFile);
        if (!startup.isEmpty() && QFileInfo(QDir(p.programDir).filePath(startup)).isFile()
            && entryNoCase(p.cdRoot, kStartupFile).isEmpty()) {
            p.startupFile = QDir(p.programDir).filePath(startup);
            atRoot << startup;
        }
    }
    const QString out = resolvedOutPath(outPath);
    checkNames(p.cdRoot, QString(), atRoot, out, &p.errors);
    return p;
}

CdImageResult writeCdImage(const CdImagePlan &plan, const QString &outPath, const CdProgress &progress)
{
    CdImageResult res;
    if (!plan.errors.isEmpty()) {
        res.error = plan.errors.first();
        return res;
    }
    const QString out = resolvedOutPath(outPath);
    const QFileInfo outInfo(out);
    if (outInfo.isDir()) {
        res.error = QStringLiteral("%1 is a directory").arg(out);
        return res;
    }
    QTemporaryFile tmp(outInfo.absolutePath() + QStringLiteral("/.") + outInfo.fileName()
                       + QStringLiteral(".XXXXXX"));
    if (!tmp.open()) {
        res.error = QStringLiteral("%1 cannot be written: %2").arg(out, tmp.errorString());
        return res;
    }
    {
        // As an ordinary new file would be, not the temporary file's 0600.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(tmp.handle(), 0666 & ~mask);
    }

    int rc = iso_init();
    if (rc < 0) {
        res.error = QStringLiteral("the image writer cannot start: %1").arg(libisofsMessage(rc));
        return res;
    }
    char never[] = "NEVER", warning[] = "WARNING", prefix[] = "";
    iso_set_msgs_severities(warning, never, prefix);
    char utf8[] = "UTF-8";
    iso_set_local_charset(utf8, 0);

    IsoImage *image = nullptr;
    IsoWriteOpts *opts = nullptr;
    struct burn_source *src = nullptr;
    auto cleanUp = [&] {
        if (src) {
            src->free_data(src);
            std::free(src);
        }
        if (opts)
            iso_write_opts_free(opts);
        if (image)
            iso_image_unref(image);
        iso_finish();
    };

    const QByteArray label = plan.label.toLatin1();
    rc = iso_image_new(label.constData(), &image);
    if (rc >= 0) {
        iso_image_set_volume_id(image, label.constData());
        iso_tree_set_follow_symlinks(image, 0);
        iso_tree_set_ignore_hidden(image, 0);
        iso_tree_set_ignore_special(image, 0);
        // The image being written and the one it replaces stay out of it.
        QByteArray tmpName = QFile::encodeName(QFileInfo(tmp.fileName()).absoluteFilePath());
        QByteArray outName = QFile::encodeName(out);
        iso_tree_add_exclude(image, tmpName.constData());
        iso_tree_add_exclude(image, outName.constData());
        const QByteArray root = QFile::encodeName(plan.cdRoot);
        rc = iso_tree_add_dir_rec(image, iso_image_get_root(image), root.constData());
    }
    if (rc >= 0 && !plan.startupFile.isEmpty()) {
        const QByteArray startup = QFile::encodeName(plan.startupFile);
        rc = iso_tree_add_node(image, iso_image_get_root(image), startup.constData(), nullptr);
    }
    if (rc >= 0)
        rc = iso_write_opts_new(&opts, 2); // Rock Ridge and Joliet, permissions for a CD
    if (rc >= 0) {
        iso_write_opts_set_rockridge(opts, 1);
        iso_write_opts_set_joliet(opts, 1);
        iso_write_opts_set_iso_level(opts, 3);
        rc = iso_image_create_burn_source(image, opts, &src);
    }
    if (rc < 0) {
        res.error = QStringLiteral("the image of %1 cannot be made: %2").arg(plan.cdRoot, libisofsMessage(rc));
        cleanUp();
        return res;
    }
    // A path too long for the Joliet tree would be left out of it without
    // a word: the file would be missing on the player's system.
    if (const QStringList dropped = droppedFromJoliet(); !dropped.isEmpty()) {
        QStringList lines;
        for (const QString &d : dropped)
            lines << QStringLiteral("%1: the path is longer than the Joliet names of a CD allow (240 bytes)").arg(d);
        res.error = lines.join(QLatin1Char('\n'));
        if (src->version >= 1 && src->cancel)
            src->cancel(src);
        cleanUp();
        return res;
    }

    const qint64 total = src->get_size(src);
    constexpr int kBlock = 2048;
    constexpr int kChunk = 32 * kBlock;
    QByteArray buf(kChunk, Qt::Uninitialized);
    qint64 written = 0;
    bool failed = false;
    while (true) {
        if (progress && !progress(written, total)) {
            res.cancelled = true;
            break;
        }
        // The source hands out whole blocks, or nothing at the end.
        int n = 0;
        int got = 0;
        while (n < kChunk) {
            got = src->read_xt(src, reinterpret_cast<unsigned char *>(buf.data()) + n, kBlock);
            if (got <= 0)
                break;
            n += got;
        }
        if (got < 0) {
            res.error = QStringLiteral("the image of %1 cannot be made: %2").arg(plan.cdRoot, libisofsMessage(got));
            failed = true;
            break;
        }
        if (n == 0)
            break;
        errno = 0;
        if (tmp.write(buf.constData(), n) != n) {
            // A write the file system took only in part sets no error on the
            // device; the refusal of the rest is in errno.
            const int err = errno != 0 ? errno : ENOSPC;
            res.error = QStringLiteral("%1 cannot be written: %2")
                            .arg(out, tmp.error() != QFileDevice::NoError
                                          ? tmp.errorString()
                                          : QString::fromLocal8Bit(std::strerror(err)));
            failed = true;
            break;
        }
        written += n;
    }
    if ((res.cancelled || failed) && src->version >= 1 && src->cancel)
        src->cancel(src);
    cleanUp();
    if (res.cancelled || failed)
        return res; // the temporary file goes with tmp

    if (!tmp.flush() || ::fsync(tmp.handle()) != 0) {
        res.error = QStringLiteral("%1 cannot be written: %2").arg(out, QString::fromLocal8Bit(std::strerror(errno)));
        return res;
    }
    if (progress)
        progress(written, total);
    const QByteArray from = QFile::encodeName(tmp.fileName()), to = QFile::encodeName(out);
    if (::rename(from.constData(), to.constData()) != 0) {
        res.error = QStringLiteral("%1 cannot be written: %2").arg(out, QString::fromLocal8Bit(std::strerror(errno)));
        return res;
    }
    tmp.setAutoRemove(false);
    res.ok = true;
    res.bytes = written;
    return res;
}

} // namespace cv
