// A paste into a guarded text box (the default text's, the description's)
// of N characters the menu file cannot hold, against the toolkit's own
// paste of N plain characters into a box without a guard: the guard's
// removal of what it refuses should cost about as much as the paste.

#include "platform/fakedesktop.h"
#include "ui/textguard.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QTextCursor>

using namespace cv;

namespace {

void pasteInto(benchmark::State &state, QPlainTextEdit &box, const QString &text)
{
    box.resize(400, 200);
    box.show();
    QGuiApplication::clipboard()->setText(text);
    for (auto _ : state) {
        state.PauseTiming();
        box.setPlainText(QStringLiteral("ab"));
        QTextCursor c = box.textCursor();
        c.setPosition(1);
        box.setTextCursor(c);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        box.paste();
        // The box as the author sees it next: laid out again.
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(box.document()->characterCount());
    }
    QGuiApplication::clipboard()->clear();
    state.SetItemsProcessed(state.iterations() * text.size());
}

// N refused characters ("κ") into a guarded box: pasted, then taken out.
void BM_PasteRefused(benchmark::State &state)
{
    FakeDesktop desk;
    PlainTextBox box;
    guardFileText(&box, desk);
    pasteInto(state, box, QString(int(state.range(0)), QChar(0x03BA)));
}

// The floor: the toolkit's paste of N plain characters, nothing refused.
void BM_PastePlain(benchmark::State &state)
{
    QPlainTextEdit box;
    pasteInto(state, box, QString(int(state.range(0)), QLatin1Char('x')));
}

} // namespace

BENCHMARK(BM_PasteRefused)->Arg(10000)->Arg(100000)->Arg(300000)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PastePlain)->Arg(10000)->Arg(100000)->Arg(300000)->UseRealTime()->Unit(benchmark::kMillisecond);
