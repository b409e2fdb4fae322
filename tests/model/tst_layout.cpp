// The canvas arithmetic: button places, window places, handle places and
// resizing, control-area symbols, location displays, and reordering.

#include "model/layout.h"
#include "model/menu.h"

#include <QTest>

using namespace cv;

// Checks the geometry functions of the canvas with worked numbers, mostly in twips, where twipp is
// the number of twips per pixel. Tables give the inputs and expected places for buttons, windows,
// handles, resized areas, location texts and the marker shown while a button is dragged. The
// dragging cases share column() and row(), which build the button rectangles that dropIndex() and
// insertionMarker() work on; the drop index then goes to reorderOrder(). Many rows sit right at a
// limit or on a half twip, so that a changed comparison or rounding shows. The registrations let
// these types serve as table columns.
Q_DECLARE_METATYPE(QList<QSize>)
Q_DECLARE_METATYPE(QList<QPoint>)
Q_DECLARE_METATYPE(cv::Edges)

namespace {

// n buttons stacked from top 0 with the given pixel heights and gap.
QList<QRect> column(const QList<int> &heightsPx, int gapPx, int twipp, int left = 600, int widthPx = 120)
{
    QList<QRect> out;
    int top = 0;
    for (int h : heightsPx) {
        out << QRect(left, top, widthPx * twipp, h * twipp);
        // Height and gap are both scaled to twips. With 40 px, gap 10 and twipp 15 the step is 600
        // + 150 = 750.
        top += h * twipp + gapPx * twipp;
    }
    return out;
}

// The counterpart of column(): the buttons share a top and advance to the right, 100 px and gap 10
// giving steps of 1650 twips.
QList<QRect> row(const QList<int> &widthsPx, int gapPx, int twipp, int top = 300, int heightPx = 40)
{
    QList<QRect> out;
    int left = 0;
    for (int w : widthsPx) {
        out << QRect(left, top, w * twipp, heightPx * twipp);
        left += w * twipp + gapPx * twipp;
    }
    return out;
}

} // namespace

class TestLayout : public QObject {
    Q_OBJECT
private slots:
    void buttonPositions_data()
    {
        QTest::addColumn<QPoint>("anchor");
        QTest::addColumn<QList<QSize>>("sizes");
        QTest::addColumn<int>("gap");
        QTest::addColumn<int>("align");
        QTest::addColumn<QList<QPoint>>("expected");
        const int t = 15;
        // 40, 30 and 50 px high, gap 10 px, anchor top 120 twips.
        const QList<QSize> three = {QSize(100 * t, 40 * t), QSize(80 * t, 30 * t), QSize(60 * t, 50 * t)};
        // Each top adds the height of the button before it and the gap: 120 + 600 + 150 = 870,
        // then 870 + 450 + 150 = 1470. The differing widths play no part.
        QTest::newRow("vertical worked example")
            << QPoint(300, 120) << three << 10 * t << 0
            << QList<QPoint>{{300, 120}, {300, 870}, {300, 1470}};
        QTest::newRow("horizontal: tops equal, lefts add width and gap")
            << QPoint(300, 120) << three << 10 * t << 1
            << QList<QPoint>{{300, 120}, {300 + 1500 + 150, 120}, {300 + 1500 + 150 + 1200 + 150, 120}};
        // Value 7 behaves like 1. The lefts 0, 1500 and 2700 are running sums of the widths, as
        // the gap is 0.
        QTest::newRow("any other orientation value is horizontal")
            << QPoint(0, 0) << three << 0 << 7 << QList<QPoint>{{0, 0}, {1500, 0}, {2700, 0}};
        QTest::newRow("one button: gap and orientation have no effect")
            << QPoint(45, 60) << QList<QSize>{QSize(480, 480)} << 1500 << 0 << QList<QPoint>{{45, 60}};
        // Negative anchors are taken as they are, not moved to 0: -450 + 600 = 150, then 150 + 450
        // = 600.
        QTest::newRow("negative anchor, gap 0")
            << QPoint(-900, -450) << three << 0 << 0 << QList<QPoint>{{-900, -450}, {-900, 150}, {-900, 600}};
    }
    void buttonPositions()
    {
        QFETCH(QPoint, anchor);
        QFETCH(QList<QSize>, sizes);
        QFETCH(int, gap);
        QFETCH(int, align);
        QFETCH(QList<QPoint>, expected);
        QCOMPARE(cv::buttonPositions(anchor, sizes, gap, align), expected);
    }

    void fillImageNames()
    {
        Menu m;
        m.buttons[0].ButtImage = QStringLiteral("a.bmp");
        m.buttons[1].ButtImage = QStringLiteral("b.bmp");
        m.buttons[2].ButtImage = QStringLiteral("c.bmp");
        // Lies beyond the first count of 5, so it matters in the second call, where it must
        // survive and be passed on.
        m.buttons[6].ButtImage = QStringLiteral("keep.bmp");
        // Raising the count from 3 to 5: buttons 3 and 4 take button 2's image.
        QCOMPARE(fillEmptyImageNames(m, 5), (QList<int>{3, 4}));
        QCOMPARE(m.buttons[3].ButtImage, QStringLiteral("c.bmp"));
        QCOMPARE(m.buttons[4].ButtImage, QStringLiteral("c.bmp"));
        QVERIFY(m.buttons[5].ButtImage.isEmpty()); // beyond the count
        QCOMPARE(m.buttons[1].ButtImage, QStringLiteral("b.bmp"));
        // A name already there is kept; a gap after it takes it.
        QCOMPARE(fillEmptyImageNames(m, 8), (QList<int>{5, 7}));
        // The second call works on the same menu: 3 and 4 are filled by now and not listed again,
        // and 5 copies from 4, which itself came from button 2.
        QCOMPARE(m.buttons[5].ButtImage, QStringLiteral("c.bmp"));
        // The source is the nearest name before the gap, here button 6, not the one used earlier.
        QCOMPARE(m.buttons[7].ButtImage, QStringLiteral("keep.bmp"));
    }

    void windowPlacement_data()
    {
        QTest::addColumn<int>("k");
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QPoint>("expected");
        // The free space is 7500 by 6000 twips. Corners use 0 or the full amount on each axis, the
        // centre half of it.
        const QSize scr(12000, 9000), win(4500, 3000);
        QTest::newRow("4 bottom right") << 4 << scr << win << QPoint(7500, 6000);
        QTest::newRow("0 centre") << 0 << scr << win << QPoint(3750, 3000);
        QTest::newRow("1 top left") << 1 << scr << win << QPoint(0, 0);
        QTest::newRow("2 top right") << 2 << scr << win << QPoint(7500, 0);
        QTest::newRow("3 bottom left") << 3 << scr << win << QPoint(0, 6000);
        QTest::newRow("out of range is the centre") << 9 << scr << win << QPoint(3750, 3000);
        QTest::newRow("negative is the centre") << -1 << scr << win << QPoint(3750, 3000);
        // The free space is negative, -6000 by -3000, and is halved all the same, so the window
        // overhangs equally on both sides instead of being held at 0.
        QTest::newRow("window larger than the screen") << 0 << QSize(9000, 6000) << QSize(15000, 9000)
                                                       << QPoint(-3000, -1500);
        // 7501 / 2 = 3750.5 becomes 3750, and 6003 / 2 = 3001.5 becomes 3002. Rounding halves up
        // would give 3751 for the first.
        QTest::newRow("odd halves go to the even neighbour")
            << 0 << QSize(12001, 9003) << QSize(4500, 3000) << QPoint(3750, 3002);
    }
    void windowPlacement()
    {
        QFETCH(int, k);
        QFETCH(QSize, screen);
        QFETCH(QSize, window);
        QFETCH(QPoint, expected);
        QCOMPARE(cv::windowPlacement(k, screen, window), expected);
    }

    void handlePlaces_data()
    {
        QTest::addColumn<Edges>("rect");
        QTest::addColumn<int>("twipp");
        QTest::addColumn<int>("handle");
        QTest::addColumn<QPoint>("expected");
        const Edges text{1500, 300, 4500, 1200};
        // The handles run clockwise from the top left corner. Each place is the edge or the middle
        // less two pixels, 30 twips here: 1500 - 30 = 1470, and (1500 + 4500) / 2 - 30 = 2970 for
        // handle 1.
        QTest::newRow("handle 0") << text << 15 << 0 << QPoint(1470, 270);
        QTest::newRow("handle 1") << text << 15 << 1 << QPoint(2970, 270);
        QTest::newRow("handle 2") << text << 15 << 2 << QPoint(4470, 270);
        QTest::newRow("handle 3") << text << 15 << 3 << QPoint(4470, 720);
        QTest::newRow("handle 4") << text << 15 << 4 << QPoint(4470, 1170);
        QTest::newRow("handle 5") << text << 15 << 5 << QPoint(2970, 1170);
        QTest::newRow("handle 6") << text << 15 << 6 << QPoint(1470, 1170);
        QTest::newRow("handle 7") << text << 15 << 7 << QPoint(1470, 720);
        // cx = 0 + 61/2 - 30 = 0.5 -> 0; 63/2 - 30 = 1.5 -> 2.
        QTest::newRow("half rounds down to even") << Edges{0, 0, 61, 61} << 15 << 1 << QPoint(0, -30);
        QTest::newRow("half rounds up to even") << Edges{0, 0, 63, 63} << 15 << 3 << QPoint(33, 2);
        // An empty rectangle still yields places; edges and middles coincide at 0, which leaves
        // the offset of -30.
        QTest::newRow("empty rectangle at the corner") << Edges{} << 15 << 4 << QPoint(-30, -30);
        // The offset follows twipp: 2 x 12 = 24, so x is 720 - 24 = 696 and y is 600 - 24 = 576.
        QTest::newRow("twipp 12") << Edges{120, 120, 1320, 600} << 12 << 5 << QPoint(696, 576);
    }
    void handlePlaces()
    {
        QFETCH(Edges, rect);
        QFETCH(int, twipp);
        QFETCH(int, handle);
        QFETCH(QPoint, expected);
        QCOMPARE(cv::handlePlaces(rect, twipp)[size_t(handle)], expected);
    }

    void resize_data()
    {
        QTest::addColumn<int>("handle");
        QTest::addColumn<int>("nx");
        QTest::addColumn<int>("ny");
        QTest::addColumn<Edges>("expected");
        // Text area (1500, 300)-(4500, 1200), twipp 15: edges stay more than 30 twips apart.
        QTest::newRow("2: x at 1530 keeps the right edge, top still moves")
            << 2 << 1530 << 150 << Edges{1500, 150, 4500, 1200};
        QTest::newRow("2: x at 1000 keeps the right edge") << 2 << 1000 << 300 << Edges{1500, 300, 4500, 1200};
        // 1531 is 31 twips from the left edge and the first value accepted; 1530, exactly 30 away,
        // is refused.
        QTest::newRow("2: x at 1531 moves it") << 2 << 1531 << 300 << Edges{1500, 300, 1531, 1200};
        // The two edges of a corner handle are judged separately: the top would leave just 30
        // twips and stays, while the right edge moves to 5000.
        QTest::newRow("2: top at 1170 is refused") << 2 << 5000 << 1170 << Edges{1500, 300, 5000, 1200};
        QTest::newRow("0: both edges") << 0 << 1000 << 100 << Edges{1000, 100, 4500, 1200};
        QTest::newRow("0: left at 4470 refused, top moves") << 0 << 4470 << 1169 << Edges{1500, 1169, 4500, 1200};
        // A handle in the middle of a side ignores the other coordinate, so the 9000 for x has no
        // effect.
        QTest::newRow("1: only the top") << 1 << 9000 << 600 << Edges{1500, 600, 4500, 1200};
        QTest::newRow("3: only the right") << 3 << 3000 << -900 << Edges{1500, 300, 3000, 1200};
        QTest::newRow("4: right and bottom") << 4 << 6000 << 2000 << Edges{1500, 300, 6000, 2000};
        QTest::newRow("4: bottom at 330 refused") << 4 << 6000 << 330 << Edges{1500, 300, 6000, 1200};
        QTest::newRow("4: bottom at 331") << 4 << 6000 << 331 << Edges{1500, 300, 6000, 331};
        QTest::newRow("5: only the bottom") << 5 << 0 << 1500 << Edges{1500, 300, 4500, 1500};
        QTest::newRow("6: left and bottom") << 6 << 1200 << 1300 << Edges{1200, 300, 4500, 1300};
        QTest::newRow("7: only the left") << 7 << 4469 << 0 << Edges{4469, 300, 4500, 1200};
        // A refused edge stays where it was; it is not pulled to the nearest position allowed.
        QTest::newRow("7: cannot invert") << 7 << 5000 << 0 << Edges{1500, 300, 4500, 1200};
        // Handles 8 to 15 repeat 0 to 7 for the control area: 10 acts as 2 here, and 15 as 7
        // below.
        QTest::newRow("10: control handles use the same rows") << 10 << 1531 << 150
                                                                << Edges{1500, 150, 1531, 1200};
        QTest::newRow("15: control left") << 15 << 0 << 0 << Edges{0, 300, 4500, 1200};
    }
    void resize()
    {
        QFETCH(int, handle);
        QFETCH(int, nx);
        QFETCH(int, ny);
        QFETCH(Edges, expected);
        const Edges got = resizeByHandle(Edges{1500, 300, 4500, 1200}, handle, nx, ny, 15);
        // The edges are compared one by one, so a failure names the edge that is wrong.
        QCOMPARE(got.L, expected.L);
        QCOMPARE(got.T, expected.T);
        QCOMPARE(got.R, expected.R);
        QCOMPARE(got.B, expected.B);
    }

    void controlSymbols()
    {
        const auto s = cv::controlSymbols(Edges{0, 0, 600, 300}, 15);
        QCOMPARE(s[0], QLineF(300, 0, 300, 300));  // divider
        // At 15 twips per pixel the bar runs from pixel 3 to pixel 18, within the left half. Its
        // height is 0.66 x 300 = 198.
        QCOMPARE(s[1], QLineF(45, 198, 270, 198)); // minimise bar at 66 %
        QCOMPARE(s[2], QLineF(300, 0, 600, 300));  // exit cross
        QCOMPARE(s[3], QLineF(600, 0, 300, 300));
        // The middle is not rounded.
        const auto odd = cv::controlSymbols(Edges{0, 0, 601, 100}, 15);
        // Half of 601 stays 300.5, unlike the handle places, which are rounded to whole twips.
        QCOMPARE(odd[0].x1(), 300.5);
        QCOMPARE(odd[1].y1(), 66.0);
    }

    void displays_data()
    {
        QTest::addColumn<Edges>("rect");
        QTest::addColumn<int>("twipp");
        QTest::addColumn<QString>("position");
        QTest::addColumn<QString>("size");
        QTest::newRow("worked example") << Edges{1500, 300, 4500, 1200} << 15
                                        << QStringLiteral("Location: X: 100, Y: 20")
                                        << QStringLiteral("Location: W: 200, H: 60");
        // Width and height come from the twip differences, not from the rounded positions: 60 - 29
        // = 31 gives 2, and 89 - 44 = 45 gives 3.
        QTest::newRow("rounded down") << Edges{29, 44, 60, 89} << 15 << QStringLiteral("Location: X: 1, Y: 2")
                                      << QStringLiteral("Location: W: 2, H: 3");
        // Plain integer division would cut -1 / 15 to 0 and -16 / 15 to -1; the display must show
        // -1 and -2.
        QTest::newRow("negative rounds towards minus infinity")
            << Edges{-1, -16, 0, 0} << 15 << QStringLiteral("Location: X: -1, Y: -2")
            << QStringLiteral("Location: W: 0, H: 1");
        QTest::newRow("twipp 12") << Edges{120, 0, 1320, 600} << 12 << QStringLiteral("Location: X: 10, Y: 0")
                                  << QStringLiteral("Location: W: 100, H: 50");
    }
    void displays()
    {
        QFETCH(Edges, rect);
        QFETCH(int, twipp);
        QFETCH(QString, position);
        QFETCH(QString, size);
        QCOMPARE(positionDisplay(rect.L, rect.T, twipp), position);
        QCOMPARE(sizeDisplay(rect, twipp), size);
    }

    // Shift+drag of a button: the drop index from the pointer, then the
    // exchange of places.
    void reorder_data()
    {
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<int>("index");
        QTest::addColumn<QPoint>("pointer");
        // The drop index counts places between buttons, from 0 in front of the first to 4 behind
        // the last, in the numbering before the move. The order column lists old indexes in their
        // new sequence.
        QTest::addColumn<int>("drop");
        QTest::addColumn<QList<int>>("order");
        // Four buttons 40 px high, gap 10: tops 0, 750, 1500, 2250; middles 300, 1050, 1800, 2550.
        QTest::newRow("0 below the middle of 2") << true << 0 << QPoint(900, 1801) << 3 << QList<int>{1, 2, 0, 3};
        QTest::newRow("3 above the middle of 0") << true << 3 << QPoint(900, 299) << 0 << QList<int>{3, 0, 1, 2};
        QTest::newRow("1 after the last") << true << 1 << QPoint(900, 9000) << 4 << QList<int>{0, 2, 3, 1};
        QTest::newRow("2 just above its own middle") << true << 2 << QPoint(900, 1799) << 2
                                                     << QList<int>{0, 1, 2, 3};
        // A pointer exactly on a middle, 1800, already counts as past it and gives 3. Places 2 and
        // 3 both border on button 2 itself, so the order stays as it was.
        QTest::newRow("2 just below its own middle") << true << 2 << QPoint(900, 1800) << 3
                                                     << QList<int>{0, 1, 2, 3};
        QTest::newRow("2 above the canvas") << true << 2 << QPoint(900, -5000) << 0 << QList<int>{2, 0, 1, 3};
        // Horizontal: widths 100 px, gap 10; lefts 0, 1650, 3300, 4950; middles 750, 2400, 4050, 5700.
        QTest::newRow("horizontal 0 behind 2") << false << 0 << QPoint(4051, 0) << 3 << QList<int>{1, 2, 0, 3};
        // In a row just x decides; the y of 9999 far below the buttons is ignored.
        QTest::newRow("horizontal 3 to the front") << false << 3 << QPoint(10, 9999) << 0
                                                   << QList<int>{3, 0, 1, 2};
    }
    void reorder()
    {
        QFETCH(bool, vertical);
        QFETCH(int, index);
        QFETCH(QPoint, pointer);
        QFETCH(int, drop);
        QFETCH(QList<int>, order);
        const QList<QRect> buttons = vertical ? column({40, 40, 40, 40}, 10, 15) : row({100, 100, 100, 100}, 10, 15);
        QCOMPARE(dropIndex(vertical, pointer, buttons), drop);
        // The drop index still counts the dragged button. Moving 0 to place 3 puts it in front of
        // old button 3, which is third in the result: 1, 2, 0, 3.
        QCOMPARE(reorderOrder(4, index, drop), order);
    }

    void reorderEdges()
    {
        // Out-of-range values change nothing and never index outside.
        QCOMPARE(reorderOrder(3, 5, 0), (QList<int>{0, 1, 2}));
        // A drop index beyond the end acts like the end, so button 0 goes last, whereas the
        // unknown button index above leaves the order alone.
        QCOMPARE(reorderOrder(3, 0, 99), (QList<int>{1, 2, 0}));
        QCOMPARE(reorderOrder(1, 0, 1), (QList<int>{0}));
        // No buttons give an empty list.
        QCOMPARE(reorderOrder(0, 0, 0), QList<int>{});
    }

    void marker_data()
    {
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<int>("drop");
        QTest::addColumn<int>("gap");
        QTest::addColumn<QLine>("bar");
        QTest::addColumn<QLine>("tick0");
        QTest::addColumn<QLine>("tick1");
        // Column: left 600, width 1800 twips; gap 150.
        QTest::newRow("in front of 2: the middle of the gap above it")
            << true << 2 << 150 << QLine(480, 1425, 2520, 1425) << QLine(480, 1335, 480, 1515)
            << QLine(2520, 1335, 2520, 1515);
        // Behind the last button there is no next one to measure from, so half the gap is added to
        // its bottom: 2250 + 600 + 75 = 2925.
        QTest::newRow("after the last") << true << 4 << 150 << QLine(480, 2925, 2520, 2925)
                                        << QLine(480, 2835, 480, 3015) << QLine(2520, 2835, 2520, 3015);
        // 750 - 7.5 = 742.5 goes to the even 742, and the ticks are measured from that rounded
        // value: 652 and 832.
        QTest::newRow("half a gap goes to the even twip") << true << 1 << 15 << QLine(480, 742, 2520, 742)
                                                          << QLine(480, 652, 480, 832)
                                                          << QLine(2520, 652, 2520, 832);
        // Row: top 300, height 600 twips.
        QTest::newRow("row in front of 1") << false << 1 << 150 << QLine(1575, 180, 1575, 1020)
                                           << QLine(1485, 180, 1665, 180) << QLine(1485, 1020, 1665, 1020);
        // The row works the same way with the axes exchanged: the last button ends at 4950 + 1500
        // = 6450, and half the gap makes 6525.
        QTest::newRow("row after the last") << false << 4 << 150 << QLine(6525, 180, 6525, 1020)
                                            << QLine(6435, 180, 6615, 180) << QLine(6435, 1020, 6615, 1020);
    }
    void marker()
    {
        QFETCH(bool, vertical);
        QFETCH(int, drop);
        QFETCH(int, gap);
        QFETCH(QLine, bar);
        QFETCH(QLine, tick0);
        QFETCH(QLine, tick1);
        // The buttons stand 10 px apart; the gap given to the marker is its own.
        const QList<QRect> buttons = vertical ? column({40, 40, 40, 40}, 10, 15) : row({100, 100, 100, 100}, 10, 15);
        const InsertionMarker mk = insertionMarker(vertical, drop, buttons, gap, 15);
        QCOMPARE(mk.bar, bar);
        QCOMPARE(mk.ticks[0], tick0);
        QCOMPARE(mk.ticks[1], tick1);
    }
};

QTEST_APPLESS_MAIN(TestLayout)
#include "tst_layout.moc"
