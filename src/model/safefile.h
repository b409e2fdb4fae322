#pragma once
// The one way files from outside the editor (menus, bitmaps) are opened for
// reading: a regular file, or a link to a regular file that lies in the
// directory the file is looked for in. A directory, pipe, device or socket
// is refused without waiting on it, and so is a link that leads elsewhere,
// nowhere or round in a loop. Nothing here blocks or throws.

#include "core/bitmap.h"
#include "core/menufile.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <memory>

class QFile;

namespace cv {

// Largest menu file that is read: of a longer one only this much is read.
constexpr qint64 kMaxMenuFileBytes = core::kMaxMenuFileBytes;

class SafeFile {
public:
    enum class Verdict {
        Ok,
        Missing,     // no such entry
        Directory,   // a directory, not a file
        Special,     // a named pipe, device or socket
        LinkOut,     // a link whose target lies outside the allowed directory
        LinkBroken,  // a link that leads nowhere, or round in a loop
        Unreadable,  // refused by the file's permissions, or an I/O error
        TooLarge,    // larger than the bound given to open()
    };

    SafeFile();
    ~SafeFile();
    SafeFile(const SafeFile &) = delete;
    SafeFile &operator=(const SafeFile &) = delete;

    // Opens path for reading. A link is followed only when its target is a
    // regular file whose directory is `inside` (by default the directory of
    // path itself). A file longer than maxBytes (when maxBytes >= 0) is
    // refused as TooLarge.
    bool open(const QString &path, qint64 maxBytes = -1, const QString &inside = QString());

    // What open() does, without a QFile: the name is opened relative to
    // the directory dirFd (AT_FDCWD: the current one) and path is the same
    // file's path, for a link's target (empty: name is in inside). Returns the open descriptor, which
    // the caller closes, and the size; or -1 and why. The descriptor keeps
    // O_NONBLOCK, which does nothing to the reads of a regular file.
    static int openDescriptor(int dirFd, const char *name, const QString &path, qint64 maxBytes,
                              const QString &inside, Verdict *verdict, qint64 *size);

    Verdict verdict() const { return m_verdict; }
    bool isOpen() const { return m_verdict == Verdict::Ok; }
    // The file's size at the open.
    qint64 size() const { return m_size; }
    // The open file; null when the open was refused.
    QFile *device() const { return m_file.get(); }
    // Reads from the current position to the end, at most maxBytes (all when
    // negative); the buffer is sized from the file, not from the bound.
    bool read(QByteArray *out, qint64 maxBytes = -1);

    // What is wrong with the file, in words that follow its quoted name:
    // "is a directory, not a file". Empty for Ok.
    static QString reason(Verdict v, qint64 maxBytes = -1);
    // The same verdict in the shared rules' terms (Ok is None).
    static core::FileProblem problem(Verdict v);

    // Whether path, when it is a link, leads to a regular file in `inside`;
    // a regular file (not a link) passes too. Does not open anything.
    static bool linkStaysInside(const QString &path, const QString &inside);

private:
    Verdict m_verdict = Verdict::Missing;
    qint64 m_size = 0;
    std::unique_ptr<QFile> m_file;
};

} // namespace cv
