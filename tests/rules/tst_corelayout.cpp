// The shared placing rules without Qt: buttons from their anchor, the
// window on the screen, the halves of the minimise/exit area, and the
// entry animation's frames.

#include "core/animation.h"
#include "core/layout.h"
#include "core/menufile.h"

#include <QTest>

using namespace cv::core;

Q_DECLARE_METATYPE(cv::core::Point)
Q_DECLARE_METATYPE(cv::core::ControlPart)

class TestCoreLayout : public QObject {
    Q_OBJECT
private slots:
    void buttons_data()
    {
        QTest::addColumn<int>("align");
        QTest::addColumn<int>("gap");
        QTest::addColumn<Point>("second");
        QTest::addColumn<Point>("third");
        // Anchor (300, 120); sizes 100 x 40, 80 x 30, 60 x 50.
        QTest::newRow("column") << 0 << 10 << Point{300, 170} << Point{300, 210};
        QTest::newRow("row") << 1 << 10 << Point{410, 120} << Point{500, 120};
        QTest::newRow("any other orientation is a row") << -1 << 0 << Point{400, 120} << Point{480, 120};
        QTest::newRow("column without gap") << 0 << 0 << Point{300, 160} << Point{300, 190};
    }
    void buttons()
    {
        QFETCH(int, align);
        QFETCH(int, gap);
        QFETCH(Point, second);
        QFETCH(Point, third);
        const std::vector<Point> at = buttonPositions({300, 120}, {{100, 40}, {80, 30}, {60, 50}}, gap, align);
        QCOMPARE(at.size(), size_t(3));
        QCOMPARE(at[0], (Point{300, 120}));
        QCOMPARE(at[1], second);
        QCOMPARE(at[2], third);
        QVERIFY(buttonPositions({1, 1}, {}, 5, 0).empty());
    }

    void placement_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<Point>("expected");
        // Screen 1280 x 1024, window 801 x 600.
        QTest::newRow("centre, a half rounds to even") << 0 << Point{240, 212};
        QTest::newRow("top left") << 1 << Point{0, 0};
        QTest::newRow("top right") << 2 << Point{479, 0};
        QTest::newRow("bottom left") << 3 << Point{0, 424};
        QTest::newRow("bottom right") << 4 << Point{479, 424};
        QTest::newRow("unknown is the centre") << 9 << Point{240, 212};
    }
    void placement()
    {
        QFETCH(int, position);
        QFETCH(Point, expected);
        QCOMPARE(windowPlacement(position, {1280, 1024}, {801, 600}), expected);
    }

    void rounding()
    {
        QCOMPARE(roundHalfEven(2.5), 2);
        QCOMPARE(roundHalfEven(3.5), 4);
        QCOMPARE(roundHalfEven(-2.5), -2);
        QCOMPARE(pixelsOf(29, 15), 1);
        QCOMPARE(pixelsOf(-1, 15), -1);
        QCOMPARE(pixelsOf(-30, 15), -2);
        QCOMPARE(pixelsOf(7, 0), 7);
    }

    void controlArea_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<ControlPart>("part");
        // The area 100..140 x 10..30 pixels at 15 twips a pixel.
        QTest::newRow("left edge") << 100 << 10 << ControlPart::Minimise;
        QTest::newRow("just left of the middle") << 119 << 20 << ControlPart::Minimise;
        QTest::newRow("the middle closes") << 120 << 20 << ControlPart::Close;
        QTest::newRow("last pixel inside") << 139 << 29 << ControlPart::Close;
        QTest::newRow("right edge is outside") << 140 << 20 << ControlPart::None;
        QTest::newRow("bottom edge is outside") << 110 << 30 << ControlPart::None;
        QTest::newRow("left of it") << 99 << 20 << ControlPart::None;
    }
    void controlArea()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(ControlPart, part);
        QCOMPARE(controlPartAt({100 * 15, 10 * 15, 140 * 15, 30 * 15}, {x, y}, 15), part);
        // An inverted area takes nothing in.
        QCOMPARE(controlPartAt({140, 10, 100, 30}, {x, y}, 1), ControlPart::None);
    }

    // One button, entry "from the top", in pixels: parked beyond the top
    // right corner, then down two pixels a frame onto its place.
    void animationWorkedExample()
    {
        AnimInput in;
        in.kind = 1;
        in.twipp = 1;
        in.canvas = {100, 100};
        in.place = {{20, 30}};
        in.size = {{10, 10}};
        const std::vector<AnimFrame> f = EntryAnimation::all(in);
        QCOMPARE(f.size(), size_t(22));
        QCOMPARE(f[0].front(), (AnimMove{0, {100, -10}}));
        QCOMPARE(f[0].back(), (AnimMove{0, {20, -10}}));
        QCOMPARE(f[1], (AnimFrame{{0, {20, -8}}}));
        QCOMPARE(f[20], (AnimFrame{{0, {20, 30}}}));
        QCOMPARE(f[21], (AnimFrame{{0, {20, 30}}}));
        QCOMPARE(EntryAnimation::frameCount(in), 22LL);
    }

    // Every entry of the list: the buttons start parked, every button ends
    // on its place, and the frames counted are the frames played.
    void animationEntries_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<bool>("vertical");
        for (int e = 0; e <= 14; ++e) {
            QTest::addRow("entry %d column", e) << e << true;
            QTest::addRow("entry %d row", e) << e << false;
        }
    }
    void animationEntries()
    {
        QFETCH(int, entry);
        QFETCH(bool, vertical);
        const int t = 15;
        AnimInput in;
        in.kind = animrOf(entry);
        in.order = loadOrdOf(entry);
        in.vertical = vertical;
        in.twipp = t;
        in.canvas = {800 * t, 600 * t};
        std::vector<Size> sizes(4, Size{200 * t, 60 * t});
        in.place = buttonPositions({50 * t, 40 * t}, sizes, 10 * t, vertical ? 0 : 1);
        in.size = sizes;
        EntryAnimation a(in);
        AnimFrame f;
        std::vector<Point> at(4, Point{-1, -1});
        long long frames = 0;
        while (a.next(f)) {
            QVERIFY(!f.empty());
            if (frames == 0) {
                // The first frame parks every button outside the top right.
                for (int j = 0; j < 4; ++j)
                    QCOMPARE(f[size_t(j)], (AnimMove{j, {800 * t, -60 * t}}));
            }
            for (const AnimMove &mv : f) {
                QVERIFY(mv.button >= 0 && mv.button < 4);
                at[size_t(mv.button)] = mv.pos;
            }
            ++frames;
        }
        for (int j = 0; j < 4; ++j)
            QCOMPARE(at[size_t(j)], in.place[size_t(j)]);
        QCOMPARE(EntryAnimation::frameCount(in), frames);
        QCOMPARE(a.finalFrame().size(), size_t(4));
        if (entry == 0)
            QCOMPARE(frames, 1LL); // no animation: parked and placed at once
        else
            QVERIFY(frames > 4);
    }

    void animationWithoutButtons()
    {
        AnimInput in;
        in.kind = 3;
        in.canvas = {100, 100};
        QCOMPARE(EntryAnimation::frameCount(in), 0LL);
        // Sizes and places of different lengths: only the buttons with both.
        in.place = {{0, 0}, {0, 20}};
        in.size = {{10, 10}};
        for (const AnimFrame &f : EntryAnimation::all(in))
            for (const AnimMove &mv : f)
                QCOMPARE(mv.button, 0);
    }
};

QTEST_APPLESS_MAIN(TestCoreLayout)
#include "tst_corelayout.moc"
