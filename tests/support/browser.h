#pragma once
// A real browser for the tests of the web pages: Debian's chromium,
// headless, with a fresh profile, driven through its DevTools protocol
// over the pipe it offers (--remote-debugging-pipe: JSON messages ended by
// a NUL byte on descriptors 3 and 4). Nothing is fetched from anywhere.

#include <QImage>
#include <QJsonObject>
#include <QJsonValue>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

#include <sys/types.h>

namespace cvtest {

class Browser {
public:
    Browser();
    ~Browser();
    Browser(const Browser &) = delete;
    Browser &operator=(const Browser &) = delete;

    // chromium on PATH; empty when there is none.
    static QString executable();
    // The browser answers; problem() says why not.
    bool ok() const { return m_problem.isEmpty(); }
    QString problem() const { return m_problem; }

    // The page's viewport, CSS pixels at one device pixel each.
    bool setViewport(QSize size);
    // Opens url and waits until the page has loaded.
    bool open(const QUrl &url);
    // The value of a JavaScript expression in the page (null when it threw).
    QJsonValue eval(const QString &expression);
    // Waits until the expression is true in the page (a page that loads
    // meanwhile is waited for); false when it is not within ms.
    bool waitFor(const QString &expression, int ms = 10000);
    // The pointer moved to, or pressed and released at, a point of the page.
    bool mouseMove(QPoint p);
    bool click(QPoint p);
    // A key pressed and released: its DOM key and code names, the Windows
    // key code; with shift held when asked.
    bool key(const QString &name, const QString &code, int windowsCode, bool shift = false);
    // The viewport as shown.
    QImage screenshot();

    // One protocol call to the page (or the browser with page false); the
    // result object, empty with problem() set when it failed.
    QJsonObject call(const QString &method, const QJsonObject &params = {}, bool page = true);

private:
    bool readMessage(QJsonObject *out, int ms);

    QTemporaryDir m_profile;
    pid_t m_pid = -1;
    int m_toBrowser = -1, m_fromBrowser = -1;
    QByteArray m_buffer;
    int m_nextId = 1;
    QString m_session;
    QString m_problem;
};

} // namespace cvtest
