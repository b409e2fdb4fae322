// Opening Button Properties against a bare dialog, and the save against
// the floor of writing the same bytes safely by hand.

#include "benchfix.h"

#include "app/startup.h"
#include "document/editor.h"
#include "platform/fakedesktop.h"
#include "ui/button/form3.h"
#include "ui/canvas/form1.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

using namespace cv;
using namespace cvbench;

namespace {

// Runs `open` (which shows a modal dialog and returns when it is closed)
// and closes the dialog once it has been shown and painted: the time of
// one open, up to the dialog being on the screen, and its close.
double timeModal(const std::function<void()> &open, bool *shown)
{
    *shown = false;
    QTimer closer;
    closer.setInterval(0);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || !w->isVisible())
            return;
        QCoreApplication::processEvents(); // the first paint
        *shown = true;
        closer.stop();
        static_cast<QDialog *>(w)->reject();
    });
    closer.start();
    QElapsedTimer t;
    t.start();
    open();
    return double(t.nsecsElapsed()) / 1e9;
}

struct CanvasEditor {
    CanvasEditor(const QString &dir)
    {
        StartOptions o;
        o.programDir = dir;
        o.commandLine = MenuDir::kName;
        ok = startup(ed, o);
        QCoreApplication::processEvents();
    }
    FakeDesktop desk;
    Editor ed{desk};
    bool ok = false;
};

// Button Properties opened for the first button as the canvas opens it.
// With `firstOpen` the dialog that the canvas keeps is thrown away before
// each open (untimed): every open then makes it, as the first of a session.
void openButtonProps(benchmark::State &state, bool firstOpen)
{
    CanvasEditor c(quietMenuDir().path());
    if (!c.ok || !c.ed.openButtonDialog) {
        state.SkipWithError("start-up failed");
        return;
    }
    for (auto _ : state) {
        if (firstOpen)
            delete c.ed.form1->findChild<Form3 *>(QString(), Qt::FindDirectChildrenOnly);
        bool shown = false;
        state.SetIterationTime(timeModal([&] { c.ed.openButtonDialog(0); }, &shown));
        if (!shown) {
            state.SkipWithError("Button Properties did not open");
            break;
        }
    }
}

void BM_ButtonPropsOpen(benchmark::State &state) { openButtonProps(state, false); }
void BM_ButtonPropsFirstOpen(benchmark::State &state) { openButtonProps(state, true); }

// The floor: an empty dialog over the canvas, opened and closed the same way.
void BM_BareDialog(benchmark::State &state)
{
    CanvasEditor c(quietMenuDir().path());
    if (!c.ok) {
        state.SkipWithError("start-up failed");
        return;
    }
    for (auto _ : state) {
        bool shown = false;
        state.SetIterationTime(timeModal(
            [&] {
                QDialog d(c.ed.form1);
                d.setWindowTitle(QStringLiteral("Dialog"));
                d.resize(280, 320);
                d.exec();
            },
            &shown));
        if (!shown) {
            state.SkipWithError("the dialog did not open");
            break;
        }
    }
}

// The floor of the save: the menu file's bytes written to a new file
// beside it, synced to disk and renamed over it; with `syncDir` the
// directory is synced after the rename as well, so that the rename itself
// is on the disk (what a save does for safety after a power cut).
void saveFloor(benchmark::State &state, bool syncDir)
{
    MenuDir dir;
    QFile f(dir.filePath());
    if (!f.open(QIODevice::ReadOnly)) {
        state.SkipWithError("no menu file");
        return;
    }
    const QByteArray data = f.readAll();
    f.close();
    const QByteArray target = QFile::encodeName(dir.filePath());
    const QByteArray temp = target + ".new";
    const QByteArray dirName = QFile::encodeName(dir.path());
    for (auto _ : state) {
        const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || ::write(fd, data.constData(), size_t(data.size())) != data.size() || ::fdatasync(fd) != 0
            || ::close(fd) != 0 || ::rename(temp.constData(), target.constData()) != 0) {
            state.SkipWithError("write failed");
            break;
        }
        if (syncDir) {
            const int dfd = ::open(dirName.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (dfd < 0 || ::fsync(dfd) != 0 || ::close(dfd) != 0) {
                state.SkipWithError("directory sync failed");
                break;
            }
        }
    }
}

void BM_SaveFloor(benchmark::State &state) { saveFloor(state, false); }
void BM_SaveFloorSyncDir(benchmark::State &state) { saveFloor(state, true); }

} // namespace

BENCHMARK(BM_ButtonPropsOpen)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ButtonPropsFirstOpen)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareDialog)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveFloor)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveFloorSyncDir)->UseRealTime()->Unit(benchmark::kMicrosecond);
