// Decoding a large background: the shared decoder (as the canvas, the
// check and the player use it, through the bitmap probe) against Qt's own
// BMP reader on the same file (read from the page cache), a 4000 x 3000
// picture at 24 and at 8 bits a pixel, each to a picture of 32-bit pixels
// as the canvas draws it (Qt's reader gives 8-bit pictures as indexes,
// which the canvas converts when it makes its screen copy).

#include "benchfix.h"
#include "model/bitmapprobe.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

namespace {

QByteArray background(int bpp)
{
    QImage img(4000, 3000, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            row[x] = qRgb((x * 7) & 255, (y * 5 + x) & 255, (x ^ y) & 255);
    }
    if (bpp == 8)
        img = img.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "BMP");
    return out;
}

// range(0): bits a pixel; range(1): 0 Qt's reader, 1 the shared decoder.
void BM_DecodeBackground(benchmark::State &state)
{
    static const QTemporaryDir *dir = [] {
        auto *d = cvbench::forTheRun(new QTemporaryDir);
        cvbench::writeBytes(d->path(), QStringLiteral("back24.bmp"), background(24));
        cvbench::writeBytes(d->path(), QStringLiteral("back8.bmp"), background(8));
        return d;
    }();
    const QString path = dir->path() + QStringLiteral("/back%1.bmp").arg(state.range(0));
    const bool ours = state.range(1) == 1;
    for (auto _ : state) {
        QImage img;
        if (ours) {
            img = cv::probeBitmap(path).image;
        } else {
            QImageReader r(path, "bmp");
            r.setAutoDetectImageFormat(false);
            r.setAllocationLimit(512);
            img = r.read().convertToFormat(QImage::Format_RGB32);
        }
        if (img.width() != 4000) {
            state.SkipWithError("the background did not decode");
            return;
        }
        benchmark::DoNotOptimize(img.constBits());
    }
}

} // namespace

BENCHMARK(BM_DecodeBackground)
    ->ArgNames({"bpp", "ours"})
    ->Args({24, 0})
    ->Args({24, 1})
    ->Args({8, 0})
    ->Args({8, 1})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
