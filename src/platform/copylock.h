#pragma once
// The lock that keeps one editor running for each program directory: a
// file in the user's runtime directory held with an advisory lock (flock)
// for as long as the editor runs. The kernel drops the lock when the
// process ends however it ends, so a lock left by a killed editor is taken
// over by the next start. The file says who holds it in the form Qt's
// QLockFile reads and writes (process id, program name, host name, machine
// and boot ids, a line each), and QLockFile holds the same kind of lock, so
// editors of either kind keep each other out.
//
// The file lives in a directory that does not outlast the session and
// holds nothing worth keeping: it is not synced to the disk.

#include <QString>

#include <memory>

namespace cv {

class CopyLock {
public:
    enum class Outcome {
        Taken,         // this process holds the lock now
        HeldElsewhere, // another running process holds it
        Failed,        // no lock could be made (no such directory, refused)
    };

    // Takes the lock at path without waiting. Only with Taken is a lock
    // returned; it is released, and its file removed, when it ends.
    static std::unique_ptr<CopyLock> take(const QString &path, Outcome *outcome);

    ~CopyLock();
    CopyLock(const CopyLock &) = delete;
    CopyLock &operator=(const CopyLock &) = delete;

private:
    CopyLock(const QString &path, int fd) : m_path(path), m_fd(fd) {}
    QString m_path;
    int m_fd = -1;
};

} // namespace cv
