#pragma once
// The CD image of a finished CD root: an ISO 9660 image with Joliet names
// (what the player's system reads) and Rock Ridge names, made with
// libisofs. Plain file-system work, no windows; the command line and the
// Check Menus dialog both make their images here.

#include <QString>
#include <QStringList>

#include <functional>

namespace cv {

// Longest name a Joliet directory entry holds, in UCS-2 characters.
constexpr int kMaxJolietName = 64;
// Longest volume label.
constexpr int kMaxVolumeLabel = 32;

// A caption made into a volume label: upper case, every character other
// than A-Z, 0-9 and "_" replaced by "_", at most 32 characters, "CDROM"
// when nothing is left.
QString volumeLabelFromCaption(const QString &caption);
// Whether a label is 1 to 32 characters of A-Z, 0-9 and "_".
bool isValidVolumeLabel(const QString &label);
// The caption of the start menu (CorvMn.ini, any case) of programDir, or
// an empty string when there is none that can be read.
QString startMenuCaption(const QString &programDir);

// Why the program directory cannot go on a CD made of cdRoot: it lies
// outside it (links resolved). Empty when it lies inside, or when either
// is no directory.
QString programDirOutsideCdRoot(const QString &programDir, const QString &cdRoot);

struct CdImagePlan {
    QString cdRoot;      // absolute
    QString programDir;  // absolute, inside cdRoot
    QString label;
    // The program directory's CD start-up file (autorun.inf, any case),
    // placed at the image's root because the CD root has none; or empty.
    QString startupFile;
    // Problems found before anything is written: names the CD cannot hold,
    // a program directory outside the CD root. Each names its file.
    QStringList errors;
};

// Looks at everything that would go into the image of cdRoot (the file
// outPath itself left out when it lies inside) and finds what cannot be
// put on a CD: a name longer than 64 characters, two names in one
// directory that differ only in letter case, characters Joliet refuses
// (control characters, * / : ; ? \ and those outside UCS-2).
CdImagePlan planCdImage(const QString &programDir, const QString &cdRoot, const QString &label,
                        const QString &outPath);

struct CdImageResult {
    bool ok = false;
    bool cancelled = false;
    QString error; // why no image was written
    qint64 bytes = 0; // the image's size when ok
};

// Called as the image is written; returns false to cancel.
using CdProgress = std::function<bool(qint64 written, qint64 total)>;

// Writes the image of a plan without errors to outPath. The image goes to
// a temporary file beside outPath and is renamed to it only when it is
// complete and synced, so a failed or cancelled run leaves no file.
CdImageResult writeCdImage(const CdImagePlan &plan, const QString &outPath, const CdProgress &progress = {});

} // namespace cv
