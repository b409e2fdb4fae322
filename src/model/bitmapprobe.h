#pragma once
// Whether a file is a bitmap the editor and the player can use: a real BMP
// (a Windows bitmap, "BM" and a known header) whose declared size lies
// within the limits below, and that then decodes. The header rules, the
// limits, the words and the decoding are the shared ones (core/bitmap.h),
// which the player uses too: the picture here is the one on the disc.
// Every place that takes a
// bitmap from the program directory (the canvas, the dialogs, the menu
// check, the headless drawing) asks this one function, so all of them
// agree on what is usable and say the same thing about what is not.

#include "core/bitmap.h"
#include "model/safefile.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

class QIODevice;

namespace cv {

// The limits of the shared rules (core/bitmap.h): at most 16384 pixels a
// side, at most 256 MiB decoded at four bytes a pixel, and a file of at
// most that and 1 MiB for headers and palette.
constexpr int kMaxBitmapSide = core::kMaxBitmapSide;
constexpr qint64 kMaxBitmapDecodedBytes = core::kMaxBitmapDecodedBytes;
constexpr qint64 kMaxBitmapFileBytes = core::kMaxBitmapFileBytes;

// Whether a picture of this size is within the limits.
bool bitmapSizeAllowed(QSize size);

struct BitmapProbe {
    enum class Verdict {
        Ok,
        NoFile,   // the file could not be opened: see `open`
        NotBmp,   // not a Windows bitmap (perhaps another format renamed)
        TooLarge, // a BMP whose declared size is beyond the limits
        Damaged,  // a BMP header, but the picture does not decode
    };
    Verdict verdict = Verdict::NoFile;
    SafeFile::Verdict open = SafeFile::Verdict::Missing;
    QSize size;        // the declared size (for a BMP header), else empty
    QByteArray format; // what the file holds when it is not a BMP: "png", "jpeg", ... or empty
    QImage image;      // the decoded picture (RGB32, opaque) when asked for and Ok
    core::BitmapLook look; // where the decoded picture looks other than its file may elsewhere


    bool ok() const { return verdict == Verdict::Ok; }
    // What is wrong, following the file's quoted name: `is not a BMP ...`.
    // Empty for Ok.
    QString reason() const;
    // The whole message for the author: `"name" ` followed by reason().
    QString message(const QString &name) const;
    // The warnings of look, each beginning with the quoted name.
    QStringList notes(const QString &name) const;
    // The same verdict as the shared rules hold it, for their words.
    core::BitmapCheck coreCheck() const;
};

enum class ProbeDepth {
    Header, // the header only: format and declared size
    Decode, // the header, then the whole picture within the limits
};

// Probes the file at path, opened through SafeFile (links only to files of
// path's own directory). With Decode, `image` holds the picture when Ok.
BitmapProbe probeBitmap(const QString &path, ProbeDepth depth = ProbeDepth::Decode);
// The same for a file already open, or for bytes in memory.
BitmapProbe probeBitmap(QIODevice *device, ProbeDepth depth = ProbeDepth::Decode);
BitmapProbe probeBitmapData(const QByteArray &bytes, ProbeDepth depth = ProbeDepth::Decode);

// Why a menu's bitmap (button < 0: the background) named `name` cannot be
// shown, in the shared rules' words (core::bitmapRefusal): the file at path
// (the name as found on disk, or as written when it was not found) is
// probed again; one that probes sound, or is not there, is not in the
// program directory. shown is the name the words give the file.
QString bitmapRefusalText(int button, const QString &name, const QString &shown, const QString &path);

} // namespace cv
