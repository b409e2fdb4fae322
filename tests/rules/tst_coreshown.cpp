// The menu as shown, without Qt: the one answer for values the menu cannot
// follow as written, the areas and halves in pixels, and what the menu
// check is told about it.

#include "core/fit.h"
#include "core/layout.h"
#include "core/shown.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <cmath>
#include <limits>

using namespace cv::core;

Q_DECLARE_METATYPE(cv::core::Point)
Q_DECLARE_METATYPE(cv::core::Size)

namespace {

constexpr int T = 15;

// A 400 x 300 menu with two buttons at (20, 30), in twips.
Menu sample()
{
    Menu m;
    m.anchorLeft = 20 * T;
    m.anchorTop = 30 * T;
    m.gap = 5;
    m.buttonCount = 2;
    m.FTX1 = 100 * T;
    m.FTY1 = 200 * T;
    m.FTX2 = 300 * T;
    m.FTY2 = 260 * T;
    m.MNX1 = 350 * T;
    m.MNY1 = 5 * T;
    m.MNX2 = 391 * T; // 41 pixels: the halves are not alike
    m.MNY2 = 25 * T;
    m.buttons[0].ButtImage = "a.bmp";
    m.buttons[1].ButtImage = "b.bmp";
    return m;
}

} // namespace

class TestCoreShown : public QObject {
    Q_OBJECT
private slots:
    void fontSize_data()
    {
        QTest::addColumn<double>("file");
        QTest::addColumn<double>("shown");
        QTest::newRow("the default") << 8.25 << 8.25;
        QTest::newRow("smallest offered") << 4.0 << 4.0;
        QTest::newRow("largest offered") << 72.0 << 72.0;
        QTest::newRow("a fraction") << 11.5 << 11.5;
        QTest::newRow("rounds up to the smallest") << 3.5 << 3.5;
        QTest::newRow("rounds down to the largest") << 72.49 << 72.49;
        QTest::newRow("just below") << 3.49 << 8.25;
        QTest::newRow("just above") << 72.5 << 8.25;
        QTest::newRow("1500") << 1500.0 << 8.25;
        QTest::newRow("zero") << 0.0 << 8.25;
        QTest::newRow("negative") << -12.0 << 8.25;
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << 8.25;
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << 8.25;
    }
    void fontSize()
    {
        QFETCH(double, file);
        QFETCH(double, shown);
        QCOMPARE(shownFontSize(file), shown);
        Menu m = sample();
        m.fontSize = file;
        QCOMPARE(showMenu(m, {400, 300}, {{50, 20}, {50, 20}}, {1024, 768}, T).fontPoints, shown);
        // The check names exactly the sizes that are not shown as written.
        const std::vector<NotShown> said = notShown(m, 2);
        const bool named = !said.empty() && said.front().line == 17;
        QCOMPARE(named, shown != file);
    }

    void exitFlag_data()
    {
        QTest::addColumn<int>("flag");
        QTest::addColumn<bool>("ends");
        QTest::newRow("0") << 0 << false;
        QTest::newRow("1") << 1 << true;
        QTest::newRow("2, hand-edited") << 2 << false;
        QTest::newRow("-1") << -1 << false;
        QTest::newRow("32767") << 32767 << false;
    }
    void exitFlag()
    {
        QFETCH(int, flag);
        QFETCH(bool, ends);
        Menu m = sample();
        m.buttons[1].ButtExit = flag;
        const ShownMenu s = showMenu(m, {400, 300}, {{50, 20}, {50, 20}}, {1024, 768}, T);
        QCOMPARE(s.buttons.size(), size_t(2));
        QCOMPARE(s.buttons[0].endsMenu, false);
        QCOMPARE(s.buttons[1].endsMenu, ends);
        const std::vector<NotShown> said = notShown(m, 2);
        if (flag == 0 || flag == 1) {
            QVERIFY(said.empty());
        } else {
            QCOMPARE(said.size(), size_t(1));
            QCOMPARE(said.front().line, 31 + 5 + 3); // the second record's exit line
            QVERIFY2(said.front().text.find("does not end the menu") != std::string::npos, said.front().text.c_str());
        }
    }

    void colour_data()
    {
        QTest::addColumn<int>("component");
        QTest::addColumn<int>("shown");
        QTest::newRow("0") << 0 << 0;
        QTest::newRow("255") << 255 << 255;
        QTest::newRow("-1") << -1 << 0;
        QTest::newRow("256") << 256 << 255;
        QTest::newRow("-32768") << -32768 << 0;
    }
    void colour()
    {
        QFETCH(int, component);
        QFETCH(int, shown);
        for (int which = 0; which < 3; ++which) {
            Menu m = sample();
            (which == 0 ? m.MsgC_R : which == 1 ? m.MsgC_G : m.MsgC_B) = component;
            const Rgb c = showMenu(m, {400, 300}, {{50, 20}, {50, 20}}, {1024, 768}, T).color;
            QCOMPARE(which == 0 ? c.r : which == 1 ? c.g : c.b, shown);
            const std::vector<NotShown> said = notShown(m, 2);
            QCOMPARE(said.size(), size_t(shown == component ? 0 : 1));
            if (!said.empty())
                QCOMPARE(said.front().line, 21 + which);
        }
    }

    void layout()
    {
        const ShownMenu s = showMenu(sample(), {400, 300}, {{50, 20}, {60, 25}}, {1024, 768}, T);
        QCOMPARE(s.window, (Size{400, 300}));
        QCOMPARE(s.place, (Point{312, 234}));
        QCOMPARE(s.buttons[0].rect, (Edges{20, 30, 70, 50}));
        QCOMPARE(s.buttons[1].rect, (Edges{20, 55, 80, 80}));
        QCOMPARE(s.text, (Edges{100, 200, 300, 260}));
        QCOMPARE(s.control, (Edges{350, 5, 391, 25}));
        QVERIFY(s.hasText() && s.hasControl());
        // The entry animation starts from the same places, in twips.
        QCOMPARE(s.entry.place.size(), size_t(2));
        QCOMPARE(s.entry.place[1], (Point{20 * T, 55 * T}));
        QCOMPARE(s.entry.canvas, (Size{400 * T, 300 * T}));
        // Later buttons lie above earlier ones.
        QCOMPARE(s.buttonAt({30, 40}), 0);
        QCOMPARE(s.buttonAt({79, 79}), 1);
        QCOMPARE(s.buttonAt({80, 79}), -1);
    }

    void fewerBitmapsThanButtons()
    {
        Menu m = sample();
        m.buttonCount = 5;
        QCOMPARE(showMenu(m, {400, 300}, {{50, 20}, {50, 20}}, {1024, 768}, T).buttons.size(), size_t(2));
        m.buttonCount = 0; // a count held in memory: at least one button
        QCOMPARE(shownButtonCount(0), 1);
        QCOMPARE(shownButtonCount(99), 20);
        QCOMPARE(showMenu(m, {400, 300}, {{50, 20}, {50, 20}}, {1024, 768}, T).buttons.size(), size_t(1));
    }

    void largerThanTheScreen_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<Point>("place");
        // A 1200 x 900 menu on a 1024 x 768 screen runs off it as placed.
        QTest::newRow("centre") << 0 << Point{-88, -66};
        QTest::newRow("top left") << 1 << Point{0, 0};
        QTest::newRow("bottom right") << 4 << Point{-176, -132};
        QTest::newRow("out of range: the centre") << 9 << Point{-88, -66};
    }
    void largerThanTheScreen()
    {
        QFETCH(int, position);
        QFETCH(Point, place);
        Menu m = sample();
        m.position = position;
        QCOMPARE(showMenu(m, {1200, 900}, {{50, 20}}, {1024, 768}, T).place, place);
    }

    void crossedAreas()
    {
        Menu m = sample();
        std::swap(m.FTX1, m.FTX2);
        std::swap(m.MNY1, m.MNY2);
        const ShownMenu s = showMenu(m, {400, 300}, {{50, 20}, {50, 20}}, {1024, 768}, T);
        QVERIFY(!s.hasText());
        QVERIFY(!s.hasControl());
        for (int x = 0; x < 400; x += 3)
            QCOMPARE(s.controlAt({x, 10}), ControlPart::None);
    }

    // The halves the front ends draw and answer with follow the rule of the
    // pointer, pixel for pixel: a pixel inside the area (its left and top
    // edge in, its right and bottom one out) minimises when its left edge
    // lies left of the middle, for areas of odd and even widths and edges
    // off the pixel grid.
    void halvesFollowThePointerRule()
    {
        for (int twipp : {15, 12, 1}) {
            for (int l : {0, 7, 100}) {
                for (int w : {1, 2, 3, 40, 41, 77}) {
                    Menu m = sample();
                    m.MNX1 = l * twipp + (twipp > 1 ? 4 : 0);
                    m.MNY1 = 10 * twipp;
                    m.MNX2 = (l + w) * twipp;
                    m.MNY2 = 30 * twipp;
                    const ShownMenu s = showMenu(m, {400, 300}, {{1, 1}}, {1024, 768}, twipp);
                    const double mid = m.MNX1 + (m.MNX2 - m.MNX1) / 2.0;
                    for (int x = l - 2; x < l + w + 2; ++x) {
                        const bool inside = x >= m.MNX1 / twipp && x < m.MNX2 / twipp;
                        const ControlPart expected =
                            !inside ? ControlPart::None : (x * twipp < mid ? ControlPart::Minimise : ControlPart::Close);
                        QCOMPARE(s.controlAt({x, 20}), expected);
                    }
                    QCOMPARE(s.controlAt({l, 9}), ControlPart::None);
                    QCOMPARE(s.controlAt({l + w / 2, 30}), ControlPart::None);
                }
            }
        }
    }
    // A menu larger than the work area: one scale, the aspect kept, never
    // up; the fitted menu's pixels map back inside the menu.
    void fitToWorkArea_data()
    {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<int>("areaW");
        QTest::addColumn<int>("areaH");
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("fitW");
        QTest::addColumn<int>("fitH");
        QTest::newRow("fits") << 640 << 480 << 1024 << 768 << 1.0 << 640 << 480;
        QTest::newRow("exactly the area") << 1024 << 768 << 1024 << 768 << 1.0 << 1024 << 768;
        QTest::newRow("both larger") << 1200 << 900 << 1024 << 768 << 768.0 / 900 << 1024 << 768;
        QTest::newRow("only wider") << 2048 << 400 << 1024 << 768 << 0.5 << 1024 << 200;
        QTest::newRow("only taller") << 800 << 1600 << 1024 << 768 << 0.48 << 384 << 768;
        QTest::newRow("no work area known") << 1200 << 900 << 0 << 0 << 1.0 << 1200 << 900;
    }
    void fitToWorkArea()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(int, areaW);
        QFETCH(int, areaH);
        QFETCH(double, scale);
        QFETCH(int, fitW);
        QFETCH(int, fitH);
        const double s = fitScale({w, h}, {areaW, areaH});
        QVERIFY(qAbs(s - scale) < 1e-12);
        const Size fit = fittedSize({w, h}, s);
        QCOMPARE(fit.width, fitW);
        QCOMPARE(fit.height, fitH);
        QCOMPARE(unscalePoint({0, 0}, s), (Point{0, 0}));
        // The last pixel of the fitted menu maps to one of its last pixels.
        const Point last = unscalePoint({fit.width - 1, fit.height - 1}, s);
        QVERIFY2(last.x < w && last.y < h && last.x >= w - 1 - int(1 / s) && last.y >= h - 1 - int(1 / s),
                 qPrintable(QStringLiteral("%1, %2").arg(last.x).arg(last.y)));
        // The whole menu's rectangle is the fitted menu; a part's is every
        // pixel of the scaled menu that covers some of it, and no other.
        const Edges all = scaleEdges({0, 0, w, h}, s);
        QCOMPARE(all.R, fitW);
        QCOMPARE(all.B, fitH);
        const Edges part{w / 3, h / 5, w / 3 + 61, h / 5 + 21};
        const Edges on = scaleEdges(part, s);
        // Window pixel p covers the menu's [p / s, (p + 1) / s).
        const auto covers = [&](int p, int low, int high) { return (p + 1) / s > low && p / s < high; };
        QVERIFY(covers(on.L, part.L, part.R) && covers(on.R - 1, part.L, part.R));
        QVERIFY(!covers(on.L - 1, part.L, part.R) && !covers(on.R, part.L, part.R));
        QVERIFY(covers(on.T, part.T, part.B) && covers(on.B - 1, part.T, part.B));
        QVERIFY(!covers(on.T - 1, part.T, part.B) && !covers(on.B, part.T, part.B));
        if (s == 1)
            QCOMPARE(on, part);
    }

    // The scaled pixels against the smooth transform of Qt's painter (the
    // test run's drawing), on a picture whose every pixel differs from its
    // neighbours; and a part drawn alone as in the whole.
    void scaledPixels_data()
    {
        QTest::addColumn<QSize>("menu");
        QTest::addColumn<QSize>("area");
        QTest::newRow("1200 x 900 on 1024 x 768") << QSize(1200, 900) << QSize(1024, 768);
        QTest::newRow("1600 x 900 on 1024 x 768") << QSize(1600, 900) << QSize(1024, 768);
        QTest::newRow("1100 x 800 on 1024 x 768") << QSize(1100, 800) << QSize(1024, 768);
        QTest::newRow("3000 x 700 on 1024 x 768") << QSize(3000, 700) << QSize(1024, 768);
    }
    void scaledPixels()
    {
        QFETCH(QSize, menu);
        QFETCH(QSize, area);
        QImage img(menu, QImage::Format_RGB32);
        for (int y = 0; y < menu.height(); ++y)
            for (int x = 0; x < menu.width(); ++x)
                img.setPixel(x, y, qRgb((x * 7 + y) & 255, (y * 5 + x * 3) & 255, (x ^ y) & 255));
        const double s = fitScale({menu.width(), menu.height()}, {area.width(), area.height()});
        const Size fit = fittedSize({menu.width(), menu.height()}, s);
        QImage qt(fit.width, fit.height, QImage::Format_RGB32);
        qt.fill(Qt::black);
        {
            QPainter p(&qt);
            p.scale(s, s);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(0, 0, img);
        }
        QImage ours(fit.width, fit.height, QImage::Format_RGB32);
        const auto *from = reinterpret_cast<const std::uint32_t *>(img.constBits());
        scalePixels(from, {menu.width(), menu.height()}, s, {0, 0, fit.width, fit.height},
                    reinterpret_cast<std::uint32_t *>(ours.bits()), int(ours.bytesPerLine() / 4));
        long long sum = 0;
        int worst = 0;
        for (int y = 0; y < fit.height; ++y)
            for (int x = 0; x < fit.width; ++x) {
                const QRgb a = ours.pixel(x, y), b = qt.pixel(x, y);
                for (const int d : {qAbs(qRed(a) - qRed(b)), qAbs(qGreen(a) - qGreen(b)), qAbs(qBlue(a) - qBlue(b))}) {
                    sum += d;
                    worst = std::max(worst, d);
                }
            }
        const double mean = double(sum) / (3.0 * fit.width * fit.height);
        qInfo("against Qt: mean %.3f, worst %d", mean, worst);
        // Qt weighs the middle of a row in 16ths, its ends in 256ths.
        QVERIFY2(mean < 1 && worst <= 16, qPrintable(QStringLiteral("mean %1, worst %2").arg(mean).arg(worst)));

        const Edges part{fit.width / 3, fit.height / 4, fit.width / 3 + 37, fit.height / 4 + 29};
        QImage alone(part.width(), part.height(), QImage::Format_RGB32);
        scalePixels(from, {menu.width(), menu.height()}, s, part, reinterpret_cast<std::uint32_t *>(alone.bits()),
                    int(alone.bytesPerLine() / 4));
        QCOMPARE(alone, ours.copy(part.L, part.T, part.width(), part.height()));
    }

    // A window kept on a work area: moved as little as it takes.
    void keptOnArea_data()
    {
        QTest::addColumn<Point>("place");
        QTest::addColumn<Size>("window");
        QTest::addColumn<Point>("kept");
        // A work area with a taskbar of 40 at the bottom and one of 30 on the left.
        QTest::newRow("inside stays") << Point{100, 50} << Size{320, 240} << Point{100, 50};
        QTest::newRow("over the taskbar") << Point{704, 528} << Size{320, 240} << Point{704, 488};
        QTest::newRow("left of the area") << Point{0, 0} << Size{320, 240} << Point{30, 0};
        QTest::newRow("exactly the area") << Point{0, 0} << Size{994, 728} << Point{30, 0};
        QTest::newRow("larger keeps the top left") << Point{-50, -20} << Size{1200, 900} << Point{30, 0};
    }
    void keptOnArea()
    {
        QFETCH(Point, place);
        QFETCH(Size, window);
        QFETCH(Point, kept);
        QCOMPARE(keptOn(place, window, Edges{30, 0, 1024, 728}), kept);
    }

};

QTEST_APPLESS_MAIN(TestCoreShown)
#include "tst_coreshown.moc"
