// The player's peak memory against its floor, both under Wine on an X server
// of their own: corvplay.exe showing a menu over a 1920 x 1080 background,
// and a bare window blitting the same bitmap (bench/win/playfloor.cpp).
// Each is started, left until its window shows the background and its
// memory has settled, and its peak resident set (VmHWM of the Wine process,
// which is also what Wine reports to the program as its peak working set)
// is read before it is ended. Skipped where Wine is not installed.

#include "benchfix.h"

#include "model/menufile/menufile.h"
#include "support/xserver.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

using namespace cv;
using namespace cvbench;

namespace {

const int kWidth = 1920, kHeight = 1080;
const unsigned kBackground = 0x30507a;

QString wineProgram(const QString &name)
{
    QString p = QStandardPaths::findExecutable(name, {QStringLiteral("/usr/lib/wine")});
    return p.isEmpty() ? QStandardPaths::findExecutable(name) : p;
}

// A Wine prefix with a CD on D: whose menu directory holds the player, the
// floor, the background, four buttons and the start menu; ended (wineserver
// -k, then the X server) when the run ends.
struct WineCd {
    QTemporaryDir tmp;
    QProcess xvfb;
    QProcessEnvironment env;
    QString wine, wineserver, problem;

    WineCd()
    {
        wine = wineProgram(QStringLiteral("wine64"));
        wineserver = wineProgram(QStringLiteral("wineserver"));
        if (wine.isEmpty() || wineserver.isEmpty()) {
            problem = QStringLiteral("Wine (wine64) is not installed");
            return;
        }
        const QString menu = tmp.filePath(QStringLiteral("cd/menu"));
        QDir().mkpath(menu);
        if (!QFile::copy(QStringLiteral(CV_PLAYER_EXE), menu + QStringLiteral("/corvplay.exe")) ||
            !QFile::copy(QStringLiteral(CV_PLAY_FLOOR_EXE), menu + QStringLiteral("/cvplayfloor.exe"))) {
            problem = QStringLiteral("the player or its floor is not built");
            return;
        }
        Menu m = benchMenu(4);
        m.entryAnim = 0;
        writeBytes(menu, m.background, bitmapBytes(kWidth, kHeight, kBackground));
        for (int i = 0; i < 4; ++i)
            writeBytes(menu, m.buttons[i].ButtImage, bitmapBytes(200, 60, 0xc04040u + unsigned(i) * 8));
        writeBytes(menu, QStringLiteral("CorvMn.ini"), buildMenuText(m, 15));

        const QByteArray display =
            cvtest::startXServer(xvfb, QStringLiteral("%1x%2x24").arg(kWidth).arg(kHeight));
        if (display.isEmpty()) {
            problem = QStringLiteral("no X server (Xvfb) would start");
            return;
        }
        const QString prefix = tmp.filePath(QStringLiteral("wine"));
        env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display));
        env.insert(QStringLiteral("WINEPREFIX"), prefix);
        env.insert(QStringLiteral("WINEDEBUG"), QStringLiteral("-all"));
        env.insert(QStringLiteral("WINEDLLOVERRIDES"), QStringLiteral("mscoree,mshtml="));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), tmp.path());
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        QProcess boot;
        boot.setProcessEnvironment(env);
        boot.setProcessChannelMode(QProcess::MergedChannels);
        boot.start(wine, {QStringLiteral("wineboot"), QStringLiteral("-i")});
        if (!boot.waitForFinished(180000) ||
            !QFile::link(tmp.filePath(QStringLiteral("cd")), prefix + QStringLiteral("/dosdevices/d:")))
            problem = QStringLiteral("the Wine prefix could not be made");
    }
    ~WineCd()
    {
        if (!wineserver.isEmpty() && env.contains(QStringLiteral("WINEPREFIX"))) {
            QProcess k;
            k.setProcessEnvironment(env);
            k.start(wineserver, {QStringLiteral("-k")});
            k.waitForFinished(10000);
        }
        xvfb.terminate();
        xvfb.waitForFinished(3000);
    }

    // Whether the middle of the screen shows the background.
    bool backgroundShown() const
    {
        QProcess shot;
        shot.setProcessEnvironment(env);
        shot.start(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("png:-")});
        if (!shot.waitForFinished(10000))
            return false;
        const QImage img = QImage::fromData(shot.readAllStandardOutput(), "PNG");
        return !img.isNull() && (img.pixel(kWidth / 2, kHeight / 2) & 0xffffff) == kBackground;
    }

    // Runs the program (Windows path and arguments) until its window shows
    // the background and its peak has not grown for a second; its peak in
    // MiB, or a negative number when it never showed.
    double peakMiB(const QStringList &args) const
    {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(wine, args);
        if (!p.waitForStarted())
            return -1;
        const QString status = QStringLiteral("/proc/%1/status").arg(p.processId());
        QElapsedTimer t;
        t.start();
        double peak = -1, last = -1;
        bool shown = false;
        qint64 steadySince = 0;
        while (t.elapsed() < 60000 && p.state() == QProcess::Running) {
            QThread::msleep(100);
            QFile f(status);
            if (!f.open(QIODevice::ReadOnly))
                break;
            for (const QByteArray &line : f.readAll().split('\n'))
                if (line.startsWith("VmHWM:"))
                    peak = line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
            if (!shown) {
                shown = backgroundShown();
                steadySince = t.elapsed();
            } else if (peak != last) {
                steadySince = t.elapsed();
            } else if (t.elapsed() - steadySince >= 1000) {
                break;
            }
            last = peak;
        }
        p.kill();
        p.waitForFinished(5000);
        return shown ? peak : -1;
    }
};

// One pair a repetition: the floor and then the player, each a fresh
// process; the table's figures are the medians of the repetitions.
void BM_PlayerPeakMemory(benchmark::State &state)
{
    static WineCd *cd = forTheRun(new WineCd);
    if (!cd->problem.isEmpty()) {
        state.SkipWithError(cd->problem.toUtf8().constData());
        return;
    }
    double floor = 0, player = 0;
    for (auto _ : state) {
        floor = cd->peakMiB({QStringLiteral("D:\\menu\\cvplayfloor.exe"), QStringLiteral("D:\\menu\\back.bmp")});
        player = cd->peakMiB({QStringLiteral("D:\\menu\\corvplay.exe")});
        if (floor <= 0 || player <= 0) {
            state.SkipWithError(floor <= 0 ? "the floor's window never showed the background"
                                           : "the player's window never showed the background");
            return;
        }
    }
    state.counters["floor_MiB"] = floor;
    state.counters["player_MiB"] = player;
    state.counters["ratio"] = player / floor;
}
BENCHMARK(BM_PlayerPeakMemory)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
