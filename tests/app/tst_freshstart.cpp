// An installed editor started where there are no menus shows the start-up
// chooser instead of working on that directory; where there are menus it
// starts on them as before. The program runs as installed (a copy beside a
// share/cvmenued directory) on an X server of this test's own. Its start
// holds up on a server it is the only client of.

#include "support/fixtures.h"
#include "support/xserver.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <xcb/xcb.h>

#include <csignal>
#include <sys/prctl.h>

using namespace cvtest;

namespace {

// The titles of the top-level windows shown on DISPLAY now.
QStringList shownTitles(const QByteArray &display)
{
    QStringList titles;
    xcb_connection_t *c = xcb_connect(display.constData(), nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return titles;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const char utf8[] = "UTF8_STRING", netName[] = "_NET_WM_NAME";
    xcb_intern_atom_reply_t *u = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof utf8 - 1, utf8), nullptr);
    xcb_intern_atom_reply_t *n = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof netName - 1, netName), nullptr);
    if (xcb_query_tree_reply_t *tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr)) {
        const xcb_window_t *kids = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
            xcb_get_window_attributes_reply_t *a =
                xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, kids[i]), nullptr);
            const bool viewable = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
            free(a);
            if (!viewable || !u || !n)
                continue;
            xcb_get_property_reply_t *r =
                xcb_get_property_reply(c, xcb_get_property(c, 0, kids[i], n->atom, u->atom, 0, 256), nullptr);
            if (r && xcb_get_property_value_length(r) > 0)
                titles << QString::fromUtf8(static_cast<const char *>(xcb_get_property_value(r)),
                                            xcb_get_property_value_length(r));
            free(r);
        }
        free(tree);
    }
    free(u);
    free(n);
    xcb_disconnect(c);
    return titles;
}

// Starts EXE in CWD (also its home) on DISPLAY by X, with RUNTIME as its
// runtime directory.
bool startEditor(QProcess &p, const QString &exe, const QByteArray &display, const QString &runtime,
                 const QString &cwd)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display));
    forXClient(env);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.insert(QStringLiteral("HOME"), cwd);
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(cwd);
    p.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    p.start(exe, {});
    return p.waitForStarted();
}

// The titles of the editor's windows once one is shown on DISPLAY, or
// none when P ended first or nothing showed within 15 s.
QStringList editorTitles(const QByteArray &display, const QProcess &p)
{
    QStringList shown;
    for (int i = 0; i < 300 && shown.isEmpty() && p.state() == QProcess::Running; ++i) {
        QThread::msleep(50);
        for (const QString &t : shownTitles(display)) {
            if (t.contains(QLatin1String("Corvela Graphic")))
                shown << t;
        }
    }
    return shown;
}

} // namespace

class TestFreshStart : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup() { stopServer(); }
    void firstWindow_data();
    void firstWindow();
    void onlyClientOfItsServer();

private:
    bool startServer();
    void stopServer();
    QProcess m_xvfb;
    QByteArray m_display;
    QTemporaryDir m_install;
    QString m_exe;
};

void TestFreshStart::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        QSKIP("Xvfb is not installed");
    // Installed: the program in bin/, its data in share/cvmenued beside it.
    QVERIFY(QDir().mkpath(m_install.filePath(QStringLiteral("bin"))));
    QVERIFY(QDir().mkpath(m_install.filePath(QStringLiteral("share/cvmenued"))));
    m_exe = m_install.filePath(QStringLiteral("bin/cvmenued"));
    QVERIFY(QFile::copy(qEnvironmentVariable("CV_EXE"), m_exe));
}

// Each row gets an X server of its own, so that one row's editor, or a
// server that went away with it, never decides the next row.
bool TestFreshStart::startServer()
{
    m_display = startXServer(m_xvfb, QStringLiteral("1024x768x24"));
    return !m_display.isEmpty();
}

void TestFreshStart::stopServer()
{
    m_xvfb.terminate();
    m_xvfb.waitForFinished();
}

void TestFreshStart::cleanupTestCase() {}

void TestFreshStart::firstWindow_data()
{
    QTest::addColumn<bool>("menus"); // the current directory holds a menu
    QTest::addColumn<QString>("title"); // of the first window shown
    QTest::newRow("empty directory") << false << "Open Menu - Corvela Graphic Menu Editor";
    QTest::newRow("a directory with menus") << true << "Menu Editor - Corvela Graphic";
}

void TestFreshStart::firstWindow()
{
    QFETCH(bool, menus);
    QFETCH(QString, title);
    QVERIFY2(startServer(), "Xvfb did not start");
    QTemporaryDir cwd, runtime;
    if (menus) {
        writeFile(cwd.path(), QStringLiteral("CorvMn.ini"), crlf(fixedLines() << QString()));
        writeFile(cwd.path(), QStringLiteral("CVMenuEd.INI"), "flag\r\n"); // no first-use note
    }
    const QStringList before = QDir(cwd.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    QProcess p;
    QVERIFY(startEditor(p, m_exe, m_display, runtime.path(), cwd.path()));
    const QStringList shown = editorTitles(m_display, p);
    p.terminate();
    p.waitForFinished(5000);
    QVERIFY2(!shown.isEmpty(),
             qPrintable(QString::fromLocal8Bit(p.readAllStandardError())
                        + (m_xvfb.state() == QProcess::Running ? QString() : QStringLiteral("\n(the X server ended: ")
                               + QString::fromLocal8Bit(m_xvfb.readAllStandardError()) + QLatin1Char(')'))));
    QVERIFY2(shown.contains(title), qPrintable(shown.join(QLatin1String(" | "))));
    // Nothing is written into the directory it was started in.
    QCOMPARE(QDir(cwd.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
}

// The editor asks the display whether it answers before Qt opens it. On a
// server with no other client, a bare Xvfb, closing that first connection
// before Qt has its own makes the server reset (or end, with -terminate)
// and Qt's connection is dropped. This server ends when its last client
// leaves, so the start fails every time the editor lets the server go
// empty, and this test keeps away until the editor has taken its lock,
// which it does after Qt has connected.
void TestFreshStart::onlyClientOfItsServer()
{
    m_display = startXServer(m_xvfb, QStringLiteral("1024x768x24"), {QStringLiteral("-terminate")});
    QVERIFY2(!m_display.isEmpty(), "Xvfb did not start");
    QTemporaryDir cwd, runtime;
    writeFile(cwd.path(), QStringLiteral("CorvMn.ini"), crlf(fixedLines() << QString()));
    writeFile(cwd.path(), QStringLiteral("CVMenuEd.INI"), "flag\r\n");
    QProcess p;
    QVERIFY(startEditor(p, m_exe, m_display, runtime.path(), cwd.path()));
    const auto locked = [&runtime] { return !QDir(runtime.path()).isEmpty(); };
    QTRY_VERIFY2_WITH_TIMEOUT(locked() || p.state() != QProcess::Running,
                              "the editor neither ended nor took its lock", 30000);
    QVERIFY2(p.state() == QProcess::Running && m_xvfb.state() == QProcess::Running,
             qPrintable(QString::fromLocal8Bit(p.readAllStandardError())
                        + (m_xvfb.state() == QProcess::Running ? QString() : QStringLiteral("\n(the X server ended)"))));
    const QStringList shown = editorTitles(m_display, p);
    p.terminate();
    p.waitForFinished(5000);
    QVERIFY2(shown.contains(QStringLiteral("Menu Editor - Corvela Graphic")),
             qPrintable(shown.join(QLatin1String(" | ")) + QString::fromLocal8Bit(p.readAllStandardError())));
}

QTEST_GUILESS_MAIN(TestFreshStart)
#include "tst_freshstart.moc"
