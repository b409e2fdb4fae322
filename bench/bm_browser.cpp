// The button dialog's image browser: one step of its scroll bar over a
// thousand bitmaps whose previews were seen before, painted.

#include "benchfix.h"

#include "app/startup.h"
#include "document/editor.h"
#include "platform/fakedesktop.h"
#include "ui/button/form3.h"
#include "ui/button/imagebrowser.h"
#include "ui/settings/form2.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QScrollBar>

using namespace cv;
using namespace cvbench;

namespace {

void BM_BrowserPage(benchmark::State &state)
{
    const int count = int(state.range(0));
    const MenuDir &dir = browseDir(count);
    // The directory is shared between calls of this function, so this may rewrite a file that is
    // already there.
    writeBytes(dir.path(), QStringLiteral("CVMenuEd.INI"), "x\r\n");
    FakeDesktop desk;
    Editor ed(desk);
    StartOptions o;
    o.programDir = dir.path();
    o.commandLine = MenuDir::kName;
    if (!cv::startup(ed, o)) {
        state.SkipWithError("start-up failed");
        return;
    }
    Form3 dlg(ed, 0, ed.form2);
    dlg.show();
    dlg.imageBrowseClicked();
    QCoreApplication::processEvents();
    const int last = dlg.browser().VScroll1->maximum();
    // The fixture has more bitmaps than `count`, hence no test for equality. A maximum of 0 would
    // leave the timed loop no position to move to.
    if (dlg.names().size() < count || last <= 0) {
        state.SkipWithError("the browser does not list the bitmaps");
        return;
    }
    // See every preview once.
    for (int v = 0; v <= last; ++v)
        dlg.browser().VScroll1->setValue(v);
    dlg.browser().VScroll1->setValue(0);
    QCoreApplication::processEvents();
    // Read after the warm-up pass, so the counter covers the timed steps alone.
    const int decodes = PreviewCache::instance().decodes();
    int v = 0;
    for (auto _ : state) {
        // Wraps to the top after the end: with last = 3 the values run 1, 2, 3, 0. Each differs
        // from the one before, which matters because setValue signals nothing for an unchanged
        // value.
        v = v < last ? v + 1 : 0;
        dlg.browser().VScroll1->setValue(v);
        QCoreApplication::processEvents(); // the slots and the scroll bar repaint
    }
    // Decodes per step; 0 means every preview came from the cache.
    state.counters["decodes"] = double(PreviewCache::instance().decodes() - decodes) / double(state.iterations());
}

} // namespace

BENCHMARK(BM_BrowserPage)->Arg(1000)->UseRealTime()->Unit(benchmark::kMicrosecond);
