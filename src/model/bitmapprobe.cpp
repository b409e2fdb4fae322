#include "bitmapprobe.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QtEndian>

#include <cmath>
#include <cstdlib>

namespace cv {

namespace {

QString quoted(const QString &s) { return QLatin1Char('"') + s + QLatin1Char('"'); }

// The format of a few pictures often renamed ".bmp", by their first bytes.
QByteArray otherFormat(const QByteArray &head)
{
    if (head.startsWith("\x89PNG"))
        return "png";
    if (head.startsWith("\xff\xd8\xff"))
        return "jpeg";
    if (head.startsWith("GIF8"))
        return "gif";
    if (head.startsWith("RIFF") && head.mid(8, 4) == "WEBP")
        return "webp";
    if (head.startsWith("II*") || head.startsWith("MM\0*"))
        return "tiff";
    return QByteArray();
}

// The declared size of a Windows bitmap: the file header ("BM"), then the
// core (12-byte) or an info (40 bytes and more) header. False when the
// bytes are not such a header.
bool bmpHeader(const QByteArray &head, QSize *size, qint64 *pixelEnd)
{
    if (head.size() < 26 || head.at(0) != 'B' || head.at(1) != 'M')
        return false;
    const auto *p = reinterpret_cast<const uchar *>(head.constData());
    const quint32 dib = qFromLittleEndian<quint32>(p + 14);
    qint64 w = 0, h = 0;
    int planes = 0, bpp = 0;
    quint32 compression = 0;
    if (dib == 12) {
        w = qFromLittleEndian<quint16>(p + 18);
        h = qFromLittleEndian<quint16>(p + 20);
        planes = qFromLittleEndian<quint16>(p + 22);
        bpp = qFromLittleEndian<quint16>(p + 24);
    } else if (dib >= 40 && dib <= 1024 && head.size() >= 30) {
        w = qFromLittleEndian<qint32>(p + 18);
        h = std::llabs(qint64(qFromLittleEndian<qint32>(p + 22))); // negative: rows top down
        planes = qFromLittleEndian<quint16>(p + 26);
        bpp = qFromLittleEndian<quint16>(p + 28);
        compression = head.size() >= 34 ? qFromLittleEndian<quint32>(p + 30) : 0;
    } else {
        return false;
    }
    if (planes != 1 || w <= 0 || h <= 0)
        return false;
    switch (bpp) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: return false;
    }
    // Uncompressed rows (and bit-field ones) take a known room: the pixels
    // end there. Run-length data has no such end to check.
    // (Worked out only for sizes that can pass, so the product stays small.)
    const bool plain = compression == 0 || compression == 3 || compression == 6;
    *pixelEnd = plain && w <= kMaxBitmapSide && h <= kMaxBitmapSide
        ? qint64(qFromLittleEndian<quint32>(p + 10)) + ((w * bpp + 31) / 32) * 4 * h
        : -1;
    // Kept beyond int range as the largest int, which no limit allows.
    *size = QSize(int(std::min<qint64>(w, INT_MAX)), int(std::min<qint64>(h, INT_MAX)));
    return true;
}

} // namespace

bool bitmapSizeAllowed(QSize s)
{
    return s.width() > 0 && s.height() > 0 && s.width() <= kMaxBitmapSide && s.height() <= kMaxBitmapSide
        && qint64(s.width()) * s.height() * 4 <= kMaxBitmapDecodedBytes;
}

QString BitmapProbe::reason() const
{
    switch (verdict) {
    case Verdict::Ok:
        return QString();
    case Verdict::NoFile:
        return SafeFile::reason(open, kMaxBitmapFileBytes);
    case Verdict::NotBmp:
        return format.isEmpty()
            ? QStringLiteral("is not a BMP bitmap; menus use Windows bitmaps (.bmp) only")
            : QStringLiteral("is not a BMP bitmap but a %1 picture; menus use Windows bitmaps (.bmp) only")
                  .arg(QString::fromLatin1(format.toUpper()));
    case Verdict::TooLarge:
        return QStringLiteral("is %1 x %2 pixels, larger than a bitmap may be (at most %3 pixels a side and "
                              "%4 MiB decoded, such as %5 x %5)")
            .arg(size.width())
            .arg(size.height())
            .arg(kMaxBitmapSide)
            .arg(kMaxBitmapDecodedBytes / (1024 * 1024))
            .arg(int(std::sqrt(double(kMaxBitmapDecodedBytes / 4))));
    case Verdict::Damaged:
        return QStringLiteral("is a BMP bitmap that cannot be decoded (damaged or cut short, or too little memory)");
    }
    return QString();
}

QString BitmapProbe::message(const QString &name) const
{
    return ok() ? QString() : quoted(name) + QLatin1Char(' ') + reason();
}

BitmapProbe probeBitmap(QIODevice *device, ProbeDepth depth)
{
    BitmapProbe r;
    r.open = SafeFile::Verdict::Ok;
    const QByteArray head = device->peek(64);
    qint64 pixelEnd = -1;
    if (!bmpHeader(head, &r.size, &pixelEnd)) {
        r.verdict = BitmapProbe::Verdict::NotBmp;
        r.format = otherFormat(head);
        r.size = QSize();
        return r;
    }
    if (!bitmapSizeAllowed(r.size)) {
        r.verdict = BitmapProbe::Verdict::TooLarge;
        return r;
    }
    // A file that ends before its last row: the reader would fill the rest
    // in silently, and the player shows a torn picture or none.
    if (pixelEnd >= 0 && !device->isSequential() && device->size() < pixelEnd) {
        r.verdict = BitmapProbe::Verdict::Damaged;
        return r;
    }
    if (depth == ProbeDepth::Header) {
        r.verdict = BitmapProbe::Verdict::Ok;
        return r;
    }
    QImageReader reader(device, "bmp");
    reader.setDecideFormatFromContent(false);
    // The reader built into Qt: asked to detect the format, the reader
    // would load every image-format plugin to ask it first.
    reader.setAutoDetectImageFormat(false);
    // Our own limit holds; the reader's only guards against its own miscount.
    reader.setAllocationLimit(int(kMaxBitmapDecodedBytes / (1024 * 1024)) + 1);
    QImage img;
    if (!reader.read(&img) || img.isNull() || img.size() != r.size) {
        r.verdict = BitmapProbe::Verdict::Damaged;
        return r;
    }
    r.image = std::move(img);
    r.verdict = BitmapProbe::Verdict::Ok;
    return r;
}

BitmapProbe probeBitmap(const QString &path, ProbeDepth depth)
{
    SafeFile f;
    BitmapProbe r;
    r.verdict = BitmapProbe::Verdict::NoFile;
    if (!f.open(path)) {
        r.open = f.verdict();
        return r;
    }
    // The header first: a picture too large says its size, which tells the
    // author more than the length of its file.
    if (f.size() > kMaxBitmapFileBytes) {
        r = probeBitmap(f.device(), ProbeDepth::Header);
        if (r.ok()) {
            r = BitmapProbe();
            r.verdict = BitmapProbe::Verdict::NoFile;
            r.open = SafeFile::Verdict::TooLarge;
        }
        return r;
    }
    return probeBitmap(f.device(), depth);
}

BitmapProbe probeBitmapData(const QByteArray &bytes, ProbeDepth depth)
{
    QBuffer buf;
    buf.setData(bytes);
    buf.open(QIODevice::ReadOnly);
    return probeBitmap(&buf, depth);
}

} // namespace cv
