// The screen check counts the device's own pixels: at a scale of 2 a
// 1920 x 1080 screen starts the editor, and a screen too low for the
// windows ends it, once its message is answered, with exit status 1. A
// test run of a menu larger than the screen fits its window onto it. The
// program runs on an X server of this test's own of that size.

#include "support/fixtures.h"
#include "support/xserver.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/prctl.h>

using namespace cvtest;

namespace {

// The names of the windows shown on DISPLAY now.
QStringList shownNames(const QByteArray &display)
{
    // xdotool runs as a child whose DISPLAY is replaced, so this test's own environment stays as
    // it was. The pattern "." matches a window whose name has at least one character, and %@
    // prints the names of the whole result, one to a line.
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                        QStringLiteral("--name"), QStringLiteral("."), QStringLiteral("getwindowname"),
                                        QStringLiteral("%@")});
    p.waitForFinished(5000);
    // The final newline would otherwise give an empty last name. When xdotool fails or finds
    // nothing the list is empty, which the polling loop takes as "not shown yet".
    return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

// Both tests run the real program named by CV_EXE against an X server and a program directory of
// their own, and watch it from outside with xdotool. Qt Test feeds a test from the slot of the
// same name with _data added.
class TestScreenSize : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void startsOrEnds_data();
    void startsOrEnds();
    void playFitsTheScreen_data();
    void playFitsTheScreen();
};

void TestScreenSize::initTestCase()
{
    // A failure here keeps Qt Test from running the rows, so a missing tool is named once instead
    // of showing up as timeouts. QFAIL returns, so with both missing just Xvfb is named.
    for (const char *tool : {"Xvfb", "xdotool"}) {
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            QFAIL(qPrintable(QStringLiteral("%1 is not installed (scripts/install-deps.sh installs it)")
                                 .arg(QLatin1String(tool))));
    }
}

void TestScreenSize::startsOrEnds_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("scale"); // QT_SCALE_FACTOR, empty for none
    QTest::addColumn<bool>("starts");
    // Qt reports this screen as 960 x 540 at scale 2. That is lower than the 576 refused below, so
    // the row passes only when the height is counted in device pixels.
    QTest::newRow("1920 x 1080 at scale 2") << "1920x1080x24" << "2" << true;
    QTest::newRow("800 x 600") << "800x600x24" << "" << true;
    QTest::newRow("1024 x 576") << "1024x576x24" << "" << false;
    QTest::newRow("1024 x 576 at scale 2 (1152 device pixels)") << "1024x576x24" << "2" << false;
}

void TestScreenSize::startsOrEnds()
{
    QFETCH(QString, screen);
    QFETCH(QString, scale);
    QFETCH(bool, starts);
    QProcess xvfb;
    const QByteArray display = startXServer(xvfb, screen);
    QVERIFY2(!display.isEmpty(), "Xvfb did not start");
    QTemporaryDir prog, runtime;
    writeFile(prog.path(), QStringLiteral("CorvMn.ini"), crlf(fixedLines() << QString()));
    writeFile(prog.path(), QStringLiteral("CVMenuEd.INI"), "flag\r\n"); // no first-use note

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display));
    forXClient(env);
    // Keeps what the program puts in its runtime directory apart from that of the user who runs
    // the tests.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    // Inherited values would spoil the row: Qt could open its window on the user's Wayland session
    // instead of the Xvfb screen, and a scale factor from outside would apply where the row asks
    // for none.
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_SCALE_FACTOR"));
    if (!scale.isEmpty())
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), scale);
    p.setProcessEnvironment(env);
    // This runs in the child between fork and exec, and the setting survives the exec. The editor
    // then gets SIGTERM when the test process dies before it could end the editor itself.
    p.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    p.start(qEnvironmentVariable("CV_EXE"), {QStringLiteral("--dir"), prog.path()});
    QVERIFY(p.waitForStarted());

    // The settings window, or the message that the screen is too low.
    const QString want = starts ? QStringLiteral("Menu Editor - Corvela Graphic")
                                : QStringLiteral("Corvela Graphic Menu Editor");
    QStringList shown;
    // At least 50 ms a round makes this 15 seconds or more. It stops early when the editor ends,
    // so a crash is reported at once; qWait runs the event loop that keeps p.state() current.
    for (int i = 0; i < 300 && !shown.contains(want) && p.state() == QProcess::Running; ++i) {
        QTest::qWait(50);
        shown = shownNames(display);
    }
    QVERIFY2(shown.contains(want), qPrintable(shown.join(QLatin1String(" | ")) + QLatin1Char('\n')
                                              + QString::fromLocal8Bit(p.readAllStandardError())));
    if (starts) {
        p.terminate();
        p.waitForFinished(5000);
    } else {
        // Return answers the message; the start has failed.
        QProcess key;
        // The key goes to the window that has the focus, so the chain first finds the message,
        // focuses it and waits with --sync until the focus has arrived.
        key.setProcessEnvironment(env);
        key.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                              QStringLiteral("--name"), want, QStringLiteral("windowfocus"),
                                              QStringLiteral("--sync"), QStringLiteral("key"), QStringLiteral("Return")});
        key.waitForFinished(10000);
        QVERIFY2(p.waitForFinished(15000), "the editor did not end");
        // An exit code has a meaning only after a normal exit, so a crash has to be ruled out
        // first.
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 1);
        QVERIFY2(QString::fromLocal8Bit(p.readAllStandardError()).contains(QLatin1String("cvmenued: the screen")),
                 "no line on stderr");
    }
    // The server goes after its client. When a check above fails and returns, the destructors keep
    // the same order, since p was declared after xvfb.
    xvfb.terminate();
    xvfb.waitForFinished();
}

void TestScreenSize::playFitsTheScreen_data()
{
    QTest::addColumn<QSize>("menu");
    QTest::addColumn<QRect>("window");
    // On 1024 x 768: at 768 / 900 the whole screen; at 1024 / 1600,
    // 1024 x 576 centred.
    QTest::newRow("1200 x 900") << QSize(1200, 900) << QRect(0, 0, 1024, 768);
    // The smaller ratio decides: 768 / 900 would make the menu 1365 wide, so 1024 / 1600 = 0.64 is
    // used. 900 * 0.64 = 576, and the 192 rows left over put the top at 96.
    QTest::newRow("1600 x 900") << QSize(1600, 900) << QRect(0, 96, 1024, 576);
}

void TestScreenSize::playFitsTheScreen()
{
    QFETCH(QSize, menu);
    QFETCH(QRect, window);
    QProcess xvfb;
    const QByteArray display = startXServer(xvfb, QStringLiteral("1024x768x24"));
    QVERIFY2(!display.isEmpty(), "Xvfb did not start");
    QTemporaryDir prog, runtime;
    writeBitmap(prog.path(), QStringLiteral("big.bmp"), menu.width(), menu.height(), 0x102030);
    QStringList lines = fixedLines();
    // The caption becomes the window title searched for below, and the bitmap on the next line
    // gives the menu its size.
    lines[2] = QStringLiteral("Fit Test");
    lines[3] = QStringLiteral("big.bmp");
    writeBitmap(prog.path(), QStringLiteral("b.bmp"), 100, 30, 0xc04040);
    lines << record(QStringLiteral("b.bmp"), QString(), QStringLiteral("0"), QString(), QStringLiteral("Closes"));
    writeFile(prog.path(), QStringLiteral("CorvMn.ini"), crlf(lines << QString()));

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display));
    forXClient(env);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_SCALE_FACTOR"));
    p.setProcessEnvironment(env);
    p.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    p.start(qEnvironmentVariable("CV_EXE"), {QStringLiteral("--play"), QStringLiteral("CorvMn.ini"), QStringLiteral("--dir"),
                                             prog.path()});
    QVERIFY(p.waitForStarted());
    // An xdotool that fails or finds nothing gives an empty string, which the loop below takes as
    // a reason to try again.
    const auto xdo = [&](const QStringList &args) {
        QProcess x;
        x.setProcessEnvironment(env);
        x.start(QStringLiteral("xdotool"), args);
        x.waitForFinished(10000);
        return QString::fromLocal8Bit(x.readAllStandardOutput()).trimmed();
    };
    QString id;
    for (int i = 0; i < 300 && id.isEmpty() && p.state() == QProcess::Running; ++i) {
        QTest::qWait(50);
        // The anchors keep out windows that merely contain the words; if several match, the first
        // id is taken.
        id = xdo({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                  QStringLiteral("^Fit Test$")})
                 .section(QLatin1Char('\n'), 0, 0);
    }
    QVERIFY2(!id.isEmpty(), qPrintable(QString::fromLocal8Bit(p.readAllStandardError())));
    const QRect shown = shellGeometry(xdo({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), id}));
    QCOMPARE(shown, window);
    QVERIFY(QRect(0, 0, 1024, 768).contains(shown));
    p.terminate();
    p.waitForFinished(5000);
    xvfb.terminate();
    xvfb.waitForFinished();
}

// The test itself opens no window, so it needs no display of its own; QCoreApplication still gives
// qWait an event loop.
QTEST_GUILESS_MAIN(TestScreenSize)
#include "tst_screensize.moc"
