#include "raisechannel.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTimer>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace cv {

namespace {

bool fillAddress(const QByteArray &path, sockaddr_un *addr)
{
    *addr = {};
    addr->sun_family = AF_UNIX;
    if (path.isEmpty() || size_t(path.size()) >= sizeof addr->sun_path)
        return false; // the kernel takes no longer socket path
    std::memcpy(addr->sun_path, path.constData(), size_t(path.size()));
    return true;
}

// Waits until fd is ready for events; false when the deadline passed first
// or the wait failed.
bool waitReady(int fd, short events, const QDeadlineTimer &deadline)
{
    for (;;) {
        pollfd p{fd, events, 0};
        const qint64 left = deadline.remainingTime();
        const int r = ::poll(&p, 1, left < 0 ? -1 : int(left));
        if (r > 0)
            return true;
        if (r == 0 || errno != EINTR)
            return false;
    }
}

struct Fd {
    int fd;
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// The most a request line is read for: "raise" and its line end.
constexpr qsizetype kRequestLen = 5;

// Temporary socket names of this process are told apart by it.
std::atomic<unsigned> s_made{0};

} // namespace

// The listening socket, and as its children the connections of the
// editors that ask.
class RaiseListener::Watcher : public QSocketNotifier {
public:
    Watcher(int fd, std::function<void()> onRequest)
        : QSocketNotifier(fd, QSocketNotifier::Read), m_onRequest(std::move(onRequest))
    {
        connect(this, &QSocketNotifier::activated, this, [this] { acceptAll(); });
    }
    ~Watcher() override
    {
        setEnabled(false);
        ::close(int(socket()));
    }

private:
    class Connection;
    void acceptAll();

    std::function<void()> m_onRequest;
};

class RaiseListener::Watcher::Connection : public QSocketNotifier {
public:
    Connection(int fd, Watcher *parent) : QSocketNotifier(fd, QSocketNotifier::Read, parent)
    {
        connect(this, &QSocketNotifier::activated, this, [this, parent] { readRequest(parent->m_onRequest); });
    }
    ~Connection() override
    {
        setEnabled(false);
        ::close(int(socket()));
    }

private:
    void readRequest(const std::function<void()> &onRequest)
    {
        const int fd = int(socket());
        char buf[64];
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            return;
        if (n > 0) {
            m_got.append(buf, qsizetype(n));
            if (m_got.size() < kRequestLen && !m_got.contains('\n'))
                return; // the rest of the line is still on its way
            if (m_got.startsWith("raise")) {
                if (onRequest)
                    onRequest();
                static const char ok[] = "ok\n";
                // A peer gone meanwhile is no reason to end this editor.
                (void)::send(fd, ok, sizeof ok - 1, MSG_NOSIGNAL);
            }
        }
        // Answered, refused, or the peer went away: the connection ends.
        setEnabled(false);
        deleteLater();
    }

    QByteArray m_got;
};

void RaiseListener::Watcher::acceptAll()
{
    for (;;) {
        const int c = ::accept4(int(socket()), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (c >= 0) {
            new Connection(c, this);
            continue;
        }
        if (errno == EINTR || errno == ECONNABORTED)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            // No descriptor to be had now: the request stays queued and is
            // taken in a while, rather than tried again at once, over and over.
            setEnabled(false);
            QTimer::singleShot(1000, this, [this] { setEnabled(true); });
        }
        return; // nothing more waiting
    }
}

std::unique_ptr<RaiseListener> RaiseListener::listen(const QString &path, std::function<void()> onRequest)
{
    const QByteArray final = QFile::encodeName(path);
    // Made under a name of its own first and given its mode there, then
    // renamed into place: the socket never answers anyone else, and the
    // rename replaces whatever an editor killed before left behind.
    const QByteArray temp = QFile::encodeName(QFileInfo(path).absolutePath() + QStringLiteral("/.cvmenued-")
                                              + QString::number(QCoreApplication::applicationPid())
                                              + QLatin1Char('-') + QString::number(++s_made)
                                              + QStringLiteral(".sock"));
    sockaddr_un addr{}, finalAddr{};
    if (!fillAddress(temp, &addr) || !fillAddress(final, &finalAddr))
        return nullptr;
    Fd fd{::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)};
    if (fd.fd < 0)
        return nullptr;
    ::unlink(temp.constData());
    if (::bind(fd.fd, reinterpret_cast<const sockaddr *>(&addr), sizeof addr) != 0)
        return nullptr;
    if (::chmod(temp.constData(), S_IRUSR | S_IWUSR) != 0 || ::listen(fd.fd, SOMAXCONN) != 0
        || ::rename(temp.constData(), final.constData()) != 0) {
        ::unlink(temp.constData());
        return nullptr;
    }
    std::unique_ptr<RaiseListener> l(new RaiseListener);
    l->m_path = final;
    l->m_watcher = new Watcher(fd.fd, std::move(onRequest));
    fd.fd = -1; // the watcher closes it
    return l;
}

RaiseListener::~RaiseListener()
{
    delete m_watcher;
    ::unlink(m_path.constData());
}

bool askToRaise(const QString &path)
{
    sockaddr_un addr{};
    if (!fillAddress(QFile::encodeName(path), &addr))
        return false;
    Fd fd{::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)};
    if (fd.fd < 0)
        return false;
    // A Unix socket connects at once, or says the listener's queue is full
    // (then it is tried again for a while), or fails: no listener there.
    const QDeadlineTimer sendBy(2000);
    for (;;) {
        if (::connect(fd.fd, reinterpret_cast<const sockaddr *>(&addr), sizeof addr) == 0 || errno == EISCONN)
            break;
        if (errno == EINTR)
            continue;
        if (errno == EINPROGRESS || errno == EALREADY) {
            int err = 0;
            socklen_t len = sizeof err;
            if (!waitReady(fd.fd, POLLOUT, sendBy) || ::getsockopt(fd.fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0
                || err != 0)
                return false;
            break;
        }
        if (errno != EAGAIN || sendBy.hasExpired())
            return false;
        ::usleep(10000);
    }
    static const char request[] = "raise\n";
    for (size_t sent = 0; sent < sizeof request - 1;) {
        const ssize_t n = ::send(fd.fd, request + sent, sizeof request - 1 - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += size_t(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!waitReady(fd.fd, POLLOUT, sendBy))
                return false;
        } else {
            return false;
        }
    }
    const QDeadlineTimer answerBy(3000);
    QByteArray answer;
    while (!answer.contains('\n') && answer.size() < 64) {
        char buf[64];
        const ssize_t n = ::recv(fd.fd, buf, sizeof buf, 0);
        if (n > 0) {
            answer.append(buf, qsizetype(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!waitReady(fd.fd, POLLIN, answerBy))
                break;
        } else {
            break; // the end, or the connection failed
        }
    }
    return answer.startsWith("ok");
}

} // namespace cv
