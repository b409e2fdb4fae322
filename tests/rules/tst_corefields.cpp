// The table of the menu file's fields against the reader and the writer:
// every numeric line, with a value at each end of the range its row gives
// and one beyond each end, is read by the reader; the values taken land in
// the member the row names, and come back out of the writer the same.

#include "core/menufile.h"

#include <QTest>

#include <cmath>

using namespace cv::core;

namespace {

constexpr int kTw = kTwipsPerPixel;

// A complete menu of one button, as lines.
std::vector<std::string> menuLines()
{
    Menu m;
    m.caption = "Main";
    m.background = "back.bmp";
    m.buttonCount = 1;
    m.buttons[0].ButtImage = "b.bmp";
    std::vector<std::string> out;
    const std::string text = buildMenuText(m, kTw);
    std::size_t pos = 0;
    std::string_view l;
    while (nextLine(text, pos, &l))
        out.emplace_back(l);
    return out;
}

std::string joined(const std::vector<std::string> &lines)
{
    std::string s;
    for (const std::string &l : lines)
        s += l + "\r\n";
    return s;
}

// The member a row names, looked up by hand here: a row bound to the wrong
// member in the table's visitor shows as a value read into another field.
double member(const Menu &m, const QByteArray &name)
{
    const Button &b = m.buttons[0];
    const std::pair<const char *, double> all[] = {
        {"position", m.position}, {"gap", m.gap},           {"anchorTop", m.anchorTop},
        {"anchorLeft", m.anchorLeft}, {"AlignVal", m.AlignVal}, {"MNX1", m.MNX1},
        {"MNY1", m.MNY1},         {"MNX2", m.MNX2},         {"MNY2", m.MNY2},
        {"fontSize", m.fontSize}, {"MsgC_R", m.MsgC_R},     {"MsgC_G", m.MsgC_G},
        {"MsgC_B", m.MsgC_B},     {"FTX1", m.FTX1},         {"FTY1", m.FTY1},
        {"FTX2", m.FTX2},         {"FTY2", m.FTY2},         {"entryAnim", m.entryAnim},
        {"imageAnim", m.imageAnim}, {"animateCaption", m.animateCaption}, {"ButtExit", b.ButtExit},
    };
    for (const auto &[n, v] : all) {
        if (name == n)
            return v;
    }
    qFatal("no member %s", name.constData());
}

// The value held for a number of the file at twipp kTw.
double held(FieldKind kind, double v)
{
    switch (kind) {
    case FieldKind::Whole: return std::floor(v);
    case FieldKind::Rounded: return std::nearbyint(v);
    case FieldKind::PixelsWhole: return std::floor(v) * kTw;
    case FieldKind::PixelsRounded: return std::nearbyint(v * kTw);
    default: return v;
    }
}

void addRows(const FieldRule &r, int line)
{
    // The ends of the range in the file's numbers: pixels for the kinds
    // held in twips.
    const double lo = inTwips(r.kind) ? std::ceil(r.lo / kTw) : r.lo;
    const double hi = inTwips(r.kind) ? std::floor(r.hi / kTw) : r.hi;
    const auto row = [&](const char *what, double v, bool ok) {
        QTest::addRow("%d %s: %s %g", line, r.name, what, v) << line << QByteArray(r.name) << int(r.kind) << v << ok;
    };
    if (r.kind == FieldKind::Points) {
        row("low end, not allowed", lo, false);
        row("just above the low end", lo + 0.001, true);
    } else {
        row("low end", lo, true);
        row("below", lo - 1, false);
    }
    row("high end", hi, true);
    row("above", hi + 1, false);
    if (r.kind == FieldKind::Whole || r.kind == FieldKind::PixelsWhole)
        row("whole part of the high end", hi + 0.75, true);
    if (r.kind == FieldKind::Rounded)
        row("rounds to the high end", hi + 0.25, true);
}

} // namespace

class TestCoreFields : public QObject {
    Q_OBJECT
private slots:
    void ranges_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("ok");
        for (const FieldRule &r : kFixedFields) {
            if (hasRange(r.kind))
                addRows(r, r.line);
        }
        for (const FieldRule &r : kRecordFields) {
            if (hasRange(r.kind))
                addRows(r, recordLine(0, r.line));
        }
    }
    void ranges()
    {
        QFETCH(int, line);
        QFETCH(QByteArray, name);
        QFETCH(int, kind);
        QFETCH(double, value);
        QFETCH(bool, ok);
        std::vector<std::string> l = menuLines();
        char text[64];
        std::snprintf(text, sizeof text, "%.17g", value);
        l[size_t(line - 1)] = text;

        Menu m;
        const ReadResult r = readMenu(m, joined(l), kTw);
        if (!ok) {
            QVERIFY(!r.complete);
            QCOMPARE(r.stopLine, line);
            return;
        }
        QVERIFY2(r.complete, qPrintable(QStringLiteral("stopped at %1").arg(r.stopLine)));
        const double want = held(FieldKind(kind), value);
        QCOMPARE(member(m, name), want);

        // What the writer makes of it is read back as the same value.
        Menu again;
        QVERIFY(readMenu(again, buildMenuText(m, kTw), kTw).complete);
        QCOMPARE(member(again, name), want);
    }

    // A stopped read is explained in the words of the line's row; lines
    // past the fixed block count records of five lines.
    void meanings_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<QByteArray>("meaning");
        QTest::newRow("header") << 1 << QByteArray("the header line");
        QTest::newRow("gap") << 6 << QByteArray("the gap between buttons, a number of pixels from 0 to 100");
        QTest::newRow("last fixed line") << 31 << QByteArray("animate caption, 0 or 1");
        QTest::newRow("first image") << 32 << QByteArray("the image name of button 0");
        QTest::newRow("exit of button 3") << 49 << QByteArray("the exit flag of button 3, 0 or 1");
        QTest::newRow("description of button 19") << 131 << QByteArray("the descriptive text of button 19");
    }
    void meanings()
    {
        QFETCH(int, line);
        QFETCH(QByteArray, meaning);
        QCOMPARE(QByteArray::fromStdString(lineMeaning(line)), meaning);
    }
};

QTEST_APPLESS_MAIN(TestCoreFields)
#include "tst_corefields.moc"
