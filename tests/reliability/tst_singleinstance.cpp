// The single-instance lock: one for each program directory, in the user's
// own runtime directory. A running editor keeps a second one on the same
// directory out (the second brings it to the front and says so), an editor
// on another directory starts beside it, and the lock of a copy killed with
// SIGKILL is taken over by the next start. The request to come to the
// front goes over a Unix socket beside the lock.

#include "platform/qtdesktop.h"
#include "platform/raisechannel.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <optional>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace cv;

namespace {

bool sharedWritable(const QString &dir)
{
    const QFileInfo fi(dir);
    return fi.permissions() & (QFileDevice::WriteGroup | QFileDevice::WriteOther);
}

bool waitFor(const std::function<bool()> &cond, int ms)
{
    for (int waited = 0; waited < ms; waited += 20) {
        if (cond())
            return true;
        QTest::qWait(20);
    }
    return cond();
}

// The editor itself, on an empty program directory: it takes the lock,
// then waits in its "Could not locate default menu." message box.
void startEditor(QProcess &p, const QString &progDir, const QString &runtimeDir, bool readErrors = false)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(readErrors ? QProcess::SeparateChannels : QProcess::ForwardedErrorChannel);
    p.start(qEnvironmentVariable("CV_EXE"), {QStringLiteral("--dir"), progDir});
}

// A second editor on a directory that is open already: it says so (on
// stderr, and in a message box it then waits in) and does not go on.
QString refusedStart(QProcess &p)
{
    QString err;
    waitFor(
        [&] {
            err += QString::fromLocal8Bit(p.readAllStandardError());
            return err.contains(QLatin1String("already open")) || p.state() == QProcess::NotRunning;
        },
        20000);
    p.kill();
    p.waitForFinished(10000);
    return err;
}

// Makes RUNTIME this process's runtime directory, open to its owner alone
// as a user's runtime directory is.
bool useAsRuntimeDir(const QTemporaryDir &runtime)
{
    if (!QFile::setPermissions(runtime.path(),
                               QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
        return false;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    return true;
}

QString socketBeside(const QString &lock)
{
    return lock.left(lock.size() - 5) + QStringLiteral(".sock");
}

// The socket is this user's alone: a socket, owned by the user, with no
// permission for group or others.
bool usersOwnSocket(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISSOCK(st.st_mode)
        && st.st_uid == geteuid() && (st.st_mode & 077) == 0;
}

int connectTo(const QString &path)
{
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const QByteArray p = QFile::encodeName(path);
    if (size_t(p.size()) >= sizeof addr.sun_path)
        return -1;
    std::memcpy(addr.sun_path, p.constData(), size_t(p.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Lets this process's event loop run until the peer ends the connection;
// what it sent.
QByteArray answerOf(int fd)
{
    QByteArray got;
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    waitFor(
        [&] {
            char buf[64];
            for (;;) {
                const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
                if (n > 0)
                    got.append(buf, n);
                else
                    return n == 0 || (errno != EAGAIN && errno != EINTR);
            }
        },
        10000);
    return got;
}

} // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void lockLivesInTheUsersRuntimeDirectory_data();
    void lockLivesInTheUsersRuntimeDirectory();
    void killedCopyLeavesALockTheNextStartTakesOver();
    void keepsOutAndIsKeptOutByQtLockFiles_data();
    void keepsOutAndIsKeptOutByQtLockFiles();
    void requestToComeToTheFront_data();
    void requestToComeToTheFront();
    void noListenerNoAnswer();
    void requestWaitsForADescriptor();

private:
    // The variables the tests change, restored after each.
    const char *const m_vars[4] = {"XDG_RUNTIME_DIR", "TMPDIR", "HOME", "XDG_CACHE_HOME"};
    QList<std::optional<QByteArray>> m_saved;
};

void TestSingleInstance::init()
{
    m_saved.clear();
    for (const char *v : m_vars)
        m_saved << (qEnvironmentVariableIsSet(v) ? std::optional<QByteArray>(qgetenv(v)) : std::nullopt);
}

void TestSingleInstance::cleanup()
{
    for (int i = 0; i < 4; ++i) {
        if (m_saved.value(i))
            qputenv(m_vars[i], *m_saved.value(i));
        else
            qunsetenv(m_vars[i]);
    }
}

void TestSingleInstance::lockLivesInTheUsersRuntimeDirectory_data()
{
    QTest::addColumn<QString>("runtime"); // "private", "world-writable", "unset" or "refused"
    QTest::newRow("runtime directory set") << "private";
    QTest::newRow("runtime directory world-writable") << "world-writable";
    QTest::newRow("runtime directory not set") << "unset";
    QTest::newRow("no runtime directory to be had") << "refused";
}

void TestSingleInstance::lockLivesInTheUsersRuntimeDirectory()
{
    QFETCH(QString, runtime);
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString dir = tmp.filePath(QStringLiteral("run"));
    QVERIFY(QDir().mkpath(dir));
    const QString home = tmp.filePath(QStringLiteral("home"));
    QVERIFY(QDir().mkpath(home));
    if (runtime == QLatin1String("unset")) {
        qunsetenv("XDG_RUNTIME_DIR");
    } else if (runtime == QLatin1String("refused")) {
        // The toolkit's own fallback is a file, not a directory, so it
        // refuses any runtime directory.
        qunsetenv("XDG_RUNTIME_DIR");
        const QString t = tmp.filePath(QStringLiteral("t"));
        QVERIFY(QDir().mkpath(t));
        QFile blocker(t + QStringLiteral("/runtime-") + QString::fromLocal8Bit(getpwuid(geteuid())->pw_name));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        qputenv("TMPDIR", QFile::encodeName(t));
        qputenv("HOME", QFile::encodeName(home));
        qunsetenv("XDG_CACHE_HOME");
        if (!QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation).isEmpty())
            QSKIP("could not make the runtime directory unavailable");
    } else {
        QFile::Permissions perms = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
        if (runtime == QLatin1String("world-writable"))
            perms |= QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther
                   | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup;
        QVERIFY(QFile::setPermissions(dir, perms));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir));
    }

    const QString lock = QtDesktop::lockPath();
    QVERIFY(!lock.isEmpty());
    const QString lockDir = QFileInfo(lock).absolutePath();
    QVERIFY2(!sharedWritable(lockDir), qPrintable(lockDir));
    QCOMPARE(QFileInfo(lockDir).ownerId(), uint(geteuid()));
    QVERIFY(lockDir != QDir::tempPath());
    if (runtime == QLatin1String("private"))
        QCOMPARE(lockDir, QFileInfo(dir).absoluteFilePath());
    if (runtime == QLatin1String("refused"))
        QVERIFY(lockDir.startsWith(home));

    // The lock can be taken there. (The default runtime directory is shared
    // with any editor this user runs, so only private places are tried.)
    if (runtime == QLatin1String("private") || runtime == QLatin1String("refused")) {
        QtDesktop desk;
        QVERIFY(!desk.anotherInstanceRunning());
        QVERIFY(QFileInfo::exists(lock));
    }
}

void TestSingleInstance::killedCopyLeavesALockTheNextStartTakesOver()
{
    if (qEnvironmentVariableIsEmpty("CV_EXE"))
        QSKIP("CV_EXE is not set (run through ctest)");
    QTemporaryDir runtime, prog;
    QVERIFY(runtime.isValid() && prog.isValid());
    QVERIFY(useAsRuntimeDir(runtime));
    const QString lock = QtDesktop::lockPath(prog.path());
    QVERIFY(lock.startsWith(runtime.path()));

    // A first copy takes the lock.
    QProcess first;
    startEditor(first, prog.path(), runtime.path());
    QVERIFY(first.waitForStarted(10000));
    QVERIFY2(waitFor([&] { return QFileInfo::exists(lock); }, 20000), "the first copy took no lock");
    qint64 pid = 0;
    QString host, app;
    QVERIFY(waitFor([&] { return QLockFile(lock).getLockInfo(&pid, &host, &app) && pid == first.processId(); },
                    5000));
    const QString sock = socketBeside(lock);
    QVERIFY2(waitFor([&] { return QFileInfo::exists(sock); }, 20000), "the first copy made no socket");
    QVERIFY(usersOwnSocket(sock));
    // Once its event loop runs, it answers.
    QVERIFY2(waitFor([&] { return askToRaise(sock); }, 20000), "the first copy does not answer");

    // While it runs, a second copy on the same directory (named through a
    // link to it) brings it to the front, says so and goes no further.
    const QString viaLink = QDir(runtime.path()).filePath(QStringLiteral("link-to-prog"));
    QVERIFY(QFile::link(prog.path(), viaLink));
    QProcess second;
    startEditor(second, viaLink, runtime.path(), true);
    const QString said = refusedStart(second);
    QVERIFY2(said.contains(QStringLiteral("The menu editor is already open on the program directory %1. Its windows "
                                          "were brought to the front.")
                               .arg(viaLink)),
             qPrintable(said));
    QVERIFY(first.state() == QProcess::Running);
    {
        QtDesktop desk;
        desk.setProgramDir(prog.path());
        QVERIFY(desk.anotherInstanceRunning());
    }
    // An editor on another directory simply starts, with a lock of its own.
    QTemporaryDir other;
    QProcess beside;
    startEditor(beside, other.path(), runtime.path());
    QVERIFY(beside.waitForStarted(10000));
    QVERIFY2(waitFor([&] { return QLockFile(QtDesktop::lockPath(other.path())).getLockInfo(&pid, &host, &app)
                                  && pid == beside.processId(); },
                     20000),
             "the editor on another directory took no lock");
    QVERIFY(beside.state() == QProcess::Running);
    beside.kill();
    beside.waitForFinished(10000);

    // Killed, the first copy leaves its lock file and its socket behind...
    QCOMPARE(::kill(pid_t(first.processId()), SIGKILL), 0);
    QVERIFY(first.waitForFinished(10000));
    QVERIFY(QFileInfo::exists(lock));
    QVERIFY(QFileInfo::exists(sock));

    // ...and the next start takes it over and keeps a further copy out.
    QProcess third;
    startEditor(third, prog.path(), runtime.path());
    QVERIFY(third.waitForStarted(10000));
    QVERIFY2(waitFor([&] { return QLockFile(lock).getLockInfo(&pid, &host, &app) && pid == third.processId(); },
                     20000),
             "the next start did not take the stale lock over");
    QVERIFY(third.state() == QProcess::Running);
    // The socket left behind was replaced by the third copy's own, which
    // answers.
    QVERIFY(usersOwnSocket(sock));
    QVERIFY2(waitFor([&] { return askToRaise(sock); }, 20000), "the next start does not answer");
    QProcess fourth;
    startEditor(fourth, prog.path(), runtime.path(), true);
    const QString fourthSaid = refusedStart(fourth);
    QVERIFY2(fourthSaid.contains(QLatin1String("already open"))
                 && fourthSaid.contains(QLatin1String("Its windows were brought to the front.")),
             qPrintable(fourthSaid));
    third.kill();
    third.waitForFinished(10000);

    // In this process too: a stale lock is taken over.
    QtDesktop desk;
    desk.setProgramDir(prog.path());
    QVERIFY(!desk.anotherInstanceRunning());
    QVERIFY(QLockFile(lock).getLockInfo(&pid, &host, &app));
    QCOMPARE(pid, qint64(QCoreApplication::applicationPid()));
}

// The lock is the kind Qt's QLockFile takes and says who holds it in the
// words QLockFile reads: an editor holding either kind keeps the other out,
// and a lock ended cleanly leaves nothing in the way.
void TestSingleInstance::keepsOutAndIsKeptOutByQtLockFiles_data()
{
    QTest::addColumn<bool>("qtFirst");
    QTest::newRow("Qt's lock file held first") << true;
    QTest::newRow("the editor's lock held first") << false;
}

void TestSingleInstance::keepsOutAndIsKeptOutByQtLockFiles()
{
    QFETCH(bool, qtFirst);
    QTemporaryDir runtime, prog;
    QVERIFY(useAsRuntimeDir(runtime));
    const QString lock = QtDesktop::lockPath(prog.path());
    if (qtFirst) {
        QLockFile held(lock);
        QVERIFY(held.tryLock(0));
        QtDesktop desk;
        desk.setProgramDir(prog.path());
        QVERIFY(desk.anotherInstanceRunning());
    } else {
        {
            QtDesktop desk;
            desk.setProgramDir(prog.path());
            QVERIFY(!desk.anotherInstanceRunning());
            qint64 pid = 0;
            QString host, app;
            QVERIFY(QLockFile(lock).getLockInfo(&pid, &host, &app));
            QCOMPARE(pid, qint64(QCoreApplication::applicationPid()));
            QCOMPARE(host, QSysInfo::machineHostName());
            QLockFile other(lock);
            QVERIFY(!other.tryLock(0));
            QCOMPARE(other.error(), QLockFile::LockFailedError);
        }
        QVERIFY(!QFileInfo::exists(lock));
    }
    // Released, either kind is taken by the next.
    QtDesktop next;
    next.setProgramDir(prog.path());
    QVERIFY(!next.anotherInstanceRunning());
}

void TestSingleInstance::requestToComeToTheFront_data()
{
    QTest::addColumn<QList<QByteArray>>("writes"); // what the later editor sends, piece by piece
    QTest::addColumn<bool>("raised");
    QTest::newRow("raise") << QList<QByteArray>{"raise\n"} << true;
    QTest::newRow("raise in two pieces") << QList<QByteArray>{"ra", "ise\n"} << true;
    QTest::newRow("another word") << QList<QByteArray>{"hello\n"} << false;
    QTest::newRow("nothing said") << QList<QByteArray>{} << false;
}

// The running editor's end, in this process, asked over a real socket.
void TestSingleInstance::requestToComeToTheFront()
{
    QFETCH(QList<QByteArray>, writes);
    QFETCH(bool, raised);
    QTemporaryDir runtime, prog;
    QVERIFY(runtime.isValid() && prog.isValid());
    QVERIFY(useAsRuntimeDir(runtime));
    QtDesktop desk;
    desk.setProgramDir(prog.path());
    QVERIFY(!desk.anotherInstanceRunning());
    int raises = 0;
    desk.onBroughtToFront([&] { ++raises; });
    const QString sock = socketBeside(QtDesktop::lockPath(prog.path()));
    QVERIFY(usersOwnSocket(sock));

    const int fd = connectTo(sock);
    QVERIFY(fd >= 0);
    for (const QByteArray &w : writes) {
        QCOMPARE(::send(fd, w.constData(), size_t(w.size()), MSG_NOSIGNAL), ssize_t(w.size()));
        QTest::qWait(50);
    }
    ::shutdown(fd, SHUT_WR);
    const QByteArray answer = answerOf(fd);
    ::close(fd);
    QCOMPARE(raises, raised ? 1 : 0);
    QCOMPARE(answer, raised ? QByteArray("ok\n") : QByteArray());
}

// A socket nobody listens at (left by an editor killed before), or none:
// the later editor is told that its windows did not come up.
void TestSingleInstance::noListenerNoAnswer()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(!askToRaise(dir.filePath(QStringLiteral("none.sock"))));
    const QString stale = dir.filePath(QStringLiteral("stale.sock"));
    {
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        const QByteArray p = QFile::encodeName(stale);
        QVERIFY(size_t(p.size()) < sizeof addr.sun_path);
        std::memcpy(addr.sun_path, p.constData(), size_t(p.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
        ::close(fd);
    }
    QVERIFY(QFileInfo::exists(stale));
    QVERIFY(!askToRaise(stale));
}

// With every descriptor of the running editor in use, a request cannot be
// taken; it is answered once one is free again, not lost.
void TestSingleInstance::requestWaitsForADescriptor()
{
    QTemporaryDir runtime, prog;
    QVERIFY(runtime.isValid() && prog.isValid());
    QVERIFY(useAsRuntimeDir(runtime));
    QtDesktop desk;
    desk.setProgramDir(prog.path());
    QVERIFY(!desk.anotherInstanceRunning());
    int raises = 0;
    desk.onBroughtToFront([&] { ++raises; });
    const int fd = connectTo(socketBeside(QtDesktop::lockPath(prog.path())));
    QVERIFY(fd >= 0);

    // No free descriptor below the limit: accept() fails with EMFILE.
    rlimit old{};
    QCOMPARE(::getrlimit(RLIMIT_NOFILE, &old), 0);
    const int lowest = ::dup(0);
    QVERIFY(lowest >= 0);
    ::close(lowest);
    rlimit low = old;
    low.rlim_cur = rlim_t(lowest);
    QCOMPARE(::setrlimit(RLIMIT_NOFILE, &low), 0);
    const char request[] = "raise\n";
    const bool sent = ::send(fd, request, sizeof request - 1, MSG_NOSIGNAL) == ssize_t(sizeof request - 1);
    QTest::qWait(300);
    const int raisedMeanwhile = raises;
    QCOMPARE(::setrlimit(RLIMIT_NOFILE, &old), 0);
    QVERIFY(sent);
    QCOMPARE(raisedMeanwhile, 0);

    ::shutdown(fd, SHUT_WR);
    const QByteArray answer = answerOf(fd);
    ::close(fd);
    QCOMPARE(answer, QByteArray("ok\n"));
    QCOMPARE(raises, 1);
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
