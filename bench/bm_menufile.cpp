// Reading and saving a menu of twenty buttons, and the floor: reading the
// bytes of that file.

#include "benchfix.h"

#include "document/editor.h"
#include "model/menufile/menufile.h"
#include "platform/fakedesktop.h"

#include <benchmark/benchmark.h>

#include <QFile>

using namespace cv;
using namespace cvbench;

namespace {

// An editor without windows on the menu of a fixture directory.
struct MenuEditor {
    FakeDesktop desk;
    Editor ed{desk};
    explicit MenuEditor(const MenuDir &dir)
    {
        desk.setProgramDir(dir.path());
        ed.doc.AppPath = dir.path();
        ed.doc.INIFile = MenuDir::kName;
        ed.doc.Twipp = 15;
    }
};

void BM_FileFloor(benchmark::State &state)
{
    const MenuDir &dir = quietMenuDir();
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

// The read operation into a menu, on an editor without windows: the
// lookup of the name, the file's bytes, and the parse with the lookups of
// the background and of every button image in the program directory; the
// directory unchanged for a while (the desktop keeps its listing).
void BM_ReadMenu(benchmark::State &state)
{
    const MenuDir &dir = quietMenuDir();
    MenuEditor me(dir);
    Editor &ed = me.ed;
    FakeDesktop &desk = me.desk;
    for (auto _ : state) {
        if (!ed.readMenuFile()) {
            state.SkipWithError("menu file not found");
            break;
        }
        if (ed.menu.buttonCount != 20 || ed.menu.background != QLatin1String("back.bmp")
            || !desk.messages.isEmpty()) {
            state.SkipWithError("the menu did not read back whole");
            break;
        }
        ed.doc.busy = false;
    }
}

// The same read in a directory that has just changed (or on the first
// read of a session): the directory is listed again for every read.
void BM_ReadMenuFresh(benchmark::State &state)
{
    MenuDir dir;
    MenuEditor me(dir);
    Editor &ed = me.ed;
    FakeDesktop &desk = me.desk;
    for (auto _ : state) {
        if (!ed.readMenuFile() || ed.menu.buttonCount != 20 || !desk.messages.isEmpty()) {
            state.SkipWithError("the menu did not read back whole");
            break;
        }
        ed.doc.busy = false;
    }
}

// The save operation of the editor: the file text, the safe whole-file
// write, and "Menu Saved" through the scripted desktop.
void BM_SaveMenu(benchmark::State &state)
{
    MenuDir dir;
    MenuEditor me(dir);
    Editor &ed = me.ed;
    FakeDesktop &desk = me.desk;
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
BENCHMARK(BM_ReadMenuFresh)->UseRealTime();
BENCHMARK(BM_SaveMenu)->UseRealTime()->Unit(benchmark::kMicrosecond);
