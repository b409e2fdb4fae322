// The import of a batch of photos into a program directory, with one
// worker and with four, on the same photos: how far the batch gains from
// decoding and writing several files at once.

#include "benchfix.h"

#include "model/pictureimport.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>

using namespace cvbench;

namespace {

constexpr int kPhotos = 16;

// Sixteen photos of 3000 x 2000 as a camera writes them (JPEG at quality
// 90, a picture with detail everywhere, so that decoding costs what a
// photo's does), made once for the run.
const QStringList &photos()
{
    static QStringList files;
    static QTemporaryDir *dir = nullptr;
    if (!dir) {
        dir = forTheRun(new QTemporaryDir);
        QImage img(3000, 2000, QImage::Format_RGB32);
        quint32 noise = 12345;
        for (int y = 0; y < img.height(); ++y) {
            auto *row = reinterpret_cast<QRgb *>(img.scanLine(y));
            for (int x = 0; x < img.width(); ++x) {
                noise = noise * 1664525u + 1013904223u;
                const int n = int(noise >> 27);
                row[x] = qRgb((x / 12 + n) & 255, (y / 8 + 2 * n) & 255, ((x + y) / 20 + n) & 255);
            }
        }
        const QString first = dir->filePath(QStringLiteral("photo00.jpg"));
        if (!img.save(first, "JPEG", 90))
            return files;
        for (int i = 0; i < kPhotos; ++i) {
            const QString name = dir->filePath(QStringLiteral("photo%1.jpg").arg(i, 2, 10, QLatin1Char('0')));
            if (i == 0 || QFile::copy(first, name))
                files << name;
        }
    }
    return files;
}

// Each iteration imports the photos into an empty program directory.
void BM_Import(benchmark::State &state)
{
    const QStringList &files = photos();
    if (files.size() != kPhotos) {
        state.SkipWithError("the photos could not be made");
        return;
    }
    const int workers = int(state.range(0));
    for (auto _ : state) {
        QTemporaryDir prog;
        int written = 0;
        QElapsedTimer t;
        t.start();
        const bool synced = cv::importPictures(files, prog.path(), cv::ImportOptions(), workers,
                                               [&](qsizetype, const cv::ImportResult &r) { written += r.ok(); });
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        if (!synced || written != kPhotos) {
            state.SkipWithError("the import failed");
            break;
        }
    }
    state.counters["photos"] = kPhotos;
}

} // namespace

BENCHMARK(BM_Import)->Arg(1)->Arg(4)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
