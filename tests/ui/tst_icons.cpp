// The program's icon: built into the program in every size the icon theme
// has, given to every window along with the desktop entry's name, and at
// 16, 24 and 32 pixels drawn for the size (crisper than the large icon
// scaled down, which is a blur there).

#include "support/editorrig.h"
#include "ui/windows.h"

#include <QGuiApplication>
#include <QImage>
#include <QSet>
#include <QtTest>


namespace {

QString iconFile(int size)
{
    return QStringLiteral(":/icons/%1x%1/apps/cvmenued.png").arg(size);
}

// What a small icon is made of: the pixels it covers, those only partly
// covered (its soft edges) and the colours it uses.
struct Makeup {
    int covered = 0, partial = 0, colours = 0;
};

Makeup makeup(const QImage &in)
{
    const QImage img = in.convertToFormat(QImage::Format_ARGB32);
    Makeup m;
    QSet<QRgb> colours;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            const int a = qAlpha(p);
            if (a == 0)
                continue;
            ++m.covered;
            m.partial += a < 255;
            colours.insert(p);
        }
    m.colours = int(colours.size());
    return m;
}

} // namespace

class TestIcons : public QObject {
    Q_OBJECT
private slots:
    void sizes_data();
    void sizes();
    void windowsCarryIt();
};

void TestIcons::sizes_data()
{
    QTest::addColumn<int>("size");
    for (int s : {16, 24, 32, 48, 64, 128, 256})
        QTest::newRow(qPrintable(QStringLiteral("%1 px").arg(s))) << s;
}

void TestIcons::sizes()
{
    QFETCH(int, size);
    QImage img(iconFile(size));
    QVERIFY2(!img.isNull(), qPrintable(iconFile(size)));
    QCOMPARE(img.size(), QSize(size, size));
    QVERIFY(img.hasAlphaChannel());
    img = img.convertToFormat(QImage::Format_ARGB32);
    // A shape on a clear ground: the corners are clear, most of it is not.
    QCOMPARE(qAlpha(img.pixel(0, size - 1)), 0);
    QCOMPARE(qAlpha(img.pixel(size - 1, 0)), 0);
    const Makeup own = makeup(img);
    QVERIFY(own.covered > size * size / 2);
    if (size <= 32) {
        // Drawn on whole pixels in a few flat colours: fewer soft edges and
        // far fewer colours than the 256-pixel icon brought down to this
        // size, which is a blur of blended pixels.
        const Makeup down = makeup(QImage(iconFile(256)).scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        qInfo("%d px drawn: %d soft of %d, %d colours; scaled down: %d soft of %d, %d colours", size, own.partial,
              own.covered, own.colours, down.partial, down.covered, down.colours);
        QVERIFY(own.partial * 4 <= down.partial * 3);
        QVERIFY(own.colours * 2 < down.colours);
    }
}

void TestIcons::windowsCarryIt()
{
    cvtest::EditorRig r; // making a window gives the program its icon
    const QIcon app = QGuiApplication::windowIcon();
    QList<int> sizes;
    for (const QSize &s : app.availableSizes())
        sizes << s.width();
    std::sort(sizes.begin(), sizes.end());
    QCOMPARE(sizes, (QList<int>{16, 24, 32, 48, 64, 128, 256}));
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("cvmenued"));
    QCOMPARE(r.canvas->windowIcon().cacheKey(), app.cacheKey());
    QCOMPARE(r.canvas->windowIcon().pixmap(32).toImage().convertToFormat(QImage::Format_ARGB32),
             QImage(iconFile(32)).convertToFormat(QImage::Format_ARGB32));
}

QTEST_MAIN(TestIcons)
#include "tst_icons.moc"
