#include "cdimage.h"

#include "model/dirlisting.h"
#include "model/cdfilestream.h"
#include "model/doctor.h"
#include "model/isofslib.h"
#include "model/menufile/menufile.h"
#include "model/safefile.h"
#include "model/wholefile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryFile>


#include <algorithm>
#include <vector>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cv {

namespace {

const QString kStartupFile = QStringLiteral("autorun.inf");

// Media sizes in bytes: an 80-minute CD-R (360000 blocks), a single- and
// a double-layer DVD recordable.
constexpr qint64 kCdBytes = qint64(360000) * 2048;
constexpr qint64 kDvdBytes = qint64(2295104) * 2048;
constexpr qint64 kDvdDlBytes = qint64(4173824) * 2048;

bool jolietRefuses(char32_t c)
{
    return c < 0x20 || c > 0xFFFF || c == '*' || c == '/' || c == ':' || c == ';' || c == '?' || c == '\\';
}

QString errnoText(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

QString joined(const QString &rel, const QString &name)
{
    return rel.isEmpty() ? name : rel + QLatin1Char('/') + name;
}

bool inside(const QString &dir, const QString &root)
{
    if (dir == root)
        return true;
    const QString r = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    return dir.startsWith(r);
}

// The path of a file to be written, its directory's links resolved, so
// that it compares with the paths found below the (resolved) CD root.
QString resolvedOutPath(const QString &outPath)
{
    const QFileInfo fi(outPath);
    const QString dir = QFileInfo(fi.absolutePath()).canonicalFilePath();
    return dir.isEmpty() ? fi.absoluteFilePath() : QDir(dir).filePath(fi.fileName());
}

// The entries of a directory as the kernel lists them; false (errno set)
// when it cannot be read.
bool listDirectory(const QString &dir, QStringList *names)
{
    DIR *d = ::opendir(QFile::encodeName(dir).constData());
    if (!d)
        return false;
    errno = 0;
    while (const dirent *e = ::readdir(d)) {
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
            *names << QFile::decodeName(e->d_name);
        errno = 0;
    }
    const int err = errno;
    ::closedir(d);
    errno = err;
    if (err != 0)
        return false;
    std::sort(names->begin(), names->end());
    return true;
}

// The walk of the CD root that decides what the image holds.
struct Walk {
    QString root;                        // resolved
    QString skip;                        // the image being written, when inside
    QString programDir;                  // resolved; its first-use flag stays off the CD
    QHash<QString, QStringList> extra;   // names the image adds, by folder ("" the root)
    QList<CdEntry> *entries;
    QStringList *errors;
    QStringList ancestors;               // resolved folders being walked

    void error(const QString &shown, const QString &why) { *errors << shown + QStringLiteral(": ") + why; }

    void checkNames(const QString &rel, const QStringList &names)
    {
        QHash<QString, QString> folded;
        for (const QString &n : names) {
            const QString shown = joined(rel, n);
            const QList<uint> code = n.toUcs4();
            if (code.size() > kMaxJolietName)
                error(shown, QCoreApplication::translate("cv::CdImage", "the name has %1 characters; a CD holds at most %2")
                                 .arg(code.size())
                                 .arg(kMaxJolietName));
            for (const uint c : code) {
                if (jolietRefuses(char32_t(c))) {
                    error(shown, QCoreApplication::translate("cv::CdImage", "the name holds a character a CD cannot hold (%1)")
                                     .arg(c < 0x20 ? QCoreApplication::translate("cv::CdImage", "a control character")
                                                   : QStringLiteral("\"%1\"").arg(QString::fromUcs4(
                                                         reinterpret_cast<const char32_t *>(&c), 1))));
                    break;
                }
            }
            const QString key = n.toCaseFolded();
            if (const auto it = folded.constFind(key); it != folded.constEnd())
                error(shown, QCoreApplication::translate("cv::CdImage", "differs from %1 only in letter case; a CD holds only one of them")
                                 .arg(joined(rel, *it)));
            else
                folded.insert(key, n);
        }
    }

    void addFile(const QString &rel, const QString &source)
    {
        // Opened once to know that it can be read: the image library would
        // otherwise put zeros in its place.
        const int fd = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) {
            error(rel, QCoreApplication::translate("cv::CdImage", "cannot be read (%1)").arg(errnoText(errno)));
            return;
        }
        ::close(fd);
        *entries << CdEntry{rel, source, false, {}};
    }

    void addFolder(const QString &rel, const QString &real)
    {
        *entries << CdEntry{rel, real, true, {}};
        walk(real, rel);
    }

    // One directory of the image: real is the folder read, rel its path
    // in the image ("" for the root).
    void walk(const QString &real, const QString &rel)
    {
        QStringList names;
        if (!listDirectory(real, &names)) {
            error(rel.isEmpty() ? QCoreApplication::translate("cv::CdImage", "the CD root") : rel,
                  QCoreApplication::translate("cv::CdImage", "the folder cannot be read (%1)").arg(errnoText(errno)));
            return;
        }
        ancestors << real;
        QStringList onCd;
        for (const QString &n : names) {
            const QString path = real + QLatin1Char('/') + n;
            // Entries that stay off the CD are left out here: the image
            // itself, what saves cut short by a kill left behind, and the
            // editor's own first-use flag (any case, as the editor finds
            // it) in the program directory.
            if (path == skip || isSaveLeftover(n)
                || (real == programDir && n.compare(kFirstUseFlagFile, Qt::CaseInsensitive) == 0))
                continue;
            onCd << n;
            const QString shown = joined(rel, n);
            struct stat st {};
            if (::lstat(QFile::encodeName(path).constData(), &st) != 0) {
                error(shown, QCoreApplication::translate("cv::CdImage", "cannot be read (%1)").arg(errnoText(errno)));
                continue;
            }
            if (S_ISLNK(st.st_mode)) {
                addLink(path, shown);
            } else if (S_ISREG(st.st_mode)) {
                addFile(shown, path);
            } else if (S_ISDIR(st.st_mode)) {
                addFolder(shown, path);
            } else {
                error(shown, QCoreApplication::translate("cv::CdImage", "is a named pipe, device or socket; a CD holds only files and folders"));
            }
        }
        checkNames(rel, onCd + extra.value(rel));
        ancestors.removeLast();
    }

    // A link is on the CD as what it leads to, when that lies inside the
    // CD root: every tree of the image then holds the content.
    void addLink(const QString &path, const QString &shown)
    {
        const QFileInfo fi(path);
        const QString to = QDir::toNativeSeparators(fi.symLinkTarget());
        const QByteArray encoded = QFile::encodeName(path);
        struct stat st {};
        if (::stat(encoded.constData(), &st) != 0) {
            const int err = errno;
            if (err == ELOOP)
                error(shown, QCoreApplication::translate("cv::CdImage", "is a link that leads in a loop"));
            else if (err == ENOENT || err == ENOTDIR)
                error(shown, QCoreApplication::translate("cv::CdImage", "is a link that leads nowhere (to %1)").arg(to));
            else
                error(shown, QCoreApplication::translate("cv::CdImage", "cannot be read (%1)").arg(errnoText(err)));
            return;
        }
        char *resolved = ::realpath(encoded.constData(), nullptr);
        const QString target = resolved ? QFile::decodeName(resolved) : QString();
        std::free(resolved);
        if (!inside(target, root)) {
            error(shown, QCoreApplication::translate("cv::CdImage", "is a link that leads out of the CD root (to %1)").arg(to));
            return;
        }
        if (S_ISREG(st.st_mode)) {
            addFile(shown, target);
        } else if (S_ISDIR(st.st_mode)) {
            for (const QString &a : std::as_const(ancestors)) {
                if (inside(a, target)) {
                    error(shown, QCoreApplication::translate("cv::CdImage", "is a link that leads in a loop (to %1, which holds it)").arg(to));
                    return;
                }
            }
            addFolder(shown, target);
        } else {
            error(shown, QCoreApplication::translate("cv::CdImage", "is a link to a named pipe, device or socket; a CD holds only files and "
                                        "folders"));
        }
    }
};

// Drains the messages the image library has queued: the files (paths in
// the image, without the leading "/") it left out of the Joliet tree, and
// every message's text. Sets *aboutFile when one says a file could not be
// read whole.
QStringList drainMessages(const Isofs &iso, QStringList *droppedFromJoliet, bool *aboutFile)
{
    QStringList all;
    char text[ISO_MSGS_MESSAGE_LEN];
    char severity[80];
    int errorCode = 0, imgid = 0;
    char minimum[] = "WARNING";
    while (iso.iso_obtain_msgs(minimum, &errorCode, &imgid, text, severity) > 0) {
        const QString t = QString::fromUtf8(text).trimmed();
        if (t.isEmpty())
            continue;
        all << QStringLiteral("%1: %2").arg(QString::fromLatin1(severity).toLower(), t);
        if (droppedFromJoliet && t.contains(QLatin1String("Joliet tree"))) {
            const qsizetype a = t.indexOf(QLatin1Char('"')), b = t.lastIndexOf(QLatin1Char('"'));
            if (a >= 0 && b > a)
                *droppedFromJoliet << t.mid(a + 1, b - a - 1).remove(0, t.at(a + 1) == QLatin1Char('/') ? 1 : 0);
        }
        // The library's file and data-source classes: a file it could not
        // open or read as laid out, which it fills with zeros.
        const unsigned low = unsigned(errorCode) & 0xFFFFu;
        int sev = 0, sorry = 0;
        char sorryName[] = "SORRY";
        iso.iso_text_to_sev(severity, &sev);
        iso.iso_text_to_sev(sorryName, &sorry);
        if (aboutFile && ((low >= 0xFF6A && low <= 0xFF80) || low == 0xFCFF || sev >= sorry))
            *aboutFile = true;
    }
    return all;
}

QString libisofsMessage(const Isofs &iso, int code, QStringList *messages)
{
    const QStringList more = drainMessages(iso, nullptr, nullptr);
    *messages += more;
    if (!more.isEmpty())
        return more.last();
    return QString::fromLocal8Bit(iso.iso_error_to_msg(code));
}

// What a file read from the disk was when it went into the image.
struct Recorded {
    QString image, source;
    qint64 size;
    qint64 mtimeNs;
};

bool statOf(const QString &path, qint64 *size, qint64 *mtimeNs)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    *size = st.st_size;
    *mtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return true;
}

// The order in which the entries go into the image: every folder before
// what it holds, and the entries of one folder by name from the last to the
// first. The image library keeps a folder's entries in a list sorted by
// name and walks it from the start for each one added (and for the check
// that its name is new), so that names in ascending order cost the square
// of their number; from the last name down each goes in at the front.
QList<qsizetype> insertionOrder(const QList<CdEntry> &entries)
{
    struct Child {
        QByteArray name; // as the library compares it
        qsizetype at;
    };
    QHash<QString, std::vector<Child>> byFolder;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QString &image = entries.at(i).image;
        const qsizetype slash = image.lastIndexOf(QLatin1Char('/'));
        byFolder[slash < 0 ? QString() : image.left(slash)].push_back(
            Child{QFile::encodeName(image.mid(slash + 1)), i});
    }
    QList<qsizetype> order;
    order.reserve(entries.size());
    QList<QString> folders{QString()};
    for (qsizetype f = 0; f < folders.size(); ++f) {
        const auto it = byFolder.find(folders.at(f));
        if (it == byFolder.end())
            continue;
        std::vector<Child> &children = *it;
        std::sort(children.begin(), children.end(), [](const Child &a, const Child &b) {
            return std::strcmp(a.name.constData(), b.name.constData()) > 0;
        });
        for (const Child &c : children) {
            order << c.at;
            if (entries.at(c.at).folder)
                folders << entries.at(c.at).image;
        }
    }
    // Entries of a folder that is not among them come last, to fail there.
    if (order.size() != entries.size()) {
        std::vector<bool> placed(size_t(entries.size()));
        for (const qsizetype i : std::as_const(order))
            placed[size_t(i)] = true;
        for (qsizetype i = 0; i < entries.size(); ++i)
            if (!placed[size_t(i)])
                order << i;
    }
    return order;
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

QString typedVolumeLabel(const QString &typed) { return typed.trimmed().toUpper(); }

QString volumeLabelProblem(const QString &label)
{
    if (label.isEmpty())
        return QCoreApplication::translate("cv::CdImage", "the volume label is empty; give 1 to %1 letters A-Z, digits and _").arg(kMaxVolumeLabel);
    if (label.size() > kMaxVolumeLabel)
        return QCoreApplication::translate("cv::CdImage", "the volume label \"%1\" has %2 characters; a CD label holds at most %3")
            .arg(label)
            .arg(label.size())
            .arg(kMaxVolumeLabel);
    for (const QChar ch : label) {
        const char16_t c = ch.unicode();
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
            return QCoreApplication::translate("cv::CdImage", "the volume label \"%1\" holds \"%2\"; a CD label is 1 to %3 letters A-Z, "
                                  "digits and _")
                .arg(label, QString(ch))
                .arg(kMaxVolumeLabel);
    }
    return QString();
}

QString startMenuCaption(const QString &programDir)
{
    const QString name = findInDir(programDir, kStartMenu);
    if (name.isEmpty())
        return QString();
    SafeFile f;
    QByteArray data;
    if (!f.open(QDir(programDir).filePath(name), kMaxMenuFileBytes) || !f.read(&data, kMaxMenuFileBytes))
        return QString();
    const QList<QByteArray> lines = splitLines(data);
    if (lines.size() < core::kLineCaption || !isMenuHeader(lines[0]))
        return QString();
    return decode1252(lines[core::kLineCaption - 1]);
}

QString findPlayer(const QString &programFolder)
{
    const QString name = QString::fromLatin1(kPlayerName);
    for (const QString &p : {QStringLiteral("%1/player/%2"), QStringLiteral("%1/../lib/cvmenued/%2")}) {
        const QFileInfo fi(p.arg(programFolder, name));
        if (fi.isFile())
            return QDir::cleanPath(fi.absoluteFilePath());
    }
    return QString();
}

QString programDirOutsideCdRoot(const QString &programDir, const QString &cdRoot)
{
    const QString dir = QDir(programDir).canonicalPath(), root = QDir(cdRoot).canonicalPath();
    if (dir.isEmpty() || root.isEmpty() || inside(dir, root))
        return QString();
    return QCoreApplication::translate("cv::CdImage", "the program directory %1 does not lie inside the CD root %2")
        .arg(QDir::toNativeSeparators(dir), QDir::toNativeSeparators(root));
}

QString imageTargetProblem(const QString &outPath)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(outPath).constData(), &st) != 0)
        return QString(); // nothing there (or its folder is missing, which the write says)
    if (S_ISREG(st.st_mode))
        return QString();
    const QString what = S_ISDIR(st.st_mode) ? QCoreApplication::translate("cv::CdImage", "a folder")
        : S_ISLNK(st.st_mode)                ? QCoreApplication::translate("cv::CdImage", "a link")
        : S_ISFIFO(st.st_mode)               ? QCoreApplication::translate("cv::CdImage", "a named pipe")
        : S_ISSOCK(st.st_mode)               ? QCoreApplication::translate("cv::CdImage", "a socket")
                                             : QCoreApplication::translate("cv::CdImage", "a device");
    return QCoreApplication::translate("cv::CdImage", "%1 is %2, not a regular file; a CD image is written only as a new file or over an "
                          "older one")
        .arg(QDir::toNativeSeparators(outPath), what);
}

bool fitsCd(qint64 bytes) { return bytes <= kCdBytes; }

QString smallestMediaFor(qint64 bytes)
{
    if (bytes <= kCdBytes)
        return QCoreApplication::translate("cv::CdImage", "a CD (700 MB)");
    if (bytes <= kDvdBytes)
        return QCoreApplication::translate("cv::CdImage", "a DVD (4.7 GB)");
    if (bytes <= kDvdDlBytes)
        return QCoreApplication::translate("cv::CdImage", "a double-layer DVD (8.5 GB)");
    return QString();
}

QString mediaFit(qint64 bytes)
{
    const QString m = smallestMediaFor(bytes);
    if (m.isEmpty())
        return QCoreApplication::translate("cv::CdImage", "too large for a CD, a DVD and a double-layer DVD");
    if (fitsCd(bytes))
        return QCoreApplication::translate("cv::CdImage", "fits %1").arg(m);
    return QCoreApplication::translate("cv::CdImage", "too large for a CD; fits %1").arg(m);
}

QByteArray startupFileText(const QString &playerOnCd, const QString &label, const QString &caption)
{
    QByteArray path = encode1252(playerOnCd);
    if (path.contains(' '))
        path = '"' + path + '"';
    QByteArray t = "[autorun]\r\nopen=" + path + "\r\nicon=" + path + "\r\n";
    // Windows drops the blanks around a value and one pair of quotes around
    // it, and reads a value beginning with "@" as a resource to look up.
    QString action = caption.trimmed();
    while (action.startsWith(QLatin1Char('@')))
        action = action.mid(1).trimmed();
    if (!action.isEmpty()) {
        QByteArray a = encode1252(action);
        if (a.size() >= 2 && a.startsWith('"') && a.endsWith('"'))
            a = '"' + a + '"';
        t += "action=" + a + "\r\n";
    }
    return t + "label=" + label.toLatin1() + "\r\n";
}

StartupPath startupPathFit(const QString &playerOnCd)
{
    StartupPath fit = StartupPath::Ascii;
    for (const char32_t c : playerOnCd.toUcs4()) {
        if (!holds1252(c))
            return StartupPath::Unwritable;
        if (c >= 0x80)
            fit = StartupPath::Western;
    }
    return fit;
}

CdImagePlan planCdImage(const QString &programDir, const QString &cdRoot, const QString &label,
                        const QString &outPath, const QString &player)
{
    CdImagePlan p;
    p.programDir = QDir(programDir).canonicalPath();
    p.cdRoot = cdRoot.isEmpty() ? p.programDir : QDir(cdRoot).canonicalPath();
    p.label = label;
    if (p.programDir.isEmpty() || p.cdRoot.isEmpty()) {
        p.errors << QCoreApplication::translate("cv::CdImage", "%1 is not a directory").arg(p.programDir.isEmpty() ? programDir : cdRoot);
        return p;
    }
    if (const QString outside = programDirOutsideCdRoot(p.programDir, p.cdRoot); !outside.isEmpty()) {
        p.errors << outside;
        return p;
    }
    if (const QString bad = volumeLabelProblem(label); !bad.isEmpty())
        p.errors << bad;

    const QString progRel = p.programDir == p.cdRoot ? QString() : QDir(p.cdRoot).relativeFilePath(p.programDir);
    Walk w;
    w.root = p.cdRoot;
    w.skip = resolvedOutPath(outPath);
    w.programDir = p.programDir;
    w.entries = &p.entries;
    w.errors = &p.errors;

    // The start-up file: the program directory's at the root when the root
    // has none; else one made here for the player.
    const bool rootHasStartup = !findInDir(p.cdRoot, kStartupFile).isEmpty();
    const QString progStartup = findInDir(p.programDir, kStartupFile);
    if (!progRel.isEmpty() && !progStartup.isEmpty() && !rootHasStartup
        && QFileInfo(QDir(p.programDir).filePath(progStartup)).isFile()) {
        p.startupFile = QDir(p.programDir).filePath(progStartup);
        w.extra[QString()] << progStartup;
    }
    // The player: the program directory's own is kept; else the one given.
    QString playerName = findInDir(p.programDir, QString::fromLatin1(kPlayerName));
    if (playerName.isEmpty() && !player.isEmpty() && QFileInfo(player).isFile()) {
        p.player = QFileInfo(player).absoluteFilePath();
        playerName = QString::fromLatin1(kPlayerName);
        w.extra[progRel] << playerName;
    }
    if (playerName.isEmpty()) {
        p.warnings << QCoreApplication::translate("cv::CdImage", "no menu player (%1) was found beside the editor, so the CD holds none and "
                                     "will not start its menu by itself")
                          .arg(QString::fromLatin1(kPlayerName));
    } else {
        p.playerOnCd = QDir::toNativeSeparators(joined(progRel, playerName)).replace(QLatin1Char('/'),
                                                                                       QLatin1Char('\\'));
        // A path the start-up file cannot hold would name no program: the
        // CD then gets none (the check says so).
        if (!rootHasStartup && progStartup.isEmpty() && startupPathFit(p.playerOnCd) != StartupPath::Unwritable) {
            p.madeStartupFile = true;
            w.extra[QString()] << kStartupFile;
        }
    }

    w.walk(p.cdRoot, QString());

    if (!p.startupFile.isEmpty())
        p.entries << CdEntry{QFileInfo(p.startupFile).fileName(), p.startupFile, false, {}};
    if (!p.player.isEmpty())
        p.entries << CdEntry{joined(progRel, playerName), p.player, false, {}};
    if (p.madeStartupFile)
        p.entries << CdEntry{kStartupFile, QString(), false, startupFileText(p.playerOnCd, p.label, startMenuCaption(p.programDir))};
    return p;
}

CdImageResult writeCdImage(const CdImagePlan &plan, const QString &outPath, const CdProgress &progress,
                           const CdSizeCheck &sizeCheck)
{
    CdImageResult res;
    if (!plan.errors.isEmpty()) {
        res.error = plan.errors.first();
        return res;
    }
    const QString out = resolvedOutPath(outPath);
    if (const QString bad = imageTargetProblem(out); !bad.isEmpty()) {
        res.error = bad;
        return res;
    }
    // The image library is loaded here, at the first image, and not at
    // every start of the editor.
    QString missing;
    const Isofs *lib = loadIsofs(&missing);
    if (!lib) {
        res.error = QCoreApplication::translate("cv::CdImage", "the image writer cannot start: %1").arg(missing);
        return res;
    }
    const Isofs &iso = *lib;
    const QFileInfo outInfo(out);
    QTemporaryFile tmp(outInfo.absolutePath() + QStringLiteral("/.") + outInfo.fileName()
                       + QStringLiteral(".XXXXXX"));
    if (!tmp.open()) {
        res.error = QCoreApplication::translate("cv::CdImage", "%1 cannot be written: %2").arg(out, tmp.errorString());
        return res;
    }
    {
        // As an ordinary new file would be, not the temporary file's 0600.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(tmp.handle(), 0666 & ~mask);
    }

    int rc = iso.iso_init();
    if (rc < 0) {
        res.error = QCoreApplication::translate("cv::CdImage", "the image writer cannot start: %1").arg(libisofsMessage(iso, rc, &res.libraryMessages));
        return res;
    }
    char warning[] = "WARNING", never[] = "NEVER", prefix[] = "";
    iso.iso_set_msgs_severities(warning, never, prefix);
    char utf8[] = "UTF-8";
    iso.iso_set_local_charset(utf8, 0);

    IsoImage *image = nullptr;
    IsoWriteOpts *opts = nullptr;
    struct burn_source *src = nullptr;
    auto cleanUp = [&] {
        if (src) {
            src->free_data(src);
            std::free(src);
        }
        if (opts)
            iso.iso_write_opts_free(opts);
        if (image)
            iso.iso_image_unref(image);
        iso.iso_finish();
    };
    auto fail = [&](const QString &why) {
        res.error = why;
        if (src && src->version >= 1 && src->cancel)
            src->cancel(src);
        cleanUp();
        return res;
    };

    const QByteArray label = plan.label.toLatin1();
    rc = iso.iso_image_new(label.constData(), &image);
    if (rc < 0)
        return fail(QCoreApplication::translate("cv::CdImage", "the image of %1 cannot be made: %2")
                        .arg(plan.cdRoot, libisofsMessage(iso, rc, &res.libraryMessages)));
    iso.iso_image_set_volume_id(image, label.constData());
    iso.iso_tree_set_follow_symlinks(image, 0);
    iso.iso_tree_set_ignore_hidden(image, 0);
    iso.iso_tree_set_ignore_special(image, 0);

    // The tree as planned; each file's size and time noted as it goes in.
    // The root takes the CD root's permissions, owner and times, as every
    // folder below takes its own.
    QHash<QString, IsoDir *> folders;
    folders.insert(QString(), iso.iso_image_get_root(image));
    if (struct stat st {}; ::stat(QFile::encodeName(plan.cdRoot).constData(), &st) == 0) {
        auto *root = reinterpret_cast<IsoNode *>(iso.iso_image_get_root(image));
        iso.iso_node_set_permissions(root, st.st_mode & 07777);
        iso.iso_node_set_uid(root, st.st_uid);
        iso.iso_node_set_gid(root, st.st_gid);
        iso.iso_node_set_mtime(root, st.st_mtime);
        iso.iso_node_set_atime(root, st.st_atime);
        iso.iso_node_set_ctime(root, st.st_ctime);
    }
    QList<Recorded> recorded;
    CdReadFaults faults;
    const time_t now = time(nullptr);
    for (const qsizetype i : insertionOrder(plan.entries)) {
        const CdEntry &e = plan.entries.at(i);
        const qsizetype slash = e.image.lastIndexOf(QLatin1Char('/'));
        IsoDir *parent = folders.value(slash < 0 ? QString() : e.image.left(slash));
        const QByteArray name = QFile::encodeName(e.image.mid(slash + 1));
        IsoNode *node = nullptr;
        // A file takes its stream's reference, or leaves it on failure.
        auto addFile = [&](IsoStream *stream) {
            IsoFile *file = nullptr;
            rc = iso.iso_tree_add_new_file(parent, name.constData(), stream, &file);
            if (rc < 0)
                iso.iso_stream_unref(stream);
            node = rc < 0 ? nullptr : reinterpret_cast<IsoNode *>(file);
        };
        if (!parent) {
            rc = ISO_NULL_POINTER;
        } else if (e.source.isEmpty()) {
            auto *buf = static_cast<unsigned char *>(std::malloc(size_t(std::max<qsizetype>(e.made.size(), 1))));
            std::memcpy(buf, e.made.constData(), size_t(e.made.size()));
            IsoStream *stream = nullptr;
            rc = iso.iso_memory_stream_new(buf, size_t(e.made.size()), &stream);
            if (rc < 0)
                std::free(buf);
            else
                addFile(stream);
            if (node) {
                iso.iso_node_set_permissions(node, 0444);
                iso.iso_node_set_mtime(node, now);
                iso.iso_node_set_atime(node, now);
                iso.iso_node_set_ctime(node, now);
            }
        } else if (e.folder) {
            rc = iso.iso_tree_add_new_node(image, parent, name.constData(), QFile::encodeName(e.source).constData(),
                                           &node);
        } else {
            const QByteArray path = QFile::encodeName(e.source);
            struct stat st {};
            if (::stat(path.constData(), &st) != 0)
                return fail(QCoreApplication::translate("cv::CdImage", "%1: cannot be read (%2)").arg(e.image, errnoText(errno)));
            if (!S_ISREG(st.st_mode))
                return fail(QCoreApplication::translate("cv::CdImage", "%1: was changed since the CD root was looked at: it is no file now")
                                .arg(e.image));
            if (IsoStream *stream = newCdFileStream(path, st, int(recorded.size()), &faults))
                addFile(stream);
            else
                rc = ISO_OUT_OF_MEM;
            if (node) {
                // Its permissions, owner and times, as the library gives a
                // file it reads from the disk itself.
                iso.iso_node_set_permissions(node, st.st_mode & 07777);
                iso.iso_node_set_uid(node, st.st_uid);
                iso.iso_node_set_gid(node, st.st_gid);
                iso.iso_node_set_mtime(node, st.st_mtime);
                iso.iso_node_set_atime(node, st.st_atime);
                iso.iso_node_set_ctime(node, st.st_ctime);
            }
            recorded << Recorded{e.image, e.source, qint64(st.st_size),
                                 qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
        }
        if (rc < 0)
            return fail(QCoreApplication::translate("cv::CdImage", "%1: cannot go into the image: %2")
                            .arg(e.image, libisofsMessage(iso, rc, &res.libraryMessages)));
        if (e.folder)
            folders.insert(e.image, reinterpret_cast<IsoDir *>(node));
    }

    rc = iso.iso_write_opts_new(&opts, 0);
    if (rc >= 0) {
        // Rock Ridge with each file's own permissions, owner and times (as
        // "mkisofs -R" keeps them), and Joliet.
        iso.iso_write_opts_set_rockridge(opts, 1);
        iso.iso_write_opts_set_joliet(opts, 1);
        iso.iso_write_opts_set_iso_level(opts, 3);
        // Each file's own modification time in the Joliet and ISO 9660
        // trees too, the ones Windows reads (else they carry the time of
        // the burn), and Joliet names without the ";1" version: what
        // "xorriso -as mkisofs -R -J" writes.
        iso.iso_write_opts_set_dir_rec_mtime(opts, 7);
        iso.iso_write_opts_set_omit_version_numbers(opts, 2);
        rc = iso.iso_image_create_burn_source(image, opts, &src);
    }
    if (rc < 0)
        return fail(QCoreApplication::translate("cv::CdImage", "the image of %1 cannot be made: %2")
                        .arg(plan.cdRoot, libisofsMessage(iso, rc, &res.libraryMessages)));
    // A path too long for the Joliet tree would be left out of it without
    // a word: the file would be missing on the player's system.
    {
        QStringList dropped;
        bool aboutFile = false;
        res.libraryMessages += drainMessages(iso, &dropped, &aboutFile);
        if (!dropped.isEmpty()) {
            QStringList lines;
            for (const QString &d : dropped)
                lines << QCoreApplication::translate("cv::CdImage", "%1: the path is longer than the Joliet names of a CD allow (240 bytes)")
                             .arg(d);
            return fail(lines.join(QLatin1Char('\n')));
        }
        if (aboutFile)
            return fail(QCoreApplication::translate("cv::CdImage", "the image of %1 cannot be made: %2")
                            .arg(plan.cdRoot, res.libraryMessages.last()));
    }

    const qint64 total = src->get_size(src);
    if (sizeCheck && !sizeCheck(total)) {
        res.cancelled = true;
        fail(QString());
        res.error.clear();
        return res;
    }
    // Read from the library in large pieces. A read that asks beyond the
    // image's end gets nothing of what is left (the library then only says
    // that it ended), so the last one asks for exactly the rest.
    constexpr qint64 kChunk = qint64(1) << 20;
    QByteArray buf(int(kChunk), Qt::Uninitialized);
    qint64 written = 0;
    while (written < total) {
        if (progress && !progress(written, total)) {
            res.cancelled = true;
            fail(QString());
            return res;
        }
        const int want = int(std::min(kChunk, total - written));
        const int got = src->read_xt(src, reinterpret_cast<unsigned char *>(buf.data()), want);
        if (got < 0)
            return fail(QCoreApplication::translate("cv::CdImage", "the image of %1 cannot be made: %2")
                            .arg(plan.cdRoot, libisofsMessage(iso, got, &res.libraryMessages)));
        if (got == 0)
            return fail(QCoreApplication::translate("cv::CdImage", "the image of %1 cannot be made: the image library ended it after %2 of "
                                       "%3 bytes")
                            .arg(plan.cdRoot)
                            .arg(written)
                            .arg(total));
        errno = 0;
        if (tmp.write(buf.constData(), got) != got) {
            // A write the file system took only in part sets no error on the
            // device; the refusal of the rest is in errno.
            const int err = errno != 0 ? errno : ENOSPC;
            return fail(QCoreApplication::translate("cv::CdImage", "%1 cannot be written: %2")
                            .arg(out, tmp.error() != QFileDevice::NoError ? tmp.errorString() : errnoText(err)));
        }
        written += got;
    }
    // What the library said while reading the files, and what the files
    // are now: a file cut, grown or rewritten while it was read would be
    // on the CD padded with zeros or half old.
    QStringList problems;
    {
        bool aboutFile = false;
        const QStringList said = drainMessages(iso, nullptr, &aboutFile);
        res.libraryMessages += said;
        if (aboutFile)
            problems << QCoreApplication::translate("cv::CdImage", "the image library could not read every file whole: %1")
                            .arg(said.join(QStringLiteral("; ")));
    }
    cleanUp();
    // What the reads found: a file that could not be read, or was of
    // another size or kind when it was read.
    QHash<int, CdReadFaults::Fault> readFaults;
    for (const CdReadFaults::Fault &f : faults.all())
        readFaults.insert(f.file, f);
    for (qsizetype i = 0; i < recorded.size(); ++i) {
        const Recorded &r = recorded.at(i);
        qint64 size = 0, mtime = 0;
        const auto fault = readFaults.constFind(int(i));
        if (fault != readFaults.cend() && fault->kind == CdReadFaults::Kind::Unreadable)
            problems << QCoreApplication::translate("cv::CdImage", "%1: could not be read while the image was written (%2)")
                            .arg(r.image, errnoText(fault->err));
        else if (!statOf(r.source, &size, &mtime))
            problems << QCoreApplication::translate("cv::CdImage", "%1: was removed while the image was written").arg(r.image);
        else if (size != r.size)
            problems << QCoreApplication::translate("cv::CdImage", "%1: changed its size while the image was written (%2 bytes, now %3)")
                            .arg(r.image)
                            .arg(r.size)
                            .arg(size);
        else if (mtime != r.mtimeNs || fault != readFaults.cend())
            problems << QCoreApplication::translate("cv::CdImage", "%1: was changed while the image was written").arg(r.image);
    }
    if (!problems.isEmpty()) {
        res.error = problems.join(QLatin1Char('\n'));
        return res; // the temporary file goes with tmp
    }

    if (!tmp.flush() || ::fsync(tmp.handle()) != 0) {
        res.error = QCoreApplication::translate("cv::CdImage", "%1 cannot be written: %2").arg(out, errnoText(errno));
        return res;
    }
    if (progress)
        progress(written, total);
    // Whatever took the name meanwhile is not replaced by a rename either.
    if (const QString bad = imageTargetProblem(out); !bad.isEmpty()) {
        res.error = bad;
        return res;
    }
    const QByteArray from = QFile::encodeName(tmp.fileName()), to = QFile::encodeName(out);
    if (::rename(from.constData(), to.constData()) != 0) {
        res.error = QCoreApplication::translate("cv::CdImage", "%1 cannot be written: %2").arg(out, errnoText(errno));
        return res;
    }
    tmp.setAutoRemove(false);
    // The rename reaches the disk too, not only the image's bytes.
    if (int e = 0; !syncDirectory(QFileInfo(out).absolutePath(), &e)) {
        res.error = QCoreApplication::translate("cv::CdImage", "%1 cannot be written: %2").arg(out, errnoText(e));
        return res;
    }
    res.ok = true;
    res.bytes = written;
    return res;
}

} // namespace cv
