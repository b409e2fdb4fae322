// The windows on a real X server with a window manager, where frames,
// titles and minimising exist: the program starts its own Xvfb (and openbox
// on it when installed) before the application, so it runs on X whatever
// platform the suite is given.

#include "platform/qtdesktop.h"
#include "support/editorrig.h"
#include "support/fixtures.h"
#include "support/xserver.h"
#include "ui/button/form3.h"
#include "ui/button/form4.h"
#include "ui/filechooser/getfile.h"
#include "ui/play/playwindow.h"
#include "ui/settings/settingsfixture.h"
#include "ui/textarea/form6.h"
#include "ui/windows.h"
#include "document/recovery.h"
#include "ui/canvas/form1.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <csignal>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>
#include <memory>

namespace {

QProcess *g_xvfb = nullptr;
QProcess *g_wm = nullptr;
QString g_noX; // why there is no X server, when none is installed
QString g_xFault; // why the one installed did not come up

// A window manager announces itself on the root window; windows shown
// before that get no frame.
bool waitForWindowManager(const QByteArray &display)
{
    xcb_connection_t *c = xcb_connect(display.constData(), nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return false;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const char name[] = "_NET_SUPPORTING_WM_CHECK";
    xcb_intern_atom_reply_t *a = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr);
    const xcb_atom_t check = a ? a->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(a);
    bool ready = false;
    for (int i = 0; i < 200 && !ready; ++i) {
        xcb_get_property_reply_t *r = xcb_get_property_reply(
            c, xcb_get_property(c, 0, root, check, XCB_ATOM_WINDOW, 0, 1), nullptr);
        ready = r && xcb_get_property_value_length(r) > 0;
        free(r);
        if (!ready)
            QThread::msleep(50);
    }
    xcb_disconnect(c);
    // It has announced itself; give it a moment to finish starting.
    if (ready)
        QThread::msleep(300);
    return ready;
}

// Starts Xvfb on a free display (it writes the number it took) and sets
// DISPLAY for the application about to be made.
void startX()
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) {
        g_noX = QStringLiteral("Xvfb is not installed");
        return;
    }
    g_xvfb = new QProcess;
    // The server and the window manager end with this program, also when
    // it crashes.
    const QByteArray display = cvtest::startXServer(*g_xvfb, QStringLiteral("1024x768x24"));
    if (display.isEmpty()) {
        g_xFault = QStringLiteral("Xvfb did not start");
        return;
    }
    qputenv("DISPLAY", display);
    qputenv("QT_QPA_PLATFORM", "xcb");
    qunsetenv("WAYLAND_DISPLAY");
    const QString wm = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (!wm.isEmpty()) {
        g_wm = new QProcess;
        g_wm->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
        g_wm->setProcessChannelMode(QProcess::MergedChannels);
        g_wm->start(wm, {});
        g_wm->waitForStarted();
        if (!waitForWindowManager(display))
            g_xFault = QStringLiteral("openbox did not start: ") + QString::fromLocal8Bit(g_wm->readAll());
    }
}

void stopX()
{
    for (QProcess *p : {g_wm, g_xvfb}) {
        if (!p)
            continue;
        p->terminate();
        if (!p->waitForFinished(3000))
            p->kill();
        p->waitForFinished(3000);
        delete p;
    }
}

// Waits until the window manager has framed the window.
bool framed(QWidget *w, int ms = 3000)
{
    return QTest::qWaitForWindowExposed(w)
           && QTest::qWaitFor([w] { return w->frameGeometry().size() != w->size(); }, ms);
}

using WindowFactory = std::function<QWidget *(cvtest::EditorRig &)>;
// Where the whole window belongs on the screen.
using Rule = std::function<QPoint(QSize screen, const QWidget *w)>;

} // namespace

Q_DECLARE_METATYPE(WindowFactory)
Q_DECLARE_METATYPE(Rule)

class TestXWindows : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        if (!g_xFault.isEmpty())
            QFAIL(qPrintable(g_xFault));
        if (!g_noX.isEmpty())
            QSKIP(qPrintable(g_noX));
    }
    void emptyCaptionStaysEmpty_data();
    void emptyCaptionStaysEmpty();
    void helpWithoutAProgram();
    void placementCountsTheFrame_data();
    void placementCountsTheFrame();
    void settingsWindowCountsTheFrame();
    void minimisedModalDialogComesBack();
    void windowsCarryEveryIconSize();
    void everyCloseAsks_data();
    void everyCloseAsks();
    void failedSaveAtTheCloseKeepsTheEditor();
};

void TestXWindows::emptyCaptionStaysEmpty_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("testRun");
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("a caption") << QStringLiteral("Demo Disc") << false;
    QTest::newRow("empty, test run") << QString() << true;
    QTest::newRow("a caption, test run") << QStringLiteral("Demo Disc") << true;
}

void TestXWindows::emptyCaptionStaysEmpty()
{
    QFETCH(QString, caption);
    QFETCH(bool, testRun);
    cvtest::EditorRig r;
    if (testRun) {
        // The test run's window carries the caption as the player's does.
        cv::Menu m = r.ed.menu;
        m.caption = caption;
        m.background = QStringLiteral("Back.bmp"); // a menu without one is not shown
        cvtest::writeBitmap(r.dir(), m.background, 64, 48);
        cv::PlayWindow w(r.desk, r.dir(), 15);
        QVERIFY2(w.start(m, QStringLiteral("CorvMn.ini")), qPrintable(w.refusal()));
        w.show();
        QTRY_COMPARE(cv::windowSystemTitle(&w), caption);
        QVERIFY(!cv::windowSystemTitle(&w).isNull());
        return;
    }
    // Set before and after the window exists.
    cv::setShownTitle(r.canvas.get(), QStringLiteral("before"));
    cv::setShownTitle(r.canvas.get(), caption);
    r.canvas->resize(200, 100);
    r.canvas->show();
    QTRY_COMPARE(cv::windowSystemTitle(r.canvas.get()), caption);
    cv::setShownTitle(r.canvas.get(), QStringLiteral("x"));
    cv::setShownTitle(r.canvas.get(), caption);
    QTRY_COMPARE(cv::windowSystemTitle(r.canvas.get()), caption);
    QVERIFY(!cv::windowSystemTitle(r.canvas.get()).isNull());
}

void TestXWindows::helpWithoutAProgram()
{
    // Nothing on the path opens a document: the desktop says so.
    QTemporaryDir empty, dir;
    const QString page = dir.filePath(QStringLiteral("CorvMn.html"));
    QFile f(page);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("<html></html>");
    f.close();
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", empty.path().toLocal8Bit());
    cv::QtDesktop desk;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("launcher")));
    const bool opened = desk.tryOpenDocument(page);
    qputenv("PATH", path);
    QVERIFY(!opened);
}

void TestXWindows::placementCountsTheFrame_data()
{
    QTest::addColumn<WindowFactory>("make");
    QTest::addColumn<Rule>("rule");
    QTest::newRow("Text Area Properties") << WindowFactory([](cvtest::EditorRig &r) -> QWidget * {
        return new cv::Form6(r.ed, r.canvas.get());
    }) << Rule([](QSize s, const QWidget *w) {
        const QRect f = w->frameGeometry();
        return QPoint(s.width() - f.width() - 5, (s.height() - f.height()) / 2);
    });
    QTest::newRow("File Location") << WindowFactory([](cvtest::EditorRig &r) -> QWidget * {
        return new cv::GetFile(r.desk, r.dir());
    }) << Rule([](QSize s, const QWidget *w) {
        const QRect f = w->frameGeometry();
        return QPoint((s.width() - f.width()) / 2, (s.height() - f.height()) / 2);
    });
    QTest::newRow("Quick Command Card") << WindowFactory([](cvtest::EditorRig &r) -> QWidget * {
        return new cv::Form4(r.desk);
    }) << Rule([](QSize s, const QWidget *w) { return QPoint(s.width() - w->frameGeometry().width() - 5, 5); });
    // Placed for its grown size: 8535 twips of client area and the frame.
    QTest::newRow("Button Properties") << WindowFactory([](cvtest::EditorRig &r) -> QWidget * {
        return new cv::Form3(r.ed, 0, r.canvas.get());
    }) << Rule([](QSize s, const QWidget *w) {
        const int frameW = w->frameGeometry().width() - w->width();
        return QPoint(s.width() - cv::Form3::browsingSize().width() / 15 - frameW - 5, (s.height() * 15 - 8340) / 2 / 15);
    });
    // Grown, the whole window ends five pixels from the screen's edge.
    QTest::newRow("Button Properties, browsing") << WindowFactory([](cvtest::EditorRig &r) -> QWidget * {
        r.canvas->BrowseState = -1;
        return new cv::Form3(r.ed, 0, r.canvas.get());
    }) << Rule([](QSize s, const QWidget *w) {
        return QPoint(s.width() - w->frameGeometry().width() - 5, (s.height() * 15 - 8340) / 2 / 15);
    });
    // At 144 dots per inch (10 twips a pixel) the rule's fixed height puts
    // the top 33 pixels above a 768 pixel screen: the title bar stays on it.
    QTest::newRow("Button Properties, 10 twips a pixel") << WindowFactory([](cvtest::EditorRig &r) -> QWidget * {
        r.ed.doc.Twipp = 10;
        return new cv::Form3(r.ed, 0, r.canvas.get());
    }) << Rule([](QSize s, const QWidget *w) {
        const int frameW = w->frameGeometry().width() - w->width();
        return QPoint(s.width() - cv::Form3::browsingSize().width() / 10 - frameW - 5, 0);
    });
}

void TestXWindows::placementCountsTheFrame()
{
    QFETCH(WindowFactory, make);
    QFETCH(Rule, rule);
    if (!g_wm)
        QSKIP("openbox is not installed: no window frames");
    cvtest::EditorRig r;
    std::unique_ptr<QWidget> w(make(r));
    w->show();
    QVERIFY(framed(w.get()));
    const QSize screen = w->screen()->size();
    QCOMPARE(screen, r.desk.screen);
    QTRY_COMPARE(w->frameGeometry().topLeft(), rule(screen, w.get()));
    // The frame is more than the client area.
    QVERIFY(w->frameGeometry().height() > w->height());
}

void TestXWindows::settingsWindowCountsTheFrame()
{
    if (!g_wm)
        QSKIP("openbox is not installed: no window frames");
    cvtest::Session s;
    s.put(QStringLiteral("corvA.ini"), cvtest::menuBytes(QStringLiteral("Menu A")));
    QVERIFY(s.start(QStringLiteral("corvA.ini")));
    QWidget *f = s.form();
    QVERIFY(framed(f));
    QTRY_COMPARE(f->frameGeometry().topLeft(), QPoint(5, (768 - f->frameGeometry().height()) / 2));
}

void TestXWindows::minimisedModalDialogComesBack()
{
    if (!g_wm)
        QSKIP("openbox is not installed: nothing minimises");
    cvtest::EditorRig r;
    r.canvas->resize(300, 200);
    r.canvas->show();
    QVERIFY(QTest::qWaitForWindowExposed(r.canvas.get()));
    cv::Form3 dlg(r.ed, 0, r.canvas.get());
    dlg.setWindowModality(Qt::ApplicationModal);
    dlg.show();
    QVERIFY(framed(&dlg));
    dlg.showMinimized();
    // The window manager minimises the dialog with the canvas it belongs
    // to; both come back, and the dialog is in front again.
    QTest::qWait(500);
    QTRY_VERIFY(!(dlg.windowState() & Qt::WindowMinimized));
    QTRY_VERIFY(dlg.isVisible());
    QTRY_VERIFY(!(r.canvas->windowState() & Qt::WindowMinimized));
    QVERIFY(r.canvas->isVisible());
    QTRY_VERIFY(QTest::qWaitForWindowExposed(&dlg));
}

void TestXWindows::windowsCarryEveryIconSize()
{
    // What a window manager and a task bar get: every size of the icon, as
    // drawn, on the window itself.
    cvtest::Session s;
    s.put(QStringLiteral("corvA.ini"), cvtest::menuBytes(QStringLiteral("Menu A")));
    QVERIFY(s.start(QStringLiteral("corvA.ini")));
    QWidget *f = s.form();
    QVERIFY(QTest::qWaitForWindowExposed(f));
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    QVERIFY(x11);
    xcb_connection_t *c = x11->connection();
    const char name[] = "_NET_WM_ICON";
    xcb_intern_atom_reply_t *a = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr);
    QVERIFY(a);
    const xcb_atom_t icon = a->atom;
    free(a);
    xcb_get_property_reply_t *r = xcb_get_property_reply(
        c, xcb_get_property(c, 0, xcb_window_t(f->winId()), icon, XCB_ATOM_CARDINAL, 0, 1 << 20), nullptr);
    QVERIFY(r);
    const auto *v = static_cast<const quint32 *>(xcb_get_property_value(r));
    const int n = xcb_get_property_value_length(r) / 4;
    QList<int> sizes;
    for (int at = 0; at + 2 <= n;) {
        const int w = int(v[at]), h = int(v[at + 1]);
        QCOMPARE(w, h);
        QVERIFY(at + 2 + w * h <= n);
        QImage sent(w, h, QImage::Format_ARGB32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                sent.setPixel(x, y, v[at + 2 + y * w + x]);
        const QImage drawn = QImage(QStringLiteral(":/icons/%1x%1/apps/cvmenued.png").arg(w))
                                 .convertToFormat(QImage::Format_ARGB32);
        QVERIFY2(sent == drawn, qPrintable(QStringLiteral("%1 px").arg(w)));
        sizes << w;
        at += 2 + w * h;
    }
    free(r);
    std::sort(sizes.begin(), sizes.end());
    QCOMPARE(sizes, (QList<int>{16, 24, 32, 48, 64, 128, 256}));
}

namespace {

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *a = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t at = a ? a->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(a);
    return at;
}

// Closes WINDOW the way the desktop does, from a client of its own: the
// window manager is asked to close it (_NET_CLOSE_WINDOW, as a task bar or
// `wmctrl -c` asks), or the window gets the window manager's own message
// (WM_DELETE_WINDOW), or Alt+F4 is pressed (through XTEST, to the window
// manager's key binding).
bool closeFromOutside(const QString &how, xcb_window_t w)
{
    xcb_connection_t *c = xcb_connect(qgetenv("DISPLAY").constData(), nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return false;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_client_message_event_t ev = {};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = w;
    if (how == QLatin1String("window manager")) {
        ev.type = atom(c, "_NET_CLOSE_WINDOW");
        ev.data.data32[0] = XCB_CURRENT_TIME;
        ev.data.data32[1] = 2; // from a pager or task bar
        xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&ev));
    } else {
        ev.type = atom(c, "WM_PROTOCOLS");
        ev.data.data32[0] = atom(c, "WM_DELETE_WINDOW");
        ev.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(c, 0, w, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&ev));
    }
    // A round trip: the server has taken the message before the
    // connection goes.
    xcb_generic_error_t *err = xcb_request_check(c, xcb_no_operation_checked(c));
    const bool sent = !err;
    free(err);
    xcb_disconnect(c);
    return sent;
}

bool closeFromOutside(const QString &how, QWidget *window)
{
    if (how == QLatin1String("Alt+F4")) {
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window))
            return false;
        return QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("alt+F4")}) == 0;
    }
    return closeFromOutside(how, xcb_window_t(window->winId()));
}

// The windows of another program, as the window manager lists them.
struct ClientWindow {
    xcb_window_t id = 0;
    QString title;
};

QList<ClientWindow> windowsOf(qint64 pid)
{
    QList<ClientWindow> out;
    xcb_connection_t *c = xcb_connect(qgetenv("DISPLAY").constData(), nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return out;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_atom_t list = atom(c, "_NET_CLIENT_LIST"), pidAtom = atom(c, "_NET_WM_PID"),
                     name = atom(c, "_NET_WM_NAME"), utf8 = atom(c, "UTF8_STRING");
    xcb_get_property_reply_t *r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, root, list, XCB_ATOM_WINDOW, 0, 1024), nullptr);
    const int n = r ? xcb_get_property_value_length(r) / 4 : 0;
    const auto *ids = r ? static_cast<const xcb_window_t *>(xcb_get_property_value(r)) : nullptr;
    for (int i = 0; i < n; ++i) {
        xcb_get_property_reply_t *p =
            xcb_get_property_reply(c, xcb_get_property(c, 0, ids[i], pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        const bool mine = p && xcb_get_property_value_length(p) == 4
                          && *static_cast<const quint32 *>(xcb_get_property_value(p)) == quint32(pid);
        free(p);
        if (!mine)
            continue;
        xcb_get_property_reply_t *t =
            xcb_get_property_reply(c, xcb_get_property(c, 0, ids[i], name, utf8, 0, 1024), nullptr);
        ClientWindow w;
        w.id = ids[i];
        if (t)
            w.title = QString::fromUtf8(static_cast<const char *>(xcb_get_property_value(t)),
                                        xcb_get_property_value_length(t));
        free(t);
        out << w;
    }
    free(r);
    xcb_disconnect(c);
    return out;
}

// The message box PID shows that is not among SEEN, within a while.
ClientWindow newBoxOf(qint64 pid, const QList<xcb_window_t> &seen)
{
    for (int i = 0; i < 300; ++i) {
        for (const ClientWindow &w : windowsOf(pid)) {
            if (w.title == cv::kAppTitle && !seen.contains(w.id))
                return w;
        }
        QTest::qWait(50);
    }
    return {};
}

bool xdotool(const QStringList &args)
{
    return QProcess::execute(QStringLiteral("xdotool"), args) == 0;
}

// Whether PID shows a window titled TITLE.
xcb_window_t windowTitled(qint64 pid, const QString &title)
{
    for (const ClientWindow &w : windowsOf(pid)) {
        if (w.title == title)
            return w.id;
    }
    return 0;
}

// A key for the message box BOX, pressed as the author presses it.
bool keyOn(xcb_window_t box, const QString &key)
{
    return xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(box)})
           && (QTest::qWait(200), xdotool({QStringLiteral("key"), key}));
}

} // namespace

void TestXWindows::everyCloseAsks_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("canvas"); // closed on the canvas, not the settings window
    QTest::newRow("window manager's close") << "window manager" << false;
    QTest::newRow("WM_DELETE_WINDOW") << "WM_DELETE_WINDOW" << false;
    QTest::newRow("Alt+F4") << "Alt+F4" << false;
    QTest::newRow("Alt+F4 on the canvas") << "Alt+F4" << true;
}

// Closed from the desktop with unsaved changes, the editor asks the exit
// question: No keeps it open with its recovery copy, Yes ends it and the
// copy goes.
void TestXWindows::everyCloseAsks()
{
    QFETCH(QString, how);
    QFETCH(bool, canvas);
    if (!g_wm)
        QSKIP("openbox is not installed: nothing closes a window from outside");
    if (how == QLatin1String("Alt+F4") && QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QFAIL("xdotool is not installed (scripts/install-deps.sh installs it)");
    cvtest::Session s;
    s.put(QStringLiteral("corvA.ini"), cvtest::menuBytes(QStringLiteral("Menu A")));
    QVERIFY(s.start(QStringLiteral("corvA.ini")));
    QWidget *target = canvas ? static_cast<QWidget *>(s.ed->form1) : s.form();
    QVERIFY(framed(s.form()));
    QVERIFY(QTest::qWaitForWindowExposed(s.ed->form1));
    s.ed->menu.caption = QStringLiteral("Changed");
    s.ed->doc.Dirty = true;
    s.ed->recovery->keepNow();
    const QString copy = s.ed->recovery->keptPath();
    QVERIFY(QFileInfo::exists(copy));

    s.desk.answers.enqueue(cv::AnsNo);
    QVERIFY(closeFromOutside(how, target));
    QTRY_COMPARE(s.desk.texts(), QStringList{cv::Editor::exitQuestion()});
    QCOMPARE(s.desk.messages.first().style, int(cv::MsgExitQuestion));
    QTest::qWait(300);
    QVERIFY(s.form()->isVisible());
    QVERIFY(s.ed->form1->isVisible());
    QVERIFY(QFileInfo::exists(copy));

    s.desk.answers.enqueue(cv::AnsYes);
    QVERIFY(closeFromOutside(how, target));
    QTRY_VERIFY(!s.form()->isVisible());
    QCOMPARE(s.desk.texts().size(), 2);
    QVERIFY(!s.ed->form1->isVisible());
    QVERIFY(!QFileInfo::exists(copy));
}

// The program itself, its write limit (RLIMIT_FSIZE) below the menu's size,
// with the changes of its recovery copy restored: closed by the window
// manager's message, the author chooses Save. The write fails (EFBIG):
// the author is told, the editor stays open, the menu file is as it was
// and the copy is still there. The boxes are another program's: what
// each one is follows from the order and from what it leads to (the
// canvas titled with the restored caption, a box after Save whose OK
// leaves the editor open on an unchanged file).
void TestXWindows::failedSaveAtTheCloseKeepsTheEditor()
{
    if (!g_wm)
        QSKIP("openbox is not installed: nothing closes a window from outside");
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QFAIL("xdotool is not installed (scripts/install-deps.sh installs it)");
    const QString exe = qEnvironmentVariable("CV_EXE");
    if (exe.isEmpty())
        QSKIP("CV_EXE names the program; ctest sets it");
    QTemporaryDir tmp;
    const QString dir = tmp.filePath(QStringLiteral("menus"));
    QVERIFY(QDir().mkpath(dir));
    cvtest::writeFile(dir, QStringLiteral("CVMenuEd.INI"), "This file is a flag.\r\n");
    cvtest::writeBitmap(dir, QStringLiteral("back.bmp"), 640, 480);
    cvtest::writeBitmap(dir, QStringLiteral("button.bmp"), 100, 30);
    const QByteArray onDisk = cvtest::menuBytes(QStringLiteral("Menu A"));
    cvtest::writeFile(dir, QStringLiteral("corvA.ini"), onDisk);
    constexpr rlim_t kLimit = 128;
    QVERIFY(onDisk.size() > qsizetype(kLimit));
    // The copy an editor ended on the way left, as it writes one.
    const QString recovery = tmp.filePath(QStringLiteral("data/cvmenued/recovery"));
    QVERIFY(QDir().mkpath(recovery));
    QByteArray copy = "cvmenued recovery 1\n";
    copy += QFile::encodeName(QFileInfo(dir).canonicalFilePath()).toPercentEncoding() + '\n';
    copy += QByteArray("corvA.ini\n");
    copy += QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toLatin1() + '\n';
    copy += cvtest::menuBytes(QStringLiteral("Changed by the author"));
    cvtest::writeFile(recovery, QStringLiteral("left.recover"), copy);
    const QString runtime = tmp.filePath(QStringLiteral("runtime"));
    QVERIFY(QDir().mkpath(runtime));
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), tmp.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.insert(QStringLiteral("LANGUAGE"), QStringLiteral("en"));
    cvtest::forXClient(env);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.setChildProcessModifier([] {
        const struct rlimit limit = {kLimit, kLimit};
        setrlimit(RLIMIT_FSIZE, &limit);
        prctl(PR_SET_PDEATHSIG, SIGKILL);
    });
    p.start(exe, {QStringLiteral("--dir"), dir, QStringLiteral("corvA.ini")});
    QVERIFY(p.waitForStarted());
    const auto stop = qScopeGuard([&p] {
        p.kill();
        p.waitForFinished(5000);
    });
    QList<xcb_window_t> seen;
    // The only box at the start is the offer of the copy: Return takes
    // its changes back, and the canvas carries their caption.
    const ClientWindow offer = newBoxOf(p.processId(), seen);
    QVERIFY2(offer.id, "no question about the recovery copy");
    seen << offer.id;
    QVERIFY(keyOn(offer.id, QStringLiteral("Return")));
    xcb_window_t settings = 0;
    QTRY_VERIFY_WITH_TIMEOUT((settings = windowTitled(p.processId(), QStringLiteral("Menu Editor - Corvela Graphic"))),
                             15000);
    QTRY_VERIFY_WITH_TIMEOUT(windowTitled(p.processId(), QStringLiteral("Changed by the author")), 5000);
    QTest::qWait(500);

    // The close asks; Alt+S is its Save.
    QVERIFY(closeFromOutside(QStringLiteral("WM_DELETE_WINDOW"), settings));
    const ClientWindow ask = newBoxOf(p.processId(), seen);
    QVERIFY2(ask.id, "the close asked nothing");
    seen << ask.id;
    QVERIFY(keyOn(ask.id, QStringLiteral("alt+s")));

    // What the failed save says; its OK leaves the editor as it was.
    const ClientWindow error = newBoxOf(p.processId(), seen);
    QVERIFY2(error.id, "the save said nothing");
    seen << error.id;
    QCOMPARE(cvtest::readAll(dir + QStringLiteral("/corvA.ini")), onDisk);
    QVERIFY(keyOn(error.id, QStringLiteral("Return")));
    QTRY_VERIFY(!windowTitled(p.processId(), cv::kAppTitle));
    QTest::qWait(1000);
    QCOMPARE(p.state(), QProcess::Running);
    QCOMPARE(windowTitled(p.processId(), QStringLiteral("Menu Editor - Corvela Graphic")), settings);
    QVERIFY(windowTitled(p.processId(), QStringLiteral("Changed by the author")));
    QCOMPARE(cvtest::readAll(dir + QStringLiteral("/corvA.ini")), onDisk);
    QCOMPARE(QDir(dir).entryList(QDir::Files).size(), 4); // nothing half written beside it
    QStringList copies;
    for (const QString &n : QDir(recovery).entryList(QDir::Files))
        copies << QString::fromUtf8(cvtest::readAll(recovery + QLatin1Char('/') + n));
    QVERIFY(std::any_of(copies.cbegin(), copies.cend(),
                        [](const QString &c) { return c.contains(QLatin1String("Changed by the author")); }));
}

int main(int argc, char **argv)
{
    // The X keyboard library reads the server's atom names with strndup()
    // from buffers that hold no terminating NUL; AddressSanitizer's strict
    // string checks report every such read. They are left on for the rest
    // of the suite and turned off for this program alone.
    const QByteArray asan = qgetenv("ASAN_OPTIONS");
    if (asan.contains("strict_string_checks=1")) {
        QByteArray relaxed = asan;
        relaxed.replace("strict_string_checks=1", "strict_string_checks=0");
        qputenv("ASAN_OPTIONS", relaxed);
        execv("/proc/self/exe", argv);
        return 2;
    }
    startX();
    int rc = 0;
    {
        QApplication app(argc, argv);
        TestXWindows t;
        rc = QTest::qExec(&t, argc, argv);
    }
    stopX();
    return rc;
}

#include "tst_xwindows.moc"
