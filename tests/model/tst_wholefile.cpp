// The whole-file write on the real file system: what it leaves beside the
// file it replaced, and what the replaced file keeps (its permissions, a
// link to it).

#include "model/wholefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace cv;

// Writes files with cv::writeWholeFile() and then examines the directory as well as the contents,
// since a write by way of a temporary file can go wrong in either. Each test has its own temporary
// directory and lists it in full at the end.
class TestWholeFile : public QObject {
    Q_OBJECT
private slots:
    void replacedFileKeepsItsMode_data();
    void replacedFileKeepsItsMode();
    void linkStaysALink();
    void failureLeavesNoTemporaryFile();
};

namespace {

QByteArray readAll(const QString &path)
{
    // A file that cannot be opened gives a text none of the tests write, so a comparison fails
    // visibly instead of matching an empty file.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

mode_t modeOf(const QString &path)
{
    struct stat st;
    // The mask keeps the permission bits with setuid, setgid and sticky, and drops the file type.
    // A failed stat gives 0, which no row expects.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

} // namespace

void TestWholeFile::replacedFileKeepsItsMode_data()
{
    QTest::addColumn<int>("mode"); // of the file before, 0: no file before
    QTest::addColumn<int>("expected");
    QTest::newRow("private file") << 0600 << 0600;
    QTest::newRow("group may read") << 0640 << 0640;
    QTest::newRow("new file: the umask's mode") << 0 << (0666 & ~022);
}

void TestWholeFile::replacedFileKeepsItsMode()
{
    QFETCH(int, mode);
    QFETCH(int, expected);
    // The umask belongs to the process and comes from outside, so it is fixed for the new-file
    // row: 0666 & ~022 is 0644. It is put back right after the write, before the checks on the
    // result, which return on failure.
    const mode_t oldMask = ::umask(022);
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("CorvMn.ini"));
    if (mode) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old");
        f.close();
        // chmod() is not affected by the umask, so the old file has exactly the mode in the table.
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
    }
    // Starts at -1 so that the 0 expected later proves that a successful write sets it.
    int err = -1;
    const bool ok = writeWholeFile(path, "new bytes", &err);
    ::umask(oldMask);
    QVERIFY(ok);
    QCOMPARE(err, 0);
    QCOMPARE(readAll(path), QByteArray("new bytes"));
    QCOMPARE(int(modeOf(path)), expected);
    QCOMPARE(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("CorvMn.ini")});
}

void TestWholeFile::linkStaysALink()
{
    QTemporaryDir tmp;
    const QString target = tmp.filePath(QStringLiteral("real.ini"));
    const QString link = tmp.filePath(QStringLiteral("CorvMn.ini"));
    QFile f(target);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("old");
    f.close();
    QVERIFY(QFile::link(target, link));
    // Renaming a new file onto the link's own path would put a plain file in its place, so the
    // write has to reach the target.
    QVERIFY(writeWholeFile(link, "through the link"));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(readAll(target), QByteArray("through the link"));
    QCOMPARE(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 2);
}

// A file larger than the process may write (ulimit -f) fails with EFBIG in
// a child; the old file and the directory stay as they were.
void TestWholeFile::failureLeavesNoTemporaryFile()
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("CorvMn.ini"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("old");
    f.close();
    const pid_t pid = ::fork();
    QVERIFY(pid >= 0);
    // The limit cannot be raised again by an ordinary process, so it is set in a child and the
    // test itself stays free of it. Leaving by _exit() skips the destructors; otherwise the
    // child's copy of tmp would delete the directory before the parent looks at it.
    if (pid == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit lim{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &lim);
        int err = 0;
        const bool ok = writeWholeFile(path, QByteArray(100000, 'x'), &err);
        ::_exit(!ok && err == EFBIG ? 0 : 1);
    }
    int status = 0;
    QCOMPARE(::waitpid(pid, &status, 0), pid);
    // False if a signal ended the child, in which case there is no exit code to read.
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
    QCOMPARE(readAll(path), QByteArray("old"));
    QCOMPARE(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{QStringLiteral("CorvMn.ini")});
}

QTEST_GUILESS_MAIN(TestWholeFile)
#include "tst_wholefile.moc"
