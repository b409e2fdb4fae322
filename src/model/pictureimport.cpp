#include "pictureimport.h"

#include "model/bitmapprobe.h"
#include "model/dirlisting.h"
#include "model/menufile/menufile.h"
#include "model/safefile.h"
#include "model/wholefile.h"

#include <QCoreApplication>
#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QImageWriter>
#include <QMutex>
#include <QRegularExpression>
#include <QStringList>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <utility>
#include <vector>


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
        *why = v == SafeFile::Verdict::Missing ? QCoreApplication::translate("cv::PictureImport", "does not exist")
                                               : SafeFile::reason(v, kMaxPictureBytes);
        return false;
    }
    return true;
}

QString shown(const QString &path) { return QDir::toNativeSeparators(path); }

// What the image readers say while one picture is decoded: a reader that
// meets the end of its data early warns and fills the rest in (a cut JPEG
// comes out grey below the cut), and those warnings are taken here rather
// than printed. Pictures are decoded on several threads at once: the
// handler is installed while any of them decodes, and each warning goes
// to the decode of the thread that gives it.
class ReaderWarnings {
public:
    ReaderWarnings()
    {
        {
            QMutexLocker lock(&s_installing);
            if (s_users++ == 0)
                s_previous.store(qInstallMessageHandler(&ReaderWarnings::handle));
        }
        s_current = this;
    }
    ~ReaderWarnings()
    {
        s_current = nullptr;
        QMutexLocker lock(&s_installing);
        if (--s_users == 0)
            qInstallMessageHandler(s_previous.load());
    }
    ReaderWarnings(const ReaderWarnings &) = delete;
    ReaderWarnings &operator=(const ReaderWarnings &) = delete;
    QStringList said;

private:
    static void handle(QtMsgType type, const QMessageLogContext &ctx, const QString &text)
    {
        ReaderWarnings *self = s_current;
        if (self && ctx.category && QByteArray(ctx.category).startsWith("qt.gui.imageio")) {
            if (type != QtDebugMsg && type != QtInfoMsg)
                self->said << text;
            return;
        }
        if (const QtMessageHandler previous = s_previous.load())
            previous(type, ctx, text);
    }
    static inline thread_local ReaderWarnings *s_current = nullptr;
    static inline QBasicMutex s_installing;
    static inline int s_users = 0;
    static inline std::atomic<QtMessageHandler> s_previous = nullptr;
};

// A Truevision (TGA) picture: Qt's reader takes only files with the
// version-2 footer, while most TGA files have none. Colour-mapped, true
// colour and grey pictures, plain or run-length coded, in either row
// order. False with *why when the bytes are no such picture or end early,
// or with *beyond its size when that is beyond the bitmap limits.
bool decodeTga(const QByteArray &data, QImage *out, QString *why, QSize *beyond)
{
    const auto *d = reinterpret_cast<const uchar *>(data.constData());
    const qint64 n = data.size();
    if (n < 18) {
        *why = QCoreApplication::translate("cv::PictureImport", "too short for a TGA picture");
        return false;
    }
    auto le16 = [d](qint64 at) { return int(d[at]) | int(d[at + 1]) << 8; };
    const int idLength = d[0], mapType = d[1], type = d[2];
    const int mapFirst = le16(3), mapLength = le16(5), mapBits = d[7];
    const int w = le16(12), h = le16(14), bits = d[16], desc = d[17];
    const int kind = type & 7; // 1 colour-mapped, 2 true colour, 3 grey
    const bool rle = type & 8;
    const bool known = (kind == 1 && mapType == 1 && bits == 8 && (mapBits == 15 || mapBits == 16 || mapBits == 24 || mapBits == 32))
        || (kind == 2 && (bits == 15 || bits == 16 || bits == 24 || bits == 32)) || (kind == 3 && bits == 8);
    if (!known || (type & ~0xB) != 0 || w == 0 || h == 0) {
        *why = QCoreApplication::translate("cv::PictureImport", "not a TGA picture this reader knows");
        return false;
    }
    if (!bitmapSizeAllowed(QSize(w, h))) {
        *out = QImage();
        *beyond = QSize(w, h);
        return false;
    }
    qint64 at = 18 + idLength;
    auto colour = [d](qint64 p, int b) -> QRgb {
        if (b == 15 || b == 16) {
            const int v = int(d[p]) | int(d[p + 1]) << 8;
            auto five = [](int x) { return (x << 3) | (x >> 2); };
            return qRgb(five((v >> 10) & 31), five((v >> 5) & 31), five(v & 31));
        }
        if (b == 8)
            return qRgb(d[p], d[p], d[p]);
        return b == 32 ? qRgba(d[p + 2], d[p + 1], d[p], d[p + 3]) : qRgb(d[p + 2], d[p + 1], d[p]);
    };
    QList<QRgb> map;
    if (mapType == 1) {
        const int mapBytes = (mapBits + 7) / 8;
        if (at + qint64(mapLength) * mapBytes > n) {
            *why = QCoreApplication::translate("cv::PictureImport", "the picture ends early");
            return false;
        }
        for (int i = 0; i < mapLength; ++i)
            map << colour(at + qint64(i) * mapBytes, mapBits);
        at += qint64(mapLength) * mapBytes;
    }
    const int bytes = (bits + 7) / 8;
    auto pixel = [&](qint64 p) -> QRgb {
        if (kind != 1)
            return colour(p, bits);
        const int i = d[p] - mapFirst;
        return i >= 0 && i < map.size() ? map.at(i) : qRgb(0, 0, 0);
    };
    QImage img(w, h, QImage::Format_ARGB32);
    if (img.isNull()) {
        *why = QCoreApplication::translate("cv::PictureImport", "too little memory");
        return false;
    }
    const qint64 total = qint64(w) * h;
    qint64 done = 0;
    auto put = [&](QRgb c) {
        const int x = int(done % w), y = int(done / w);
        const int px = (desc & 0x10) ? w - 1 - x : x;
        const int py = (desc & 0x20) ? y : h - 1 - y;
        reinterpret_cast<QRgb *>(img.scanLine(py))[px] = c;
        ++done;
    };
    while (done < total) {
        int count = 1;
        bool repeat = false;
        if (rle) {
            if (at >= n)
                break;
            count = (d[at] & 0x7F) + 1;
            repeat = d[at] & 0x80;
            ++at;
        }
        if (repeat) {
            if (at + bytes > n)
                break;
            const QRgb c = pixel(at);
            at += bytes;
            for (int i = 0; i < count && done < total; ++i)
                put(c);
        } else {
            if (at + qint64(count) * bytes > n)
                break;
            for (int i = 0; i < count && done < total; ++i, at += bytes)
                put(pixel(at));
        }
    }
    if (done < total) {
        *why = QCoreApplication::translate("cv::PictureImport", "the picture ends early");
        return false;
    }
    *out = bits == 32 || (kind == 1 && mapBits == 32) ? img : img.convertToFormat(QImage::Format_RGB32);
    return true;
}

// The message for a picture beyond the bitmap limits: the bitmap probe's.
QString tooLarge(const QString &path, QSize size)
{
    BitmapProbe p;
    p.verdict = BitmapProbe::Verdict::TooLarge;
    p.size = size;
    return QStringLiteral("%1 %2").arg(shown(path), p.reason());
}

// Reads a picture with Qt's readers (the first frame of an animation).
// False with r's status and message when it cannot be read whole.
bool readWithQt(const QString &sourcePath, QByteArray &bytes, QImage *picture, int *frames, ImportResult *r)
{
    QBuffer buf(&bytes);
    buf.open(QIODevice::ReadOnly);
    QImageReader reader(&buf);
    reader.setDecideFormatFromContent(true);
    ReaderWarnings warnings;
    // Photos come in as the camera was held.
    reader.setAutoTransform(true);
    // The bitmap limits are the one limit; the reader's own (smaller)
    // default would refuse pictures within them. Room for readers that
    // decode at 8 bytes a pixel (16-bit PNG and TIFF) before the picture
    // is brought to 4.
    reader.setAllocationLimit(int(2 * kMaxBitmapDecodedBytes / (1024 * 1024)) + 1);
    *frames = reader.imageCount();
    const QSize declared = reader.size();
    if (declared.isValid() && !bitmapSizeAllowed(declared)) {
        r->status = ImportResult::Status::Unreadable;
        r->message = tooLarge(sourcePath, declared);
        return false;
    }
    // The JPEG reader writes every row of the picture it is given: the one
    // of the file before, when of the same size, is decoded into. Other
    // readers get a new picture (some leave parts of it as they found it).
    if (reader.format() != "jpeg")
        *picture = QImage();
    const bool read = reader.read(picture) && !picture->isNull();
    const QStringList said = warnings.said;
    if (read && !bitmapSizeAllowed(picture->size())) {
        r->status = ImportResult::Status::Unreadable;
        r->message = tooLarge(sourcePath, picture->size());
        return false;
    }
    if (!read) {
        r->status = ImportResult::Status::Unreadable;
        r->message = QCoreApplication::translate("cv::PictureImport", "%1 is not a picture that can be read (%2)")
                        .arg(shown(sourcePath), said.isEmpty() ? reader.errorString() : said.join(QStringLiteral("; ")));
        return false;
    }
    if (!said.isEmpty()) {
        r->status = ImportResult::Status::Unreadable;
        r->message = QCoreApplication::translate("cv::PictureImport", "%1 is damaged: only part of the picture can be read (%2)")
                        .arg(shown(sourcePath), said.join(QStringLiteral("; ")));
        return false;
    }
    return true;
}

} // namespace

QString importedBitmapName(const QString &sourceFileName)
{
    QString base = QFileInfo(sourceFileName).fileName();
    const qsizetype dot = base.lastIndexOf(QLatin1Char('.'));
    if (dot > 0)
        base.truncate(dot);
    QString out;
    bool replaced = false;
    const QList<uint> code = base.toUcs4();
    for (const uint c : code) {
        const bool ok = allowedInName(char32_t(c));
        out += ok ? QString(QChar(char16_t(c))) : QStringLiteral("_");
        replaced = replaced || !ok;
    }
    // Names that differ only in the characters replaced stay apart: six
    // hex digits of the name as it was follow.
    if (replaced)
        out += QLatin1Char('_')
            + QString::fromLatin1(
                   QCryptographicHash::hash(base.toUtf8(), QCryptographicHash::Md5).toHex().left(6));
    if (out.isEmpty() || out.startsWith(QLatin1Char('.')))
        out.prepend(QLatin1Char('_'));
    return out + QStringLiteral(".bmp");
}

QImage flattenOnto(const QImage &picture, const QColor &matte)
{
    // Nothing to blend: no second copy of a large photo.
    if (!picture.hasAlphaChannel())
        return picture.convertToFormat(QImage::Format_RGB32);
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

namespace {

// What one import keeps from one file to the next of a batch: the decoded
// picture and the bitmap's bytes, so that a batch of pictures of one size
// (a camera's) decodes and encodes into memory it already has.
struct Scratch {
    QImage picture;
    QByteArray bmp;
};

ImportResult importInto(const QString &sourcePath, const QString &programDir, const ImportOptions &opt,
                        Scratch &scratch)
{
    ImportResult r;
    const QString wanted = importedBitmapName(sourcePath);
    const QString onDisk = findInDir(programDir, wanted);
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
    static const QStringList kTga{QStringLiteral("tga"), QStringLiteral("icb"), QStringLiteral("vda"),
                                  QStringLiteral("vst")};
    QImage &picture = scratch.picture;
    // The reader decodes into the picture it is given when the size and
    // format are the same; one that another holds would be copied.
    picture.detach();
    int frames = 1;
    if (kTga.contains(QFileInfo(sourcePath).suffix().toLower())) {
        QString tgaWhy;
        QSize beyond;
        if (!decodeTga(bytes, &picture, &tgaWhy, &beyond)) {
            r.status = ImportResult::Status::Unreadable;
            r.message = beyond.isValid()
                ? tooLarge(sourcePath, beyond)
                : QCoreApplication::translate("cv::PictureImport", "%1 is not a picture that can be read (%2)").arg(shown(sourcePath), tgaWhy);
            return r;
        }
    } else if (!readWithQt(sourcePath, bytes, &picture, &frames, &r)) {
        return r;
    }
    // Only one copy of each picture at a time: the file's bytes go once
    // decoded.
    bytes = QByteArray();

    if (!onDisk.isEmpty()) {
        const QFileInfo dst(target);
        if (dst.isSymLink() || !dst.isFile()) {
            r.status = ImportResult::Status::InTheWay;
            r.message = QCoreApplication::translate("cv::PictureImport", "%1 is already in the program directory and is not a plain file; "
                                       "it is not replaced")
                            .arg(r.written);
            return r;
        }
        if (!opt.force) {
            r.status = ImportResult::Status::Exists;
            r.message = QCoreApplication::translate("cv::PictureImport", "%1 is already in the program directory; not replaced").arg(r.written);
            return r;
        }
    }

    QByteArray &bmp = scratch.bmp;
    {
        // The whole bitmap at once: a header and rows of three bytes a
        // pixel, each padded to four.
        bmp.resize(0);
        bmp.reserve(qsizetype(54) + qsizetype((picture.width() * 3 + 3) & ~3) * picture.height());
        QBuffer out(&bmp);
        out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        QImageWriter writer(&out, "bmp");
        // RGB32 is written as 24 bits a pixel without compression.
        const QImage flat = flattenOnto(picture, opt.matte);
        if (!writer.write(flat)) {
            r.status = ImportResult::Status::WriteFailed;
            r.message = QCoreApplication::translate("cv::PictureImport", "%1 cannot be converted: %2").arg(shown(sourcePath), writer.errorString());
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
    if (!writeWholeFile(target, bmp, &err, {}, opt.syncEach ? DirectorySync::Now : DirectorySync::Later)) {
        const QString why = writeFailureReason(err);
        r.status = ImportResult::Status::WriteFailed;
        r.message = QCoreApplication::translate("cv::PictureImport", "%1 cannot be written%2")
                        .arg(shown(target), why.isEmpty() ? QString() : QStringLiteral(": ") + why);
        return r;
    }
    r.status = ImportResult::Status::Written;
    if (frames > 1)
        r.message = QCoreApplication::translate("cv::PictureImport", "%1 is animated: only its first frame was taken").arg(shown(sourcePath));
    return r;
}

} // namespace

ImportResult importPicture(const QString &sourcePath, const QString &programDir, const ImportOptions &opt)
{
    Scratch scratch;
    return importInto(sourcePath, programDir, opt, scratch);
}

qint64 importWorstCaseBytes()
{
    const qint64 bitmapBytes = kMaxBitmapDecodedBytes / 4 * 3 + 54;
    return kMaxPictureBytes + 2 * kMaxBitmapDecodedBytes + bitmapBytes;
}

int importWorkers(int cores, qint64 availableBytes)
{
    int n = qMax(1, cores);
    if (availableBytes > 0)
        n = int(qBound(qint64(1), availableBytes / importWorstCaseBytes(), qint64(n)));
    return n;
}

namespace {

// The memory the system can give without swapping (MemAvailable); 0 when
// it does not say.
qint64 availableMemory()
{
    QFile f(QStringLiteral("/proc/meminfo"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith("MemAvailable:")) {
            bool ok = false;
            const qint64 kb = line.mid(13).trimmed().split(' ').value(0).toLongLong(&ok);
            return ok ? kb * 1024 : 0;
        }
    }
    return 0;
}

} // namespace

bool importPictures(const QStringList &sources, const QString &programDir, const ImportOptions &opt,
                    int workers, const std::function<void(qsizetype, const ImportResult &)> &report,
                    int *syncErr)
{
    ImportOptions each = opt;
    each.syncEach = false;
    const qsizetype n = sources.size();
    if (workers <= 0)
        workers = importWorkers(QThread::idealThreadCount(), availableMemory());
    workers = int(qBound<qsizetype>(1, qsizetype(workers), qMax<qsizetype>(n, 1)));
    bool anyWritten = false;

    if (workers == 1) {
        Scratch scratch;
        for (qsizetype i = 0; i < n; ++i) {
            const ImportResult r = importInto(sources.at(i), programDir, each, scratch);
            anyWritten = anyWritten || r.ok();
            report(i, r);
        }
    } else {
        // Which earlier files each file waits for: the last one before it
        // that writes its bitmap name, and the last one that writes a name
        // it reads in the program directory (the file itself, or what it
        // links to, whether or not that is there yet).
        const QString dirHere = QFileInfo(programDir).canonicalFilePath();
        const auto readsHere = [&dirHere](const QString &source) {
            QStringList names;
            const QFileInfo fi(source);
            QStringList paths{fi.absoluteFilePath(), fi.canonicalFilePath()};
            if (fi.isSymLink())
                paths << fi.symLinkTarget();
            for (const QString &p : std::as_const(paths)) {
                const QFileInfo at(p);
                if (!p.isEmpty() && !dirHere.isEmpty() && QFileInfo(at.absolutePath()).canonicalFilePath() == dirHere)
                    names << at.fileName().toCaseFolded();
            }
            return names;
        };
        QHash<QString, qsizetype> lastWriter;
        std::vector<std::vector<qsizetype>> waitFor(static_cast<size_t>(n));
        for (qsizetype i = 0; i < n; ++i) {
            const QString writes = importedBitmapName(sources.at(i)).toCaseFolded();
            QStringList names = readsHere(sources.at(i));
            names << writes;
            for (const QString &name : std::as_const(names)) {
                if (const qsizetype w = lastWriter.value(name, -1); w >= 0)
                    waitFor[size_t(i)].push_back(w);
            }
            lastWriter.insert(writes, i);
        }

        std::mutex m;
        std::condition_variable changed;
        std::vector<ImportResult> results(static_cast<size_t>(n));
        std::vector<char> done(size_t(n), 0);
        int inFlight = 0;
        // One scratch for each file in flight.
        std::vector<Scratch> scratches(static_cast<size_t>(workers));
        std::vector<size_t> idle;
        for (size_t k = 0; k < scratches.size(); ++k)
            idle.push_back(k);
        QThreadPool pool;
        pool.setMaxThreadCount(workers);
        const auto mayStart = [&](qsizetype i) {
            for (const qsizetype w : waitFor[size_t(i)]) {
                if (w >= 0 && !done[size_t(w)])
                    return false;
            }
            return true;
        };
        qsizetype next = 0, reported = 0;
        std::unique_lock lock(m);
        while (reported < n) {
            if (done[size_t(reported)]) {
                const ImportResult r = std::exchange(results[size_t(reported)], ImportResult());
                lock.unlock();
                anyWritten = anyWritten || r.ok();
                report(reported, r);
                lock.lock();
                ++reported;
            } else if (next < n && inFlight < workers && mayStart(next)) {
                const qsizetype i = next++;
                ++inFlight;
                const size_t slot = idle.back();
                idle.pop_back();
                pool.start([&, i, slot] {
                    ImportResult r = importInto(sources.at(i), programDir, each, scratches[slot]);
                    const std::lock_guard g(m);
                    results[size_t(i)] = std::move(r);
                    done[size_t(i)] = 1;
                    idle.push_back(slot);
                    --inFlight;
                    changed.notify_one();
                });
            } else {
                changed.wait(lock);
            }
        }
    }

    int err = 0;
    if (anyWritten && !syncDirectory(programDir, &err)) {
        if (syncErr)
            *syncErr = err;
        return false;
    }
    return true;
}

} // namespace cv
