// corvplay.exe under Wine: the Windows player on a test CD mapped to drive
// D:, on this test's own X server, driven with xdotool and looked at with
// ImageMagick's import. One Wine prefix serves every case of the program.

#include "core/focus.h"
#include "core/layout.h"
#include "support/fixtures.h"
#include "support/pictures.h"
#include "support/xserver.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <cmath>

#include <signal.h>
#include <sys/prctl.h>

using namespace cvtest;

namespace {

// A program that writes its command line and working directory, one line
// each in UTF-8, to rec.out beside itself: the command a button started.
// It writes the ANSI code page it runs under to acp.out there too.
const char kRecorderSource[] = R"(#include <windows.h>
static void put(HANDLE h, const char *tag, const wchar_t *text)
{
    char buf[4096];
    DWORD w;
    int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, buf, sizeof buf, NULL, NULL);
    WriteFile(h, tag, lstrlenA(tag), &w, NULL);
    WriteFile(h, buf, n > 0 ? n - 1 : 0, &w, NULL);
    WriteFile(h, "\n", 1, &w, NULL);
}
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    wchar_t exe[MAX_PATH], cwd[MAX_PATH], acp[16];
    DWORD n = GetModuleFileNameW(NULL, exe, MAX_PATH);
    while (n > 0 && exe[n - 1] != L'\\') --n;
    GetCurrentDirectoryW(MAX_PATH, cwd);
    lstrcpyW(exe + n, L"acp.out");
    HANDLE h = CreateFileW(exe, GENERIC_WRITE, FILE_SHARE_READ, NULL, CREATE_ALWAYS, 0, NULL);
    wsprintfW(acp, L"%u", GetACP());
    put(h, "", acp);
    CloseHandle(h);
    lstrcpyW(exe + n, L"rec.out");
    h = CreateFileW(exe, FILE_APPEND_DATA, FILE_SHARE_READ, NULL, OPEN_ALWAYS, 0, NULL);
    put(h, "cmd ", GetCommandLineW());
    put(h, "cwd ", cwd);
    CloseHandle(h);
    return 0;
}
)";

const QSize kScreen(1024, 768);

QString run(const QString &program, const QStringList &args, int timeoutMs = 20000, int *exitCode = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
    }
    if (exitCode)
        *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromLocal8Bit(p.readAll());
}

// A picture whose every pixel differs from its neighbours, so that a
// drawing one pixel off shows.
QByteArray patternBmp(int w, int h, int seed)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb((x * 7 + seed * 40) & 255, (y * 5 + x) & 255, (x ^ y ^ seed * 17) & 255));
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "BMP");
    return out;
}

// How many pixels of two pictures of one size differ (all when the sizes differ).
int differentPixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return a.width() * a.height() + 1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += (a.pixel(x, y) & 0xffffff) != (b.pixel(x, y) & 0xffffff);
    return n;
}

// A button's picture with the focus drawn on it, by the core's frames.
QImage framed(QImage img)
{
    const cv::core::Edges all{0, 0, img.width(), img.height()};
    for (int ring = 0; ring < cv::core::kFocusRings; ++ring) {
        const cv::core::Edges f = cv::core::focusRing(all, ring);
        const QRgb c = ring == 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
        for (int x = f.L; x < f.R; ++x)
            img.setPixel(x, f.T, c), img.setPixel(x, f.B - 1, c);
        for (int y = f.T; y < f.B; ++y)
            img.setPixel(f.L, y, c), img.setPixel(f.R - 1, y, c);
    }
    return img;
}

// A picture with smooth gradients and blocks of 40 pixels: scaled by
// two programs it should come out alike, and a block's edge one pixel
// off shows along the whole edge.
QByteArray blocksBmp(int w, int h, int seed)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(x * 255 / w, y * 255 / h, ((x / 40 + y / 40 + seed) & 1) ? 210 : 50));
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "BMP");
    return out;
}

QStringList menuLines(const QString &caption, const QString &background, int position, int anim,
                      const QList<QStringList> &records)
{
    QStringList l = fixedLines();
    l[2] = caption;
    l[3] = background;
    l[4] = QString::number(position);
    l[5] = QStringLiteral("6");  // gap
    l[6] = QStringLiteral("20"); // anchor top
    l[7] = QStringLiteral("20"); // anchor left
    // Control area at the top right, text area at the bottom right.
    l[11] = QStringLiteral("250");
    l[12] = QStringLiteral("4");
    l[13] = QStringLiteral("310");
    l[14] = QStringLiteral("24");
    l[15] = QStringLiteral("Choose a button");
    l[16] = QStringLiteral("12");
    l[17] = QStringLiteral("True");
    l[20] = QStringLiteral("255");
    l[21] = QStringLiteral("255");
    l[22] = QStringLiteral("255");
    l[23] = QStringLiteral("120");
    l[24] = QStringLiteral("150");
    l[25] = QStringLiteral("310");
    l[26] = QStringLiteral("230");
    l[27] = QString::number(anim);
    for (const QStringList &r : records)
        l += r;
    l << QString();
    return l;
}

} // namespace

class TestPlayer : public QObject {
    Q_OBJECT

    QTemporaryDir m_tmp;
    QString m_cd, m_menu, m_wine, m_wineserver, m_display, m_fail;
    QProcess *m_xvfb = nullptr;
    QProcessEnvironment m_env;

    QProcess *m_player = nullptr;
    QString m_said;
    QProcess *m_wm = nullptr;
    bool m_bar = false; // the window manager keeps a bar at the bottom
    QImage m_westernText;
    QProcess *m_wideX = nullptr; // a screen larger than the test run's target screen
    QString m_wideDisplay;
    bool m_docTypeRegistered = false;

    QString xdo(const QStringList &args) { return run(QStringLiteral("xdotool"), args, 10000).trimmed(); }

    // The X window whose title is exactly title, waited for.
    QString waitWindow(const QString &title, int ms = 20000)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            const QString id = xdo({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                    QLatin1Char('^') + QRegularExpression::escape(title) + QLatin1Char('$')})
                                   .section(QLatin1Char('\n'), 0, 0);
            if (!id.isEmpty() && id.at(0).isDigit())
                return id;
            QThread::msleep(100);
        }
        return QString();
    }
    bool windowGone(const QString &title, int ms = 5000)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            if (xdo({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                     QLatin1Char('^') + QRegularExpression::escape(title) + QLatin1Char('$')})
                    .isEmpty())
                return true;
            QThread::msleep(100);
        }
        return false;
    }
    QRect geometry(const QString &id)
    {
        return cvtest::shellGeometry(xdo({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), id}));
    }
    QImage screen() { return cvtest::grabScreen(m_display); }
    // Waits until the screen stays the same for a moment (the window drawn,
    // nothing moving), and returns it.
    QImage settledScreen() { return cvtest::settledScreen(m_display, 150); }
    void moveTo(QPoint p) { xdo({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())}); }
    void clickAt(QPoint p, int times = 1)
    {
        moveTo(p);
        QThread::msleep(150);
        xdo({QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(times), QStringLiteral("--delay"),
             QStringLiteral("80"), QStringLiteral("1")});
    }

    // Starts corvplay.exe from the CD, with an optional argument, in the
    // given locale (Wine takes the Windows language and code page from it).
    void startPlayer(const QString &arg = QString(), const QString &locale = QString())
    {
        stopPlayer();
        QFile::remove(m_cd + QStringLiteral("/tools/rec.out"));
        QFile::remove(m_menu + QStringLiteral("/rec.out"));
        m_said.clear();
        m_player = new QProcess;
        QProcessEnvironment env = m_env;
        if (!locale.isEmpty()) {
            env.insert(QStringLiteral("LANG"), locale);
            env.insert(QStringLiteral("LC_ALL"), locale);
        }
        m_player->setProcessEnvironment(env);
        QStringList args{QStringLiteral("D:\\menu\\corvplay.exe")};
        if (!arg.isEmpty())
            args << arg;
        m_player->start(m_wine, args);
        m_player->waitForStarted();
    }
    // Waits for the player to end; its exit status, -1 when it did not end.
    int playerExit(int ms = 10000)
    {
        if (!m_player || !m_player->waitForFinished(ms))
            return -1;
        return m_player->exitStatus() == QProcess::NormalExit ? m_player->exitCode() : -1;
    }
    // What the player said on its standard error so far (its messages).
    QString playerOutput()
    {
        if (m_player) {
            m_player->waitForReadyRead(200);
            m_said += QString::fromLocal8Bit(m_player->readAllStandardError());
        }
        return m_said;
    }
    void stopPlayer()
    {
        if (!m_player)
            return;
        if (m_player->state() != QProcess::NotRunning) {
            xdo({QStringLiteral("key"), QStringLiteral("Escape")});
            if (!m_player->waitForFinished(3000)) {
                m_player->kill();
                m_player->waitForFinished(3000);
            }
        }
        delete m_player;
        m_player = nullptr;
    }
    // What the recording programs wrote: the one in tools/, then the one
    // in the program directory.
    QStringList recorded()
    {
        QStringList lines;
        for (const QString &path : {m_cd + QStringLiteral("/tools/rec.out"), m_menu + QStringLiteral("/rec.out")}) {
            QFile f(path);
            if (f.open(QIODevice::ReadOnly))
                lines += QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        }
        return lines;
    }
    // A message box of the player: shown, then dismissed with Return.
    bool dismissMessage()
    {
        const QString box = waitWindow(QStringLiteral("Corvela Graphic"), 10000);
        if (box.isEmpty())
            return false;
        QThread::msleep(200);
        xdo({QStringLiteral("windowfocus"), box});
        xdo({QStringLiteral("key"), QStringLiteral("Return")});
        return windowGone(QStringLiteral("Corvela Graphic"));
    }

    // Keys as xdotool names them, one after the other; "@Title" waits for
    // the window of that title instead, "hold:KEY" holds the key down for
    // a while, long enough for it to repeat.
    bool pressKeys(const QStringList &keys)
    {
        for (const QString &k : keys) {
            if (k.startsWith(QLatin1Char('@'))) {
                if (waitWindow(k.mid(1)).isEmpty())
                    return false;
                continue;
            }
            if (k.startsWith(QLatin1String("hold:"))) {
                xdo({QStringLiteral("keydown"), k.mid(5)});
                QThread::msleep(1500);
                xdo({QStringLiteral("keyup"), k.mid(5)});
                continue;
            }
            xdo({QStringLiteral("key"), k});
            QThread::msleep(150);
        }
        return true;
    }
    // The player's window, shown and given the keyboard.
    QString activeWindow(const QString &title)
    {
        const QString id = waitWindow(title);
        if (id.isEmpty())
            return id;
        QElapsedTimer t;
        t.start();
        while (xdo({QStringLiteral("getactivewindow")}) != id && t.elapsed() < 5000)
            QThread::msleep(100);
        return xdo({QStringLiteral("getactivewindow")}) == id ? id : QString();
    }

    // What accprobe.exe, a screen reader's view of the player's window of
    // that title, says after these steps (one line each).
    QStringList probe(const QString &title, const QStringList &steps, int ms = 30000)
    {
        QProcess p;
        startProbe(p, title, steps);
        if (!p.waitForFinished(ms))
            p.kill();
        p.waitForFinished(3000);
        return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    void startProbe(QProcess &p, const QString &title, const QStringList &steps)
    {
        p.setProcessEnvironment(m_env);
        p.start(m_wine, QStringList{qEnvironmentVariable("CV_ACCPROBE_EXE"), title} + steps);
        p.waitForStarted();
    }
    // The children of a probe's "list": id to its fields (role, state,
    // action, hit, at, name).
    static QList<QMap<QString, QString>> children(const QStringList &lines)
    {
        QList<QMap<QString, QString>> out;
        static const QRegularExpression child(
            QStringLiteral("^child (\\d+) role=(\\S*) state=(\\S*) action=(\\S*) hit=(\\S*) at=(\\S*) name=(.*)$"));
        for (const QString &l : lines) {
            const QRegularExpressionMatch m = child.match(l.trimmed());
            if (!m.hasMatch())
                continue;
            out << QMap<QString, QString>{{QStringLiteral("id"), m.captured(1)},   {QStringLiteral("role"), m.captured(2)},
                                          {QStringLiteral("state"), m.captured(3)}, {QStringLiteral("action"), m.captured(4)},
                                          {QStringLiteral("hit"), m.captured(5)},   {QStringLiteral("at"), m.captured(6)},
                                          {QStringLiteral("name"), m.captured(7)}};
        }
        return out;
    }

    // After a button has been run: the player has ended with status 0
    // (shown empty), is minimised ("minimised") or shows the window of
    // that title; the recorders wrote what was expected.
    void expectOutcome(const QString &shown, const QStringList &expected)
    {
        if (shown.isEmpty()) {
            QCOMPARE(playerExit(), 0);
        } else if (shown == QLatin1String("minimised")) {
            QVERIFY(windowGone(QStringLiteral("Player Test")));
            QCOMPARE(m_player->state(), QProcess::Running);
        } else {
            QVERIFY(!waitWindow(shown).isEmpty());
            QTest::qWait(1500); // room for a second start
            QCOMPARE(m_player->state(), QProcess::Running);
        }
        if (!expected.isEmpty()) {
            QTRY_VERIFY_WITH_TIMEOUT(!recorded().isEmpty(), 10000);
            QTest::qWait(300);
        }
        QCOMPARE(recorded(), expected);
    }

    // Ends every Wine process of the prefix.
    void endWine()
    {
        QProcess k;
        k.setProcessEnvironment(m_env);
        k.start(m_wineserver, {QStringLiteral("-k")});
        k.waitForFinished(10000);
    }

    // The window manager, with or without a bar of 68 pixels kept at the
    // bottom of the screen (its margin), once the screen's work area says
    // so; Wine's own processes are ended first, so that the next player
    // reads the work area afresh.
    bool useBar(bool bar)
    {
        if (m_wm && m_wm->state() == QProcess::Running && m_bar == bar)
            return true;
        endWine();
        if (m_wm) {
            m_wm->terminate();
            m_wm->waitForFinished(3000);
        } else {
            m_wm = new QProcess;
            m_wm->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
        }
        QStringList args;
        if (bar) {
            const QString config = writeFile(m_tmp.path(), QStringLiteral("openbox-bar.xml"),
                                             "<?xml version=\"1.0\"?>\n<openbox_config xmlns=\"http://openbox.org/3.4/rc\">\n"
                                             "  <margins><top>0</top><bottom>68</bottom><left>0</left><right>0</right></margins>\n"
                                             "</openbox_config>\n");
            args << QStringLiteral("--config-file") << config;
        }
        m_wm->start(QStringLiteral("openbox"), args);
        if (!m_wm->waitForStarted())
            return false;
        m_bar = bar;
        const QString want = bar ? QStringLiteral("0, 0, 1024, 700") : QStringLiteral("0, 0, 1024, 768");
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 10000) {
            if (run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_WORKAREA")}).contains(want))
                return true;
            QThread::msleep(100);
        }
        return false;
    }

    void writeMenu(const QString &name, const QStringList &lines)
    {
        QFile f(m_menu + QLatin1Char('/') + name);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(crlf(lines));
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup() { stopPlayer(); }

    void executable();
    void windowAndPixels();
    void textUnderPointer();
    void subMenu();
    void commands_data();
    void commands();
    void sameTargetAsTestRun_data();
    void sameTargetAsTestRun();
    void clickDuringAnimation();
    void controlArea();
    void keys_data();
    void keys();
    void focusFrame();
    void keyDuringAnimation();
    void focusAndPointer();
    void screenReader_data();
    void screenReader();
    void screenReaderPress_data();
    void screenReaderPress();
    void screenReaderFocus();
    void accessibleObjectAlone();
    void badStartMenu_data();
    void badStartMenu();
    void alphaDrawnOpaque();
    void badSubMenuAndFailedCommand_data();
    void badSubMenuAndFailedCommand();
    void everyCodePage_data();
    void everyCodePage();
    void secondStart_data();
    void secondStart();
    void fittedOntoScreen_data();
    void fittedOntoScreen();
    void keptOnWorkArea_data();
    void keptOnWorkArea();
};

void TestPlayer::initTestCase()
{
    // Missing tools fail the suite: scripts/install-deps.sh installs them.
    m_wine = QStandardPaths::findExecutable(QStringLiteral("wine64"), {QStringLiteral("/usr/lib/wine")});
    if (m_wine.isEmpty())
        m_wine = QStandardPaths::findExecutable(QStringLiteral("wine64"));
    m_wineserver = QStandardPaths::findExecutable(QStringLiteral("wineserver"), {QStringLiteral("/usr/lib/wine")});
    QVERIFY2(!m_wine.isEmpty() && !m_wineserver.isEmpty(), "wine64 is not installed (scripts/install-deps.sh)");
    const QString mingw = QStandardPaths::findExecutable(QStringLiteral("x86_64-w64-mingw32-g++-posix"));
    QVERIFY2(!mingw.isEmpty(), "mingw-w64 is not installed (scripts/install-deps.sh)");
    for (const char *tool : {"xdotool", "import", "Xvfb"})
        QVERIFY2(!QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty(), tool);
    const QString exe = qEnvironmentVariable("CV_PLAYER_EXE");
    QVERIFY2(QFile::exists(exe), qPrintable(QStringLiteral("no player at CV_PLAYER_EXE=") + exe));
    QVERIFY(m_tmp.isValid());

    // The CD: menu/ (the program directory), tools/, docs/.
    m_cd = m_tmp.filePath(QStringLiteral("cd"));
    m_menu = m_cd + QStringLiteral("/menu");
    for (const char *d : {"menu", "tools", "docs"})
        QVERIFY(QDir().mkpath(m_cd + QLatin1Char('/') + QLatin1String(d)));
    QVERIFY(QFile::copy(exe, m_menu + QStringLiteral("/corvplay.exe")));
    writeFile(m_cd + QStringLiteral("/docs"), QStringLiteral("a.txt"), "a document\r\n");
    const QString src = writeFile(m_tmp.path(), QStringLiteral("rec.cpp"), kRecorderSource);
    const QString out = run(mingw, {QStringLiteral("-static"), QStringLiteral("-mwindows"), QStringLiteral("-O1"), src,
                                    QStringLiteral("-o"), m_cd + QStringLiteral("/tools/rec.exe")},
                            60000);
    QVERIFY2(QFile::exists(m_cd + QStringLiteral("/tools/rec.exe")), qPrintable(out));
    QVERIFY(QFile::copy(m_cd + QStringLiteral("/tools/rec.exe"), m_menu + QStringLiteral("/rec.exe")));

    writeFile(m_menu, QStringLiteral("Back.bmp"), patternBmp(320, 240, 1));
    writeFile(m_menu, QStringLiteral("Small.bmp"), patternBmp(200, 160, 2));
    for (int i = 0; i < 4; ++i)
        writeFile(m_menu, QStringLiteral("B%1.bmp").arg(i), patternBmp(60, 20, 3 + i));
    // The start menu, in mixed case as a CD written elsewhere may hold it.
    writeMenu(QStringLiteral("CORVMN.INI"),
              menuLines(QStringLiteral("Player Test"), QStringLiteral("back.BMP"), 0, 0,
                        {record(QStringLiteral("B0.bmp"), QStringLiteral("\\tools\\rec.exe"), QStringLiteral("0"),
                                QStringLiteral("%CD%:\\docs\\a.txt"), QStringLiteral("Records its command line")),
                         record(QStringLiteral("B1.bmp"), QStringLiteral("corv_02.ini"), QStringLiteral("0"), {},
                                QStringLiteral("A sub-menu")),
                         record(QStringLiteral("B2.bmp"), QStringLiteral("\\TOOLS\\rec.exe"), QStringLiteral("1"),
                                QStringLiteral("second"), QStringLiteral("Runs, then the menu closes")),
                         record(QStringLiteral("B3.bmp"), QStringLiteral("corv_bad.ini"), QStringLiteral("0"), {},
                                QStringLiteral("A damaged sub-menu")),
                         record(QStringLiteral("B0.bmp"), QStringLiteral("\\tools\\missing.exe"), QStringLiteral("0"),
                                {}, QStringLiteral("Nothing there")),
                         record(QStringLiteral("B1.bmp"), QString(), QStringLiteral("0"), {},
                                QStringLiteral("Closes")),
                         record(QStringLiteral("B2.bmp"), QStringLiteral("%rec.exe"), QStringLiteral("0"),
                                QStringLiteral("%CD%"), QStringLiteral("A program of the menu's directory"))}));
    writeMenu(QStringLiteral("corv_02.ini"),
              menuLines(QStringLiteral("Sub Menu"), QStringLiteral("Small.bmp"), 4, 0,
                        {record(QStringLiteral("B2.bmp"), QString(), QStringLiteral("0"), {}, QStringLiteral("Back"))}));
    QStringList bad = menuLines(QStringLiteral("Bad"), QStringLiteral("Small.bmp"), 0, 0,
                                {record(QStringLiteral("B2.bmp"))});
    bad[5] = QStringLiteral("wide"); // the gap is no number
    writeMenu(QStringLiteral("corv_bad.ini"), bad);
    // The same menu with an entry animation that glides across the window.
    // Six buttons that glide in from the right edge one after the other:
    // some 900 steps, about 4.5 s.
    QList<QStringList> gliders;
    for (int i = 0; i < 6; ++i)
        gliders << record(QStringLiteral("B%1.bmp").arg(i % 4), QStringLiteral("\\tools\\rec.exe"));
    writeMenu(QStringLiteral("corv_anim.ini"),
              menuLines(QStringLiteral("Animated"), QStringLiteral("Back.bmp"), 0, 2, gliders));

    // Our own X server, with a window manager for minimising.
    m_xvfb = new QProcess;
    const QByteArray number = startXServer(*m_xvfb, QStringLiteral("%1x%2x24").arg(kScreen.width()).arg(kScreen.height()));
    QVERIFY2(!number.isEmpty(), "Xvfb did not start");
    m_display = QString::fromLatin1(number);
    qputenv("DISPLAY", m_display.toLatin1());
    m_wm = new QProcess;
    m_wm->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_wm->start(QStringLiteral("openbox"), {});
    QVERIFY2(m_wm->waitForStarted(), "openbox is not installed (scripts/install-deps.sh)");

    const QString prefix = m_tmp.filePath(QStringLiteral("wine"));
    m_env = QProcessEnvironment::systemEnvironment();
    m_env.insert(QStringLiteral("DISPLAY"), m_display);
    m_env.insert(QStringLiteral("WINEPREFIX"), prefix);
    m_env.insert(QStringLiteral("WINEDEBUG"), QStringLiteral("-all"));
    // No Mono or Gecko installer: the player needs neither.
    m_env.insert(QStringLiteral("WINEDLLOVERRIDES"), QStringLiteral("mscoree,mshtml="));
    m_env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    QProcess boot;
    boot.setProcessEnvironment(m_env);
    boot.setProcessChannelMode(QProcess::MergedChannels);
    boot.start(m_wine, {QStringLiteral("wineboot"), QStringLiteral("-i")});
    QVERIFY(boot.waitForFinished(120000));
    QVERIFY2(QFile::link(m_cd, prefix + QStringLiteral("/dosdevices/d:")), "cannot map the CD to d:");
}

void TestPlayer::cleanupTestCase()
{
    stopPlayer();
    if (!m_wineserver.isEmpty() && m_env.contains(QStringLiteral("WINEPREFIX")))
        endWine();
    for (QProcess *p : {m_wm, m_xvfb, m_wideX}) {
        if (!p)
            continue;
        p->terminate();
        p->waitForFinished(3000);
        delete p;
    }
}

// The program needs no DLL that Windows does not have, and says its version.
void TestPlayer::executable()
{
    const QString objdump = QStandardPaths::findExecutable(QStringLiteral("x86_64-w64-mingw32-objdump"));
    QVERIFY2(!objdump.isEmpty(), "binutils-mingw-w64-x86-64 is not installed");
    const QString exe = qEnvironmentVariable("CV_PLAYER_EXE");
    const QString dump = run(objdump, {QStringLiteral("-p"), exe});
    const QStringList system{QStringLiteral("KERNEL32.dll"), QStringLiteral("USER32.dll"), QStringLiteral("GDI32.dll"),
                             QStringLiteral("SHELL32.dll"), QStringLiteral("msvcrt.dll"), QStringLiteral("OLEACC.dll"),
                             QStringLiteral("ole32.dll"), QStringLiteral("OLEAUT32.dll")};
    QStringList dlls;
    const QRegularExpression dllName(QStringLiteral("DLL Name: (\\S+)"));
    for (auto it = dllName.globalMatch(dump); it.hasNext();)
        dlls << it.next().captured(1);
    QVERIFY(dlls.contains(QStringLiteral("GDI32.dll")));
    for (const QString &dll : dlls)
        QVERIFY2(system.contains(dll, Qt::CaseInsensitive), qPrintable(dll));
    QFile f(exe);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const auto utf16 = [](const char *s) {
        QByteArray out;
        for (; *s; ++s)
            out += *s, out += '\0';
        return out;
    };
    QVERIFY(bytes.contains(utf16("ProductVersion") + QByteArray(2, '\0') + utf16("5.0.0")));
    QVERIFY(bytes.contains("PerMonitorV2"));
    QVERIFY(bytes.contains("Microsoft.Windows.Common-Controls"));
}

// The window: the background's size, centred on the screen, the caption as
// its title; every pixel outside the text and control areas as the
// editor's drawing of the menu has it.
void TestPlayer::windowAndPixels()
{
    startPlayer();
    const QString id = waitWindow(QStringLiteral("Player Test"));
    QVERIFY2(!id.isEmpty(), qPrintable(playerOutput()));
    const QRect g = geometry(id);
    QCOMPARE(g, QRect((kScreen.width() - 320) / 2, (kScreen.height() - 240) / 2, 320, 240));
    // A normal window for the window manager, with no frame: the taskbar
    // shows it, under its caption.
    const QString props = run(QStringLiteral("xprop"), {QStringLiteral("-id"), id}, 10000);
    QVERIFY2(props.contains(QLatin1String("_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_NORMAL")), qPrintable(props));
    QVERIFY(!props.contains(QLatin1String("SKIP_TASKBAR")));
    QVERIFY(props.contains(QLatin1String("_NET_WM_NAME(UTF8_STRING) = \"Player Test\"")));

    moveTo(QPoint(2, 2)); // the pointer off the window: the default text
    const QImage shot = settledScreen().copy(g);
    const QString png = m_tmp.filePath(QStringLiteral("render.png"));
    int code = -1;
    const QString out = run(qEnvironmentVariable("CV_EXE"),
                            {QStringLiteral("--render"), QStringLiteral("CORVMN.INI"), png, QStringLiteral("--dir"), m_menu},
                            30000, &code);
    QVERIFY2(code == 0, qPrintable(out));
    const QImage render = QImage(png).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(render.size(), shot.size());
    // The editor's drawing marks the control area with a frame and symbols
    // whose strokes reach a pixel beyond it; the player shows the bare
    // background there.
    const QRect text(120, 150, 190, 80), control(248, 2, 64, 24);
    int differ = 0;
    QPoint first;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            if (text.contains(x, y) || control.contains(x, y))
                continue;
            if (shot.pixel(x, y) != render.pixel(x, y) && differ++ == 0)
                first = QPoint(x, y);
        }
    if (differ)
        shot.save(m_tmp.filePath(QStringLiteral("player.png")));
    QVERIFY2(differ == 0, qPrintable(QStringLiteral("%1 pixels differ, the first at %2,%3")
                                         .arg(differ).arg(first.x()).arg(first.y())));
    // The text area holds the default text: it is not the bare background.
    const QImage back = QImage(m_menu + QStringLiteral("/Back.bmp")).convertToFormat(QImage::Format_RGB32);
    QVERIFY(differentPixels(shot.copy(text), back.copy(text)) > 0);
}

// The text area shows the description of the button under the pointer,
// and the default text again once the pointer leaves the buttons.
void TestPlayer::textUnderPointer()
{
    startPlayer();
    const QString id = waitWindow(QStringLiteral("Player Test"));
    QVERIFY(!id.isEmpty());
    const QRect g = geometry(id);
    const QRect text(120, 150, 190, 80);
    moveTo(g.topLeft() + QPoint(300, 100)); // on the window, on no button
    const QImage idle = settledScreen().copy(g).copy(text);
    moveTo(g.topLeft() + QPoint(50, 30)); // button 0: 20..80 x 20..40
    const QImage over0 = settledScreen().copy(g).copy(text);
    moveTo(g.topLeft() + QPoint(50, 56)); // button 1 below it, after the gap of 6
    const QImage over1 = settledScreen().copy(g).copy(text);
    moveTo(g.topLeft() + QPoint(300, 100));
    const QImage back = settledScreen().copy(g).copy(text);
    QVERIFY(differentPixels(over0, idle) > 0);
    QVERIFY(differentPixels(over1, over0) > 0);
    QVERIFY(differentPixels(over1, idle) > 0);
    QCOMPARE(differentPixels(back, idle), 0);
}

// A sub-menu is shown in the same window at its own size and place.
void TestPlayer::subMenu()
{
    startPlayer();
    const QString id = waitWindow(QStringLiteral("Player Test"));
    QVERIFY(!id.isEmpty());
    clickAt(geometry(id).topLeft() + QPoint(50, 56));
    const QString sub = waitWindow(QStringLiteral("Sub Menu"));
    QVERIFY2(!sub.isEmpty(), qPrintable(playerOutput()));
    QCOMPARE(sub, id);
    // Bottom right on the screen.
    QCOMPARE(geometry(sub), QRect(kScreen.width() - 200, kScreen.height() - 160, 200, 160));
    QCOMPARE(m_player->state(), QProcess::Running);
}

// What a click starts: the program with its argument (%CD% the CD's
// drive), in its own directory; the exit flag ends the player after the
// start; a double-click starts it once.
void TestPlayer::commands_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<bool>("closes");
    const QStringList first{QStringLiteral("cmd \"D:\\tools\\rec.exe\" D:\\docs\\a.txt"), QStringLiteral("cwd D:\\tools")};
    QTest::newRow("program with %CD% argument") << QPoint(50, 30) << 1 << first << false;
    QTest::newRow("double-click runs once") << QPoint(50, 30) << 2 << first << false;
    QTest::newRow("exit flag")
        << QPoint(50, 82) << 1
        << QStringList{QStringLiteral("cmd \"D:\\TOOLS\\rec.exe\" second"), QStringLiteral("cwd D:\\TOOLS")} << true;
    QTest::newRow("%file in the program directory, bare %CD%")
        << QPoint(50, 186) << 1
        << QStringList{QStringLiteral("cmd \"D:\\menu\\rec.exe\" D"), QStringLiteral("cwd D:\\menu")} << false;
    QTest::newRow("no command closes") << QPoint(50, 160) << 1 << QStringList() << true;
}

void TestPlayer::commands()
{
    QFETCH(QPoint, at);
    QFETCH(int, clicks);
    QFETCH(QStringList, expected);
    QFETCH(bool, closes);
    startPlayer();
    const QString id = waitWindow(QStringLiteral("Player Test"));
    QVERIFY(!id.isEmpty());
    clickAt(geometry(id).topLeft() + at, clicks);
    expectOutcome(closes ? QString() : QStringLiteral("Player Test"), expected);
}

// The player starts the very file the editor's test run names after "->".
void TestPlayer::sameTargetAsTestRun_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::newRow("\\dir\\file on the CD") << QPoint(50, 30);
    QTest::newRow("%file in the program directory") << QPoint(50, 186);
}

void TestPlayer::sameTargetAsTestRun()
{
    QFETCH(QPoint, at);
    QTemporaryDir runtime;
    QProcess play;
    QProcessEnvironment env = m_env;
    forXClient(env);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    play.setProcessEnvironment(env);
    play.start(qEnvironmentVariable("CV_EXE"), {QStringLiteral("--play"), QStringLiteral("CORVMN.INI"),
                                                QStringLiteral("--dir"), m_menu, QStringLiteral("--cd-root"), m_cd});
    QVERIFY(play.waitForStarted());
    const QString testRun = waitWindow(QStringLiteral("Player Test"));
    if (testRun.isEmpty())
        play.waitForFinished(1000);
    QVERIFY2(!testRun.isEmpty(), qPrintable(QString::fromLocal8Bit(play.readAllStandardError() + play.readAllStandardOutput())));
    clickAt(geometry(testRun).topLeft() + at);
    QString out;
    QElapsedTimer t;
    t.start();
    while (!out.contains(QLatin1String(" (found)")) && t.elapsed() < 10000) {
        play.waitForReadyRead(200);
        out += QString::fromLocal8Bit(play.readAllStandardOutput());
    }
    play.kill();
    play.waitForFinished(3000);
    QVERIFY(windowGone(QStringLiteral("Player Test")));
    // "run: COMMAND ARGUMENT -> /path/below/the/cd (found)", as a path on D:.
    const QRegularExpression line(QStringLiteral("-> (\\S+) \\(found\\)"));
    const QRegularExpressionMatch m = line.match(out);
    QVERIFY2(m.hasMatch(), qPrintable(out));
    QString named = m.captured(1);
    QVERIFY2(named.startsWith(m_cd + QLatin1Char('/')), qPrintable(named));
    named = QStringLiteral("D:") + named.mid(m_cd.size()).replace(QLatin1Char('/'), QLatin1Char('\\'));

    startPlayer();
    const QString id = waitWindow(QStringLiteral("Player Test"));
    QVERIFY(!id.isEmpty());
    clickAt(geometry(id).topLeft() + at);
    QTRY_VERIFY_WITH_TIMEOUT(!recorded().isEmpty(), 10000);
    const QString started = recorded().first().section(QLatin1Char('"'), 1, 1);
    QVERIFY2(started.compare(named, Qt::CaseInsensitive) == 0, qPrintable(started + QStringLiteral(" vs ") + named));
}

// A click during the entry animation only ends it: every button stands at
// its place at once, and nothing is started.
void TestPlayer::clickDuringAnimation()
{
    startPlayer(QStringLiteral("D:\\menu\\CORV_ANIM.INI"));
    const QString id = waitWindow(QStringLiteral("Animated"));
    QVERIFY(!id.isEmpty());
    const QRect g = geometry(id);
    clickAt(g.topLeft() + QPoint(50, 30));
    // Seconds of the animation would be left: the buttons stand at their
    // places at once.
    QThread::msleep(400);
    const QImage shot = screen().copy(g);
    // The last button, which would still be far from its place.
    const QImage button = QImage(m_menu + QStringLiteral("/B1.bmp")).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(differentPixels(shot.copy(20, 150, 60, 20), button), 0);
    QTest::qWait(500);
    QVERIFY(recorded().isEmpty());
    QCOMPARE(m_player->state(), QProcess::Running);
}

// The minimise/exit area: the left half minimises, the right half closes.
void TestPlayer::controlArea()
{
    startPlayer();
    const QString id = waitWindow(QStringLiteral("Player Test"));
    QVERIFY(!id.isEmpty());
    const QRect g = geometry(id);
    clickAt(g.topLeft() + QPoint(260, 14));
    QVERIFY(windowGone(QStringLiteral("Player Test")));
    QCOMPARE(m_player->state(), QProcess::Running);
    stopPlayer();
    startPlayer();
    const QString again = waitWindow(QStringLiteral("Player Test"));
    QVERIFY(!again.isEmpty());
    clickAt(geometry(again).topLeft() + QPoint(300, 14));
    QCOMPARE(playerExit(), 0);
}

// The keyboard: the first Tab or arrow key focuses the first button,
// Tab, Shift+Tab and the arrows go round the buttons, Enter and Space run
// the focused one as a click does, Escape closes as the closing half does.
void TestPlayer::keys_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QStringList>("expected"); // what the recorder wrote
    QTest::addColumn<QString>("shown");        // the window left; empty: the player has ended with status 0
    const QStringList first{QStringLiteral("cmd \"D:\\tools\\rec.exe\" D:\\docs\\a.txt"), QStringLiteral("cwd D:\\tools")};
    const QString menu = QStringLiteral("Player Test");
    QTest::newRow("Tab, Enter") << QStringList{QStringLiteral("Tab"), QStringLiteral("Return")} << first << menu;
    QTest::newRow("Tab, Tab, Shift+Tab, Space")
        << QStringList{QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("shift+Tab"), QStringLiteral("space")}
        << first << menu;
    QTest::newRow("Enter held down runs once")
        << QStringList{QStringLiteral("Tab"), QStringLiteral("hold:Return")} << first << menu;
    QTest::newRow("the first Up focuses the first button")
        << QStringList{QStringLiteral("Up"), QStringLiteral("Return")} << first << menu;
    QTest::newRow("arrows as Tab, exit flag")
        << QStringList{QStringLiteral("Right"), QStringLiteral("Down"), QStringLiteral("Right"), QStringLiteral("Return")}
        << QStringList{QStringLiteral("cmd \"D:\\TOOLS\\rec.exe\" second"), QStringLiteral("cwd D:\\TOOLS")} << QString();
    QTest::newRow("Shift+Tab from the first goes round to the last")
        << QStringList{QStringLiteral("Tab"), QStringLiteral("shift+Tab"), QStringLiteral("KP_Enter")}
        << QStringList{QStringLiteral("cmd \"D:\\menu\\rec.exe\" D"), QStringLiteral("cwd D:\\menu")} << menu;
    QTest::newRow("Escape") << QStringList{QStringLiteral("Escape")} << QStringList() << QString();
    QTest::newRow("Enter and Space before any focus")
        << QStringList{QStringLiteral("Return"), QStringLiteral("space"), QStringLiteral("a")} << QStringList() << menu;
    // A sub-menu starts with no button focused.
    QTest::newRow("sub-menu, Enter, Tab, Enter")
        << QStringList{QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Return"), QStringLiteral("@Sub Menu"),
                       QStringLiteral("Return")}
        << QStringList() << QStringLiteral("Sub Menu");
    QTest::newRow("button without a command")
        << QStringList{QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab"),
                       QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Return")}
        << QStringList() << QString();
}

void TestPlayer::keys()
{
    QFETCH(QStringList, keys);
    QFETCH(QStringList, expected);
    QFETCH(QString, shown);
    startPlayer();
    // No click first: the window has the keyboard once it is shown.
    QVERIFY2(!activeWindow(QStringLiteral("Player Test")).isEmpty(), qPrintable(playerOutput()));
    QVERIFY(pressKeys(keys));
    expectOutcome(shown, expected);
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(playerOutput().isEmpty(), qPrintable(playerOutput()));
}

// The focus is drawn as the core's two frames, black outside white, just
// inside the button's edge; the rest of the button keeps its picture, and
// the button the focus leaves is drawn bare again.
void TestPlayer::focusFrame()
{
    startPlayer();
    const QString id = activeWindow(QStringLiteral("Player Test"));
    QVERIFY(!id.isEmpty());
    const QRect g = geometry(id);
    moveTo(QPoint(2, 2));
    const QRect b0(20, 20, 60, 20), b1(20, 46, 60, 20); // buttons 0 and 1, a gap of 6 apart
    const QImage bare0 = QImage(m_menu + QStringLiteral("/B0.bmp")).convertToFormat(QImage::Format_RGB32);
    const QImage bare1 = QImage(m_menu + QStringLiteral("/B1.bmp")).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(differentPixels(settledScreen().copy(g).copy(b0), bare0), 0);
    xdo({QStringLiteral("key"), QStringLiteral("Tab")});
    QImage shot = settledScreen().copy(g);
    if (differentPixels(shot.copy(b0), framed(bare0)))
        shot.save(m_tmp.filePath(QStringLiteral("focus-0.png")));
    QCOMPARE(differentPixels(shot.copy(b0), framed(bare0)), 0);
    QCOMPARE(differentPixels(shot.copy(b1), bare1), 0);
    xdo({QStringLiteral("key"), QStringLiteral("Tab")});
    shot = settledScreen().copy(g);
    if (differentPixels(shot.copy(b1), framed(bare1)))
        shot.save(m_tmp.filePath(QStringLiteral("focus-1.png")));
    QCOMPARE(differentPixels(shot.copy(b0), bare0), 0);
    QCOMPARE(differentPixels(shot.copy(b1), framed(bare1)), 0);
}

// A key during the entry animation only ends it, as a click does: every
// button at its place at once, no focus, nothing run; the next Tab
// focuses the first button.
void TestPlayer::keyDuringAnimation()
{
    startPlayer(QStringLiteral("corv_anim.ini"));
    const QString id = activeWindow(QStringLiteral("Animated"));
    QVERIFY(!id.isEmpty());
    const QRect g = geometry(id);
    moveTo(QPoint(2, 2));
    xdo({QStringLiteral("key"), QStringLiteral("Tab")});
    QThread::msleep(400); // seconds of the animation would be left
    const QImage shot = screen().copy(g);
    const auto picture = [&](const char *name) {
        return QImage(m_menu + QLatin1Char('/') + QLatin1String(name)).convertToFormat(QImage::Format_RGB32);
    };
    const QRect first(20, 20, 60, 20), last(20, 150, 60, 20);
    QCOMPARE(differentPixels(shot.copy(last), picture("B1.bmp")), 0);
    QCOMPARE(differentPixels(shot.copy(first), picture("B0.bmp")), 0);
    QVERIFY(pressKeys({QStringLiteral("Return")}));
    QTest::qWait(500);
    QVERIFY(recorded().isEmpty());
    xdo({QStringLiteral("key"), QStringLiteral("Tab")});
    QCOMPARE(differentPixels(settledScreen().copy(g).copy(first), framed(picture("B0.bmp"))), 0);
    QCOMPARE(m_player->state(), QProcess::Running);
}

// The text area describes the focused button, as it describes the one
// under the pointer; the pointer over another button describes that one
// and leaves the focus where it is; off the buttons the focused one is
// described again.
void TestPlayer::focusAndPointer()
{
    startPlayer();
    const QString id = activeWindow(QStringLiteral("Player Test"));
    QVERIFY(!id.isEmpty());
    const QRect g = geometry(id);
    const QRect text(120, 150, 190, 80), b0(20, 20, 60, 20);
    moveTo(g.topLeft() + QPoint(300, 100)); // on the window, on no button
    const QImage idle = settledScreen().copy(g).copy(text);
    moveTo(g.topLeft() + QPoint(50, 30));
    const QImage over0 = settledScreen().copy(g).copy(text);
    moveTo(g.topLeft() + QPoint(50, 56));
    const QImage over1 = settledScreen().copy(g).copy(text);
    moveTo(g.topLeft() + QPoint(300, 100));
    QCOMPARE(differentPixels(settledScreen().copy(g).copy(text), idle), 0);

    xdo({QStringLiteral("key"), QStringLiteral("Tab")}); // button 0
    QImage shot = settledScreen().copy(g);
    QCOMPARE(differentPixels(shot.copy(text), over0), 0);
    const QImage focused0 = shot.copy(b0);
    moveTo(g.topLeft() + QPoint(50, 56));
    shot = settledScreen().copy(g);
    QCOMPARE(differentPixels(shot.copy(text), over1), 0);
    QCOMPARE(differentPixels(shot.copy(b0), focused0), 0); // the frame stays
    moveTo(g.topLeft() + QPoint(300, 100));
    QCOMPARE(differentPixels(settledScreen().copy(g).copy(text), over0), 0);
    moveTo(QPoint(2, 2)); // off the window, which Wine notices within its hover time
    QThread::msleep(1000);
    QCOMPARE(differentPixels(settledScreen().copy(g).copy(text), over0), 0);
    // Enter runs the focused button, not the one under the pointer.
    moveTo(g.topLeft() + QPoint(50, 56));
    xdo({QStringLiteral("key"), QStringLiteral("Return")});
    QTRY_VERIFY_WITH_TIMEOUT(!recorded().isEmpty(), 10000);
    QVERIFY(!waitWindow(QStringLiteral("Player Test"), 1000).isEmpty());
}

// A screen reader sees the window's client area with a push button for
// each button, named by its description on one line ("Button N" when it
// has none), then one for each half of the control area, "Minimise" and
// "Close", each at its place on the screen and found there by a hit test,
// with "Press" as its action.
void TestPlayer::screenReader_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<QRect>>("rects"); // on the window
    QList<QRect> rects;
    for (int i = 0; i < 7; ++i)
        rects << QRect(20, 20 + 26 * i, 60, 20); // a column, a gap of 6
    cv::core::Edges minimise, close;
    cv::core::controlHalves({250 * 15, 4 * 15, 310 * 15, 24 * 15}, 15, &minimise, &close);
    const QList<QRect> halves{QRect(minimise.L, minimise.T, minimise.width(), minimise.height()),
                              QRect(close.L, close.T, close.width(), close.height())};
    QTest::newRow("start menu") << QString() << QStringLiteral("Player Test")
                                << QStringList{QStringLiteral("Records its command line"), QStringLiteral("A sub-menu"),
                                               QStringLiteral("Runs, then the menu closes"),
                                               QStringLiteral("A damaged sub-menu"), QStringLiteral("Nothing there"),
                                               QStringLiteral("Closes"), QStringLiteral("A program of the menu's directory"),
                                               QStringLiteral("Minimise"), QStringLiteral("Close")}
                                << rects + halves;
    // White space, a no-break space among it, made one space; no control area.
    QTest::newRow("names on one line, no control area")
        << QStringLiteral("corv_names.ini") << QStringLiteral("Names")
        << QStringList{QStringLiteral("Two words and a tab"), QStringLiteral("Button 2"), QStringLiteral("Caf\u00e9 \u00bd")}
        << rects.mid(0, 3);
}

void TestPlayer::screenReader()
{
    QFETCH(QString, menu);
    QFETCH(QString, title);
    QFETCH(QStringList, names);
    QFETCH(QList<QRect>, rects);
    QStringList lines = menuLines(QStringLiteral("Names"), QStringLiteral("Back.bmp"), 0, 0,
                                  {record(QStringLiteral("B0.bmp"), {}, QStringLiteral("0"), {},
                                          QStringLiteral("  Two \t words\u00a0 and a\ttab ")),
                                   record(QStringLiteral("B1.bmp")),
                                   record(QStringLiteral("B2.bmp"), {}, QStringLiteral("0"), {},
                                          QStringLiteral("Caf\u00e9 \u00bd"))});
    for (int i = 11; i <= 14; ++i)
        lines[i] = QStringLiteral("0"); // no control area
    writeMenu(QStringLiteral("corv_names.ini"), lines);
    startPlayer(menu);
    const QString id = activeWindow(title);
    QVERIFY2(!id.isEmpty(), qPrintable(playerOutput()));
    const QRect g = geometry(id);
    const QStringList said = probe(title, {QStringLiteral("list")});
    QVERIFY2(said.contains(QStringLiteral("self 10 ") + title), qPrintable(said.join(QLatin1Char('\n'))));
    QVERIFY(said.contains(QStringLiteral("children %1").arg(names.size())));
    // The window has the keyboard, no button has the focus.
    QVERIFY(said.contains(QStringLiteral("focus 0")));
    const auto kids = children(said);
    QStringList named;
    for (int i = 0; i < kids.size(); ++i) {
        const auto &c = kids[i];
        named << c[QStringLiteral("name")];
        QCOMPARE(c[QStringLiteral("id")], QString::number(i + 1));
        QCOMPARE(c[QStringLiteral("role")], QStringLiteral("43")); // a push button
        QCOMPARE(c[QStringLiteral("action")], QStringLiteral("Press"));
        QCOMPARE(c[QStringLiteral("hit")], QString::number(i + 1));
        const QStringList at = c[QStringLiteral("at")].split(QLatin1Char(','));
        QCOMPARE(at.size(), 4);
        const QRect r = rects.value(i).translated(g.topLeft());
        QCOMPARE(QRect(at[0].toInt(), at[1].toInt(), at[2].toInt(), at[3].toInt()), r);
        // Buttons take the focus, the halves do not.
        const bool half = i >= names.size() - 2 && menu.isEmpty();
        QCOMPARE(c[QStringLiteral("state")], half ? QStringLiteral("0") : QStringLiteral("100000"));
    }
    QCOMPARE(named, names);
}

// The default action of each part does what a click on it does.
void TestPlayer::screenReaderPress_data()
{
    QTest::addColumn<int>("child");
    QTest::addColumn<QStringList>("expected"); // what the recorder wrote
    QTest::addColumn<QString>("shown"); // as expectOutcome() takes it
    const QStringList first{QStringLiteral("cmd \"D:\\tools\\rec.exe\" D:\\docs\\a.txt"), QStringLiteral("cwd D:\\tools")};
    QTest::newRow("program") << 1 << first << QStringLiteral("Player Test");
    QTest::newRow("sub-menu") << 2 << QStringList() << QStringLiteral("Sub Menu");
    QTest::newRow("exit flag") << 3
                               << QStringList{QStringLiteral("cmd \"D:\\TOOLS\\rec.exe\" second"), QStringLiteral("cwd D:\\TOOLS")}
                               << QString();
    QTest::newRow("no command") << 6 << QStringList() << QString();
    QTest::newRow("Minimise") << 8 << QStringList() << QStringLiteral("minimised");
    QTest::newRow("Close") << 9 << QStringList() << QString();
}

void TestPlayer::screenReaderPress()
{
    QFETCH(int, child);
    QFETCH(QStringList, expected);
    QFETCH(QString, shown);
    startPlayer();
    QVERIFY(!activeWindow(QStringLiteral("Player Test")).isEmpty());
    const QStringList said = probe(QStringLiteral("Player Test"), {QStringLiteral("press:%1").arg(child)});
    QCOMPARE(said, QStringList{QStringLiteral("press %1 0x00000000").arg(child)});
    expectOutcome(shown, expected);
}

// The focus as a screen reader follows it: an event as each key moves it,
// the focused button's state and the object's focus, the focus taken to a
// button through the object (its frame drawn, its description shown), and
// the parts of the menu shown now after a sub-menu has replaced the one
// the object was had for.
void TestPlayer::screenReaderFocus()
{
    startPlayer();
    const QString id = activeWindow(QStringLiteral("Player Test"));
    QVERIFY(!id.isEmpty());
    const QRect g = geometry(id);
    moveTo(QPoint(2, 2));
    QProcess listener;
    startProbe(listener, QStringLiteral("Player Test"), {QStringLiteral("events:2500"), QStringLiteral("list")});
    QString heard;
    QElapsedTimer t;
    t.start();
    while (!heard.contains(QLatin1String("listening")) && t.elapsed() < 20000) {
        listener.waitForReadyRead(200);
        heard += QString::fromUtf8(listener.readAllStandardOutput());
    }
    QVERIFY2(heard.contains(QLatin1String("listening")), qPrintable(heard));
    QVERIFY(pressKeys({QStringLiteral("Tab"), QStringLiteral("Tab")}));
    QVERIFY(listener.waitForFinished(20000));
    heard += QString::fromUtf8(listener.readAllStandardOutput());
    QStringList said = heard.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(said.filter(QStringLiteral("event ")), QStringList({QStringLiteral("event focus 1"), QStringLiteral("event focus 2")}));
    QVERIFY(said.contains(QStringLiteral("focus 2")));
    auto kids = children(said);
    QCOMPARE(kids.size(), 9);
    QCOMPARE(kids[0][QStringLiteral("state")], QStringLiteral("100000"));
    QCOMPARE(kids[1][QStringLiteral("state")], QStringLiteral("100004")); // focusable, focused

    // Taken to the fourth button: as if the keys had brought it there.
    const QRect text(120, 150, 190, 80);
    const QImage shown2 = settledScreen().copy(g);
    said = probe(QStringLiteral("Player Test"), {QStringLiteral("select:4"), QStringLiteral("list")});
    QVERIFY(said.contains(QStringLiteral("select 4 0x00000000")));
    QVERIFY(said.contains(QStringLiteral("focus 4")));
    const QImage shown4 = settledScreen().copy(g);
    const QRect b1(20, 46, 60, 20), b3(20, 98, 60, 20);
    const auto picture = [&](const char *name) {
        return QImage(m_menu + QLatin1Char('/') + QLatin1String(name)).convertToFormat(QImage::Format_RGB32);
    };
    QCOMPARE(differentPixels(shown4.copy(b1), picture("B1.bmp")), 0);
    QCOMPARE(differentPixels(shown4.copy(b3), framed(picture("B3.bmp"))), 0);
    QVERIFY(differentPixels(shown4.copy(text), shown2.copy(text)) > 0);
    QCOMPARE(pressKeys({QStringLiteral("shift+Tab"), QStringLiteral("Return")}), true); // the third button: runs, then closes
    QCOMPARE(playerExit(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!recorded().isEmpty(), 10000);
    QCOMPARE(recorded().first(), QStringLiteral("cmd \"D:\\TOOLS\\rec.exe\" second"));

    // One object across a change of menu.
    startPlayer();
    QVERIFY(!activeWindow(QStringLiteral("Player Test")).isEmpty());
    said = probe(QStringLiteral("Player Test"),
                 {QStringLiteral("press:2"), QStringLiteral("title:Sub Menu"), QStringLiteral("list")});
    QVERIFY2(said.contains(QStringLiteral("title Sub Menu")), qPrintable(said.join(QLatin1Char('\n'))));
    QVERIFY(said.contains(QStringLiteral("self 10 Sub Menu")));
    kids = children(said);
    QStringList named;
    for (const auto &c : kids)
        named << c[QStringLiteral("name")];
    QCOMPARE(named, QStringList({QStringLiteral("Back"), QStringLiteral("Minimise"), QStringLiteral("Close")}));
    QVERIFY(said.contains(QStringLiteral("focus 0"))); // a new menu starts without focus
}

// The accessible object by itself, in the process that holds it: its
// interfaces and reference counts, its answers, and once its window has
// gone an error from every call instead of a look at what was the window's.
void TestPlayer::accessibleObjectAlone()
{
    QProcess p;
    p.setProcessEnvironment(m_env);
    p.start(m_wine, {qEnvironmentVariable("CV_ACCOBJECT_EXE")});
    QVERIFY(p.waitForFinished(60000));
    const int code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    const QString out = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    QVERIFY2(code == 0, qPrintable(out));
    QVERIFY2(QRegularExpression(QStringLiteral("^checks \\d+ failed 0$")).match(out).hasMatch(), qPrintable(out));
}

// A start menu that cannot be shown: its message, then exit status 1.
void TestPlayer::badStartMenu_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content"); // empty: no such file
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("fifo"); // a name made a real named pipe first
    QStringList damaged = menuLines(QStringLiteral("X"), QStringLiteral("Back.bmp"), 0, 0,
                                    {record(QStringLiteral("B0.bmp"))});
    damaged[16] = QStringLiteral("big"); // the text size
    QTest::newRow("missing") << QStringLiteral("corv_none.ini") << QByteArray() << QStringLiteral("INI File not found.") << QString();
    QTest::newRow("damaged") << QStringLiteral("corv_dmg.ini") << crlf(damaged)
                             << QStringLiteral("The menu \"corv_dmg.ini\" cannot be shown: line 17: reading stops "
                                               "here: expected the text size")
                             << QString();
    QTest::newRow("not a menu") << QStringLiteral("corv_txt.ini") << QByteArray("[autorun]\r\nopen=x.exe\r\n")
                                << QStringLiteral("is not a menu file") << QString();
    QList<QStringList> many;
    for (int i = 0; i < 21; ++i)
        many << record(QStringLiteral("B0.bmp"));
    QTest::newRow("21 records") << QStringLiteral("corv_21.ini")
                                << crlf(menuLines(QStringLiteral("X"), QStringLiteral("Back.bmp"), 0, 0, many))
                                << QStringLiteral("line 132: a menu holds at most 20 buttons") << QString();
    QTest::newRow("background missing")
        << QStringLiteral("corv_nobg.ini")
        << crlf(menuLines(QStringLiteral("X"), QStringLiteral("Gone.bmp"), 0, 0, {record(QStringLiteral("B0.bmp"))}))
        << QStringLiteral("\"Gone.bmp\" is not in the program directory") << QString();
    QTest::newRow("background oversized")
        << QStringLiteral("corv_huge.ini")
        << crlf(menuLines(QStringLiteral("X"), QStringLiteral("Huge.bmp"), 0, 0, {record(QStringLiteral("B0.bmp"))}))
        << QStringLiteral("\"Huge.bmp\" is 20000 x 20000 pixels, larger than a bitmap may be") << QString();
    QTest::newRow("background is a PNG")
        << QStringLiteral("corv_png.ini")
        << crlf(menuLines(QStringLiteral("X"), QStringLiteral("Pic.bmp"), 0, 0, {record(QStringLiteral("B0.bmp"))}))
        << QStringLiteral("\"Pic.bmp\" is not a BMP bitmap but a PNG picture") << QString();
    QTest::newRow("background cut short")
        << QStringLiteral("corv_cut.ini")
        << crlf(menuLines(QStringLiteral("X"), QStringLiteral("Cut.bmp"), 0, 0, {record(QStringLiteral("B0.bmp"))}))
        << QStringLiteral("\"Cut.bmp\" is a BMP bitmap that cannot be decoded") << QString();
    // Bitmaps the shared decoder refuses, as the check does, in its words.
    const QString undecodable = QStringLiteral("is a BMP bitmap that cannot be decoded (damaged or cut short, or too "
                                               "little memory)");
    QTest::newRow("background's bit fields overlap")
        << QStringLiteral("corv_fields.ini")
        << crlf(menuLines(QStringLiteral("X"), QStringLiteral("Fields.bmp"), 0, 0, {record(QStringLiteral("B0.bmp"))}))
        << QStringLiteral("\"Fields.bmp\" ") + undecodable << QString();
    QTest::newRow("background's palette of 0x7FFFFFFF")
        << QStringLiteral("corv_palette.ini")
        << crlf(menuLines(QStringLiteral("X"), QStringLiteral("Palette.bmp"), 0, 0, {record(QStringLiteral("B0.bmp"))}))
        << QStringLiteral("\"Palette.bmp\" ") + undecodable << QString();
    QTest::newRow("background's RLE8 cut short")
        << QStringLiteral("corv_rle.ini")
        << crlf(menuLines(QStringLiteral("X"), QStringLiteral("Rle.bmp"), 0, 0, {record(QStringLiteral("B0.bmp"))}))
        << QStringLiteral("\"Rle.bmp\" ") + undecodable << QString();
    // Named pipes are refused without waiting on them.
    QTest::newRow("start menu is a named pipe")
        << QStringLiteral("corv_pipe.ini") << QByteArray() << QStringLiteral("The menu \"corv_pipe.ini\" cannot be read")
        << QStringLiteral("corv_pipe.ini");
    QTest::newRow("background is a named pipe")
        << QStringLiteral("corv_pipebg.ini")
        << crlf(menuLines(QStringLiteral("X"), QStringLiteral("Pipe.bmp"), 0, 0, {record(QStringLiteral("B0.bmp"))}))
        << QStringLiteral("\"Pipe.bmp\" cannot be read") << QStringLiteral("Pipe.bmp");
}

void TestPlayer::badStartMenu()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    QFETCH(QString, fifo);
    if (!content.isEmpty())
        writeFile(m_menu, name, content);
    if (!fifo.isEmpty() && !QFileInfo::exists(m_menu + QLatin1Char('/') + fifo))
        QVERIFY(makeFifo(m_menu + QLatin1Char('/') + fifo));
    writeFile(m_menu, QStringLiteral("Huge.bmp"), bmpHeaderOnly(20000, 20000));
    writeFile(m_menu, QStringLiteral("Pic.bmp"), pictureBytes(8, 8, "PNG"));
    writeFile(m_menu, QStringLiteral("Cut.bmp"), patternBmp(64, 64, 9).left(2000));
    writeFile(m_menu, QStringLiteral("Fields.bmp"),
              BmpFile{8, 8, 32, 3, 40, {}, -1, {0x00FF0000, 0x00FFFF00, 0x000000FF}, -1, QByteArray(8 * 8 * 4, '\x40')}
                  .bytes());
    writeFile(m_menu, QStringLiteral("Palette.bmp"),
              BmpFile{8, 8, 8, 0, 40, {qRgb(1, 2, 3)}, 0x7FFFFFFF, {}, -1, QByteArray(8 * 8, '\0')}.bytes());
    QByteArray runs;
    for (int row = 0; row < 4; ++row) // 4 of 64 rows, no end mark
        runs += QByteArray("\x40\x00\x00\x00", 4);
    writeFile(m_menu, QStringLiteral("Rle.bmp"), BmpFile{64, 64, 8, 1, 40, {qRgb(9, 9, 9)}, -1, {}, -1, runs}.bytes());
    startPlayer(name);
    QVERIFY(dismissMessage());
    QCOMPARE(playerExit(), 1);
    const QString said = playerOutput();
    QVERIFY2(said.contains(message), qPrintable(said));
    // A bitmap the player refuses, the check refuses in the same words.
    if (message.endsWith(QLatin1String("too little memory)"))) {
        int code = -1;
        const QString check = run(qEnvironmentVariable("CV_EXE"), {QStringLiteral("--check"), QStringLiteral("--dir"), m_menu},
                                  30000, &code);
        QCOMPARE(code, 1);
        QVERIFY2(check.contains(name + QStringLiteral(":4: error: the background bitmap ") + message), qPrintable(check));
    }
}

// A bitmap with an alpha channel is drawn opaque, each pixel in its own
// colour, as the editor's drawing shows it: the alpha of the background
// runs from clear to opaque across it, that of the button the other way.
void TestPlayer::alphaDrawnOpaque()
{
    auto translucent = [](int w, int h, bool rising) {
        QList<QList<quint32>> rows;
        for (int y = h - 1; y >= 0; --y) { // bottom up
            QList<quint32> row;
            for (int x = 0; x < w; ++x) {
                const quint32 a = quint32(rising ? x * 255 / (w - 1) : 255 - x * 255 / (w - 1));
                row << (a << 24 | quint32((x * 3) & 255) << 16 | quint32((y * 2) & 255) << 8 | quint32((x ^ y) & 255));
            }
            rows << row;
        }
        return BmpFile{w, h, 32, 3, 108, {}, -1, {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}, -1,
                       bmpRows(32, rows)}.bytes();
    };
    writeFile(m_menu, QStringLiteral("Alpha.bmp"), translucent(320, 240, true));
    writeFile(m_menu, QStringLiteral("AlphaB.bmp"), translucent(60, 20, false));
    writeMenu(QStringLiteral("corv_alpha.ini"),
              menuLines(QStringLiteral("Alpha Test"), QStringLiteral("Alpha.bmp"), 0, 0,
                        {record(QStringLiteral("AlphaB.bmp"), QStringLiteral("\\tools\\rec.exe"))}));
    startPlayer(QStringLiteral("corv_alpha.ini"));
    const QString id = waitWindow(QStringLiteral("Alpha Test"));
    QVERIFY2(!id.isEmpty(), qPrintable(playerOutput()));
    const QRect g = geometry(id);
    moveTo(QPoint(2, 2));
    const QImage shot = settledScreen().copy(g);
    const QString png = m_tmp.filePath(QStringLiteral("alpha.png"));
    int code = -1;
    const QString out = run(qEnvironmentVariable("CV_EXE"),
                            {QStringLiteral("--render"), QStringLiteral("corv_alpha.ini"), png, QStringLiteral("--dir"), m_menu},
                            30000, &code);
    QVERIFY2(code == 0, qPrintable(out));
    const QImage render = QImage(png).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(render.size(), shot.size());
    const QRect text(120, 150, 190, 80), control(248, 2, 64, 24), button(20, 20, 60, 20);
    int differ = 0, notOwn = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            if (text.contains(x, y) || control.contains(x, y))
                continue;
            differ += shot.pixel(x, y) != render.pixel(x, y);
            // The picture's own colour, whatever its alpha.
            const QPoint at = button.contains(x, y) ? QPoint(x - button.x(), y - button.y()) : QPoint(x, y);
            const QRgb own = qRgb((at.x() * 3) & 255, (at.y() * 2) & 255, (at.x() ^ at.y()) & 255);
            notOwn += shot.pixel(x, y) != own;
        }
    if (differ || notOwn)
        shot.save(m_tmp.filePath(QStringLiteral("alpha-player.png")));
    QCOMPARE(differ, 0);
    QCOMPARE(notOwn, 0);
}

// A sub-menu that cannot be shown, or a command that cannot be started:
// a message naming it, and the menu stays.
void TestPlayer::badSubMenuAndFailedCommand_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QString>("message"); // a whole line of it, or its start when it ends in ": "
    QTest::newRow("damaged sub-menu") << QString() << QStringLiteral("Player Test") << QPoint(50, 108)
                                      << QStringLiteral("The menu \"corv_bad.ini\" cannot be shown: line 6: reading stops "
                                                        "here: ");
    QTest::newRow("missing program")
        << QString() << QStringLiteral("Player Test") << QPoint(50, 134)
        << QStringLiteral("\"D:\\tools\\missing.exe\" cannot be started: it is not on the disc");
    QTest::newRow("missing sub-menu")
        << QStringLiteral("corv_miss.ini") << QStringLiteral("Missing") << QPoint(50, 30)
        << QStringLiteral("INI File not found. The menu \"corv_gone.ini\" is not in the program directory");
    QTest::newRow("program in a missing folder")
        << QStringLiteral("corv_miss.ini") << QStringLiteral("Missing") << QPoint(50, 56)
        << QStringLiteral("\"D:\\nodir\\deep\\x.exe\" cannot be started: the folder \"D:\\nodir\" is not on the disc");
    QTest::newRow("document in a missing folder of the program directory")
        << QStringLiteral("corv_miss.ini") << QStringLiteral("Missing") << QPoint(50, 82)
        << QStringLiteral("\"D:\\menu\\gone\\a.txt\" cannot be started: the folder \"D:\\menu\\gone\" is not on the disc");
}

void TestPlayer::badSubMenuAndFailedCommand()
{
    QFETCH(QString, menu);
    QFETCH(QString, caption);
    QFETCH(QPoint, at);
    QFETCH(QString, message);
    writeMenu(QStringLiteral("corv_miss.ini"),
              menuLines(QStringLiteral("Missing"), QStringLiteral("Back.bmp"), 0, 0,
                        {record(QStringLiteral("B0.bmp"), QStringLiteral("corv_gone.ini")),
                         record(QStringLiteral("B1.bmp"), QStringLiteral("\\nodir\\deep\\x.exe")),
                         record(QStringLiteral("B2.bmp"), QStringLiteral("%gone\\a.txt"))}));
    startPlayer(menu);
    const QString id = waitWindow(caption);
    QVERIFY2(!id.isEmpty(), qPrintable(playerOutput()));
    const QRect g = geometry(id);
    clickAt(g.topLeft() + at);
    QVERIFY(dismissMessage());
    QVERIFY(!waitWindow(caption, 3000).isEmpty());
    QCOMPARE(geometry(id), g);
    QCOMPARE(m_player->state(), QProcess::Running);
    const QStringList said = playerOutput().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(said.size(), 1);
    if (message.endsWith(QLatin1String(": ")))
        QVERIFY2(said.first().startsWith(message), qPrintable(said.first()));
    else
        QCOMPARE(said.first().trimmed(), message);
}

// The menu's Windows-1252 texts and names read the same whatever the code
// page of Windows is: the caption, the description drawn in the text area,
// a program and a document whose names hold letters outside ASCII, and an
// argument that names the document.
void TestPlayer::everyCodePage_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("codePage");
    QTest::newRow("Western") << QStringLiteral("C.UTF-8") << QStringLiteral("1252");
    QTest::newRow("Russian") << QStringLiteral("ru_RU.UTF-8") << QStringLiteral("1251");
    QTest::newRow("Japanese") << QStringLiteral("ja_JP.UTF-8") << QStringLiteral("932");
}

void TestPlayer::everyCodePage()
{
    QFETCH(QString, locale);
    QFETCH(QString, codePage);
    const QString caption = QStringLiteral("D\u00e9j\u00e0 vu \u00e0 la cr\u00e8me");
    const QString program = QStringLiteral("R\u00e9cup\u00e8re.exe");
    const QString document = QStringLiteral("Caf\u00e9 \u00bd.cvdoc");
    const QString folder = QStringLiteral("Donn\u00e9es");
    QVERIFY(QDir().mkpath(m_cd + QLatin1Char('/') + folder));
    writeFile(m_cd + QLatin1Char('/') + folder, document, "un document\r\n");
    if (!QFileInfo::exists(m_cd + QLatin1Char('/') + folder + QLatin1Char('/') + program))
        QVERIFY(QFile::copy(m_cd + QStringLiteral("/tools/rec.exe"), m_cd + QLatin1Char('/') + folder + QLatin1Char('/') + program));
    const QString docPath = QLatin1Char('\\') + folder + QLatin1Char('\\') + document;
    QStringList lines = menuLines(caption, QStringLiteral("Back.bmp"), 0, 0,
                                  {record(QStringLiteral("B0.bmp"), QLatin1Char('\\') + folder + QLatin1Char('\\') + program,
                                          QStringLiteral("0"), QStringLiteral("%CD%:") + docPath,
                                          QStringLiteral("\u00c0 la carte: \u20ac 5 \u2013 \u00c6r\u00f8\u2122 \u0153uvre")),
                                   record(QStringLiteral("B1.bmp"), docPath, QStringLiteral("0"), {},
                                          QStringLiteral("\u00c9t\u00e9 \u00bd"))});
    QStringEncoder to1252("windows-1252");
    QByteArray bytes;
    for (const QString &l : lines)
        bytes += QByteArray(to1252(l)) + "\r\n";
    QVERIFY(!to1252.hasError());
    writeFile(m_menu, QStringLiteral("corv_lang.ini"), bytes);

    startPlayer(QStringLiteral("corv_lang.ini"), locale);
    const QString id = waitWindow(caption);
    QVERIFY2(!id.isEmpty(), qPrintable(playerOutput()));
    const QRect g = geometry(id);
    const QString props = run(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_WM_NAME")}, 10000);
    QVERIFY2(props.contains(QStringLiteral("= \"") + caption + QLatin1Char('"')), qPrintable(props));

    // The description as drawn under the Western code page.
    const QRect text(120, 150, 190, 80);
    moveTo(g.topLeft() + QPoint(50, 30));
    const QImage drawn = settledScreen().copy(g).copy(text);
    if (locale.startsWith(QLatin1String("C")))
        m_westernText = drawn;
    QVERIFY(!m_westernText.isNull());
    if (differentPixels(drawn, m_westernText))
        drawn.save(m_tmp.filePath(QStringLiteral("text-%1.png").arg(codePage)));
    QCOMPARE(differentPixels(drawn, m_westernText), 0);

    // The program starts with the document as its argument, in its folder,
    // and runs under the code page asked for.
    QFile rec(m_cd + QLatin1Char('/') + folder + QStringLiteral("/rec.out"));
    rec.remove();
    clickAt(g.topLeft() + QPoint(50, 30));
    QTRY_VERIFY_WITH_TIMEOUT(rec.size() > 0, 10000);
    QTest::qWait(300);
    QVERIFY(rec.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(rec.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
             QStringList({QStringLiteral("cmd \"D:\\") + folder + QLatin1Char('\\') + program + QStringLiteral("\" D:") + docPath,
                          QStringLiteral("cwd D:\\") + folder}));
    QFile acp(m_cd + QLatin1Char('/') + folder + QStringLiteral("/acp.out"));
    QVERIFY(acp.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromLatin1(acp.readAll().trimmed()), codePage);

    // The document opens with the program the system has for its kind
    // (the recorder, registered for ".cvdoc"), which gets its name.
    if (!m_docTypeRegistered) {
        for (const QStringList &key : {QStringList{QStringLiteral("HKCR\\.cvdoc"), QStringLiteral("cvdocfile")},
                                       QStringList{QStringLiteral("HKCR\\cvdocfile\\shell\\open\\command"),
                                                   QStringLiteral("\"D:\\tools\\rec.exe\" \"%1\"")}}) {
            QProcess reg;
            reg.setProcessEnvironment(m_env);
            reg.start(m_wine, {QStringLiteral("reg"), QStringLiteral("add"), key[0], QStringLiteral("/ve"), QStringLiteral("/d"),
                               key[1], QStringLiteral("/f")});
            QVERIFY(reg.waitForFinished(30000));
            QCOMPARE(reg.exitCode(), 0);
        }
        m_docTypeRegistered = true;
    }
    QFile::remove(m_cd + QStringLiteral("/tools/rec.out"));
    clickAt(g.topLeft() + QPoint(50, 56));
    QTRY_VERIFY_WITH_TIMEOUT(recorded().size() >= 2 || playerOutput().contains(QLatin1String("cannot")), 20000);
    QTest::qWait(300);
    QVERIFY2(!playerOutput().contains(QLatin1String("cannot")), qPrintable(playerOutput()));
    QCOMPARE(recorded().first(), QStringLiteral("cmd \"D:\\tools\\rec.exe\" \"D:") + docPath + QLatin1Char('"'));
    QCOMPARE(m_player->state(), QProcess::Running);
}

// A second start while a player of the menu directory runs, or while it
// still starts, ends with status 0 and leaves the one player's window at
// the front, restored when it was minimised.
void TestPlayer::secondStart_data()
{
    QTest::addColumn<bool>("together");
    QTest::addColumn<bool>("minimised");
    QTest::newRow("while shown") << false << false;
    QTest::newRow("while minimised") << false << true;
    QTest::newRow("both at once") << true << false;
}

void TestPlayer::secondStart()
{
    QFETCH(bool, together);
    QFETCH(bool, minimised);
    startPlayer();
    if (!together) {
        const QString id = waitWindow(QStringLiteral("Player Test"));
        QVERIFY(!id.isEmpty());
        if (minimised) {
            clickAt(geometry(id).topLeft() + QPoint(260, 14));
            QVERIFY(windowGone(QStringLiteral("Player Test")));
        }
        moveTo(QPoint(2, 2));
    }
    QProcess second;
    second.setProcessEnvironment(m_env);
    second.start(m_wine, {QStringLiteral("D:\\menu\\corvplay.exe")});
    QVERIFY(second.waitForStarted());
    // One of the two ends, with status 0; the other plays.
    QElapsedTimer t;
    t.start();
    while (second.state() != QProcess::NotRunning && m_player->state() != QProcess::NotRunning && t.elapsed() < 30000)
        QTest::qWait(100);
    QProcess *ended = second.state() == QProcess::NotRunning ? &second : m_player;
    QProcess *plays = ended == &second ? m_player : &second;
    QVERIFY(ended->state() == QProcess::NotRunning);
    if (!together)
        QCOMPARE(ended, &second);
    QCOMPARE(ended->exitStatus(), QProcess::NormalExit);
    QCOMPARE(ended->exitCode(), 0);
    const QString id = waitWindow(QStringLiteral("Player Test"));
    QVERIFY(!id.isEmpty());
    QTest::qWait(500);
    QCOMPARE(plays->state(), QProcess::Running);
    const QStringList windows = xdo({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                     QStringLiteral("^Player Test$")})
                                    .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(windows, QStringList{id});
    QTRY_COMPARE_WITH_TIMEOUT(xdo({QStringLiteral("getactivewindow")}), id, 5000);
    if (plays == &second) {
        xdo({QStringLiteral("key"), QStringLiteral("Escape")});
        if (!second.waitForFinished(3000))
            second.kill();
        second.waitForFinished(3000);
    }
}

// A menu larger than the 1024 x 768 screen is shown whole on it, scaled
// down with its aspect kept, where its screen position puts the scaled
// window; its buttons, text area and control area are drawn and answer
// where the scale puts them. It shows as the test run shows it on a
// target screen of that size. A menu that fits is shown pixel for pixel.
// Everything of the menu lies where a 1024 x 768 screen would cut it off.
void TestPlayer::fittedOntoScreen_data()
{
    QTest::addColumn<QSize>("background");
    QTest::addColumn<int>("position");
    QTest::addColumn<QRect>("window");
    QTest::newRow("1200 x 900, centred") << QSize(1200, 900) << 0 << QRect(0, 0, 1024, 768);
    QTest::newRow("1600 x 900, bottom right") << QSize(1600, 900) << 4 << QRect(0, 192, 1024, 576);
    QTest::newRow("1000 x 700 fits: not scaled") << QSize(1000, 700) << 0 << QRect(12, 34, 1000, 700);
}

void TestPlayer::fittedOntoScreen()
{
    QFETCH(QSize, background);
    QFETCH(int, position);
    QFETCH(QRect, window);
    const int w = background.width(), h = background.height();
    // The menu's parts in its own pixels: button 0 (60 x 20) and button 1
    // below it, the control area (its halves 40 wide), the text area.
    const QRect button0(w - 150, h - 200, 60, 20), control(w - 90, h - 40, 80, 30), text(w - 500, h - 170, 330, 120);
    const QString back = QStringLiteral("Fit%1x%2.bmp").arg(w).arg(h);
    writeFile(m_menu, back, blocksBmp(w, h, 0));
    writeFile(m_menu, QStringLiteral("FitB0.bmp"), blocksBmp(60, 20, 1));
    writeFile(m_menu, QStringLiteral("FitB1.bmp"), blocksBmp(60, 20, 2));
    QStringList lines = menuLines(QStringLiteral("Fit Test"), back, position, 0,
                                  {record(QStringLiteral("FitB0.bmp"), QStringLiteral("\\tools\\rec.exe"), QStringLiteral("0"),
                                          QStringLiteral("fit"), QStringLiteral("Records its command line")),
                                   record(QStringLiteral("FitB1.bmp"), QString(), QStringLiteral("0"), {},
                                          QStringLiteral("Closes"))});
    lines[6] = QString::number(button0.top());
    lines[7] = QString::number(button0.left());
    lines[11] = QString::number(control.left());
    lines[12] = QString::number(control.top());
    lines[13] = QString::number(control.right() + 1);
    lines[14] = QString::number(control.bottom() + 1);
    lines[23] = QString::number(text.left());
    lines[24] = QString::number(text.top());
    lines[25] = QString::number(text.right() + 1);
    lines[26] = QString::number(text.bottom() + 1);
    writeMenu(QStringLiteral("corv_fit.ini"), lines);

    // The scale that fits the menu on the screen, and a part of the menu
    // where it shows on the window.
    const double scale = std::min({1.0, double(kScreen.width()) / w, double(kScreen.height()) / h});
    const auto shown = [&](const QRect &r) {
        return QRect(QPoint(int(std::floor(r.left() * scale)), int(std::floor(r.top() * scale))),
                     QPoint(int(std::ceil((r.right() + 1) * scale)) - 1, int(std::ceil((r.bottom() + 1) * scale)) - 1));
    };

    startPlayer(QStringLiteral("corv_fit.ini"));
    const QString id = waitWindow(QStringLiteral("Fit Test"));
    QVERIFY2(!id.isEmpty(), qPrintable(playerOutput()));
    const QRect g = geometry(id);
    QCOMPARE(g, window);
    QVERIFY(QRect(QPoint(0, 0), kScreen).contains(g));
    // The aspect kept, to the pixel the sizes are rounded to.
    QVERIFY2(qAbs(g.width() * h - g.height() * w) <= std::max(w, h), qPrintable(QStringLiteral("%1 x %2").arg(g.width()).arg(g.height())));

    // The pixels outside the text area, as the test run on a target screen
    // of 1024 x 768 draws them. It plays on a screen of its own, larger
    // than its framed window, with no window manager to move it.
    moveTo(g.topLeft() + QPoint(5, 5));
    const QImage shot = settledScreen().copy(g);
    if (!m_wideX) {
        m_wideX = new QProcess;
        m_wideDisplay = QString::fromLatin1(startXServer(*m_wideX, QStringLiteral("1280x1024x24")));
        QVERIFY2(!m_wideDisplay.isEmpty(), "Xvfb did not start");
    }
    QTemporaryDir runtime;
    QProcessEnvironment env = m_env;
    forXClient(env);
    env.insert(QStringLiteral("DISPLAY"), m_wideDisplay);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    const auto xdoWide = [&](const QStringList &args) {
        QProcess x;
        x.setProcessEnvironment(env);
        x.start(QStringLiteral("xdotool"), args);
        x.waitForFinished(10000);
        return QString::fromLocal8Bit(x.readAllStandardOutput()).trimmed();
    };
    QProcess play;
    play.setProcessEnvironment(env);
    play.start(qEnvironmentVariable("CV_EXE"), {QStringLiteral("--play"), QStringLiteral("corv_fit.ini"), QStringLiteral("--dir"),
                                                m_menu, QStringLiteral("--cd-root"), m_cd, QStringLiteral("--screen"),
                                                QStringLiteral("1024x768")});
    QVERIFY(play.waitForStarted());
    const QString title = QStringLiteral("^Test run on a 1024 x 768 screen: Fit Test$");
    QString runId;
    QElapsedTimer t;
    t.start();
    while (runId.isEmpty() && t.elapsed() < 20000 && !play.waitForFinished(100))
        runId = xdoWide({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), title})
                    .section(QLatin1Char('\n'), 0, 0);
    QVERIFY2(!runId.isEmpty(), qPrintable(QString::fromLocal8Bit(play.readAllStandardError())));
    const QRect run = cvtest::shellGeometry(xdoWide({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), runId}));
    QCOMPARE(run.size(), kScreen);
    // A click on the strip at the menu's foot takes the note of the fit away.
    const QPoint foot = run.topLeft() + g.topLeft() + QPoint(g.width() / 2, g.height() - 4);
    xdoWide({QStringLiteral("mousemove"), QString::number(foot.x()), QString::number(foot.y())});
    QThread::msleep(150);
    xdoWide({QStringLiteral("click"), QStringLiteral("1")});
    const QPoint rest = run.topLeft() + g.topLeft() + QPoint(5, 5);
    xdoWide({QStringLiteral("mousemove"), QString::number(rest.x()), QString::number(rest.y())});
    const QImage drawn = cvtest::settledScreen(m_wideDisplay, 150).copy(run).copy(g);
    play.kill();
    play.waitForFinished(3000);
    // Outside the text area and the pixels blended with it.
    const QRect skip = shown(text).adjusted(-2, -2, 2, 2);
    // Scaled, both blend the same four pixels for each one; they differ
    // by rounding, and on a ring of a pixel round each button, which the
    // test run scales on its own and the player with the background.
    const Apart apart = howFarApart(shot, drawn, skip, 32);
    qInfo("player against the test run: mean difference %.3f, %.4f %% of %d pixels more than 32 apart", apart.mean,
          apart.share * 100, apart.compared);
    const bool close = scale == 1 ? apart.mean == 0 : apart.mean < 0.2 && apart.share < 0.001;
    if (!close) {
        shot.save(m_tmp.filePath(QStringLiteral("fit-player-%1.png").arg(w)));
        drawn.save(m_tmp.filePath(QStringLiteral("fit-testrun-%1.png").arg(w)));
    }
    QVERIFY2(close, qPrintable(QStringLiteral("mean difference %1, %2 % of the pixels more than 32 apart")
                                   .arg(apart.mean).arg(apart.share * 100)));

    // The description of the button under the pointer, where the scale
    // puts the button; the default text again off it.
    const QImage idle = shot.copy(shown(text));
    moveTo(g.topLeft() + shown(button0).center());
    const QImage over = settledScreen().copy(g).copy(shown(text));
    QVERIFY(differentPixels(over, idle) > 0);
    moveTo(g.topLeft() + QPoint(5, 5));
    QCOMPARE(differentPixels(settledScreen().copy(g).copy(shown(text)), idle), 0);

    // The focus's two frames, sharp lines of a pixel just inside the
    // button where it shows.
    xdo({QStringLiteral("key"), QStringLiteral("Tab")});
    const QImage focused = settledScreen().copy(g).copy(shown(button0));
    int notFramed = 0;
    for (int y = 0; y < focused.height(); ++y)
        for (int x = 0; x < focused.width(); ++x) {
            const int ring = std::min({x, y, focused.width() - 1 - x, focused.height() - 1 - y});
            if (ring < cv::core::kFocusRings)
                notFramed += (focused.pixel(x, y) & 0xffffff) != (ring == 0 ? 0u : 0xffffffu);
        }
    if (notFramed)
        focused.save(m_tmp.filePath(QStringLiteral("fit-focus-%1.png").arg(w)));
    QCOMPARE(notFramed, 0);

    // A screen reader finds button 0 and the closing half where they show,
    // and each by a hit test at its middle.
    const auto kids = children(probe(QStringLiteral("Fit Test"), {QStringLiteral("list")}));
    QCOMPARE(kids.size(), 4); // the two buttons, the two halves
    const QRect closeHalf = shown(control.adjusted(40, 0, 0, 0));
    for (const auto &[child, r] : {std::pair{0, shown(button0)}, std::pair{3, closeHalf}}) {
        const QStringList at = kids[child][QStringLiteral("at")].split(QLatin1Char(','));
        QCOMPARE(at.size(), 4);
        QCOMPARE(QRect(at[0].toInt(), at[1].toInt(), at[2].toInt(), at[3].toInt()), r.translated(g.topLeft()));
        QCOMPARE(kids[child][QStringLiteral("hit")], QString::number(child + 1));
    }

    // The scaled button runs its command, the scaled closing half closes.
    clickAt(g.topLeft() + shown(button0).center());
    QTRY_COMPARE_WITH_TIMEOUT(recorded(), (QStringList{QStringLiteral("cmd \"D:\\tools\\rec.exe\" fit"),
                                                       QStringLiteral("cwd D:\\tools")}),
                              10000);
    QCOMPARE(m_player->state(), QProcess::Running);
    clickAt(g.topLeft() + closeHalf.center());
    QCOMPARE(playerExit(), 0);
}

// The work area is the screen without the bar the window manager keeps
// at its bottom (68 pixels): a menu larger than it is fitted onto it and
// placed there, one that fits it stands where its screen position puts it,
// moved off the bar as little as that takes.
void TestPlayer::keptOnWorkArea_data()
{
    QTest::addColumn<QSize>("background");
    QTest::addColumn<int>("position");
    QTest::addColumn<QRect>("window");
    // 0.7778 of 1200 x 900 is 933 x 700: centred on the screen at 46, 34,
    // then up onto the work area.
    QTest::newRow("1200 x 900, centred") << QSize(1200, 900) << 0 << QRect(46, 0, 933, 700);
    // It fits the screen, not the work area: 946 x 700.
    QTest::newRow("1000 x 740, centred") << QSize(1000, 740) << 0 << QRect(39, 0, 946, 700);
    QTest::newRow("1000 x 600 fits, bottom right") << QSize(1000, 600) << 4 << QRect(24, 100, 1000, 600);
}

void TestPlayer::keptOnWorkArea()
{
    QFETCH(QSize, background);
    QFETCH(int, position);
    QFETCH(QRect, window);
    struct Restore {
        TestPlayer *t;
        ~Restore()
        {
            t->stopPlayer();
            t->useBar(false);
        }
    } restore{this};
    QVERIFY2(useBar(true), "the window manager does not keep its bar");
    const QString back = QStringLiteral("Work%1x%2.bmp").arg(background.width()).arg(background.height());
    writeFile(m_menu, back, blocksBmp(background.width(), background.height(), 0));
    writeMenu(QStringLiteral("corv_work.ini"),
              menuLines(QStringLiteral("Work Area"), back, position, 0, {record(QStringLiteral("B0.bmp"))}));
    startPlayer(QStringLiteral("corv_work.ini"));
    const QString id = waitWindow(QStringLiteral("Work Area"));
    QVERIFY2(!id.isEmpty(), qPrintable(playerOutput()));
    QCOMPARE(geometry(id), window);
}

QTEST_GUILESS_MAIN(TestPlayer)
#include "tst_player.moc"
