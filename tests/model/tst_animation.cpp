// The entry animation as frames: parking, entry order, paths, step sizes
// and the final places, for every kind in both orders.

#include "model/animation.h"

#include <QTest>

#include <map>

using namespace cv;

namespace {

constexpr int T = 15;

// Three 180 x 44 px buttons on a 640 x 480 px canvas, laid out vertically
// 12 px apart from (40, 140) px, or horizontally from (20, 300) px.
AnimInput menu(int kind, int order, bool vertical, int n = 3)
{
    AnimInput in;
    in.kind = kind;
    in.order = order;
    in.vertical = vertical;
    in.twipp = T;
    in.canvas = QSize(640 * T, 480 * T);
    for (int k = 0; k < n; ++k) {
        in.size.push_back(QSize(180 * T, 44 * T));
        in.place.push_back(vertical ? QPoint(40 * T, (140 + k * 56) * T) : QPoint((20 + k * 192) * T, 300 * T));
    }
    return in;
}

// Plays the frames and records, per button, every position it was given
// after its parking, and the positions of all buttons after each frame.
struct Playback {
    std::vector<AnimFrame> frames;
    std::vector<std::vector<QPoint>> path; // per button, in order
    std::vector<int> entry;                // buttons in the order they first moved after parking
    std::vector<std::vector<QPoint>> states;

    explicit Playback(const AnimInput &in)
    {
        frames = EntryAnimation::all(in);
        const size_t n = in.place.size();
        path.resize(n);
        std::vector<QPoint> cur(n, QPoint(INT_MIN, INT_MIN));
        bool first = true;
        for (const AnimFrame &f : frames) {
            for (size_t m = 0; m < f.size(); ++m) {
                const AnimMove &mv = f[m];
                const bool parking = first && m < n;
                cur[size_t(mv.button)] = mv.pos;
                if (parking)
                    continue;
                if (path[size_t(mv.button)].empty())
                    entry.push_back(mv.button);
                path[size_t(mv.button)].push_back(mv.pos);
            }
            first = false;
            states.push_back(cur);
        }
    }
};

} // namespace

class TestAnimation : public QObject {
    Q_OBJECT
private slots:
    // Every kind, both orders: parking first, the right entry order, each
    // button's path starts where the kind says and moves by its step, and
    // every button ends exactly at its place.
    void kinds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("order");
        QTest::addColumn<bool>("vertical");
        for (int kind = 0; kind <= 7; ++kind) {
            for (int order = 0; order <= 1; ++order) {
                for (bool vertical : {true, false}) {
                    QTest::addRow("kind %d %s %s", kind, order ? "bottom up" : "top down",
                                  vertical ? "vertical" : "horizontal")
                        << kind << order << vertical;
                }
            }
        }
    }
    void kinds()
    {
        QFETCH(int, kind);
        QFETCH(int, order);
        QFETCH(bool, vertical);
        const AnimInput in = menu(kind, order, vertical);
        const Playback pb(in);
        const int n = int(in.place.size());
        const int W = in.canvas.width(), H = in.canvas.height();
        const int first = order == 0 ? 0 : n - 1;
        const int d = order == 0 ? 1 : -1;

        // Parking: the first moves put every button above the top-right corner.
        QVERIFY(!pb.frames.empty());
        QVERIFY(pb.frames[0].size() >= size_t(n));
        for (int j = 0; j < n; ++j)
            QCOMPARE(pb.frames[0][size_t(j)], (AnimMove{j, QPoint(W, -in.size[size_t(j)].height())}));

        // Entry order.
        std::vector<int> expectOrder;
        for (int i = 0; i < n; ++i)
            expectOrder.push_back(order == 0 ? i : n - 1 - i);
        QCOMPARE(pb.entry, expectOrder);

        for (int k = 0; k < n; ++k) {
            const std::vector<QPoint> &p = pb.path[size_t(k)];
            const QPoint target = in.place[size_t(k)];
            const QSize sz = in.size[size_t(k)];
            QCOMPARE(p.back(), target);
            QPoint start, step;
            bool spill = false;
            switch (kind) {
            case 0: QCOMPARE(p.size(), size_t(1)); continue;
            case 1: start = QPoint(target.x(), -sz.height()); step = QPoint(0, 2 * T); break;
            case 2: start = QPoint(W, target.y()); step = QPoint(-2 * T, 0); break;
            case 3: start = QPoint(target.x(), H); step = QPoint(0, -2 * T); break;
            case 4: start = QPoint(-sz.width(), target.y()); step = QPoint(2 * T, 0); break;
            case 5: break;
            case 6: spill = true; break;
            case 7:
                if (k == first) {
                    start = vertical ? QPoint(W, target.y()) : QPoint(target.x(), H);
                    step = vertical ? QPoint(-2 * T, 0) : QPoint(0, -2 * T);
                } else {
                    spill = true;
                }
                break;
            }
            if (kind == 5) {
                // 101 steps of a fifth of the way from beyond the top-left corner.
                QCOMPARE(p.size(), size_t(1 + 101 + 1));
                QCOMPARE(p[0], QPoint(-sz.width(), -sz.height()));
                const QPoint firstStep(qRound(-sz.width() + (target.x() + sz.width()) / 5.0),
                                       qRound(-sz.height() + (target.y() + sz.height()) / 5.0));
                QCOMPARE(p[1], firstStep);
                continue;
            }
            if (spill) {
                if (k == first) {
                    QCOMPARE(p.size(), size_t(1)); // shown at its place at once
                    continue;
                }
                const QPoint before = in.place[size_t(k - d)];
                start = before;
                step = vertical ? QPoint(0, d * T) : QPoint(d * T, 0);
            }
            // The path: the start, then one step at a time, never past the
            // target, then the target.
            QVERIFY2(p.size() >= 2, "the button moved");
            size_t i = 0;
            if (p[0] != start || (p.size() > 1 && p[1] == start))
                ++i; // a move made before the loop (the fixed coordinate) comes first
            QCOMPARE(p[i], start);
            for (; i + 2 < p.size(); ++i)
                QCOMPARE(p[i + 1] - p[i], step);
            const QPoint lastStep = p[p.size() - 2];
            const QPoint left = target - lastStep;
            QVERIFY2(std::abs(left.x()) < std::abs(step.x()) + (step.x() == 0 ? 1 : 0)
                         && std::abs(left.y()) < std::abs(step.y()) + (step.y() == 0 ? 1 : 0),
                     "the loop stops at the last value that does not pass the place");
        }

        // At the end all buttons stand at their places.
        const std::vector<QPoint> &end = pb.states.back();
        for (int k = 0; k < n; ++k)
            QCOMPARE(end[size_t(k)], in.place[size_t(k)]);
    }

    // Kind 0 has no intermediate repaint: one frame.
    void noAnimationIsOneFrame()
    {
        const Playback pb(menu(0, 1, true, 5));
        QCOMPARE(pb.frames.size(), size_t(1));
    }

    // Kind 1 bottom up with 3 buttons: while button 2 glides, buttons 0
    // and 1 wait at the top-right outside the canvas.
    void waitingButtonsStayParked()
    {
        const AnimInput in = menu(1, 1, true);
        const Playback pb(in);
        const QPoint park0(in.canvas.width(), -in.size[0].height());
        int glidingTwo = 0;
        for (size_t f = 1; f < pb.states.size(); ++f) {
            const auto &s = pb.states[f];
            if (s[2] != in.place[2]) {
                ++glidingTwo;
                QCOMPARE(s[0], park0);
                QCOMPARE(s[1], park0);
            }
        }
        QVERIFY(glidingTwo > 10);
    }

    // A glide from y = -30 to 100 in 30-twip steps: -30, 0, 30, 60, 90,
    // then exactly 100.
    void loopStopsBeforeTheEnd()
    {
        AnimInput in;
        in.kind = 1;
        in.twipp = T;
        in.canvas = QSize(3000, 3000);
        in.place = {QPoint(50, 100)};
        in.size = {QSize(30, 30)};
        const Playback pb(in);
        const std::vector<QPoint> expected = {{50, -30}, {50, -30}, {50, 0}, {50, 30}, {50, 60}, {50, 90}, {50, 100}};
        QCOMPARE(pb.path[0], expected);
        QCOMPARE(pb.frames.size(), size_t(6)); // five steps and the final placement
    }

    // A button laid out far above the canvas makes no glide steps.
    void farAboveMakesNoSteps()
    {
        AnimInput in = menu(1, 0, true, 1);
        in.place[0] = QPoint(600, -5000);
        const Playback pb(in);
        QCOMPARE(pb.path[0], (std::vector<QPoint>{QPoint(600, -in.size[0].height()), QPoint(600, -5000)}));
    }

    // One button: every kind runs once; with 6 it is shown at once, with
    // 7 it glides in.
    void singleButton_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("order");
        QTest::addColumn<bool>("moves");
        for (int order = 0; order <= 1; ++order) {
            for (int kind = 0; kind <= 7; ++kind)
                QTest::addRow("kind %d order %d", kind, order) << kind << order << (kind != 0 && kind != 6);
        }
    }
    void singleButton()
    {
        QFETCH(int, kind);
        QFETCH(int, order);
        QFETCH(bool, moves);
        const AnimInput in = menu(kind, order, true, 1);
        const Playback pb(in);
        QCOMPARE(pb.entry, std::vector<int>{0});
        QCOMPARE(pb.path[0].back(), in.place[0]);
        QCOMPARE(pb.path[0].size() > 2, moves);
    }

    // Frames are made on demand: a button laid out very far away costs
    // steps, not memory, and the frames can be abandoned at any time.
    void farBelowIsLazy()
    {
        AnimInput in = menu(6, 0, true, 2);
        in.place[1] = QPoint(600, 200000000);
        EntryAnimation a(in);
        AnimFrame f;
        for (int i = 0; i < 1000; ++i)
            QVERIFY(a.next(f));
        QCOMPARE(f.size(), size_t(1));
        QCOMPARE(f[0].button, 1);
        QCOMPARE(a.finalFrame()[1].pos, in.place[1]);
    }

    void noButtons()
    {
        AnimInput in;
        in.kind = 3;
        EntryAnimation a(in);
        AnimFrame f;
        QVERIFY(!a.next(f));
    }
};

QTEST_APPLESS_MAIN(TestAnimation)
#include "tst_animation.moc"
