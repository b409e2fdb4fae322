// Writes the program's icon as PNG files for the icon theme:
//   icongen SVG OUTDIR  ->  OUTDIR/NxN/apps/cvmenued.png for every size.
// 48 pixels and up are the drawing rendered at that size; 16, 24 and 32
// are drawn for their size on the pixel grid (the drawing's thin lines and
// gradients turn to a blur there): the disc, the menu window and its
// three buttons, each edge on a whole pixel.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {

const int kSizes[] = {16, 24, 32, 48, 64, 128, 256};

// The small icon on a grid of s pixels (16, 24 or 32).
QImage drawSmall(int s)
{
    QImage img(s, s, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    const double u = s / 16.0; // one unit of the 16-pixel design
    auto px = [u](double v) { return int(v * u + 0.5); };

    // The disc: a light circle with a dark rim and a hole.
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF disc(0.5, 0.5, px(12) - 1, px(12) - 1);
    p.setPen(QPen(QColor(0x4a, 0x58, 0x80), 1));
    p.setBrush(QColor(0xc8, 0xd2, 0xec));
    p.drawEllipse(disc);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf4, 0xf7, 0xff));
    p.drawEllipse(QRectF(px(2.5), px(2), px(4), px(3)));
    const double hole = std::max(2.0, 2.0 * u);
    p.setPen(QPen(QColor(0x4a, 0x58, 0x80), 1));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(disc.center()), hole / 2 + 0.5, hole / 2 + 0.5);
    p.setRenderHint(QPainter::Antialiasing, false);

    // The menu window over it, bottom right: a dark panel, a title bar and
    // three buttons, all on whole pixels.
    const QRect panel(px(7), px(5), s - px(7), s - px(5));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x08, 0x10, 0x26));
    p.drawRect(panel);
    p.setBrush(QColor(0x14, 0x2c, 0x60));
    p.drawRect(panel.adjusted(1, 1, -1, -1));
    p.setBrush(QColor(0x2c, 0x4f, 0x99));
    p.drawRect(QRect(panel.left() + 1, panel.top() + 1, panel.width() - 2, std::max(1, px(2) - 1)));
    const QColor buttons[3] = {QColor(0x3c, 0xb0, 0x6a), QColor(0x4a, 0x80, 0xe8), QColor(0xe0, 0x5a, 0x48)};
    // Per size: first button's top, button height, gap (pixels).
    const int top = s == 16 ? 7 : s == 24 ? 12 : 15;
    const int bh = s == 16 ? 2 : s == 24 ? 3 : 4;
    const int gap = s == 32 ? 2 : 1;
    const int bx = panel.left() + 2;
    const int bw = panel.right() - 2 - bx + 1;
    for (int i = 0; i < 3; ++i) {
        const QRect b(bx, top + i * (bh + gap), bw, bh);
        p.setBrush(buttons[i]);
        p.drawRect(b);
        if (bh >= 3) { // a light line for the caption
            p.setBrush(QColor(255, 255, 255, 220));
            p.drawRect(QRect(b.left() + 1, b.top() + bh / 2, std::max(1, b.width() * (3 - i) / 4 - 1), 1));
        }
    }
    p.end();
    return img;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: icongen SVG OUTDIR\n");
        return 2;
    }
    const QString svg = QString::fromLocal8Bit(argv[1]);
    const QString out = QString::fromLocal8Bit(argv[2]);
    for (int s : kSizes) {
        QImage img;
        if (s <= 32) {
            img = drawSmall(s);
        } else {
            QImageReader r(svg);
            r.setScaledSize(QSize(s, s));
            img = r.read();
            if (img.isNull()) {
                std::fprintf(stderr, "icongen: cannot render %s: %s\n", argv[1], qPrintable(r.errorString()));
                return 1;
            }
        }
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(out).arg(s);
        QDir().mkpath(dir);
        if (!img.convertToFormat(QImage::Format_ARGB32).save(dir + QStringLiteral("/cvmenued.png"), "PNG")) {
            std::fprintf(stderr, "icongen: cannot write %s\n", qPrintable(dir));
            return 1;
        }
    }
    return 0;
}
