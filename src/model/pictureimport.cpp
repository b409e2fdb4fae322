#include "pictureimport.h"

#include "model/bitmapprobe.h"
#include "model/menufile/menufile.h"
#include "model/safefile.h"
#include "model/wholefile.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QRegularExpression>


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
    // Whatever the code page has a byte for.
    return holds1252(c);
}

// Reads the picture file whole through the safe opener: only a regular
// file, never waiting on a pipe or a device. The author named the file, so
// a link to a picture anywhere is followed.
bool readPictureFile(const QString &path, QByteArray *out, QString *why)
{
    SafeFile f;
    const QFileInfo fi(path);
    const QString inside = fi.isSymLink() ? QFileInfo(fi.canonicalFilePath()).absolutePath() : QString();
    if (!f.open(path, kMaxPictureBytes, inside) || !f.read(out, kMaxPictureBytes)) {
        const SafeFile::Verdict v = f.isOpen() ? SafeFile::Verdict::Unreadable : f.verdict();
        *why = v == SafeFile::Verdict::Missing ? QStringLiteral("does not exist")
                                               : SafeFile::reason(v, kMaxPictureBytes);
        return false;
    }
    return true;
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
    if (!readPictureFile(sourcePath, &bytes, &why)) {
        r.status = ImportResult::Status::Unreadable;
        r.message = QStringLiteral("%1 %2").arg(shown(sourcePath), why);
        return r;
    }
    QBuffer buf(&bytes);
    buf.open(QIODevice::ReadOnly);
    QImageReader reader(&buf);
    reader.setDecideFormatFromContent(true);
    const int frames = reader.imageCount();
    const QSize declared = reader.size();
    if (declared.isValid() && !bitmapSizeAllowed(declared)) {
        r.status = ImportResult::Status::Unreadable;
        r.message = QStringLiteral("%1 is %2 x %3 pixels, larger than a bitmap may be (at most %4 pixels a side)")
                        .arg(shown(sourcePath))
                        .arg(declared.width())
                        .arg(declared.height())
                        .arg(kMaxBitmapSide);
        return r;
    }
    QImage picture;
    if (!reader.read(&picture) || picture.isNull() || !bitmapSizeAllowed(picture.size())) {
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
    // What is written must be a bitmap the editor and the player take.
    const BitmapProbe probe = probeBitmapData(bmp, ProbeDepth::Header);
    if (!probe.ok()) {
        r.status = ImportResult::Status::WriteFailed;
        r.message = probe.message(r.written);
        return r;
    }
    int err = 0;
    if (!writeWholeFile(target, bmp, &err)) {
        const QString why = writeFailureReason(err);
        r.status = ImportResult::Status::WriteFailed;
        r.message = QStringLiteral("%1 cannot be written%2")
                        .arg(shown(target), why.isEmpty() ? QString() : QStringLiteral(": ") + why);
        return r;
    }
    r.status = ImportResult::Status::Written;
    if (frames > 1)
        r.message = QStringLiteral("%1 is animated: only its first frame was taken").arg(shown(sourcePath));
    return r;
}

} // namespace cv
