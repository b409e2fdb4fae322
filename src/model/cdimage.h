#pragma once
// The CD image of a finished CD root: an ISO 9660 image with Joliet names
// (what the player's system reads) and Rock Ridge names, made with
// libisofs. Plain file-system work, no windows; the command line and the
// Check Menus dialog both make their images here.
//
// What goes on the CD is decided once, by a walk of the CD root
// (planCdImage): every folder and file with the bytes it holds, a link
// inside the root as the content it leads to, and the player and its
// start-up file where the root lacks them. The write (writeCdImage) puts
// exactly that list into the image.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace cv {

// Longest name a Joliet directory entry holds, in UCS-2 characters.
constexpr int kMaxJolietName = 64;
// Longest volume label: what the Joliet volume descriptor, the label the
// player's system shows, holds.
constexpr int kMaxVolumeLabel = 16;

// The menu player the CD carries, in its program directory.
inline const char kPlayerName[] = "corvplay.exe";

// A caption made into a volume label: upper case, every character other
// than A-Z, 0-9 and "_" replaced by "_", at most 16 characters, "CDROM"
// when nothing is left.
QString volumeLabelFromCaption(const QString &caption);
// A label as the author typed it (label box or --volume): the spaces
// around it dropped, upper case. The one rule for both.
QString typedVolumeLabel(const QString &typed);
// Why a label cannot be used (it must be 1 to 16 characters of A-Z, 0-9
// and "_"), naming the limit; empty when it can.
QString volumeLabelProblem(const QString &label);
// The caption of the start menu (CorvMn.ini, any case) of programDir, or
// an empty string when there is none that can be read.
QString startMenuCaption(const QString &programDir);

// Where the player the editor puts on CDs is: beside the program in
// player/ (a build), else in ../lib/cvmenued/ (an installed package).
// Empty when there is none.
QString findPlayer(const QString &programFolder);

// Why the program directory cannot go on a CD made of cdRoot: it lies
// outside it (links resolved). Empty when it lies inside, or when either
// is no directory.
QString programDirOutsideCdRoot(const QString &programDir, const QString &cdRoot);

// Why a CD image cannot be written to outPath: something is there that is
// not a regular file (a device, a pipe, a folder, a link). Empty when
// nothing is there or a regular file, which is replaced.
QString imageTargetProblem(const QString &outPath);

// The media an image of that many bytes fits: "a CD (700 MB)", "a DVD
// (4.7 GB)", "a double-layer DVD (8.5 GB)", or empty when it fits none.
QString smallestMediaFor(qint64 bytes);
// "fits a CD (700 MB)", ..., or "too large for a CD, a DVD and a
// double-layer DVD".
QString mediaFit(qint64 bytes);
// Whether an image of that many bytes fits an 80-minute CD-R.
bool fitsCd(qint64 bytes);

// One entry of the image: a folder, a file read from the disk, or bytes
// made here (the start-up file the image gets).
struct CdEntry {
    QString image;     // path in the image, "/" separated, no leading "/"
    QString source;    // the file or folder read (a link's target); empty for made bytes
    bool folder = false;
    QByteArray made;   // the content of a made file
};

struct CdImagePlan {
    QString cdRoot;      // absolute
    QString programDir;  // absolute, inside cdRoot
    QString label;
    // The program directory's CD start-up file (autorun.inf, any case),
    // placed at the image's root because the CD root has none; or empty.
    QString startupFile;
    // The player added to the program directory of the image, or empty
    // (none found, or the program directory has its own, which is kept).
    QString player;
    // The player's path on the CD as the start-up file names it
    // ("menu\corvplay.exe"); empty when the CD has no player.
    QString playerOnCd;
    // Whether the image gets a start-up file made here (neither the CD
    // root nor the program directory has one).
    bool madeStartupFile = false;
    // What goes into the image, parents before their contents.
    QList<CdEntry> entries;
    // Said to the author, not stopping the image: no player was found.
    QStringList warnings;
    // Problems found before anything is written: names the CD cannot hold,
    // links that lead out or nowhere, files that cannot be read, pipes and
    // devices, a program directory outside the CD root. Each names its file.
    QStringList errors;
};

// The start-up file an image gets when the CD has none, CR LF, in the
// Western code page (Windows-1252): the player opened and shown as the CD's
// icon (its path quoted when it holds a blank, else Windows takes the text
// before the blank for the program), the caption of the start menu as
// AutoPlay's words for it (action=, left out when empty), the label.
QByteArray startupFileText(const QString &playerOnCd, const QString &label, const QString &caption = QString());

// How the start-up file can name the player by a path on the CD: in ASCII,
// which every Windows reads alike; in other letters of the Western code
// page, which Windows of another language reads as other letters; or not
// at all (a character the code page lacks), and then the image gets no
// start-up file of its own.
enum class StartupPath { Ascii, Western, Unwritable };
StartupPath startupPathFit(const QString &playerOnCd);

// Walks everything that would go into the image of cdRoot (the file
// outPath itself left out when it lies inside) and finds what cannot be
// put on a CD: a name longer than 64 characters, two names in one
// directory that differ only in letter case, characters Joliet refuses
// (control characters, * / : ; ? \ and those outside UCS-2), a link that
// leads out of the CD root, nowhere or in a loop, a file or folder that
// cannot be read, a pipe, socket or device. player is the player to put
// on the CD (findPlayer()), or empty for none.
CdImagePlan planCdImage(const QString &programDir, const QString &cdRoot, const QString &label,
                        const QString &outPath, const QString &player = QString());

struct CdImageResult {
    bool ok = false;
    bool cancelled = false;
    QString error; // why no image was written
    qint64 bytes = 0; // the image's size when ok
    // What the image library said while making the image (each shown to
    // the author; any of them about a file is in error too).
    QStringList libraryMessages;
};

// Called as the image is written; returns false to cancel.
using CdProgress = std::function<bool(qint64 written, qint64 total)>;
// Called once the image is laid out, with its size, before anything is
// written; returns false to cancel (the author, told it fits no CD).
using CdSizeCheck = std::function<bool(qint64 total)>;

// Writes the image of a plan without errors to outPath. The image goes to
// a temporary file beside outPath and is renamed to it only when it is
// complete and synced, so a failed or cancelled run leaves no file. A file
// whose size or modification time changes while the image is written, or
// that the image library could not read whole, fails the run.
CdImageResult writeCdImage(const CdImagePlan &plan, const QString &outPath, const CdProgress &progress = {},
                           const CdSizeCheck &sizeCheck = {});

} // namespace cv
