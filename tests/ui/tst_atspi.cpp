// What a screen reader is told, read as a screen reader reads it: the real
// program on a real X server of this test's own, with its own session bus
// and the accessibility bus of at-spi2-core, each window and dialog opened
// in turn (by the keyboard, or by the action a screen reader's command
// does), and its accessible tree read over AT-SPI by an AT-SPI client
// (tests/ui/atspiwalk.py, pyatspi). A window fails on a control the user
// can reach or use that has no name or a role that says nothing, on a
// button that cannot be pressed, on two controls alike in role and name,
// and on a control whose value it does not tell.
//
// CV_ATSPI_SHOTS=DIR keeps a screenshot of each window walked in DIR.

#include "support/xserver.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <csignal>
#include <sys/prctl.h>

namespace {

// Window names are compared whole with these two in waitWindow, so a change to either title in the
// program has to be made here too. kSettings also goes to xdotool as a search pattern in the
// "activate" steps.
const QString kSettings = QStringLiteral("Menu Editor - Corvela Graphic");
const QString kChooser = QStringLiteral("Open Menu - Corvela Graphic Menu Editor");

// What a user reaches with Tab or works with: these need a name.
const QStringList kControlRoles = {
    QStringLiteral("push button"), QStringLiteral("toggle button"), QStringLiteral("check box"),
    QStringLiteral("radio button"), QStringLiteral("scroll bar"), QStringLiteral("spin button"),
    QStringLiteral("slider"), QStringLiteral("dial"), QStringLiteral("text"), QStringLiteral("password text"),
    QStringLiteral("entry"), QStringLiteral("combo box"), QStringLiteral("list"), QStringLiteral("list item"),
    QStringLiteral("table"), QStringLiteral("table cell"), QStringLiteral("tree"), QStringLiteral("tree table"),
    QStringLiteral("tree item"), QStringLiteral("menu item"), QStringLiteral("check menu item"),
    QStringLiteral("radio menu item"), QStringLiteral("page tab"), QStringLiteral("link"), QStringLiteral("canvas"),
    QStringLiteral("image"), QStringLiteral("label"), QStringLiteral("panel"), QStringLiteral("menu"),
};
// Roles that tell a user nothing of what a control is.
const QStringList kVoidRoles = {QStringLiteral("filler"), QStringLiteral("unknown"), QStringLiteral("redundant object"),
                                QStringLiteral("invalid")};
// Roles whose control has a number as its value.
const QStringList kValueRoles = {QStringLiteral("scroll bar"), QStringLiteral("slider"), QStringLiteral("spin button"),
                                 QStringLiteral("dial"), QStringLiteral("progress bar")};
// Roles whose control a user presses (or ticks).
const QStringList kPressRoles = {QStringLiteral("push button"), QStringLiteral("toggle button"),
                                 QStringLiteral("check box"), QStringLiteral("radio button"), QStringLiteral("link"),
                                 QStringLiteral("menu item"), QStringLiteral("check menu item"),
                                 QStringLiteral("radio menu item"), QStringLiteral("page tab")};
// Items told apart by the list that holds them.
const QStringList kItemRoles = {QStringLiteral("list item"), QStringLiteral("tree item"),
                                QStringLiteral("menu item"), QStringLiteral("check menu item"),
                                QStringLiteral("radio menu item"), QStringLiteral("table column header"),
                                QStringLiteral("table row header")};

// Tells whether the array under KEY holds WHAT as a whole entry: "show" does not match "showing".
// A missing key reads as an empty array, so the answer is then false.
bool has(const QJsonObject &n, const char *key, const QString &what)
{
    return n.value(QLatin1String(key)).toArray().contains(what);
}

// Whether a user can reach NODE with the keyboard or work it.
bool usable(const QJsonObject &n)
{
    // Taking the focus is enough by itself, even with an empty list of actions.
    if (has(n, "states", QStringLiteral("focusable")))
        return true;
    const QJsonArray actions = n.value(QLatin1String("actions")).toArray();
    for (const QJsonValue &a : actions) {
        // SetFocus moves the focus and works nothing, so it does not count. A scroll bar that
        // takes no focus but offers "Increase" is usable; a label that offers SetFocus alone is
        // not.
        if (a.toString() != QLatin1String("SetFocus"))
            return true;
    }
    return false;
}

// Starts each line of offenders(). The rows of judged_data() spell this form out to the letter, so
// a change here changes them too. The name goes in untrimmed, which lets a name of one space show
// as " ". All three arguments are filled in one pass, so a "%1" inside a name stays as it is.
QString describe(const QJsonObject &n)
{
    return QStringLiteral("%1 \"%2\" (at %3)")
        .arg(n.value(QLatin1String("role")).toString(), n.value(QLatin1String("name")).toString(),
             n.value(QLatin1String("path")).toString());
}

// Drops the last part of a path: "0/0/1" gives "0/0", and the window's own "0" gives an empty
// string.
QString parentPath(const QString &path)
{
    return path.section(QLatin1Char('/'), 0, -2);
}

// What a screen reader cannot use in WINDOW, one line each.
QStringList offenders(const QJsonObject &window)
{
    QStringList out;
    // The walker hands over a flat list; which node lies in which is told by the paths alone.
    const QJsonArray nodes = window.value(QLatin1String("nodes")).toArray();
    QHash<QString, QString> roleAt; // path -> role
    for (const QJsonValue &v : nodes)
        roleAt.insert(v[QLatin1String("path")].toString(), v[QLatin1String("role")].toString());
    // The first control of a key stays in here for good, so a third one alike is reported against
    // the first and not against the second.
    QHash<QString, QString> seen; // role, name (and list) -> the first one's path
    for (int k = 1; k < nodes.size(); ++k) { // [0] is the window itself
        const QJsonObject n = nodes.at(k).toObject();
        const QString role = n.value(QLatin1String("role")).toString();
        // Trimmed, so a name of nothing but spaces counts as no name.
        const QString name = n.value(QLatin1String("name")).toString().trimmed();
        const QString path = n.value(QLatin1String("path")).toString();
        // Plain labels, layout nodes and hidden controls end here. An unnamed label without focus
        // or action is no fault, nor is an unnamed button that is not showing.
        if (!usable(n) || !has(n, "states", QStringLiteral("showing")))
            continue;
        // The void roles are asked first, because they are missing from kControlRoles as well and
        // would otherwise be reported as merely unexpected. Either way the node goes on to the
        // checks below, so one node can give several lines.
        if (kVoidRoles.contains(role)) {
            out << describe(n) + QStringLiteral(": its role says nothing of what it is");
        } else if (!kControlRoles.contains(role)) {
            out << describe(n) + QStringLiteral(": a control of an unexpected role");
        }
        // A cell of a table is told by its row and column; an empty one
        // holds nothing.
        if (role == QLatin1String("table cell")) {
        } else if (name.isEmpty()) {
            out << describe(n) + QStringLiteral(": no name");
        } else {
            // Two alike in role and name cannot be told apart; entries of a
            // list only within their list.
            QString key = role + QLatin1Char('\n') + name;
            // Two entries "a.bmp" in the lists 0/0 and 0/1 get different keys, as the list's path
            // is added to each; two in one list share a key and the second is reported. Buttons
            // and the like get no path and must differ within the whole window.
            if (kItemRoles.contains(role))
                key += QLatin1Char('\n') + parentPath(path);
            const auto it = seen.constFind(key);
            if (it == seen.cend())
                seen.insert(key, path);
            else
                out << describe(n) + QStringLiteral(": the same role and name as the one at ") + it.value();
        }
        // A disabled button may well offer no action at all, so the question is put to enabled
        // controls alone.
        if (kPressRoles.contains(role) && has(n, "states", QStringLiteral("enabled"))) {
            bool pressable = false;
            // The same test as in usable(), without its focus part: a button that takes the focus
            // and offers only SetFocus passes usable() and is caught here.
            for (const QJsonValue &a : n.value(QLatin1String("actions")).toArray())
                pressable = pressable || a.toString() != QLatin1String("SetFocus");
            if (!pressable)
                out << describe(n) + QStringLiteral(": cannot be pressed");
        }
        if (kValueRoles.contains(role)) {
            if (!n.contains(QLatin1String("value")) || n.value(QLatin1String("value")).isNull()) {
                out << describe(n) + QStringLiteral(": tells no value");
            } else {
                // A missing min or max reads as 0, so a value of 5 sent without a range is
                // reported as outside 0 to 0.
                const double v = n.value(QLatin1String("value")).toDouble();
                const double lo = n.value(QLatin1String("min")).toDouble();
                const double hi = n.value(QLatin1String("max")).toDouble();
                // Both ends belong to the range: 0 in 0 to 5 is fine, 300 in 0 to 255 is not. The
                // arg() calls fill the literal before it is joined to the description, so a "%" in
                // a control's name cannot take a number.
                if (v < lo || v > hi)
                    out << describe(n) + QStringLiteral(": its value %1 is outside %2 to %3").arg(v).arg(lo).arg(hi);
            }
        }
        const QJsonArray items = n.value(QLatin1String("items")).toArray();
        // A box with no entries has nothing to tell and is left alone.
        if (role == QLatin1String("combo box") && !items.isEmpty()) {
            // What the box holds: the entry selected in its list, the text
            // of its text box, or (the toolkit's own boxes) its name.
            bool told = !n.value(QLatin1String("selected")).toArray().isEmpty() || items.contains(name);
            // An editable box keeps its text in a direct child: for the box at 0/0 that is a node
            // such as 0/0/1 with a text that is not empty. The child's role and states are not
            // looked at.
            for (const QJsonValue &v : nodes) {
                const QJsonObject c = v.toObject();
                if (parentPath(c.value(QLatin1String("path")).toString()) == path
                    && !c.value(QLatin1String("text")).toString().isEmpty())
                    told = true;
            }
            if (!told)
                out << describe(n) + QStringLiteral(": tells no entry it holds");
        }
    }
    return out;
}

// The X server, its window manager and the session bus the editors run on.
struct Bus {
    // Started in initTestCase() in the order xvfb, dbus, wm, and stopped in cleanupTestCase() with
    // xvfb last.
    QProcess xvfb, wm, dbus;
    // Empty when the X server did not start, which fails initTestCase().
    QByteArray display;
    // The line dbus-daemon prints about itself; env() hands it to the processes started later,
    // which is how they all meet on one bus.
    QString address;
    // Why the accessibility bus cannot be used, or empty. It is set when the trial client fails,
    // and window() then skips its rows, while judged() needs no bus and still runs.
    QString skip;
};

// Qt Test runs initTestCase() first and then the test functions in the order declared, so the
// rules of offenders() are tried on made-up trees in judged() before window() applies them to the
// real program. The helpers share m_bus through env(): walk(), act() and xdo() each run one
// outside process in that environment, and waitWindow() calls walk() until the wanted window is
// there.
class TestAtspi : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void judged_data();
    void judged();
    void window_data();
    void window();

private:
    // RUNTIME becomes XDG_RUNTIME_DIR. The clients, the window manager and the helpers pass
    // m_runtime, whereas each editor gets a directory of its own; display and bus address are the
    // same for both.
    QProcessEnvironment env(const QString &runtime) const;
    // An empty object means the walk failed, and its callers read that as a program without
    // windows and try again.
    QJsonObject walk(qint64 pid, QString *err = nullptr);
    // Unlike in walk(), ERR must point to a string here, because it is written without a check.
    bool act(qint64 pid, const QString &role, const QString &name, const QString &action, QString *err);
    bool xdo(const QStringList &args);
    QJsonObject waitWindow(qint64 pid, const QString &title, const QString &role, const QString &name,
                           QString *why, const QString &description = QString());

    Bus m_bus;
    QString m_python, m_walker;
    // Holds what the buses and clients put in their runtime directory; it goes with the test
    // object, after cleanupTestCase() has stopped them.
    QTemporaryDir m_runtime;
};

QProcessEnvironment TestAtspi::env(const QString &runtime) const
{
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(m_bus.display));
    cvtest::forXClient(e);
    // With this set, a toolkit that prefers Wayland could open its windows on the desktop of
    // whoever runs the test instead of on the test's X server.
    e.remove(QStringLiteral("WAYLAND_DISPLAY"));
    e.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    e.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_bus.address);
    // An inherited address would lead straight to the desktop's own accessibility bus. Without it,
    // clients and editor ask the session bus above for the address and so reach the same one.
    e.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));
    e.insert(QStringLiteral("NO_AT_BRIDGE"), QStringLiteral("0"));
    // The toolkit exports its tree when a screen reader runs; here none does.
    e.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    // The titles and control names expected in window_data() are the English ones.
    e.insert(QStringLiteral("LANGUAGE"), QStringLiteral("en"));
    return e;
}

void TestAtspi::initTestCase()
{
    m_python = qEnvironmentVariable("CV_SYSTEM_PYTHON3", QStringLiteral("/usr/bin/python3"));
    // With CV_SOURCE_DIR unset this becomes "/tests/ui/atspiwalk.py", and the check below fails
    // with that path as its message.
    m_walker = qEnvironmentVariable("CV_SOURCE_DIR") + QStringLiteral("/tests/ui/atspiwalk.py");
    QVERIFY2(QFile::exists(m_walker), qPrintable(m_walker));
    QVERIFY2(QFile::exists(qEnvironmentVariable("CV_EXE")), "CV_EXE names the program; ctest sets it");
    // Looked for here so that a missing tool fails once with its name, and not later as a step
    // that did nothing in some row. openbox is not in the list: it is looked for further down and
    // may be absent.
    for (const char *tool : {"Xvfb", "xdotool", "dbus-daemon", "import"}) {
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            QFAIL(qPrintable(QStringLiteral("%1 is not installed (scripts/install-deps.sh installs it)")
                                 .arg(QLatin1String(tool))));
    }
    // The launcher is started by the bus and lies outside PATH, so its file is checked by its full
    // path.
    if (!QFile::exists(QStringLiteral("/usr/libexec/at-spi-bus-launcher")))
        QFAIL("at-spi2-core is not installed (scripts/install-deps.sh installs it)");
    {
        QProcess probe;
        // The import is tried in the interpreter that will run the walker, since another python3
        // on the machine may have other modules.
        probe.start(m_python, {QStringLiteral("-c"), QStringLiteral("import pyatspi")});
        probe.waitForFinished(30000);
        if (probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
            QFAIL(qPrintable(QStringLiteral("%1 has no pyatspi (python3-pyatspi; scripts/install-deps.sh installs "
                                            "it): %2")
                                 .arg(m_python, QString::fromLocal8Bit(probe.readAllStandardError()))));
    }
    QVERIFY(m_runtime.isValid());

    m_bus.display = cvtest::startXServer(m_bus.xvfb, QStringLiteral("1280x1024x24"));
    QVERIFY2(!m_bus.display.isEmpty(), "Xvfb did not start");
    // A session bus of the test's own; it starts the accessibility bus
    // (at-spi-bus-launcher) and its registry when they are first asked for,
    // with this environment.
    QProcessEnvironment busEnv = QProcessEnvironment::systemEnvironment();
    // env() cannot be used yet: it writes m_bus.address, which is known only from the output of
    // this very daemon.
    busEnv.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(m_bus.display));
    busEnv.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    m_bus.dbus.setProcessEnvironment(busEnv);
    // Runs in the child between fork and exec. The kernel then sends the daemon SIGTERM when the
    // test dies, so a crash that never reaches cleanupTestCase() does not leave it running.
    m_bus.dbus.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // --nofork keeps the daemon as our direct child, so that terminate() reaches it;
    // --print-address=1 makes it write its address to standard output, which the loop below reads.
    m_bus.dbus.start(QStringLiteral("dbus-daemon"),
                     {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    QByteArray line;
    // The address may come in pieces, so they are gathered up to the line end. The loop also ends
    // when nothing comes for 10 seconds or the daemon has gone; with nothing read, the address
    // stays empty and the check below fails with the daemon's own errors.
    while (!line.contains('\n') && m_bus.dbus.waitForReadyRead(10000))
        line += m_bus.dbus.readAllStandardOutput();
    m_bus.address = QString::fromLocal8Bit(line.trimmed());
    QVERIFY2(!m_bus.address.isEmpty(),
             qPrintable(QStringLiteral("dbus-daemon did not start: ") + QString::fromLocal8Bit(m_bus.dbus.readAllStandardError())));

    // The accessibility bus and its registry answer a client.
    QProcess ping;
    // Has to come after m_bus.address is set, as env() puts it into the client's environment.
    ping.setProcessEnvironment(env(m_runtime.path()));
    // Asking the registry for the desktop makes the session bus start the accessibility bus, so
    // the slow first start is over before any editor runs.
    ping.start(m_python, {QStringLiteral("-c"),
                          QStringLiteral("import pyatspi; print(pyatspi.Registry.getDesktop(0).childCount)")});
    ping.waitForFinished(60000);
    // Kept as a reason to skip and not made a failure, so that judged() is still run on a machine
    // where the accessibility bus does not come up.
    if (ping.exitStatus() != QProcess::NormalExit || ping.exitCode() != 0)
        m_bus.skip = QStringLiteral("the accessibility bus did not start: ")
                     + QString::fromLocal8Bit(ping.readAllStandardError()).trimmed();

    // A window manager gives the keyboard to the window shown, as on a
    // desktop.
    const QString wm = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    // Without openbox the test goes on, but xdotool's windowactivate, used by the "activate"
    // steps, asks a window manager to do the work.
    if (!wm.isEmpty()) {
        m_bus.wm.setProcessEnvironment(env(m_runtime.path()));
        m_bus.wm.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
        m_bus.wm.setProcessChannelMode(QProcess::MergedChannels);
        m_bus.wm.start(wm, {});
        m_bus.wm.waitForStarted();
        // waitForStarted() tells only that the process runs. The pause gives it time to take
        // charge of the display before the first window appears.
        QThread::msleep(500);
    }
}

void TestAtspi::cleanupTestCase()
{
    // The X server comes last, so that the window manager can end on its own instead of losing its
    // display.
    for (QProcess *p : {&m_bus.wm, &m_bus.dbus, &m_bus.xvfb}) {
        // The window manager was never started if openbox is not installed.
        if (p->state() == QProcess::NotRunning)
            continue;
        // Each process is asked to end and has 5 seconds for it. After a kill the second wait
        // collects it; if it has ended already, that wait returns at once.
        p->terminate();
        if (!p->waitForFinished(5000))
            p->kill();
        p->waitForFinished(3000);
    }
}

// Every call starts a new client and reads the tree afresh, so a caller never sees nodes of a
// window that has closed since. The walker finds the program by its process id and prints its
// windows as JSON.
QJsonObject TestAtspi::walk(qint64 pid, QString *err)
{
    QProcess p;
    p.setProcessEnvironment(env(m_runtime.path()));
    p.start(m_python, {m_walker, QString::number(pid)});
    // A walk that is killed counts as a crash, so the exit check below turns it into an empty
    // result.
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
    }
    // Filled after a good walk too, so text in ERR does not by itself mean failure; the returned
    // object tells that.
    if (err)
        *err = QString::fromLocal8Bit(p.readAllStandardError());
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    // Output that is not JSON gives a null document and so an empty object, the same as a failed
    // walk.
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

bool TestAtspi::act(qint64 pid, const QString &role, const QString &name, const QString &action, QString *err)
{
    QProcess p;
    p.setProcessEnvironment(env(m_runtime.path()));
    // The same script as in walk(); the three further arguments make it do ACTION on the control
    // ROLE NAME instead of printing the tree.
    p.start(m_python, {m_walker, QString::number(pid), role, name, action});
    // A screen reader waits at most this long for an answer.
    if (!p.waitForFinished(25000)) {
        // The message set here must go on starting with "no answer": the press loop in window()
        // knows a hanging action by these words and stops. Otherwise it would try again up to 50
        // times at 25 seconds each, about 21 minutes for one step.
        p.kill();
        p.waitForFinished();
        *err = QStringLiteral("no answer within 25 s: the action keeps the screen reader waiting");
        return false;
    }
    *err = QString::fromLocal8Bit(p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Keys sent this way go to whatever window has the keyboard at that moment, which is why the steps
// activate a window before they press keys.
bool TestAtspi::xdo(const QStringList &args)
{
    QProcess p;
    p.setProcessEnvironment(env(m_runtime.path()));
    p.start(QStringLiteral("xdotool"), args);
    p.waitForFinished(20000);
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The last window named TITLE once it shows with the control ROLE NAME in
// it (the proof that the walk reached what it was sent to), its
// description matching DESCRIPTION when one is given.
QJsonObject TestAtspi::waitWindow(qint64 pid, const QString &title, const QString &role, const QString &name,
                                  QString *why, const QString &description)
{
    QStringList names;
    // With 200 ms of sleep after each of 150 tries, it gives up after 30 seconds at the earliest,
    // plus the time the walks take.
    for (int i = 0; i < 150; ++i) {
        QString err;
        const QJsonObject tree = walk(pid, &err);
        // Emptied in each round, so the final message names the windows of the last walk and not
        // all that were ever open.
        names.clear();
        const QJsonArray windows = tree.value(QLatin1String("windows")).toArray();
        // From the end, because windows can share a title: "Make CD Image" is used by two dialogs
        // in window_data(). If the last one lacks the control, the earlier ones are tried.
        for (qsizetype k = windows.size() - 1; k >= 0; --k) {
            const QJsonObject w = windows.at(k).toObject();
            names << w.value(QLatin1String("name")).toString();
            if (w.value(QLatin1String("name")).toString() != title || !has(w, "states", QStringLiteral("showing")))
                continue;
            for (const QJsonValue &v : w.value(QLatin1String("nodes")).toArray()) {
                if (v[QLatin1String("role")].toString() == role && v[QLatin1String("name")].toString() == name) {
                    // The pattern matches anywhere in the description; rows that mean the whole of
                    // it write ^ and $ themselves.
                    if (description.isEmpty()
                        || QRegularExpression(description).match(v[QLatin1String("description")].toString()).hasMatch())
                        return w;
                    // The control is there but described otherwise. The search goes on, as the
                    // description may still be filled in, and this text ends up in WHY if it never
                    // matches.
                    err = QStringLiteral("%1 \"%2\" is described as \"%3\"")
                              .arg(role, name, v[QLatin1String("description")].toString());
                }
            }
        }
        *why = err.trimmed();
        QThread::msleep(200);
    }
    *why = QStringLiteral("no window \"%1\" showing %2 \"%3\"; the windows: %4 %5")
               .arg(title, role, name, names.join(QLatin1String(" | ")), *why);
    return {};
}

} // namespace

Q_DECLARE_METATYPE(QJsonObject)

// The rules themselves, on trees made up for them: each row one fault.
void TestAtspi::judged_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QStringList>("want");
    // Stands as node 0 of each made-up tree, the window itself, which offenders() passes over; the
    // rows' own nodes follow it.
    const QByteArray win = R"({"path":"0","role":"dialog","name":"W","states":["showing"],"actions":[]})";
    auto tree = [&](const QByteArray &nodes) { return "{\"nodes\":[" + win + "," + nodes + "]}"; };
    QTest::newRow("named button") << tree(R"({"path":"0/0","role":"push button","name":"OK","states":["showing","focusable"],"actions":["Press"]})")
                                  << QStringList();
    QTest::newRow("unnamed button")
        << tree(R"({"path":"0/0","role":"push button","name":" ","states":["showing","focusable"],"actions":["Press"]})")
        << QStringList{"push button \" \" (at 0/0): no name"};
    // The value 0 lies on the edge of its range and is allowed, so the missing name is the one
    // fault. "Increase" is what makes the control usable here.
    QTest::newRow("unnamed, not focusable, but pressed")
        << tree(R"({"path":"0/0","role":"scroll bar","name":"","states":["showing"],"actions":["Increase"],"value":0,"min":0,"max":5})")
        << QStringList{"scroll bar \"\" (at 0/0): no name"};
    // "enabled" is needed in this row, since offenders() asks enabled controls alone whether they
    // can be pressed.
    QTest::newRow("button that cannot be pressed")
        << tree(R"({"path":"0/0","role":"push button","name":"Up","states":["showing","focusable","enabled"],"actions":["SetFocus"]})")
        << QStringList{"push button \"Up\" (at 0/0): cannot be pressed"};
    QTest::newRow("disabled button")
        << tree(R"({"path":"0/0","role":"push button","name":"Back","states":["showing","focusable"],"actions":[]})")
        << QStringList();
    QTest::newRow("unnamed label that does nothing")
        << tree(R"({"path":"0/0","role":"label","name":"","states":["showing"],"actions":[]})") << QStringList();
    QTest::newRow("hidden")
        << tree(R"({"path":"0/0","role":"push button","name":"","states":["focusable"],"actions":["Press"]})")
        << QStringList();
    QTest::newRow("filler that takes the focus")
        << tree(R"({"path":"0/0","role":"filler","name":"Picture","states":["showing","focusable"],"actions":["SetFocus"]})")
        << QStringList{"filler \"Picture\" (at 0/0): its role says nothing of what it is"};
    // One line is wanted, for the second of the two; the first is the one it is compared with.
    QTest::newRow("two alike")
        << tree(R"({"path":"0/0","role":"scroll bar","name":"Text Color","states":["showing","focusable"],"actions":[],"value":1,"min":0,"max":255},
                   {"path":"0/1","role":"scroll bar","name":"Text Color","states":["showing","focusable"],"actions":[],"value":1,"min":0,"max":255})")
        << QStringList{"scroll bar \"Text Color\" (at 0/1): the same role and name as the one at 0/0"};
    QTest::newRow("alike in name, not in role")
        << tree(R"({"path":"0/0","role":"text","name":"Rate","states":["showing","focusable"],"actions":[]},
                   {"path":"0/1","role":"label","name":"Rate","states":["showing"],"actions":[]})")
        << QStringList();
    // Table cells skip both the name check and the comparison, so neither the empty one nor the
    // two called "Folder" are reported.
    QTest::newRow("empty cells and cells alike in a table")
        << tree(R"({"path":"0/0/0","role":"table cell","name":"","states":["showing","focusable"],"actions":[]},
                   {"path":"0/0/1","role":"table cell","name":"Folder","states":["showing","focusable"],"actions":[]},
                   {"path":"0/0/2","role":"table cell","name":"Folder","states":["showing","focusable"],"actions":[]})")
        << QStringList();
    QTest::newRow("entries alike in two lists")
        << tree(R"({"path":"0/0/0","role":"list item","name":"a.bmp","states":["showing","focusable"],"actions":[]},
                   {"path":"0/1/0","role":"list item","name":"a.bmp","states":["showing","focusable"],"actions":[]})")
        << QStringList();
    QTest::newRow("scroll bar without value")
        << tree(R"({"path":"0/0","role":"scroll bar","name":"Red","states":["showing","focusable"],"actions":[]})")
        << QStringList{"scroll bar \"Red\" (at 0/0): tells no value"};
    QTest::newRow("value outside its range")
        << tree(R"({"path":"0/0","role":"slider","name":"Red","states":["showing","focusable"],"actions":[],"value":300,"min":0,"max":255})")
        << QStringList{"slider \"Red\" (at 0/0): its value 300 is outside 0 to 255"};
    // None of the three ways to tell an entry holds: nothing is selected, "Animation" is not among
    // the items, and no child has a text.
    QTest::newRow("list box that tells no entry")
        << tree(R"({"path":"0/0","role":"combo box","name":"Animation","states":["showing","focusable"],"actions":["Press"],"items":["a","b"],"selected":[]})")
        << QStringList{"combo box \"Animation\" (at 0/0): tells no entry it holds"};
    QTest::newRow("list box named by its entry")
        << tree(R"({"path":"0/0","role":"combo box","name":"b","states":["showing","focusable"],"actions":["Press"],"items":["a","b"],"selected":[]})")
        << QStringList();
    QTest::newRow("list box with its entry selected")
        << tree(R"({"path":"0/0","role":"combo box","name":"Animation","states":["showing","focusable"],"actions":["Press"],"items":["a","Spill Out"],"selected":["Spill Out"]})")
        << QStringList();
    // The text box at 0/0/1 lies directly under the box at 0/0 and tells its entry. Both are named
    // "Menu", which is allowed because their roles differ.
    QTest::newRow("list box with a text box")
        << tree(R"({"path":"0/0","role":"combo box","name":"Menu","states":["showing","focusable"],"actions":["Press"],"items":["corvA.ini"],"selected":[]},
                   {"path":"0/0/1","role":"text","name":"Menu","states":["showing","focusable"],"actions":[],"text":"corvA.ini"})")
        << QStringList();
}

void TestAtspi::judged()
{
    QFETCH(QByteArray, json);
    QFETCH(QStringList, want);
    QJsonParseError e;
    const QJsonObject w = QJsonDocument::fromJson(json, &e).object();
    // A slip in a row's JSON gives an empty window without offenders, which a row that wants none
    // would take for a pass; so the parse is checked first.
    QVERIFY2(e.error == QJsonParseError::NoError, qPrintable(e.errorString()));
    // Compares wording, number and order of the lines, the order being that of the nodes and,
    // within one node, of the checks.
    QCOMPARE(offenders(w), want);
}

void TestAtspi::window_data()
{
    QTest::addColumn<QStringList>("args");    // the editor's command line after --dir
    // The steps to the window: a key pressed ("key F6", xdotool), an action
    // done through AT-SPI ("press ROLE|NAME", as a screen reader's command
    // does it), text typed into the focused field ("type TEXT") or a wait
    // for a window ("window TITLE"); "activate TITLE" gives that window the
    // keyboard, "focus ROLE|NAME" gives it to that control by AT-SPI, and
    // "menu KEY..." presses keys that open a popup menu and reads the menu
    // (title then says nothing; the toolkit lists no popup among the
    // windows).
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("title");       // the window walked
    // ROLE|NAME of a control it shows, and what its description must match.
    QTest::addColumn<QString>("reached");

    // The lists below build on each other: info opens the panel, check goes on from it to Check
    // Menus, and cdFile from there to the file dialog. A change to one changes all rows that start
    // with it.
    const QString toSettings = QStringLiteral("activate ") + kSettings;
    // The closing "window" step makes sure the dialog is up before a row's further steps look for
    // controls in it.
    const QStringList buttonProps = {toSettings, QStringLiteral("key F6"), QStringLiteral("key Tab"), QStringLiteral("key Return"),
                                     QStringLiteral("window Button Properties")};
    const QStringList info = {QStringLiteral("press link|More Info")};
    const QStringList check = info + QStringList{QStringLiteral("press push button|Check Menus"),
                                                 QStringLiteral("window Check Menus")};
    const QStringList cdFile = check + QStringList{QStringLiteral("press push button|Make CD Image...")};
    QTest::newRow("settings window") << QStringList() << QStringList() << kSettings << "combo box|Menu File";
    // The same window title as in the row above; the Check Menus button is the proof that the
    // panel has opened.
    QTest::newRow("settings window, information panel")
        << QStringList() << info << kSettings << "push button|Check Menus";
    QTest::newRow("canvas") << QStringList() << QStringList() << "Demo Disc" << "label|Text area";
    QTest::newRow("Button Properties") << QStringList() << buttonProps << "Button Properties"
                                       << "push button|Browse for the image";
    // The browser is looked for under the title of the dialog it was opened from, so only the
    // button named after an image file tells the two apart.
    QTest::newRow("image browser")
        << QStringList() << buttonProps + QStringList{QStringLiteral("press push button|Browse for the image")}
        << "Button Properties"
        << "push button|DemoBack.bmp";
    QTest::newRow("Quick Command Card")
        << QStringList() << buttonProps + QStringList{QStringLiteral("press push button|Quick Help")}
        << "Quick Command Card"
        << "push button|OK";
    QTest::newRow("File Location")
        << QStringList()
        << buttonProps + QStringList{QStringLiteral("press push button|Browse for the command's document or program")}
        << "Open Document or Program..."
        << "push button|OK";
    // The third part of the last column is a regular expression for the description, here one such
    // as "red 0, green 128, blue 255".
    QTest::newRow("Text Area Properties")
        << QStringList() << QStringList{QStringLiteral("press label|Text area")} << "Text Area Properties"
        << "image|Current Color|^red \\d+, green \\d+, blue \\d+$";
    QTest::newRow("Color Picker") << QStringList() << QStringList{QStringLiteral("press push button|Pick Text Color")}
                                  << "Color Picker"
                                  << "image|Color under the cross-hair|^red \\d+, green \\d+, blue \\d+$";
    QTest::newRow("control area message")
        << QStringList() << QStringList{QStringLiteral("press panel|Minimise/exit area")}
        << "Corvela Graphic Menu Editor"
        << "push button|OK";
    QTest::newRow("Check Menus") << QStringList() << check << "Check Menus" << "push button|Make CD Image...";
    QTest::newRow("CD image file") << QStringList() << cdFile << "CD Image of %DIR%" << "push button|Save";
    QTest::newRow("CD image label")
        << QStringList()
        << cdFile + QStringList{QStringLiteral("window CD Image of %DIR%"), QStringLiteral("type %TMP%/cd.iso"),
                                QStringLiteral("key Return")}
        << "Make CD Image"
        << "push button|OK";
    // This dialog and the one in the row above share the title "Make CD Image". The "window" step
    // waits for the first, Return leaves it, and the password field shows that the second has been
    // reached.
    QTest::newRow("CD image signing")
        << QStringList()
        << cdFile + QStringList{QStringLiteral("window CD Image of %DIR%"), QStringLiteral("type %TMP%/cd.iso"),
                                QStringLiteral("key Return"), QStringLiteral("window Make CD Image"),
                                QStringLiteral("key Return")}
        << "Make CD Image"
        << "password text|Password:";
    // Titled "Demo Disc" like the canvas; the Minimise button tells the test run from it.
    QTest::newRow("Test Run") << QStringList() << QStringList{toSettings, QStringLiteral("key F5")} << "Demo Disc"
                              << "push button|Minimise";
    QTest::newRow("test run screen menu")
        << QStringList()
        << info + QStringList{QStringLiteral("focus push button|Test Run"), QStringLiteral("key Tab"),
                              QStringLiteral("menu space Down")}
        << "(a popup menu)"
        << "menu item|Test Run on This Screen";
    QTest::newRow("Save As") << QStringList() << QStringList{QStringLiteral("press push button|Save As...")}
                             << "Save Menu AS..."
                             << "push button|OK";
    QTest::newRow("web menu folder")
        << QStringList() << check + QStringList{QStringLiteral("press push button|Make Web Menu...")}
        << "New folder for the web menu of %DIR%"
        << "push button|Save";
    // With --open the program gets no --dir, and window() expects the chooser as its first window
    // instead of the settings window.
    QTest::newRow("start-up chooser") << QStringList{QStringLiteral("--open")} << QStringList()
                                      << kChooser << "push button|Open";
    QTest::newRow("new menu folder")
        << QStringList{QStringLiteral("--open")}
        << QStringList{QStringLiteral("press push button|New menu folder...")}
        << "New Menu Folder - Corvela Graphic Menu Editor"
        << "push button|Make";
}

void TestAtspi::window()
{
    QFETCH(QStringList, args);
    QFETCH(QStringList, steps);
    QFETCH(QString, title);
    QFETCH(QString, reached);
    if (!m_bus.skip.isEmpty())
        QSKIP(qPrintable(m_bus.skip));

    // The demo directory, its first-use note already seen.
    QTemporaryDir prog, runtime, scratch;
    const QString demo = qEnvironmentVariable("CV_TEST_BINARY_DIR") + QStringLiteral("/demo");
    QVERIFY2(QFile::exists(demo + QStringLiteral("/CorvMn.ini")), qPrintable(demo));
    // Copies the files directly in the demo directory; subdirectories are not followed.
    for (const QString &f : QDir(demo).entryList(QDir::Files))
        QVERIFY(QFile::copy(demo + QLatin1Char('/') + f, prog.filePath(f)));
    QFile flag(prog.filePath(QStringLiteral("CVMenuEd.INI")));
    // Opened after the copying and cut to nothing, so it replaces a file of this name that came
    // along with the demo.
    QVERIFY(flag.open(QIODevice::WriteOnly));
    flag.write("flag\r\n");
    flag.close();
    // %DIR% becomes the path with symbolic links resolved, as the titles that hold it are compared
    // whole. S is taken by value because replace() works in place.
    const auto fill = [&](QString s) {
        return s.replace(QLatin1String("%DIR%"), QDir(prog.path()).canonicalPath())
            .replace(QLatin1String("%TMP%"), scratch.path());
    };

    QProcess ed;
    QProcessEnvironment edEnv = env(runtime.path());
    // Its own data: no recovery copy of another row's editor asks here.
    edEnv.insert(QStringLiteral("XDG_DATA_HOME"), scratch.filePath(QStringLiteral("data")));
    ed.setProcessEnvironment(edEnv);
    // SIGKILL, unlike the SIGTERM used for the buses, cannot be caught or put off, so no editor
    // outlives the test.
    ed.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
    ed.setWorkingDirectory(prog.path());
    // Errors and output come together in readAll(), which the failure messages below add to their
    // text.
    ed.setProcessChannelMode(QProcess::MergedChannels);
    QStringList argv = args;
    // The path is put in front first and "--dir" in front of that, which gives "--dir PATH"
    // followed by the row's own arguments.
    if (!args.contains(QLatin1String("--open")))
        argv.prepend(prog.path()), argv.prepend(QStringLiteral("--dir"));
    ed.start(qEnvironmentVariable("CV_EXE"), argv);
    QVERIFY(ed.waitForStarted());
    // Runs on every way out, including the return inside a failing QVERIFY2. It was declared after
    // the temporary directories, so the editor is gone before they are deleted.
    const auto stop = qScopeGuard([&] {
        ed.kill();
        ed.waitForFinished(5000);
    });
    const qint64 pid = ed.processId();
    QString why;
    // The first window: the settings window, or the start-up chooser.
    const bool chooser = args.contains(QLatin1String("--open"));
    const QString first = chooser ? kChooser : kSettings;
    // The Exit button stands for a settings window that is ready, Open for the chooser. No step
    // runs before one of them shows, since keys sent earlier would go nowhere.
    const QString firstControl = chooser ? QStringLiteral("push button|Open") : QStringLiteral("push button|Exit");
    QVERIFY2(!waitWindow(pid, first, firstControl.section(QLatin1Char('|'), 0, 0),
                         firstControl.section(QLatin1Char('|'), 1, 1), &why)
                  .isEmpty(),
             qPrintable(why + QLatin1Char('\n') + QString::fromLocal8Bit(ed.readAll())));

    QJsonObject popup; // the popup menu read by a "menu" step
    for (const QString &raw : steps) {
        const QString step = fill(raw);
        // Cut at the first space only: "press push button|Save As..." gives the kind "press" and
        // the rest "push button|Save As...".
        const QString kind = step.section(QLatin1Char(' '), 0, 0);
        const QString what = step.section(QLatin1Char(' '), 1);
        if (kind == QLatin1String("key")) {
            // A key goes to whatever holds the focus, so the step before gets a moment to take
            // effect.
            QThread::msleep(300);
            QVERIFY2(xdo({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), what}), qPrintable(step));
        } else if (kind == QLatin1String("activate")) {
            // The window found by the search is passed on to windowactivate, and --sync holds
            // xdotool until it is active, so the next key reaches it.
            QVERIFY2(xdo({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), what,
                          QStringLiteral("windowactivate"), QStringLiteral("--sync")}),
                     qPrintable(step));
        } else if (kind == QLatin1String("type")) {
            QThread::msleep(300);
            // Selects what the field already holds, so that the typed text replaces it instead of
            // being added.
            QVERIFY2(xdo({QStringLiteral("key"), QStringLiteral("ctrl+a")}), qPrintable(step));
            QVERIFY2(xdo({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), what}),
                     qPrintable(step));
        } else if (kind == QLatin1String("menu")) {
            QProcess p;
            p.setProcessEnvironment(env(m_runtime.path()));
            // The walker gets the keys as separate arguments, "space" and "Down" for "menu space
            // Down", and it both presses them and reads the menu in this one run.
            p.start(m_python, QStringList{m_walker, QString::number(pid), QStringLiteral("--menu")}
                                  + what.split(QLatin1Char(' ')));
            QVERIFY2(p.waitForFinished(60000), qPrintable(step));
            // If the walker printed nothing usable, the chain of look-ups ends in an empty object,
            // and the check below reports its errors.
            popup = QJsonDocument::fromJson(p.readAllStandardOutput())
                        .object()
                        .value(QLatin1String("windows"))
                        .toArray()
                        .first()
                        .toObject();
            QVERIFY2(!popup.isEmpty(), qPrintable(step + QStringLiteral(": ") + QString::fromLocal8Bit(p.readAllStandardError())));
        } else if (kind == QLatin1String("press") || kind == QLatin1String("focus")) {
            QString err;
            bool done = false;
            // Until the control shows; an action that hangs is not tried again.
            for (int i = 0; i < 50 && !done && !err.startsWith(QLatin1String("no answer")); ++i) {
                // The name is all that follows the first bar. "Press" and "SetFocus" are the
                // action names the walker looks for on the control.
                done = act(pid, what.section(QLatin1Char('|'), 0, 0), what.section(QLatin1Char('|'), 1),
                           kind == QLatin1String("press") ? QStringLiteral("Press") : QStringLiteral("SetFocus"), &err);
                if (!done)
                    QThread::msleep(200);
            }
            QVERIFY2(done, qPrintable(step + QStringLiteral(": ") + err));
        } else if (kind == QLatin1String("window")) {
            QString err;
            bool shown = false;
            // Looks at the title alone, not at states or controls as waitWindow() does, so a step
            // that needs a certain control ready relies on the retries of "press".
            for (int i = 0; i < 100 && !shown; ++i) {
                const QJsonArray windows = walk(pid, &err).value(QLatin1String("windows")).toArray();
                for (const QJsonValue &w : windows)
                    shown = shown || w[QLatin1String("name")].toString() == what;
                if (!shown)
                    QThread::msleep(200);
            }
            QVERIFY2(shown, qPrintable(step + QStringLiteral(": ") + err));
        } else {
            // A mistyped kind stops the row here instead of being passed over.
            QFAIL(qPrintable(QStringLiteral("a step of no known kind: ") + step));
        }
    }

    QJsonObject w = popup;
    // A menu was read while it was open and is judged from that copy; waiting for it by title
    // would find nothing.
    if (!popup.isEmpty()) {
        bool there = false;
        for (const QJsonValue &v : popup.value(QLatin1String("nodes")).toArray())
            there = there || (v[QLatin1String("role")].toString() == reached.section(QLatin1Char('|'), 0, 0)
                              && v[QLatin1String("name")].toString() == reached.section(QLatin1Char('|'), 1, 1));
        QVERIFY2(there, qPrintable(QStringLiteral("the menu shows no ") + reached));
    } else {
        // The third section runs to the end of the string, so a pattern may itself contain a bar.
        // A row without one passes an empty string, which accepts any description.
        w = waitWindow(pid, fill(title), reached.section(QLatin1Char('|'), 0, 0), reached.section(QLatin1Char('|'), 1, 1),
                       &why, reached.section(QLatin1Char('|'), 2));
    }
    QVERIFY2(!w.isEmpty(), qPrintable(why + QLatin1Char('\n') + QString::fromLocal8Bit(ed.readAll())));
    // Taken before the verdict, so there is a picture of a window that fails as well.
    if (const QString shots = qEnvironmentVariable("CV_ATSPI_SHOTS"); !shots.isEmpty()) {
        QDir().mkpath(shots);
        QString file = QString::fromLatin1(QTest::currentDataTag());
        // Each run of other characters becomes one dash: "settings window, information panel" is
        // saved as settings-window-information-panel.png.
        file.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("-"));
        cvtest::settledScreen(QString::fromLatin1(m_bus.display)).save(shots + QLatin1Char('/') + file + QStringLiteral(".png"));
    }
    const QStringList bad = offenders(w);
    // Lists all faults of the window in one message, so they can be seen in a single run.
    QVERIFY2(bad.isEmpty(), qPrintable(QStringLiteral("in \"%1\", what a screen reader cannot use:\n  ")
                                           .arg(w.value(QLatin1String("name")).toString())
                                       + bad.join(QStringLiteral("\n  "))));
}

// The test opens no window itself and needs no display of its own; the editor is a child process,
// and QProcess does with a plain core application.
QTEST_GUILESS_MAIN(TestAtspi)
#include "tst_atspi.moc"
