/*
 * Starts a headless browser as a child process and drives it with NUL-terminated JSON messages
 * over two pipes. The constructor forks, opens a blank page and attaches to it; the session id it
 * gets back addresses the page in later calls. Methods that act on the page build a parameter
 * object and pass it to call(), which writes one message and blocks until readMessage() delivers
 * the answer with the same id. The first failure puts the object in a failed state for good,
 * because m_problem is set but never cleared and ok() only tests that it is empty.
 */
#include "browser.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace cvtest {

QString Browser::executable()
{
    return QStandardPaths::findExecutable(QStringLiteral("chromium"));
}

// A step that fails leaves its reason in m_problem and returns, so the object always exists and
// callers must check ok(). After the early returns both descriptors are still -1, which makes
// call() return an empty object at once and leaves the destructor nothing to do.
Browser::Browser()
{
    const QString exe = executable();
    if (exe.isEmpty()) {
        m_problem = QStringLiteral("chromium is not on PATH");
        return;
    }
    if (!m_profile.isValid()) {
        m_problem = QStringLiteral("no profile directory");
        return;
    }
    QList<QByteArray> args = {exe.toLocal8Bit(),
                              "--headless",
                              "--disable-gpu",
                              "--disable-quic",
                              "--no-first-run",
                              "--disable-background-networking",
                              "--disable-component-update",
                              "--disable-sync",
                              "--hide-scrollbars",
                              "--force-device-scale-factor=1",
                              "--remote-debugging-pipe",
                              "--user-data-dir=" + m_profile.path().toLocal8Bit()};
    // The sandbox refuses to start as root.
    if (::geteuid() == 0)
        args << "--no-sandbox";
    args << "about:blank";
    // argv only points into the byte arrays of args, so args must be complete before this loop and
    // stay alive until execv().
    std::vector<char *> argv;
    for (QByteArray &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    int to[2], from[2];
    // Without O_CLOEXEC the browser would inherit our own pipe ends too, and would then never see
    // its input end when the destructor closes m_toBrowser.
    if (::pipe2(to, O_CLOEXEC) != 0 || ::pipe2(from, O_CLOEXEC) != 0) {
        m_problem = QStringLiteral("no pipe");
        return;
    }
    m_pid = ::fork();
    if (m_pid == 0) {
        // The browser reads its calls on 3 and writes its answers on 4.
        ::dup2(to[0], 3);
        ::dup2(from[1], 4);
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(to[0]);
    ::close(from[1]);
    // Stored before the test for a failed fork, so that the destructor closes both ends in that
    // case as well.
    m_toBrowser = to[1];
    m_fromBrowser = from[0];
    if (m_pid < 0) {
        m_problem = QStringLiteral("cannot start chromium");
        return;
    }
    // These first two calls go to the browser itself (page is false), since no session exists yet.
    // With flatten set, page messages travel on this same pipe and are told apart by a top-level
    // sessionId, which is what call() inserts.
    const QJsonObject target = call(QStringLiteral("Target.createTarget"),
                                    {{QStringLiteral("url"), QStringLiteral("about:blank")}}, false);
    if (!ok())
        return;
    const QJsonObject attached = call(QStringLiteral("Target.attachToTarget"),
                                      {{QStringLiteral("targetId"), target.value(QStringLiteral("targetId"))},
                                       {QStringLiteral("flatten"), true}},
                                      false);
    m_session = attached.value(QStringLiteral("sessionId")).toString();
    // An answer without a session id counts as a failure too; ok() is asked first so that an
    // earlier, more exact reason is not overwritten.
    if (ok() && m_session.isEmpty())
        m_problem = QStringLiteral("no page session");
    if (ok())
        call(QStringLiteral("Page.enable"));
}

Browser::~Browser()
{
    // A browser that has already failed is not asked to close, as call() could wait 30 seconds for
    // an answer that never comes.
    if (m_toBrowser >= 0 && m_pid > 0 && m_problem.isEmpty())
        call(QStringLiteral("Browser.close"), {}, false);
    if (m_toBrowser >= 0)
        ::close(m_toBrowser);
    if (m_fromBrowser >= 0)
        ::close(m_fromBrowser);
    if (m_pid > 0) {
        // Allows about 5 seconds (50 rounds of 100 ms) for a normal exit before SIGKILL. Both ways
        // out wait for the child, so no zombie remains, and m_profile is destroyed only after this
        // body, when the browser process no longer uses the directory.
        for (int i = 0; i < 50; ++i) {
            if (::waitpid(m_pid, nullptr, WNOHANG) == m_pid)
                return;
            QThread::msleep(100);
        }
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
}

// Takes one message off the front of m_buffer, reading more from the pipe while no NUL is there.
// Bytes behind the NUL stay for the next call: with {"id":1}, NUL, {"me in the buffer, the first
// object is returned and {"me waits for its rest. False means time ran out, the pipe closed or
// reading failed.
bool Browser::readMessage(QJsonObject *out, int ms)
{
    QElapsedTimer t;
    t.start();
    for (;;) {
        // Looked for before the clock, so a message already buffered is delivered even when no
        // time is left. Text that does not parse becomes an empty object, which call() then skips.
        const qsizetype end = m_buffer.indexOf('\0');
        if (end >= 0) {
            *out = QJsonDocument::fromJson(m_buffer.left(end)).object();
            m_buffer.remove(0, end + 1);
            return true;
        }
        // Worked out anew on each round, so that signals and messages arriving in pieces cannot
        // stretch the wait beyond ms.
        const int left = ms - int(t.elapsed());
        if (left <= 0)
            return false;
        pollfd p{m_fromBrowser, POLLIN, 0};
        const int r = ::poll(&p, 1, left);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return false;
        char buf[65536];
        const ssize_t n = ::read(m_fromBrowser, buf, sizeof buf);
        if (n <= 0)
            return false;
        m_buffer.append(buf, n);
    }
}

QJsonObject Browser::call(const QString &method, const QJsonObject &params, bool page)
{
    if (m_toBrowser < 0)
        return {};
    // Ids start at 1 because toInt() gives 0 for a message without an id, so an event can never
    // pass for an answer.
    const int id = m_nextId++;
    QJsonObject msg{{QStringLiteral("id"), id}, {QStringLiteral("method"), method},
                    {QStringLiteral("params"), params}};
    if (page)
        msg.insert(QStringLiteral("sessionId"), m_session);
    QByteArray bytes = QJsonDocument(msg).toJson(QJsonDocument::Compact);
    bytes.append('\0');
    // A pipe may accept only part of a long message; done counts what has gone out and the loop
    // sends the rest.
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(m_toBrowser, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            m_problem = QStringLiteral("the browser went away");
            return {};
        }
        done += n;
    }
    QJsonObject answer;
    // The 30 seconds apply to each message, not to the whole call: every event that arrives starts
    // them again. A late answer to an earlier call that timed out is dropped by the id test.
    while (readMessage(&answer, 30000)) {
        if (answer.value(QStringLiteral("id")).toInt() != id)
            continue; // an event, or an answer to nobody
        if (answer.contains(QStringLiteral("error"))) {
            m_problem = QStringLiteral("%1: %2").arg(
                method, QString::fromUtf8(QJsonDocument(answer.value(QStringLiteral("error")).toObject()).toJson()));
            return {};
        }
        return answer.value(QStringLiteral("result")).toObject();
    }
    m_problem = QStringLiteral("%1: no answer").arg(method);
    return {};
}

bool Browser::setViewport(QSize size)
{
    call(QStringLiteral("Emulation.setDeviceMetricsOverride"),
         {{QStringLiteral("width"), size.width()},
          {QStringLiteral("height"), size.height()},
          {QStringLiteral("deviceScaleFactor"), 1},
          {QStringLiteral("mobile"), false}});
    return ok();
}

bool Browser::open(const QUrl &url)
{
    // The answer to Page.navigate does not mean that the page has loaded, hence the wait that
    // follows.
    call(QStringLiteral("Page.navigate"), {{QStringLiteral("url"), url.toString(QUrl::FullyEncoded)}});
    return ok() && waitFor(QStringLiteral("document.readyState === 'complete' && location.href === %1")
                               .arg(QString::fromUtf8(QJsonDocument(QJsonArray{url.toString(QUrl::FullyEncoded)})
                                                          .toJson(QJsonDocument::Compact))
                                        .mid(1)
                                        .chopped(1)));
}

// returnByValue asks for the value itself as JSON instead of a handle to an object. An expression
// that yields undefined, or a call that failed, gives an Undefined value rather than Null.
QJsonValue Browser::eval(const QString &expression)
{
    const QJsonObject r = call(QStringLiteral("Runtime.evaluate"), {{QStringLiteral("expression"), expression},
                                                                   {QStringLiteral("returnByValue"), true}});
    if (r.contains(QStringLiteral("exceptionDetails")))
        return QJsonValue::Null;
    return r.value(QStringLiteral("result")).toObject().value(QStringLiteral("value"));
}

bool Browser::waitFor(const QString &expression, int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        // The !! turns any result into a real boolean, as toBool() would give false for an object
        // or a string. An expression that throws counts as not yet true and is tried again.
        const QJsonObject r = call(QStringLiteral("Runtime.evaluate"),
                                   {{QStringLiteral("expression"), QStringLiteral("!!(%1)").arg(expression)},
                                    {QStringLiteral("returnByValue"), true}});
        // A failed call ends the wait early, since ok() cannot become true again.
        if (!ok())
            return false;
        if (r.value(QStringLiteral("result")).toObject().value(QStringLiteral("value")).toBool())
            return true;
        QThread::msleep(50);
    }
    return false;
}

bool Browser::mouseMove(QPoint p)
{
    call(QStringLiteral("Input.dispatchMouseEvent"),
         {{QStringLiteral("type"), QStringLiteral("mouseMoved")}, {QStringLiteral("x"), p.x()}, {QStringLiteral("y"), p.y()}});
    return ok();
}

bool Browser::click(QPoint p)
{
    // The pointer is moved first so that the page sees it arrive at the point before the press, as
    // with a real mouse.
    mouseMove(p);
    for (const char *type : {"mousePressed", "mouseReleased"})
        call(QStringLiteral("Input.dispatchMouseEvent"),
             {{QStringLiteral("type"), QLatin1String(type)},
              {QStringLiteral("x"), p.x()},
              {QStringLiteral("y"), p.y()},
              {QStringLiteral("button"), QStringLiteral("left")},
              {QStringLiteral("clickCount"), 1}});
    return ok();
}

bool Browser::key(const QString &name, const QString &code, int windowsCode, bool shift)
{
    // Enter is a key with a text: its press is what activates a link.
    const bool enter = name == QLatin1String("Enter");
    for (const char *type : {enter ? "keyDown" : "rawKeyDown", "keyUp"}) {
        QJsonObject p{{QStringLiteral("type"), QLatin1String(type)},
                      {QStringLiteral("key"), name},
                      {QStringLiteral("code"), code},
                      {QStringLiteral("windowsVirtualKeyCode"), windowsCode},
                      {QStringLiteral("modifiers"), shift ? 8 : 0}};
        // The text goes with the press only; the release and the keys sent as rawKeyDown carry
        // none.
        if (enter && qstrcmp(type, "keyDown") == 0)
            p.insert(QStringLiteral("text"), QStringLiteral("\r"));
        call(QStringLiteral("Input.dispatchKeyEvent"), p);
    }
    return ok();
}

QImage Browser::screenshot()
{
    const QJsonObject r = call(QStringLiteral("Page.captureScreenshot"), {{QStringLiteral("format"), QStringLiteral("png")}});
    // After a failed call there is no data, so the result is a null image.
    return QImage::fromData(QByteArray::fromBase64(r.value(QStringLiteral("data")).toString().toLatin1()), "PNG");
}

} // namespace cvtest
