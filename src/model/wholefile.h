#pragma once
// Replacing a file as a whole: either the new content is there completely
// and synced, or the old file is untouched and no temporary file is left.
// The program directory's writes (Desktop::writeFileWhole) and the bitmaps
// of imported pictures both go through here.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace cv {

// Where a whole-file write can fail; used by fault injection in tests.
enum class WriteStage { None, Open, Write, Commit };

// Whether a whole-file write brings its rename to the disk itself (Now),
// or leaves that to one syncDirectory() after a batch of writes into the
// same directory (Later).
enum class DirectorySync { Now, Later };

// Writes data to a temporary file beside path ("<name>.XXXXXX"), syncs it
// to disk once and renames it over path (over a link's target for a link).
// On failure *err (when given) gets the errno that explains it, or 0 when
// nothing better is known. fault, when given, is asked at each stage and
// makes the write fail there when it returns true. With DirectorySync::Later
// the caller syncs the directory once the batch is written.
bool writeWholeFile(const QString &path, const QByteArray &data, int *err = nullptr,
                    const std::function<bool(WriteStage)> &fault = {},
                    DirectorySync dirSync = DirectorySync::Now);

// The temporary files of these writes are named "." + the target's name +
// ".cvsave-" + six letters or digits, beside the target. One that a write
// killed on the way left behind is a leftover: not a menu, not for the CD.
bool isSaveLeftover(const QString &fileName);

// Removes the leftovers of writes from the directory dir that no write is
// busy with: made before this program started, and not locked by the
// write that holds them. Returns the names removed.
QStringList removeSaveLeftovers(const QString &dir);

// Brings the names of directory dir (a rename in it) to the disk. False,
// with *err (when given) set to the errno, when the kernel refuses.
bool syncDirectory(const QString &dir, int *err = nullptr);

// One sentence for an errno of a failed write ("The disk is full.").
QString writeFailureReason(int err);

} // namespace cv
