// Writes the program's icon as the pixels the windows use, for building
// into the program: iconpixels THEMEDIR OUTDIR reads THEMEDIR/NxN/apps/
// cvmenued.png for every size and writes OUTDIR/cvmenued-N.argb, the N x N
// pixels as premultiplied 32-bit ARGB words in this machine's byte order,
// row after row. The program then makes its icon without decoding a PNG.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: iconpixels THEMEDIR OUTDIR\n");
        return 2;
    }
    const QString theme = QString::fromLocal8Bit(argv[1]);
    const QString out = QString::fromLocal8Bit(argv[2]);
    if (!QDir().mkpath(out)) {
        std::fprintf(stderr, "iconpixels: cannot make %s\n", argv[2]);
        return 1;
    }
    for (const int s : {16, 24, 32, 48, 64, 128, 256}) {
        const QString png = QStringLiteral("%1/%2x%2/apps/cvmenued.png").arg(theme).arg(s);
        QImageReader r(png, "png");
        const QImage img = r.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (img.size() != QSize(s, s)) {
            std::fprintf(stderr, "iconpixels: %s is not a %d x %d picture\n", qPrintable(png), s, s);
            return 1;
        }
        QFile f(QStringLiteral("%1/cvmenued-%2.argb").arg(out).arg(s));
        if (!f.open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "iconpixels: cannot write %s\n", qPrintable(f.fileName()));
            return 1;
        }
        for (int y = 0; y < s; ++y) {
            const auto *row = reinterpret_cast<const char *>(img.constScanLine(y));
            if (f.write(row, qint64(s) * 4) != qint64(s) * 4) {
                std::fprintf(stderr, "iconpixels: cannot write %s\n", qPrintable(f.fileName()));
                return 1;
            }
        }
    }
    return 0;
}
