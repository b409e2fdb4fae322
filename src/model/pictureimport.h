#pragma once
// Pictures in other formats brought into the program directory as the
// bitmaps the menus use: any picture Qt's image readers decode is written
// as an uncompressed 24-bit BMP named after the file. Used by the command
// line (--import) and by files dropped on the canvas.

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>

namespace cv {

// The bitmap name a picture file is imported under: the file name without
// its last suffix, with ".bmp". Characters a menu file or the CD's file
// system cannot hold (outside Windows-1252, control characters and
// \ / : * ? " < > |) become "_".
QString importedBitmapName(const QString &sourceFileName);

// The picture on an opaque background: every pixel's colour blended over
// the matte by its alpha, in 32-bit RGB.
QImage flattenOnto(const QImage &picture, const QColor &matte);

// Parses "#RRGGBB" (the form --matte takes). False for anything else.
bool parseMatte(const QString &text, QColor *out);

struct ImportOptions {
    QColor matte = Qt::white;
    bool force = false; // replace an existing bitmap of the same name
    // Whether each bitmap's name is brought to the disk as it is written;
    // importPictures() syncs the directory once at the end instead.
    bool syncEach = true;
};

struct ImportResult {
    enum class Status {
        Written,    // the bitmap is in the program directory
        Exists,     // a file of that name is there and was left alone
        InTheWay,   // something of that name is there that is no plain file
        Unreadable, // the source cannot be opened or is no picture
        WriteFailed // the bitmap could not be written; nothing was left behind
    };
    Status status = Status::Unreadable;
    QString written; // bare name in the program directory (also for Exists)
    QString message; // why it was not written; for Written, a note or empty
    bool ok() const { return status == Status::Written; }
};

// Reads the picture at sourcePath (only a regular file is opened; the first
// frame of an animation is taken) and writes it into programDir as a 24-bit
// BMP under importedBitmapName(). A file of that name in any letter case is
// replaced only with opt.force, and never when it is not a regular file (a
// link could lead out of the directory). The write is whole or not at all.
// A source that already is that file is left as it is and reported Written.
ImportResult importPicture(const QString &sourcePath, const QString &programDir,
                           const ImportOptions &opt = ImportOptions());

// The most one import may hold at once: the file's bytes, the reader's
// picture (up to 8 bytes a pixel), the bitmap's bytes, each at its limit.
qint64 importWorstCaseBytes();

// How many files a batch imports at once by default: one for each core,
// but no more than the memory available holds at the worst case each (at
// least one; availableBytes 0: not known, no bound).
int importWorkers(int cores, qint64 availableBytes);

// Imports every file of sources as importPicture() does, up to `workers`
// files at a time (0: importWorkers() of this machine's cores and memory), and hands each result to report,
// on the calling thread, in the order of sources. Every result is the one
// that importing the files one after another gives: files that write the
// same bitmap name (in any letter case), or that read a bitmap another of
// them writes, are imported one after another in that order. At most
// `workers` files are read or decoded at a time, and a result is handed
// over as soon as those before it are. The program directory is synced
// once, after the last write; false with *syncErr (the errno) when that
// is refused.
bool importPictures(const QStringList &sources, const QString &programDir, const ImportOptions &opt,
                    int workers, const std::function<void(qsizetype, const ImportResult &)> &report,
                    int *syncErr = nullptr);

} // namespace cv
