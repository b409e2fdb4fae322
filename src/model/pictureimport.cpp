#include "pictureimport.h"

#include "model/menufile/menufile.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QRegularExpression>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cv {

namespace {

// Larger picture files are not read (a camera picture is a few tens of MB).
constexpr qint64 kMaxPictureBytes = qint64(256) << 20;

bool allowedInName(char32_t c)
{
    if (c < 0x20 || c == 0x7F)
        return false;
    static const QString kRefused = QStringLiteral("\\/:*?\"<>|");
    if (c < 0x80)
        return !kRefused.contains(QChar(char16_t(c)));
    if (c > 0xFFFF)
        return false;
    // Whatever the code page has a byte for (its table maps the rest to "?").
    return encode1252(QString(QChar(char16_t(c)))) != QByteArray("?");
}

// Opens only a regular file, without waiting on a pipe or a device, and
// reads it whole. False with the reason in *why otherwise.
bool readRegularFile(const QString &path, QByteArray *out, QString *why)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        *why = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0;
    if (ok && !S_ISREG(st.st_mode)) {
        *why = S_ISDIR(st.st_mode) ? QStringLiteral("it is a directory") : QStringLiteral("it is not a plain file");
        ok = false;
    } else if (ok && st.st_size > kMaxPictureBytes) {
        *why = QStringLiteral("it is larger than %1 MB").arg(kMaxPictureBytes >> 20);
        ok = false;
    }
    if (ok) {
        out->resize(qsizetype(st.st_size));
        qsizetype got = 0;
        while (ok) {
            if (got == out->size())
                out->resize(got + 65536); // the file grew since fstat
            const ssize_t n = ::read(fd, out->data() + got, size_t(out->size() - got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                *why = QString::fromLocal8Bit(std::strerror(errno));
                ok = false;
            } else if (n == 0) {
                break;
            } else {
                got += n;
                if (got > kMaxPictureBytes) {
                    *why = QStringLiteral("it is larger than %1 MB").arg(kMaxPictureBytes >> 20);
                    ok = false;
                }
            }
        }
        out->resize(got);
    }
    ::close(fd);
    return ok;
}

// The name of an entry of dir that matches name regardless of case, as on
// disk; empty when there is none. An exact match wins.
QString entryNoCase(const QString &dir, const QString &name)
{
    if (QFileInfo::exists(QDir(dir).filePath(name)) || QFileInfo(QDir(dir).filePath(name)).isSymLink())
        return name;
    const QStringList all = QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &e : all) {
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return e;
    }
    return QString();
}

QString shown(const QString &path) { return QDir::toNativeSeparators(path); }

} // namespace

QString importedBitmapName(const QString &sourceFileName)
{
    QString base = QFileInfo(sourceFileName).fileName();
    const qsizetype dot = base.lastIndexOf(QLatin1Char('.'));
    if (dot > 0)
        base.truncate(dot);
    QString out;
    const QList<uint> code = base.toUcs4();
    for (const uint c : code)
        out += allowedInName(char32_t(c)) ? QString(QChar(char16_t(c))) : QStringLiteral("_");
    if (out.isEmpty() || out.startsWith(QLatin1Char('.')))
        out.prepend(QLatin1Char('_'));
    return out + QStringLiteral(".bmp");
}

QImage flattenOnto(const QImage &picture, const QColor &matte)
{
    const QImage src = picture.convertToFormat(QImage::Format_ARGB32);
    QImage out(src.size(), QImage::Format_RGB32);
    const int mr = matte.red(), mg = matte.green(), mb = matte.blue();
    for (int y = 0; y < src.height(); ++y) {
        const QRgb *in = reinterpret_cast<const QRgb *>(src.constScanLine(y));
        QRgb *o = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < src.width(); ++x) {
            const QRgb p = in[x];
            const int a = qAlpha(p);
            auto mix = [a](int c, int m) { return (c * a + m * (255 - a) + 127) / 255; };
            o[x] = qRgb(mix(qRed(p), mr), mix(qGreen(p), mg), mix(qBlue(p), mb));
        }
    }
    return out;
}

bool parseMatte(const QString &text, QColor *out)
{
    static const QRegularExpression re(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    if (!re.match(text).hasMatch())
        return false;
    *out = QColor(text);
    return out->isValid();
}

ImportResult importPicture(const QString &sourcePath, const QString &programDir, const ImportOptions &opt)
{
    ImportResult r;
    const QString wanted = importedBitmapName(sourcePath);
    const QString onDisk = entryNoCase(programDir, wanted);
    r.written = onDisk.isEmpty() ? wanted : onDisk;
    const QString target = QDir(programDir).filePath(r.written);

    if (!onDisk.isEmpty()) {
        const QFileInfo src(sourcePath), dst(target);
        if (!dst.isSymLink() && dst.isFile() && src.exists()
            && src.canonicalFilePath() == dst.canonicalFilePath()) {
            r.status = ImportResult::Status::Written; // already the bitmap itself
            return r;
        }
    }

    QByteArray bytes;
    QString why;
    if (!readRegularFile(sourcePath, &bytes, &why)) {
        r.status = ImportResult::Status::Unreadable;
        r.message = QStringLiteral("%1 cannot be read: %2").arg(shown(sourcePath), why);
        return r;
    }
    QBuffer buf(&bytes);
    buf.open(QIODevice::ReadOnly);
    QImageReader reader(&buf);
    reader.setDecideFormatFromContent(true);
    const int frames = reader.imageCount();
    QImage picture;
    if (!reader.read(&picture) || picture.isNull()) {
        r.status = ImportResult::Status::Unreadable;
        r.message = QStringLiteral("%1 is not a picture that can be read (%2)")
                        .arg(shown(sourcePath), reader.errorString());
        return r;
    }

    if (!onDisk.isEmpty()) {
        const QFileInfo dst(target);
        if (dst.isSymLink() || !dst.isFile()) {
            r.status = ImportResult::Status::InTheWay;
            r.message = QStringLiteral("%1 is already in the program directory and is not a plain file; "
                                       "it is not replaced")
                            .arg(r.written);
            return r;
        }
        if (!opt.force) {
            r.status = ImportResult::Status::Exists;
            r.message = QStringLiteral("%1 is already in the program directory; not replaced").arg(r.written);
            return r;
        }
    }

    QByteArray bmp;
    {
        QBuffer out(&bmp);
        out.open(QIODevice::WriteOnly);
        QImageWriter writer(&out, "bmp");
        // RGB32 is written as 24 bits a pixel without compression.
        if (!writer.write(flattenOnto(picture, opt.matte))) {
            r.status = ImportResult::Status::WriteFailed;
            r.message = QStringLiteral("%1 cannot be converted: %2").arg(shown(sourcePath), writer.errorString());
            return r;
        }
    }
    QSaveFile file(target);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly) || file.write(bmp) != bmp.size() || !file.commit()) {
        const QString err = file.errorString();
        file.cancelWriting();
        r.status = ImportResult::Status::WriteFailed;
        r.message = QStringLiteral("%1 cannot be written: %2").arg(shown(target), err);
        return r;
    }
    r.status = ImportResult::Status::Written;
    if (frames > 1)
        r.message = QStringLiteral("%1 is animated: only its first frame was taken").arg(shown(sourcePath));
    return r;
}

} // namespace cv
