// Opens a dialog over the editor's canvas on a real X server, again and
// again, and times each open from the call to the moment the dialog's
// first paint has reached the server (a round trip to the server after the
// paint: the server handles requests in order, so once it answers, the
// pixels are on its screen). The dialog is closed after each open; the
// close is not timed.
//
//   cvdialogopen props|bare DIR MENU
//
// "props" is Button Properties for the first button, opened as the canvas
// opens it; "bare" an empty QDialog of the same kind over the canvas. The
// program starts the editor on the menu MENU of DIR, writes "ready", then for every line
// "o" on its standard input opens once and writes the nanoseconds of that
// open; "q" or the end of the input ends it.

#include "app/startup.h"
#include "document/editor.h"
#include "platform/fakedesktop.h"
#include "ui/canvas/form1.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <functional>

#include <xcb/xcb.h>

namespace {

// Waits for the first paint of the next top-level dialog shown, then for
// the server, then closes the dialog.
class OpenTimer : public QObject {
public:
    explicit OpenTimer(xcb_connection_t *c) : m_conn(c) { qApp->installEventFilter(this); }

    // Runs `open` (which returns once the dialog is closed again) and
    // returns the nanoseconds to the dialog's first paint on the server,
    // or -1 when no dialog showed.
    qint64 time(const std::function<void()> &open)
    {
        m_dialog = nullptr;
        m_ns = -1;
        // Never left waiting: a dialog that does not paint is closed.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [this] {
            if (QWidget *w = QApplication::activeModalWidget())
                static_cast<QDialog *>(w)->reject();
        });
        guard.start(10000);
        m_clock.start();
        open();
        return m_ns;
    }

    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() != QEvent::Paint || m_dialog || !o->isWidgetType())
            return false;
        auto *d = qobject_cast<QDialog *>(static_cast<QWidget *>(o)->window());
        if (!d || !d->isModal())
            return false;
        m_dialog = d;
        // Queued: it runs once this paint has been drawn and handed to the
        // server as a whole.
        QMetaObject::invokeMethod(
            this,
            [this] {
                xcb_get_input_focus_reply_t *r = xcb_get_input_focus_reply(m_conn, xcb_get_input_focus(m_conn), nullptr);
                std::free(r);
                m_ns = m_clock.nsecsElapsed();
                if (m_dialog)
                    m_dialog->reject();
            },
            Qt::QueuedConnection);
        return false;
    }

private:
    xcb_connection_t *m_conn;
    QElapsedTimer m_clock;
    QPointer<QDialog> m_dialog;
    qint64 m_ns = -1;
};

} // namespace

int main(int argc, char **argv)
{
    if (argc < 4 || (std::strcmp(argv[1], "props") != 0 && std::strcmp(argv[1], "bare") != 0)) {
        std::fprintf(stderr, "usage: cvdialogopen props|bare DIR MENU\n");
        return 2;
    }
    const bool props = std::strcmp(argv[1], "props") == 0;
    QApplication app(argc, argv);
    auto *x11 = app.nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection()) {
        std::fprintf(stderr, "cvdialogopen: not on an X server\n");
        return 2;
    }
    cv::FakeDesktop desk;
    cv::Editor ed(desk);
    cv::StartOptions o;
    o.programDir = QString::fromLocal8Bit(argv[2]);
    o.commandLine = QString::fromLocal8Bit(argv[3]);
    if (!cv::startup(ed, o) || !ed.form1 || !ed.openButtonDialog) {
        std::fprintf(stderr, "cvdialogopen: the editor did not start\n");
        return 1;
    }
    QCoreApplication::processEvents();
    OpenTimer timer(x11->connection());
    const std::function<void()> open = props ? std::function<void()>([&ed] { ed.openButtonDialog(0); })
                                             : std::function<void()>([&ed] {
                                                   QDialog d(ed.form1);
                                                   d.setWindowTitle(QStringLiteral("Dialog"));
                                                   d.resize(280, 320);
                                                   d.exec();
                                               });
    std::printf("ready\n");
    std::fflush(stdout);
    char line[16];
    while (std::fgets(line, sizeof line, stdin) && line[0] == 'o') {
        const qint64 ns = timer.time(open);
        // What the close left to do happens before the next open.
        QCoreApplication::processEvents();
        std::printf("%lld\n", static_cast<long long>(ns));
        std::fflush(stdout);
    }
    return 0;
}
