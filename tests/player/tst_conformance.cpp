// One table of menus, each fed to every front end: the check, the drawing
// of --render, the test run (--play) and corvplay.exe under Wine. Each row
// expects one answer from all of them: the menu refused, at the same line
// and with the same words (the check's, after each front end's lead-in);
// or shown, with the same pixels outside the text area, in the same place,
// a click on a button starting the same target with the same argument and
// ending the menu or not alike. A menu larger than the screen is fitted
// onto it by the player, and the test run plays it on a target screen of
// the screen's size: the two show it at the same place, scaled alike. Rows whose values the menu cannot follow
// name the menu it shows instead, which every front end must draw alike.
//
// One X server and one Wine prefix serve the table; each row is a program
// directory of its own on one test CD mapped to D:.

#include "model/menufile/menufile.h"
#include "support/fixtures.h"
#include "support/pictures.h"
#include "support/xserver.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <cmath>

using namespace cvtest;

namespace {

// Records its command line, one line, to rec.out beside itself.
const char kRecorderSource[] = R"(#include <windows.h>
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    char exe[MAX_PATH];
    DWORD n = GetModuleFileNameA(NULL, exe, MAX_PATH);
    while (n > 0 && exe[n - 1] != '\\') --n;
    lstrcpyA(exe + n, "rec.out");
    HANDLE h = CreateFileA(exe, FILE_APPEND_DATA, FILE_SHARE_READ, NULL, OPEN_ALWAYS, 0, NULL);
    DWORD w;
    const char *cl = GetCommandLineA();
    WriteFile(h, cl, lstrlenA(cl), &w, NULL); WriteFile(h, "\n", 1, &w, NULL);
    CloseHandle(h);
    return 0;
}
)";

const QSize kScreen(1024, 768);
// The text area of every row (pixels), left out of the comparison of
// pixels: Qt and GDI draw text each their own way.
const QRect kText(120, 150, 190, 80);
// Where the pointer rests: on the background, on no button or area.
const QPoint kRest(200, 100);

using Edits = QMap<int, QString>; // 1-based line -> its text

QString run(const QString &program, const QStringList &args, const QProcessEnvironment &env, int *code,
            QByteArray *out = nullptr, int timeoutMs = 30000)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
    }
    *code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    if (out)
        *out = p.readAllStandardOutput();
    return QString::fromLocal8Bit(p.readAllStandardError());
}

// A picture whose every pixel differs from its neighbours.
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

// The menu of a row: two buttons (a program on the CD with the row's exit
// flag and argument, and an exit button), the text and control areas at
// their places, then the row's edits.
QStringList rowMenu(const QString &exit, const QString &arg, const Edits &edits, int buttons = 2)
{
    QStringList l = fixedLines();
    l[2] = QStringLiteral("Conformance");
    l[3] = QStringLiteral("Back.bmp");
    l[5] = QStringLiteral("6");
    l[6] = QStringLiteral("20");
    l[7] = QStringLiteral("20");
    l[11] = QStringLiteral("250");
    l[12] = QStringLiteral("4");
    l[13] = QStringLiteral("310");
    l[14] = QStringLiteral("24");
    l[15] = QStringLiteral("Choose a button");
    l[16] = QStringLiteral("12");
    l[20] = QStringLiteral("255");
    l[21] = QStringLiteral("255");
    l[22] = QStringLiteral("255");
    l[23] = QString::number(kText.left());
    l[24] = QString::number(kText.top());
    l[25] = QString::number(kText.right() + 1);
    l[26] = QString::number(kText.bottom() + 1);
    for (int i = 0; i < buttons; ++i) {
        if (i == 0)
            l += record(QStringLiteral("B0.bmp"), QStringLiteral("\\tools\\rec.exe"), exit, arg,
                        QStringLiteral("Records its command line"));
        else
            l += record(QStringLiteral("B1.bmp"), QString(), QStringLiteral("0"), {}, QStringLiteral("Closes"));
    }
    l << QString();
    for (auto it = edits.begin(); it != edits.end(); ++it)
        l[it.key() - 1] = it.value();
    return l;
}

// How many pixels of a and b differ outside `skip` (both of one size).
int differing(const QImage &a, const QImage &b, const QRect &skip, QPoint *first)
{
    if (a.size() != b.size())
        return -1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            if (skip.contains(x, y))
                continue;
            if ((a.pixel(x, y) & 0xffffff) != (b.pixel(x, y) & 0xffffff) && n++ == 0)
                *first = QPoint(x, y);
        }
    return n;
}

// What one front end showed of a menu.
struct Seen {
    bool shown = false;
    QString said;   // refused: its words
    QRect window;   // on the screen
    QImage picture; // the window's pixels on the screen (its visible part, at its place)
    QString argument; // what the click on button 0 passed; null: nothing ran
    bool ended = false; // the click ended the menu
};

// How a window shows a row's menu: its title, where the menu stands in
// it, and a click on the window that takes a note away first (none when
// null).
struct Look {
    QString title = QStringLiteral("Conformance");
    QPoint menuAt, clearAt;
};

} // namespace

class TestConformance : public QObject {
    Q_OBJECT

    QTemporaryDir m_tmp;
    QString m_cd, m_wine, m_wineserver, m_display;
    QProcess *m_xvfb = nullptr;
    QProcessEnvironment m_env, m_qtEnv;
    int m_row = 0;
    QPoint m_button0; // the middle of button 0 of the row's menu, on the menu as shown
    QRect m_fit;      // a menu larger than the screen: where the player fits it there

    QString xdo(const QStringList &args)
    {
        int code = 0;
        QByteArray out;
        run(QStringLiteral("xdotool"), args, m_env, &code, &out, 10000);
        return QString::fromLocal8Bit(out).trimmed();
    }
    QString findWindow(const QString &title)
    {
        const QString id = xdo({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                QLatin1Char('^') + QRegularExpression::escape(title) + QLatin1Char('$')})
                               .section(QLatin1Char('\n'), 0, 0);
        return !id.isEmpty() && id.at(0).isDigit() ? id : QString();
    }
    QRect geometry(const QString &id)
    {
        return cvtest::shellGeometry(xdo({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), id}));
    }
    QImage screen() { return cvtest::grabScreen(m_display); }
    QImage settledScreen() { return cvtest::settledScreen(m_display, 120); }
    void moveTo(QPoint p) { xdo({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())}); }
    void clickAt(QPoint p)
    {
        moveTo(p);
        QThread::msleep(150);
        xdo({QStringLiteral("click"), QStringLiteral("1")});
    }

    // Waits for the window of a process (false when the process ends, or a
    // message box comes, first), looks at it with the pointer at rest,
    // then clicks button 0 and sees what ran; askEnd: waits so long (ms)
    // to see whether the menu ends.
    bool lookAndClick(QProcess &p, Seen &s, const std::function<QString()> &ran, int askEnd, const Look &look = Look())
    {
        QString id;
        QElapsedTimer t;
        t.start();
        while (id.isEmpty() && t.elapsed() < 20000) {
            id = findWindow(look.title);
            if (id.isEmpty()) {
                // A process that ended has its state told only by a wait.
                if (p.waitForFinished(100) || !findWindow(QStringLiteral("Corvela Graphic")).isEmpty())
                    return false;
            }
        }
        if (id.isEmpty())
            return false;
        s.shown = true;
        s.window = geometry(id);
        if (!look.clearAt.isNull())
            clickAt(s.window.topLeft() + look.clearAt);
        moveTo(s.window.topLeft() + look.menuAt + kRest);
        s.picture = settledScreen();
        clickAt(s.window.topLeft() + look.menuAt + m_button0); // the middle of button 0
        t.restart();
        while (s.argument.isNull() && t.elapsed() < 10000) {
            s.argument = ran();
            if (s.argument.isNull())
                QThread::msleep(100);
        }
        s.ended = askEnd > 0 && p.waitForFinished(askEnd);
        return true;
    }

    // The player under Wine: what it shows, or its message.
    Seen player(const QString &dir, bool askEnd = false)
    {
        Seen s;
        QFile::remove(m_cd + QStringLiteral("/tools/rec.out"));
        QProcess p;
        p.setProcessEnvironment(m_env);
        p.start(m_wine, {QStringLiteral("D:\\%1\\corvplay.exe").arg(dir)});
        p.waitForStarted();
        const auto ran = [this]() -> QString {
            QFile f(m_cd + QStringLiteral("/tools/rec.out"));
            if (!f.open(QIODevice::ReadOnly))
                return QString();
            const QString line = QString::fromLocal8Bit(f.readAll()).trimmed();
            // "D:\tools\rec.exe" ARGUMENT
            const qsizetype end = line.indexOf(QLatin1Char('"'), 1);
            return end < 0 ? QString() : line.mid(end + 1).trimmed();
        };
        if (!lookAndClick(p, s, ran, askEnd ? 2500 : 0)) {
            // A message box says why; Return dismisses it.
            QElapsedTimer t;
            t.start();
            QString box;
            while (box.isEmpty() && t.elapsed() < 15000 && !p.waitForFinished(100))
                box = findWindow(QStringLiteral("Corvela Graphic"));
            if (!box.isEmpty()) {
                QThread::msleep(200);
                xdo({QStringLiteral("windowfocus"), box});
                xdo({QStringLiteral("key"), QStringLiteral("Return")});
            }
            p.waitForFinished(10000);
            s.said = QString::fromLocal8Bit(p.readAllStandardError());
        }
        if (p.state() != QProcess::NotRunning) {
            // Closed as its user closes it, so that it gives up its claim
            // on the directory itself: after a kill, the Wine server may
            // still hold the claim for the dead player when the next row
            // starts one, which then hands over to it and ends.
            const QString id = findWindow(Look().title);
            if (!id.isEmpty()) {
                xdo({QStringLiteral("windowfocus"), id});
                xdo({QStringLiteral("key"), QStringLiteral("Escape")});
                p.waitForFinished(5000);
            }
        }
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished(3000);
            QThread::msleep(1000); // time for the Wine server to let its claim go
        }
        return s;
    }

    // The test run.
    Seen testRun(const QString &dir, bool askEnd = false)
    {
        Seen s;
        QTemporaryDir runtime;
        QProcessEnvironment env = m_qtEnv;
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        QProcess p;
        p.setProcessEnvironment(env);
        QStringList args{QStringLiteral("--play"), cv::kStartMenu, QStringLiteral("--dir"),
                         m_cd + QLatin1Char('/') + dir, QStringLiteral("--cd-root"), m_cd};
        if (m_fit.isValid())
            args << QStringLiteral("--screen") << QStringLiteral("%1x%2").arg(kScreen.width()).arg(kScreen.height());
        p.start(qEnvironmentVariable("CV_EXE"), args);
        p.waitForStarted();
        QString out;
        const auto ran = [&]() -> QString {
            p.waitForReadyRead(50);
            out += QString::fromLocal8Bit(p.readAllStandardOutput());
            // "run: \tools\rec.exe ARGUMENT -> TARGET (found)"
            static const QRegularExpression line(QStringLiteral("run: \\\\tools\\\\rec\\.exe ?(.*) -> (\\S+) \\(found\\)"));
            const QRegularExpressionMatch m = line.match(out);
            return m.hasMatch() ? m.captured(1) : QString();
        };
        // The run closes 3 s after a button that ends the menu. On a target
        // screen too small for the menu, a click on the strip at the menu's
        // foot takes its note of the fit away.
        Look look;
        if (m_fit.isValid()) {
            look.title = QStringLiteral("Test run on a %1 x %2 screen: Conformance").arg(kScreen.width()).arg(kScreen.height());
            look.menuAt = m_fit.topLeft();
            look.clearAt = m_fit.topLeft() + QPoint(m_fit.width() / 2, m_fit.height() - 4);
        }
        if (!lookAndClick(p, s, ran, askEnd ? 4500 : 0, look)) {
            p.waitForFinished(10000);
            s.said = QString::fromLocal8Bit(p.readAllStandardError());
        }
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished(3000);
        }
        return s;
    }

    // A program directory on the CD holding the menu; its name.
    QString programDir(const QStringList &menu, QSize background, const QByteArray &backFile = QByteArray(),
                       const QString &backName = QString())
    {
        const QString name = QStringLiteral("r%1").arg(m_row++);
        const QString dir = m_cd + QLatin1Char('/') + name;
        QDir().mkpath(dir);
        QFile::copy(qEnvironmentVariable("CV_PLAYER_EXE"), dir + QStringLiteral("/corvplay.exe"));
        writeFile(dir, backName.isEmpty() ? QStringLiteral("Back.bmp") : backName,
                  backFile.isEmpty() ? patternBmp(background.width(), background.height(), 1) : backFile);
        writeFile(dir, QStringLiteral("B0.bmp"), patternBmp(60, 20, 3));
        writeFile(dir, QStringLiteral("B1.bmp"), patternBmp(60, 20, 4));
        QByteArray text; // in the file's code page: names beyond Latin-1 too
        for (const QString &line : menu)
            text += cv::encode1252(line) + "\r\n";
        writeFile(dir, cv::kStartMenu, text); // what the player plays when started alone
        return name;
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void table_data();
    void table();
};

void TestConformance::initTestCase()
{
    m_wine = QStandardPaths::findExecutable(QStringLiteral("wine64"), {QStringLiteral("/usr/lib/wine")});
    m_wineserver = QStandardPaths::findExecutable(QStringLiteral("wineserver"), {QStringLiteral("/usr/lib/wine")});
    QVERIFY2(!m_wine.isEmpty() && !m_wineserver.isEmpty(), "wine64 is not installed (scripts/install-deps.sh)");
    const QString mingw = QStandardPaths::findExecutable(QStringLiteral("x86_64-w64-mingw32-g++-posix"));
    QVERIFY2(!mingw.isEmpty(), "mingw-w64 is not installed (scripts/install-deps.sh)");
    for (const char *tool : {"xdotool", "import", "Xvfb"})
        QVERIFY2(!QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty(), tool);
    QVERIFY2(QFile::exists(qEnvironmentVariable("CV_PLAYER_EXE")), "no player at CV_PLAYER_EXE");
    QVERIFY(m_tmp.isValid());

    m_cd = m_tmp.filePath(QStringLiteral("cd"));
    QVERIFY(QDir().mkpath(m_cd + QStringLiteral("/tools")));
    QVERIFY(QDir().mkpath(m_cd + QStringLiteral("/docs")));
    const QString src = writeFile(m_tmp.path(), QStringLiteral("rec.cpp"), kRecorderSource);
    int code = 0;
    const QString out = run(mingw, {QStringLiteral("-static"), QStringLiteral("-mwindows"), QStringLiteral("-O1"), src,
                                    QStringLiteral("-o"), m_cd + QStringLiteral("/tools/rec.exe")},
                            QProcessEnvironment::systemEnvironment(), &code, nullptr, 60000);
    QVERIFY2(QFile::exists(m_cd + QStringLiteral("/tools/rec.exe")), qPrintable(out));

    // No window manager: every window stands where its program puts it.
    m_xvfb = new QProcess;
    const QByteArray number = startXServer(*m_xvfb, QStringLiteral("%1x%2x24").arg(kScreen.width()).arg(kScreen.height()));
    QVERIFY2(!number.isEmpty(), "Xvfb did not start");
    m_display = QString::fromLatin1(number);

    const QString prefix = m_tmp.filePath(QStringLiteral("wine"));
    m_env = QProcessEnvironment::systemEnvironment();
    m_env.insert(QStringLiteral("DISPLAY"), m_display);
    m_env.insert(QStringLiteral("WINEPREFIX"), prefix);
    m_env.insert(QStringLiteral("WINEDEBUG"), QStringLiteral("-all"));
    m_env.insert(QStringLiteral("WINEDLLOVERRIDES"), QStringLiteral("mscoree,mshtml="));
    m_env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    m_qtEnv = m_env;
    forXClient(m_qtEnv);
    QProcess boot;
    boot.setProcessEnvironment(m_env);
    boot.setProcessChannelMode(QProcess::MergedChannels);
    boot.start(m_wine, {QStringLiteral("wineboot"), QStringLiteral("-i")});
    QVERIFY(boot.waitForFinished(120000));
    QVERIFY2(QFile::link(m_cd, prefix + QStringLiteral("/dosdevices/d:")), "cannot map the CD to d:");
}

void TestConformance::cleanupTestCase()
{
    if (!m_wineserver.isEmpty() && m_env.contains(QStringLiteral("WINEPREFIX"))) {
        QProcess k;
        k.setProcessEnvironment(m_env);
        k.start(m_wineserver, {QStringLiteral("-k")});
        k.waitForFinished(10000);
    }
    if (m_xvfb) {
        m_xvfb->terminate();
        m_xvfb->waitForFinished(3000);
        delete m_xvfb;
    }
}

void TestConformance::table_data()
{
    QTest::addColumn<QStringList>("menu");
    QTest::addColumn<QSize>("background");
    QTest::addColumn<QByteArray>("backFile"); // the background's bytes; empty: a pattern of that size
    QTest::addColumn<QString>("backName");    // the background's name on the disc; empty: Back.bmp
    QTest::addColumn<int>("refusedAt");      // the line every front end refuses the menu at; 0: shown
    QTest::addColumn<QString>("words");      // the start of the words every front end refuses it with (empty: any)
    QTest::addColumn<QStringList>("warnings"); // "LINE: words" the check warns with
    QTest::addColumn<Edits>("shownAs");      // the menu as shown instead: these edits draw the same
    QTest::addColumn<QString>("testRunArg"); // the argument the test run prints (ROOT: the CD root)
    QTest::addColumn<QString>("playerArg");  // the argument the player passes
    QTest::addColumn<int>("ends");           // the click ends the menu: 1 yes, 0 no, -1 not asked

    const QString zero = QStringLiteral("0");
    const QSize back(320, 240);
    const auto shown = [&](const char *name, const QStringList &menu, const QStringList &warnings = {},
                           const Edits &as = {}, QSize bg = QSize(320, 240)) {
        QTest::newRow(name) << menu << bg << QByteArray() << QString() << 0 << QString() << warnings << as << QStringLiteral("first")
                            << QStringLiteral("first") << -1;
    };
    const auto refused = [&](const char *name, int line, const Edits &edits, const char *words = "",
                             const QByteArray &backFile = QByteArray()) {
        QTest::newRow(name) << rowMenu(zero, QStringLiteral("first"), edits) << back << backFile << QString() << line
                            << QString::fromLatin1(words) << QStringList() << Edits() << QString() << QString() << -1;
    };

    shown("as written", rowMenu(zero, QStringLiteral("first"), {}));

    // The exit flag: only 1 ends the menu.
    QTest::newRow("exit flag 1") << rowMenu(QStringLiteral("1"), QStringLiteral("first"), {}) << back << QByteArray() << QString() << 0 << QString()
                                 << QStringList() << Edits() << "first" << "first" << 1;
    QTest::newRow("exit flag 0") << rowMenu(zero, QStringLiteral("first"), {}) << back << QByteArray() << QString() << 0 << QString() << QStringList()
                                 << Edits() << "first" << "first" << 0;
    QTest::newRow("exit flag 2, hand-edited")
        << rowMenu(QStringLiteral("2"), QStringLiteral("first"), {}) << back << QByteArray() << QString() << 0 << QString()
        << QStringList{QStringLiteral("34: button 0's exit flag 2 is neither 0 nor 1")} << Edits() << "first"
        << "first" << 0;

    // The text size: one the menu cannot show is shown at 8.25 points.
    shown("text size 1500", rowMenu(zero, QStringLiteral("first"), {{17, QStringLiteral("1500")}}),
          {QStringLiteral("17: the text size 1500 is not one of the sizes from 4 to 72")},
          {{17, QStringLiteral("8.25")}});
    shown("text size 100", rowMenu(zero, QStringLiteral("first"), {{17, QStringLiteral("100")}}),
          {QStringLiteral("17: the text size 100 is not one")}, {{17, QStringLiteral("8.25")}});
    shown("text size 3", rowMenu(zero, QStringLiteral("first"), {{17, QStringLiteral("3")}}),
          {QStringLiteral("17: the text size 3 is not one")}, {{17, QStringLiteral("8.25")}});
    refused("text size 0", 17, {{17, QStringLiteral("0")}},
            "reading stops here: expected the text size, a number of points above 0, found \"0\"; this line and "
            "everything after it are not read");
    refused("text size negative", 17, {{17, QStringLiteral("-8")}});
    refused("text size NaN", 17, {{17, QStringLiteral("nan")}});
    refused("text size beyond the reader's limit", 17, {{17, QStringLiteral("5000")}});

    // The colour: components are shown within 0..255.
    shown("colour components 300 and -4",
          rowMenu(zero, QStringLiteral("first"), {{21, QStringLiteral("300")}, {23, QStringLiteral("-4")}}),
          {QStringLiteral("21: the text colour's red value 300 is not from 0 to 255: the menu shows 255"),
           QStringLiteral("23: the text colour's blue value -4 is not from 0 to 255: the menu shows 0")},
          {{21, QStringLiteral("255")}, {23, QStringLiteral("0")}});
    refused("colour beyond 16 bits", 22, {{22, QStringLiteral("40000")}});

    // Lines the reader refuses outside their range.
    refused("position 5", 5, {{5, QStringLiteral("5")}});
    refused("position -1", 5, {{5, QStringLiteral("-1")}});
    refused("gap 101", 6, {{6, QStringLiteral("101")}});
    refused("gap -1", 6, {{6, QStringLiteral("-1")}});
    refused("entry animation 15", 28, {{28, QStringLiteral("15")}});
    refused("image animation 6", 29, {{29, QStringLiteral("6")}});
    refused("animate caption 2", 31, {{31, QStringLiteral("2")}});
    refused("exit flag beyond 16 bits", 34, {{34, QStringLiteral("70000")}});
    refused("anchor not a number", 7, {{7, QStringLiteral("top")}});
    QTest::newRow("no buttons") << rowMenu(zero, QStringLiteral("first"), {}, 0) << back << QByteArray() << QString() << 32
                                << QString() << QStringList()
                                << Edits() << QString() << QString() << -1;
    {
        QStringList many = rowMenu(zero, QStringLiteral("first"), {}, 2);
        many.removeLast();
        for (int i = 2; i < 21; ++i)
            many += record(QStringLiteral("B1.bmp"));
        many << QString();
        QTest::newRow("21 buttons") << many << back << QByteArray() << QString() << 132
                                    << QStringLiteral("a menu holds at most 20 buttons; reading stops at this record")
                                    << QStringList() << Edits() << QString() << QString() << -1;
    }

    // Values shown as the nearest they stand for.
    shown("orientation 7 is a row", rowMenu(zero, QStringLiteral("first"), {{9, QStringLiteral("7")}}), {},
          {{9, QStringLiteral("1")}});
    shown("position 4", rowMenu(zero, QStringLiteral("first"), {{5, QStringLiteral("4")}}));
    shown("crossed text area: no text",
          rowMenu(zero, QStringLiteral("first"), {{26, QString::number(kText.left() - 20)}}),
          {QStringLiteral("24: the text area is inverted")}, {{16, QString()}});
    shown("crossed control area", rowMenu(zero, QStringLiteral("first"), {{15, QStringLiteral("2")}}),
          {QStringLiteral("12: the control area is inverted")});
    // Its buttons where they stay on the screen, to be clicked.
    const Edits inside{{7, QStringLiteral("300")}, {8, QStringLiteral("400")}};
    shown("a menu larger than the screen", rowMenu(zero, QStringLiteral("first"), inside),
          {QStringLiteral("4: the background bitmap \"Back.bmp\" is 1200 x 900 pixels, larger than a")}, {},
          QSize(1200, 900));
    Edits bottomRight = inside;
    bottomRight[5] = QStringLiteral("4");
    shown("larger than the screen, bottom right", rowMenu(zero, QStringLiteral("first"), bottomRight),
          {QStringLiteral("4: the background bitmap \"Back.bmp\" is 1100 x 800 pixels, larger than a")}, {},
          QSize(1100, 800));

    // %CD% in the argument: the CD's drive letter to the player, the CD
    // root in the test run.
    const auto cd = [&](const char *name, const char *arg, const char *testRun, const char *player,
                        const QStringList &warnings = {}) {
        QTest::newRow(name) << rowMenu(zero, QString::fromLatin1(arg), {}) << back << QByteArray() << QString() << 0 << QString()
                            << warnings << Edits()
                            << QString::fromLatin1(testRun) << QString::fromLatin1(player) << -1;
    };
    cd("%CD%: and a path", "%CD%:\\docs\\a.txt", "ROOT/docs/a.txt", "D:\\docs\\a.txt");
    cd("%CD%: twice, quoted", "-a %CD%:\\x -b \"%CD%:\\y z\"", "-a ROOT/x -b \"ROOT/y z\"",
       "-a D:\\x -b \"D:\\y z\"");
    cd("%CD%: alone", "%CD%:", "ROOT", "D:");
    cd("%CD% without its colon", "/drive=%CD%", "/drive=ROOT", "/drive=D",
       {QStringLiteral("35: button 0: %CD% without its colon")});
    cd("%cd% in small letters is text", "%cd%:\\x", "%cd%:\\x", "%cd%:\\x");

    // Odd bitmaps. An alpha channel is not applied: every front end draws
    // the picture opaque, and the check says so.
    {
        QList<QList<quint32>> rows;
        for (int y = back.height() - 1; y >= 0; --y) { // bottom up
            QList<quint32> row;
            for (int x = 0; x < back.width(); ++x)
                row << (quint32(x * 255 / (back.width() - 1)) << 24 | (qRgb((x * 7 + 40) & 255, (y * 5 + x) & 255, (x ^ y ^ 17) & 255) & 0xffffff));
            rows << row;
        }
        QTest::newRow("background with a translucent alpha channel")
            << rowMenu(zero, QStringLiteral("first"), {}) << back
            << BmpFile{back.width(), back.height(), 32, 3, 108, {}, -1, {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000},
                       -1, bmpRows(32, rows)}.bytes()
            << QString() << 0 << QString()
            << QStringList{QStringLiteral("4: the background bitmap \"Back.bmp\" has pixels that are transparent or "
                                          "translucent (an alpha channel)")}
            << Edits() << "first" << "first" << -1;
    }
    // Bitmaps the decoder refuses: the menu is refused, in the same words.
    const char *undecodable = "the background bitmap \"Back.bmp\" is a BMP bitmap that cannot be decoded (damaged or "
                              "cut short, or too little memory)";
    refused("background's bit fields overlap", 4, {}, undecodable,
            BmpFile{back.width(), back.height(), 32, 3, 40, {}, -1, {0x00FF0000, 0x00FFFF00, 0x000000FF}, -1,
                    QByteArray(back.width() * back.height() * 4, '\x40')}
                .bytes());
    refused("background's palette count 0x7FFFFFFF", 4, {}, undecodable,
            BmpFile{back.width(), back.height(), 8, 0, 40, {qRgb(1, 2, 3)}, 0x7FFFFFFF, {}, -1,
                    QByteArray(back.width() * back.height(), '\0')}
                .bytes());
    {
        QByteArray runs; // 4 of 240 rows of 255 + 65 pixels, no end mark
        for (int row = 0; row < 4; ++row)
            runs += QByteArray("\xff\x00\x41\x00\x00\x00", 6);
        refused("background's RLE8 cut short", 4, {}, undecodable,
                BmpFile{back.width(), back.height(), 8, 1, 40, {qRgb(9, 9, 9)}, -1, {}, -1, runs}.bytes());
    }
    // The background's name as the menu writes it, found on the disc
    // regardless of case by the shared rule: ASCII letters and those of
    // Windows-1252 beyond it; a sharp s is not "SS".
    const auto named = [&](const char *name, const QString &inMenu, const QString &onDisk) {
        QTest::newRow(name) << rowMenu(zero, QStringLiteral("first"), {{4, inMenu}}) << back << QByteArray() << onDisk
                            << 0 << QString() << QStringList() << Edits() << "first" << "first" << -1;
    };
    named("background's name in other letters", QStringLiteral("bACK.BMP"), QStringLiteral("Back.bmp"));
    named("background's name with letters beyond ASCII", QString::fromUtf8("\u0160KODA-\u00DCBER.BMP"),
          QString::fromUtf8("\u0161koda-\u00FCber.bmp"));
    named("background's name with a capital y with diaeresis", QString::fromUtf8("\u0178ES.BMP"),
          QString::fromUtf8("\u00FFes.bmp"));
    QTest::newRow("background's name: a sharp s is not SS")
        << rowMenu(zero, QStringLiteral("first"), {{4, QStringLiteral("STRASSE.BMP")}}) << back << QByteArray()
        << QString::fromUtf8("Stra\u00DFe.bmp") << 4
        << QStringLiteral("the background bitmap \"STRASSE.BMP\" is not in the program directory") << QStringList()
        << Edits() << QString() << QString() << -1;
    refused("background not there", 4, {{4, QStringLiteral("Gone.bmp")}},
            "the background bitmap \"Gone.bmp\" is not in the program directory");
    refused("background a PNG renamed", 4, {}, "the background bitmap \"Back.bmp\" is not a BMP bitmap but a PNG picture",
            pictureBytes(back.width(), back.height(), "PNG"));
}

void TestConformance::table()
{
    QFETCH(QStringList, menu);
    QFETCH(QSize, background);
    QFETCH(QByteArray, backFile);
    QFETCH(QString, backName);
    QFETCH(int, refusedAt);
    QFETCH(QString, words);
    QFETCH(QStringList, warnings);
    QFETCH(Edits, shownAs);
    QFETCH(QString, testRunArg);
    QFETCH(QString, playerArg);
    QFETCH(int, ends);

    const QString dir = programDir(menu, background, backFile, backName);
    // A menu larger than the screen is shown whole, scaled down with its
    // aspect kept, where its screen position puts the scaled window.
    const double scale = std::min({1.0, double(kScreen.width()) / background.width(),
                                   double(kScreen.height()) / background.height()});
    m_fit = QRect();
    if (scale < 1) {
        const QSize size(qRound(background.width() * scale), qRound(background.height() * scale));
        const QPoint free(kScreen.width() - size.width(), kScreen.height() - size.height());
        const int position = menu[4].toInt();
        const QPoint at = position == 4 ? free
                                        : QPoint(int(std::nearbyint(free.x() / 2.0)), int(std::nearbyint(free.y() / 2.0)));
        QVERIFY2(position == 0 || position == 4, "a fitted row is centred or bottom right");
        m_fit = QRect(at, size);
    }
    // The middle of button 0 (60 x 20 at the anchor), where it shows.
    m_button0 = QPoint(int((menu[7].toInt() + 30) * scale), int((menu[6].toInt() + 10) * scale));

    const QString path = m_cd + QLatin1Char('/') + dir;

    // The check.
    int code = 0;
    QByteArray listing;
    run(qEnvironmentVariable("CV_EXE"), {QStringLiteral("--check"), QStringLiteral("--dir"), path,
                                         QStringLiteral("--cd-root"), m_cd},
        m_env, &code, &listing);
    const QString check = QString::fromUtf8(listing);
    // A refused menu: the check's words at that line, which every other
    // front end must say too.
    QString said;
    const QString at = QStringLiteral("CorvMn.ini:%1: error: ").arg(refusedAt);
    if (refusedAt) {
        const qsizetype from = check.indexOf(at);
        QVERIFY2(from >= 0, qPrintable(check));
        said = check.mid(from + at.size()).section(QLatin1Char('\n'), 0, 0).trimmed();
        QVERIFY2(said.startsWith(words), qPrintable(said + QStringLiteral("\nexpected: ") + words));
        QCOMPARE(code, 1);
    } else {
        QVERIFY2(!check.contains(QLatin1String(": error: ")), qPrintable(check));
        for (const QString &w : warnings) {
            const QString line = QStringLiteral("CorvMn.ini:") + w.section(QStringLiteral(": "), 0, 0)
                + QStringLiteral(": warning: ") + w.section(QStringLiteral(": "), 1);
            QVERIFY2(check.contains(line), qPrintable(check + QStringLiteral("\nexpected: ") + line));
        }
        QCOMPARE(check.count(QStringLiteral(": warning: ")), warnings.size());
    }

    // --render.
    const QString png = m_tmp.filePath(dir + QStringLiteral(".png"));
    const QString renderSaid = run(qEnvironmentVariable("CV_EXE"),
                                   {QStringLiteral("--render"), cv::kStartMenu, png, QStringLiteral("--dir"), path},
                                   m_env, &code);
    if (refusedAt) {
        QCOMPARE(code, 1);
        QVERIFY(!QFile::exists(png));
        QVERIFY2(renderSaid.contains(at + said), qPrintable(renderSaid + QStringLiteral("\nexpected: ") + at + said));
    } else {
        QVERIFY2(code == 0, qPrintable(renderSaid));
    }
    const QImage render = QImage(png).convertToFormat(QImage::Format_RGB32);

    // The test run and the player.
    const Seen play = testRun(dir, ends >= 0);
    const Seen win = player(dir, ends >= 0);
    if (refusedAt) {
        QVERIFY2(!play.shown && play.said.contains(at + said),
                 qPrintable(play.said + QStringLiteral("\nexpected: ") + at + said));
        // The player's message: the menu, the same line, the same words.
        const QString player = QStringLiteral("The menu \"CorvMn.ini\" cannot be shown: line %1: ").arg(refusedAt) + said;
        QVERIFY2(!win.shown && win.said.contains(player), qPrintable(win.said + QStringLiteral("\nexpected: ") + player));
        return;
    }
    QVERIFY2(play.shown, qPrintable(play.said));
    QVERIFY2(win.shown, qPrintable(win.said));

    // CV_CONFORMANCE_SHOTS=DIR keeps what each front end showed, to look at.
    const QString shots = qEnvironmentVariable("CV_CONFORMANCE_SHOTS");
    if (!shots.isEmpty()) {
        const QString name = QString::fromLatin1(QTest::currentDataTag()).replace(QRegularExpression(QStringLiteral("\\W+")), QStringLiteral("_"));
        render.save(shots + QStringLiteral("/%1-render.png").arg(name));
        play.picture.copy(play.window).save(shots + QStringLiteral("/%1-testrun.png").arg(name));
        win.picture.copy(win.window).save(shots + QStringLiteral("/%1-player.png").arg(name));
    }

    if (m_fit.isValid()) {
        // Fitted: the player's window where the scale puts it, the test
        // run's menu at the same place on its target screen. Both blend
        // the same four pixels for each one: they differ by rounding, and
        // on a ring of a pixel round each button, which the test run
        // scales on its own and the player with the background. --render
        // draws the menu at its own size.
        QCOMPARE(win.window, m_fit);
        QCOMPARE(play.window.size(), kScreen);
        QCOMPARE(render.size(), background);
        const QRect text = QRect(QPoint(int(kText.left() * scale), int(kText.top() * scale)),
                                 QPoint(int(std::ceil((kText.right() + 1) * scale)), int(std::ceil((kText.bottom() + 1) * scale))))
                               .adjusted(-2, -2, 2, 2);
        const QImage mine = win.picture.copy(win.window), theirs = play.picture.copy(m_fit.translated(play.window.topLeft()));
        const Apart apart = howFarApart(mine, theirs, text, 32);
        qInfo("the player against the test run: mean difference %.3f, %.4f %% of %d pixels more than 32 apart",
              apart.mean, apart.share * 100, apart.compared);
        if (apart.mean >= 1 || apart.share >= 0.002) {
            mine.save(m_tmp.filePath(dir + QStringLiteral("-player.png")));
            theirs.save(m_tmp.filePath(dir + QStringLiteral("-run.png")));
        }
        QVERIFY2(apart.mean < 1 && apart.share < 0.002,
                 qPrintable(QStringLiteral("the player against the test run: mean difference %1, %2 % of the pixels more "
                                           "than 32 apart").arg(apart.mean).arg(apart.share * 100)));
    } else {
        // The same window at the same place, and every pixel of it as
        // --render draws it, outside the text area.
        QCOMPARE(play.window, win.window);
        QCOMPARE(win.window.size(), background);
        QCOMPARE(render.size(), background);
        const QRect seen = win.window.intersected(QRect(QPoint(0, 0), kScreen));
        const QRect inMenu = seen.translated(-win.window.topLeft());
        const QRect text = kText.intersected(QRect(QPoint(0, 0), background));
        for (const auto &[who, shot] : {std::pair{"the test run", play.picture}, std::pair{"the player", win.picture}}) {
            QPoint first;
            const int n = differing(shot.copy(seen), render.copy(inMenu), text.translated(-inMenu.topLeft()), &first);
            if (n != 0)
                shot.save(m_tmp.filePath(dir + QLatin1Char('-') + QString::fromLatin1(who).section(QLatin1Char(' '), 1) + QStringLiteral(".png")));
            QVERIFY2(n == 0, qPrintable(QStringLiteral("%1: %2 pixels differ from --render, the first at %3,%4")
                                            .arg(QLatin1String(who)).arg(n).arg(first.x()).arg(first.y())));
        }
    }

    // The same target and argument, and the same end.
    QVERIFY2(!play.argument.isNull(), "the test run ran nothing");
    QVERIFY2(!win.argument.isNull(), "the player ran nothing");
    QCOMPARE(play.argument, QString(testRunArg).replace(QLatin1String("ROOT"), m_cd));
    QCOMPARE(win.argument, playerArg);
    QCOMPARE(play.ended, win.ended);
    if (ends >= 0)
        QCOMPARE(win.ended, ends == 1);

    // A value the menu cannot follow: it draws what the menu shown instead
    // draws, in every front end, text area and all.
    if (!shownAs.isEmpty()) {
        QStringList as = menu;
        for (auto it = shownAs.begin(); it != shownAs.end(); ++it)
            as[it.key() - 1] = it.value();
        const QString other = programDir(as, background);
        const QString otherPng = m_tmp.filePath(other + QStringLiteral(".png"));
        run(qEnvironmentVariable("CV_EXE"),
            {QStringLiteral("--render"), cv::kStartMenu, otherPng, QStringLiteral("--dir"),
             m_cd + QLatin1Char('/') + other},
            m_env, &code);
        QCOMPARE(QImage(otherPng).convertToFormat(QImage::Format_RGB32), render);
        const Seen play2 = testRun(other);
        const Seen win2 = player(other);
        QVERIFY(play2.shown && win2.shown);
        QCOMPARE(play2.picture.copy(play2.window), play.picture.copy(play.window));
        QCOMPARE(win2.picture.copy(win2.window), win.picture.copy(win.window));
    }
}

QTEST_GUILESS_MAIN(TestConformance)
#include "tst_conformance.moc"
