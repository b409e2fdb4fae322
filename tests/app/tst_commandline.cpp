// The command line is read before any window system is touched: wrong
// options, --help and --version work without a display, and a start with
// windows without one ends with one clear line.

#include "app/cli.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace cv;

namespace {

using Env = QMap<QByteArray, QByteArray>;

// An exit code of -1 means that the program did not start, crashed or ran out of time. No row
// expects it, so such a run fails its test.
struct Result {
    int exitCode = -1;
    QString out, err;
};

// Runs the program with no display of any kind, plus EXTRA.
Result runWithout(const QString &cwd, const QStringList &args, const Env &extra = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *n : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
        env.remove(QString::fromLatin1(n));
    // The row's variables go in after the removal, so a row can give back a display, such as
    // DISPLAY=:5123, whatever the machine running the tests has set.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        env.insert(QString::fromLatin1(it.key()), QString::fromLocal8Bit(it.value()));
    QProcess p;
    p.setWorkingDirectory(cwd);
    p.setProcessEnvironment(env);
    p.start(qEnvironmentVariable("CV_EXE"), args);
    Result r;
    if (!p.waitForFinished(30000)) {
        // A killed process still has to be waited for, or the QProcess would be destroyed while it
        // runs. The output is left empty in this case.
        p.kill();
        p.waitForFinished();
        return r;
    }
    if (p.exitStatus() == QProcess::NormalExit)
        r.exitCode = p.exitCode();
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

// An X display number nobody serves.
QByteArray deadDisplay()
{
    // Draws numbers from 5000 to 5999 until one has neither a socket nor a lock file. For 5123 it
    // looks for /tmp/.X11-unix/X5123 and /tmp/.X5123-lock, and returns ":5123" when both are
    // absent. Nothing reserves the number.
    for (;;) {
        const int n = QRandomGenerator::global()->bounded(5000, 6000);
        if (!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n))
            && !QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
            return ':' + QByteArray::number(n);
    }
}

// The newline at the end matters: withoutDisplay() then compares the whole of stderr with this
// line instead of searching for it.
const QString kNoDisplayLine = QStringLiteral("cvmenued: no display: set DISPLAY, or run under Xvfb\n");

} // namespace

// Lets Env be the type of a test data column. The alias is needed here, as the comma in QMap's own
// template arguments would split the macro's argument in two.
Q_DECLARE_METATYPE(Env)

class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    // The first two tests call the functions of app/cli.h in this process, with made-up arguments
    // and variables. The last two start the real program through runWithout() and judge its exit
    // code and output.
    void toolkitOptionsLeftToQt_data();
    void toolkitOptionsLeftToQt();
    void displayNeed_data();
    void displayNeed();
    void withoutDisplay_data();
    void withoutDisplay();
    void helpNamesEveryOptionInItsSynopsis();
};

void TestCommandLine::toolkitOptionsLeftToQt_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("left");
    const QString exe = QStringLiteral("cvmenued");
    QTest::newRow("platform") << QStringList{exe, "-platform", "offscreen", "--check"} << QStringList{exe, "--check"};
    QTest::newRow("two dashes") << QStringList{exe, "--platform", "xcb", "menu.ini"} << QStringList{exe, "menu.ini"};
    // An option written with "=" carries its value with it, so the argument after -style=fusion
    // must stay, while -display takes ":3" away with it.
    QTest::newRow("display and style=") << QStringList{exe, "-display", ":3", "-style=fusion", "--dir", "d"}
                                        << QStringList{exe, "--dir", "d"};
    QTest::newRow("flags") << QStringList{exe, "-reverse", "--dump", "x"} << QStringList{exe, "--dump", "x"};
    // Arguments are judged one by one, without regard to the program's own options: -platform goes
    // even where it stands as the value of --dir.
    QTest::newRow("a value that looks like one") << QStringList{exe, "--dir", "-platform"}
                                                  << QStringList{exe, "--dir"};
    QTest::newRow("after --") << QStringList{exe, "--", "-platform", "x"} << QStringList{exe, "--", "-platform", "x"};
    // Names are matched whole: --style-me begins like --style but is kept.
    QTest::newRow("own options kept") << QStringList{exe, "--bogus", "--style-me"}
                                      << QStringList{exe, "--bogus", "--style-me"};
}

void TestCommandLine::toolkitOptionsLeftToQt()
{
    QFETCH(QStringList, args);
    QFETCH(QStringList, left);
    QCOMPARE(withoutToolkitOptions(args), left);
}

void TestCommandLine::displayNeed_data()
{
    QTest::addColumn<QStringList>("args");
    // In the rows, x and missing are never both true, and xName is filled exactly when x is: it is
    // the X display the windows would open on.
    QTest::addColumn<QByteArray>("asked"); // what the program asks Qt for
    QTest::addColumn<Env>("env");
    QTest::addColumn<bool>("missing");
    QTest::addColumn<bool>("x");
    QTest::addColumn<QByteArray>("xName");
    const QStringList none{QStringLiteral("cvmenued")};
    QTest::newRow("nothing at all") << none << QByteArray() << Env{} << true << false << QByteArray();
    QTest::newRow("DISPLAY") << none << QByteArray() << Env{{"DISPLAY", ":7"}} << false << true << QByteArray(":7");
    QTest::newRow("Wayland alone") << none << QByteArray() << Env{{"WAYLAND_DISPLAY", "wayland-0"}} << false
                                   << false << QByteArray();
    // WAYLAND_DISPLAY alone would be enough, but asking for xcb makes the X display the one that
    // counts.
    QTest::newRow("XWayland asked for") << none << QByteArray("xcb")
                                        << Env{{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":1"}} << false << true
                                        << QByteArray(":1");
    // The reverse case: with xcb chosen by the variable, a Wayland display is of no use and the
    // display counts as missing.
    QTest::newRow("xcb chosen, only Wayland") << none << QByteArray()
                                              << Env{{"QT_QPA_PLATFORM", "xcb"}, {"WAYLAND_DISPLAY", "w"}} << true
                                              << false << QByteArray();
    QTest::newRow("offscreen") << none << QByteArray() << Env{{"QT_QPA_PLATFORM", "offscreen"}} << false << false
                               << QByteArray();
    QTest::newRow("offscreen with options") << none << QByteArray()
                                            << Env{{"QT_QPA_PLATFORM", "offscreen:fontengine=freetype"}} << false
                                            << false << QByteArray();
    // Were the variable to win, xcb without DISPLAY would give missing = true.
    QTest::newRow("argument beats variable")
        << QStringList{"cvmenued", "-platform", "offscreen"} << QByteArray() << Env{{"QT_QPA_PLATFORM", "xcb"}}
        << false << false << QByteArray();
    QTest::newRow("-display names it") << QStringList{"cvmenued", "-platform", "xcb", "-display", ":9"}
                                       << QByteArray() << Env{} << false << true << QByteArray(":9");
    // Only the first entry decides: xcb finds no DISPLAY, so the display is missing even though
    // offscreen follows.
    QTest::newRow("first of a list") << none << QByteArray() << Env{{"QT_QPA_PLATFORM", "xcb;offscreen"}} << true
                                     << false << QByteArray();
}

void TestCommandLine::displayNeed()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, asked);
    QFETCH(Env, env);
    QFETCH(bool, missing);
    QFETCH(bool, x);
    QFETCH(QByteArray, xName);
    // The environment is handed in as a function, so the rows never touch this process's own
    // variables. A name absent from the map gives an empty value.
    const DisplayNeed need = cv::displayNeed(args, asked, [&env](const char *n) { return env.value(n); });
    QCOMPARE(need.missing, missing);
    QCOMPARE(need.x, x);
    QCOMPARE(need.xName, xName);
}

void TestCommandLine::withoutDisplay_data()
{
    // "@" stands for the temporary directory, which does not exist yet when the rows are built;
    // withoutDisplay() puts its path in.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<Env>("env");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("errHas"); // a line that stderr must hold (or be, when it ends in \n)
    QTest::newRow("unknown option") << QStringList{"--bogus"} << Env{} << 2 << "Unknown option 'bogus'";
    QTest::newRow("option without its value") << QStringList{"--dump"} << Env{} << 2 << "Missing value after '--dump'";
    QTest::newRow("editor") << QStringList{} << Env{} << 2 << kNoDisplayLine;
    QTest::newRow("editor on a menu") << QStringList{"--dir", "@", "CorvMn.ini"} << Env{} << 2 << kNoDisplayLine;
    QTest::newRow("test run") << QStringList{"--play"} << Env{} << 2 << kNoDisplayLine;
    // DISPLAY is set here, so the need for a display looks met and only connecting shows that
    // nobody answers. The user must get the same single line as with no display at all.
    QTest::newRow("X display nobody serves") << QStringList{} << Env{{"DISPLAY", deadDisplay()}} << 2
                                             << kNoDisplayLine;
    // Every text contains the empty string, so rows with QString() check the exit code but not
    // what stderr says.
    QTest::newRow("help") << QStringList{"--help"} << Env{} << 0 << QString();
    QTest::newRow("version") << QStringList{"--version"} << Env{} << 0 << QString();
    QTest::newRow("check needs none") << QStringList{"--check", "--dir", "@"} << Env{} << 1 << QString(); // the start menu is missing
    QTest::newRow("dump needs none") << QStringList{"--dump", "CorvMn.ini", "--dir", "@"} << Env{} << 1
                                     << "cvmenued: @/CorvMn.ini: INI File not found.\n";
    QTest::newRow("render of a missing menu")
        << QStringList{"--render", "corvx.ini", "@/out.png", "--dir", "@"} << Env{} << 1
        << "cvmenued: @/corvx.ini: INI File not found."; // Qt may note its runtime directory first
    // A program directory that is not there: a wrong command line in every
    // mode, also where a display is named (the editor's windows never open).
    const QString noDir = QStringLiteral("cvmenued: the program directory @/gone is not a directory\n");
    const QList<QStringList> modes{{},
                                   {"CorvMn.ini"},
                                   {"--play"},
                                   {"--check"},
                                   {"--dump", "CorvMn.ini"},
                                   {"--render", "CorvMn.ini", "@/out.png"},
                                   {"--import", "@/pic.png"},
                                   {"--publish", "@/cd.iso"}};
    // Each mode gives two rows, 16 in all. The expected line ends in a newline and so must be all
    // of stderr: the directory has to be checked before the display, or the editor's rows would
    // report the missing display instead.
    for (const QStringList &mode : modes) {
        const QByteArray what = mode.isEmpty() ? QByteArray("editor") : mode.join(QLatin1Char(' ')).toUtf8();
        QTest::newRow("missing --dir: " + what) << (mode + QStringList{"--dir", "@/gone"}) << Env{} << 2 << noDir;
        QTest::newRow("missing --dir, a display named: " + what)
            << (mode + QStringList{"--dir", "@/gone"}) << Env{{"DISPLAY", deadDisplay()}} << 2 << noDir;
    }
}

void TestCommandLine::withoutDisplay()
{
    QFETCH(QStringList, args);
    QFETCH(Env, env);
    QFETCH(int, exitCode);
    QFETCH(QString, errHas);
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    // Replaces "@" inside longer arguments too: "@/gone" becomes a path below the temporary
    // directory. The expected text gets the same path.
    args.replaceInStrings(QStringLiteral("@"), tmp.path());
    errHas.replace(QLatin1Char('@'), tmp.path());
    const Result r = runWithout(tmp.path(), args, env);
    QVERIFY2(r.exitCode == exitCode, qPrintable(QStringLiteral("exit %1, stderr: %2").arg(r.exitCode).arg(r.err)));
    // This is the message of Qt's own xcb plugin. The comparison below would catch it only in rows
    // that name the whole of stderr, so it is ruled out here for the others as well.
    QVERIFY2(!r.err.contains(QLatin1String("could not connect to display")), qPrintable(r.err));
    if (errHas.endsWith(QLatin1Char('\n')))
        QCOMPARE(r.err, errHas);
    else
        QVERIFY2(r.err.contains(errHas), qPrintable(r.err));
    // Nothing is written into the directory it was started in.
    QCOMPARE(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

void TestCommandLine::helpNamesEveryOptionInItsSynopsis()
{
    const Result r = runWithout(QDir::tempPath(), {QStringLiteral("--help")});
    QCOMPARE(r.exitCode, 0);
    // The synopsis is everything up to the first blank line, so it may run over several lines.
    const QString usage = r.out.left(r.out.indexOf(QLatin1String("\n\n")));
    QVERIFY2(usage.startsWith(QLatin1String("Usage: cvmenued ")), qPrintable(r.out));
    QVERIFY(r.out.contains(QLatin1String("\nExit status:\n")));
    // Each option the list names belongs to a mode: it is in that mode's
    // synopsis.
    const QString options = r.out.mid(r.out.indexOf(QLatin1String("\nOptions:\n")));
    // Matches an entry indented by exactly two spaces, with or without a short form, and captures
    // the long name: "  -x, --example" gives "--example". Lines indented further are passed over.
    // The multiline option lets ^ match at the start of each line, not just of the text.
    static const QRegularExpression listed(QStringLiteral("^  (?:-\\w, )?(--[\\w-]+)"),
                                           QRegularExpression::MultilineOption);
    int count = 0;
    for (const QRegularExpressionMatch &m : listed.globalMatch(options)) {
        ++count;
        QVERIFY2(usage.contains(m.captured(1)), qPrintable(m.captured(1)));
    }
    // If the layout of the help changed so that the pattern no longer matched, the loop would
    // check nothing and pass; the lower bound prevents that.
    QVERIFY2(count >= 10, qPrintable(options));
}

// Creates no GUI application, so the test itself also runs on a machine without a display.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
