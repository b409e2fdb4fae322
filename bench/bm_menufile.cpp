// Reading and saving a menu of twenty buttons, and the floor: reading the
// bytes of that file.

#include "benchfix.h"

#include "app/editor.h"
#include "model/menufile/menufile.h"
#include "platform/fakedesktop.h"

#include <benchmark/benchmark.h>

#include <QFile>

using namespace cv;
using namespace cvbench;

namespace {

void BM_FileFloor(benchmark::State &state)
{
    MenuDir dir;
    const QString path = dir.filePath();
    for (auto _ : state) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            state.SkipWithError("cannot open the menu file");
            break;
        }
        QByteArray data = f.readAll();
        benchmark::DoNotOptimize(data.constData());
    }
}

// The read operation into a menu, without windows: the lookup of the name,
// the file's bytes, and the parse with the lookups of the background and
// of every button image in the program directory.
void BM_ReadMenu(benchmark::State &state)
{
    MenuDir dir;
    FakeDesktop desk;
    desk.setProgramDir(dir.path());
    ReadHooks hooks;
    hooks.lookup = [&](const QString &n) { return desk.lookup(n); };
    hooks.findBackground = [&](const QString &n) {
        const QString disk = desk.lookup(n);
        return disk.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive) ? disk : QString();
    };
    int missing = 0;
    hooks.message = [&](const QString &) { ++missing; };
    Menu m;
    const QLocale loc;
    for (auto _ : state) {
        const QString disk = desk.lookup(MenuDir::kName);
        QByteArray data;
        if (disk.size() <= 3 || !desk.readFile(disk, &data)) {
            state.SkipWithError("menu file not found");
            break;
        }
        const ReadResult r = parseMenu(m, data, 15, hooks, loc);
        if (!r.complete || r.buttonsRead != 20 || missing) {
            state.SkipWithError("the menu did not read back whole");
            break;
        }
        benchmark::DoNotOptimize(m.buttonCount);
    }
}

// The save operation of the editor: the file text, the safe whole-file
// write, and "Menu Saved" through the scripted desktop.
void BM_SaveMenu(benchmark::State &state)
{
    MenuDir dir;
    FakeDesktop desk;
    Editor ed(desk);
    desk.setProgramDir(dir.path());
    ed.doc.AppPath = dir.path();
    ed.doc.INIFile = MenuDir::kName;
    ed.doc.Twipp = 15;
    ed.menu = dir.menu;
    for (auto _ : state) {
        ed.doc.Dirty = true;
        if (!ed.saveMenu()) {
            state.SkipWithError("save failed");
            break;
        }
        desk.messages.clear();
    }
}

} // namespace

BENCHMARK(BM_FileFloor)->UseRealTime();
BENCHMARK(BM_ReadMenu)->UseRealTime();
BENCHMARK(BM_SaveMenu)->UseRealTime()->Unit(benchmark::kMicrosecond);
