#include "bitmapprobe.h"

#include <QBuffer>
#include <QFile>

#include "core/bitmap.h"
#include "core/command.h"
#include "core/refusal.h"

namespace cv {

namespace {

QString quoted(const QString &s) { return QLatin1Char('"') + s + QLatin1Char('"'); }

// The shared check's words for this probe; the verdicts are the same, in
// the same order.
static_assert(int(BitmapProbe::Verdict::NoFile) == int(core::BitmapCheck::Verdict::NoFile)
              && int(BitmapProbe::Verdict::Damaged) == int(core::BitmapCheck::Verdict::Damaged));
core::BitmapCheck asCheck(const BitmapProbe &p)
{
    core::BitmapCheck c;
    c.verdict = core::BitmapCheck::Verdict(int(p.verdict));
    c.file = SafeFile::problem(p.open);
    c.width = p.size.width();
    c.height = p.size.height();
    c.format = p.format.toStdString();
    return c;
}

// The decoder's pixels as a picture, without a copy: 0xFFRRGGBB words are
// Qt's RGB32. The picture owns them and frees them with itself.
QImage wrapPixels(core::DecodedBitmap &&d)
{
    auto *owned = new core::PixelVector(std::move(d.pixels));
    QImage img(reinterpret_cast<uchar *>(owned->data()), d.width, d.height, qsizetype(d.width) * 4,
               QImage::Format_RGB32, [](void *p) { delete static_cast<core::PixelVector *>(p); }, owned);
    if (img.isNull())
        delete owned;
    return img;
}

} // namespace

bool bitmapSizeAllowed(QSize s)
{
    return core::bitmapSizeAllowed(s.width(), s.height());
}

QString bitmapRefusalText(int button, const QString &name, const QString &shown, const QString &path)
{
    const bool bare = core::isBareName(name.toStdString());
    const BitmapProbe probe = bare ? probeBitmap(path) : BitmapProbe();
    const core::BitmapCheck c = probe.ok() ? core::bitmapFileProblem(core::FileProblem::Missing) : probe.coreCheck();
    return QString::fromStdString(core::bitmapRefusal(button, name.toStdString(), c, shown.toStdString()));
}

core::BitmapCheck BitmapProbe::coreCheck() const
{
    return asCheck(*this);
}

QString BitmapProbe::reason() const
{
    return QString::fromStdString(asCheck(*this).reason());
}

QString BitmapProbe::message(const QString &name) const
{
    return ok() ? QString() : quoted(name) + QLatin1Char(' ') + reason();
}

QStringList BitmapProbe::notes(const QString &name) const
{
    QStringList r;
    for (const std::string &n : look.notes(name.toStdString()))
        r << QString::fromStdString(n);
    return r;
}

BitmapProbe probeBitmap(QIODevice *device, ProbeDepth depth)
{
    BitmapProbe r;
    r.open = SafeFile::Verdict::Ok;
    const QByteArray head = device->peek(qint64(core::kBitmapHeadBytes));
    // The header, the limits and (for a file whose length is known) that
    // its pixel rows are all there, as the shared rules have them.
    const core::BitmapCheck c = core::checkBitmapHeader(std::string_view(head.constData(), size_t(head.size())),
                                                        device->isSequential() ? -1 : device->size());
    r.format = QByteArray::fromStdString(c.format);
    if (c.verdict == core::BitmapCheck::Verdict::NotBmp) {
        r.verdict = BitmapProbe::Verdict::NotBmp;
        return r;
    }
    if (c.verdict == core::BitmapCheck::Verdict::NoFile) {
        // A file longer than any bitmap within the limits needs.
        r.verdict = BitmapProbe::Verdict::NoFile;
        r.open = SafeFile::Verdict::TooLarge;
        return r;
    }
    r.size = QSize(c.width, c.height);
    if (!c.ok()) {
        r.verdict = BitmapProbe::Verdict(int(c.verdict));
        return r;
    }
    if (depth == ProbeDepth::Header) {
        r.verdict = BitmapProbe::Verdict::Ok;
        return r;
    }
    // The pixels are the shared decoder's, as the player gets them; the
    // file is no longer than the limits let it be (checked above).
    QByteArray bytes;
    if (!device->isSequential()) {
        bytes = device->readAll();
    } else {
        while (bytes.size() <= kMaxBitmapFileBytes) {
            const QByteArray chunk = device->read(1 << 20);
            if (chunk.isEmpty())
                break;
            bytes += chunk;
        }
    }
    if (bytes.size() > kMaxBitmapFileBytes) {
        r.verdict = BitmapProbe::Verdict::NoFile;
        r.open = SafeFile::Verdict::TooLarge;
        return r;
    }
    core::DecodedBitmap d = core::decodeBitmap(std::string_view(bytes.constData(), size_t(bytes.size())));
    if (!d.ok()) {
        r.verdict = BitmapProbe::Verdict(int(d.check.verdict));
        return r;
    }
    r.look = d.look;
    r.image = wrapPixels(std::move(d));
    if (r.image.isNull()) // no memory for the picture's frame
        r.verdict = BitmapProbe::Verdict::Damaged;
    else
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
    // The header comes first, also for a file longer than any bitmap needs:
    // a picture too large says its size, which tells the author more than
    // the length of its file.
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
