// The editor's style: group box frames and scroll bars drawn as Fusion
// draws them, and a start-up on the demo menu that starts no thread of Qt's
// pool for its first paint, and loads no image-format plugin and none of
// the libraries only other work needs.

#include "app/startup.h"
#include "document/editor.h"
#include "platform/fakedesktop.h"
#include "support/fixtures.h"
#include "ui/canvas/form1.h"
#include "ui/settings/form2.h"
#include "ui/editorstyle.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QScrollBar>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

using namespace cv;

class TestEditorStyle : public QObject {
    Q_OBJECT
private slots:
    void startupStartsNoPoolThread();
    void startupMapsNoneOf_data();
    void startupMapsNoneOf();
    void groupBoxAsFusionDrawsIt_data();
    void groupBoxAsFusionDrawsIt();
    void scrollBarAsFusionDrawsIt_data();
    void scrollBarAsFusionDrawsIt();
};

namespace {

// The files mapped into this process whose path holds part.
QStringList mappedFiles(const QByteArray &part)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {QStringLiteral("(no /proc/self/maps)")};
    QStringList found;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const int at = line.indexOf(part);
        if (at >= 0 && !found.contains(QString::fromLocal8Bit(line.mid(at))))
            found << QString::fromLocal8Bit(line.mid(at));
    }
    return found;
}

// The threads of this process.
int threadCount()
{
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

QImage render(QStyle *style, const QString &title, bool checkable)
{
    QWidget w;
    w.setStyle(style);
    auto *lay = new QVBoxLayout(&w);
    auto *box = new QGroupBox(title);
    box->setStyle(style);
    box->setCheckable(checkable);
    auto *inner = new QVBoxLayout(box);
    inner->addWidget(new QLabel(QStringLiteral("Inside")));
    lay->addWidget(box);
    w.resize(180, 110);
    return w.grab().toImage();
}

} // namespace

// Run first, before anything of this process has painted: the start-up
// and the first paint of both windows leave no more threads than were
// there (its own bitmap thread ends within the start-up).
void TestEditorStyle::startupStartsNoPoolThread()
{
    const QString demo = qEnvironmentVariable("CV_TEST_BINARY_DIR") + QStringLiteral("/demo");
    if (!QFile::exists(demo + QStringLiteral("/CorvMn.ini")))
        QSKIP("no demo directory (CV_TEST_BINARY_DIR is set by ctest)");
    QTemporaryDir tmp;
    for (const QString &name : QDir(demo).entryList(QDir::Files))
        QVERIFY(QFile::copy(demo + QLatin1Char('/') + name, tmp.filePath(name)));
    cvtest::writeFile(tmp.path(), Editor::kFlagFile, "x\r\n");
    const int before = threadCount();
    FakeDesktop desk;
    Editor ed(desk);
    StartOptions o;
    o.programDir = tmp.path();
    QVERIFY(cv::startup(ed, o));
    QVERIFY(ed.form2->isVisible());
    // Both windows painted, as on a screen.
    ed.form2->grab();
    ed.form1->grab();
    QCoreApplication::processEvents();
    QCOMPARE(threadCount(), before);
}

void TestEditorStyle::startupMapsNoneOf_data()
{
    QTest::addColumn<QByteArray>("part"); // of the path of what must not be mapped
    // The import and drops load the plugins they need.
    QTest::newRow("image-format plugins") << QByteArray("/imageformats/");
    // Loaded when a CD image is made.
    QTest::newRow("CD image library") << QByteArray("/libisofs.so");
    // The editor talks to no network; the request to come to the front
    // goes over a plain Unix socket.
    QTest::newRow("network library") << QByteArray("/libQt6Network.so");
}

// Run first: nothing in this process has read a picture yet.
void TestEditorStyle::startupMapsNoneOf()
{
    QFETCH(QByteArray, part);
    QCOMPARE(mappedFiles(part), QStringList());
    const QString demo = qEnvironmentVariable("CV_TEST_BINARY_DIR") + QStringLiteral("/demo");
    if (!QFile::exists(demo + QStringLiteral("/CorvMn.ini")))
        QSKIP("no demo directory (CV_TEST_BINARY_DIR is set by ctest)");
    QTemporaryDir tmp;
    for (const QString &name : QDir(demo).entryList(QDir::Files))
        QVERIFY(QFile::copy(demo + QLatin1Char('/') + name, tmp.filePath(name)));
    cvtest::writeFile(tmp.path(), Editor::kFlagFile, "x\r\n");
    FakeDesktop desk;
    Editor ed(desk);
    StartOptions o;
    o.programDir = tmp.path();
    QVERIFY(cv::startup(ed, o));
    QCoreApplication::processEvents();
    QVERIFY2(desk.messages.isEmpty(), qPrintable(desk.texts().join(QLatin1Char('|'))));
    QCOMPARE(mappedFiles(part), QStringList());
}

void TestEditorStyle::groupBoxAsFusionDrawsIt_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("checkable");
    QTest::newRow("titled") << QStringLiteral("Background") << false;
    QTest::newRow("no title") << QString() << false;
    QTest::newRow("checkable, no title") << QString() << true;
}

void TestEditorStyle::groupBoxAsFusionDrawsIt()
{
    QFETCH(QString, title);
    QFETCH(bool, checkable);
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    EditorStyle ours;
    const QImage a = render(fusion.get(), title, checkable);
    const QImage b = render(&ours, title, checkable);
    QVERIFY(!a.isNull());
    QCOMPARE(b.size(), a.size());
    QVERIFY(a == b);
}

void TestEditorStyle::scrollBarAsFusionDrawsIt_data()
{
    QTest::addColumn<Qt::Orientation>("orientation");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("value"); // of 0 to 20
    QTest::newRow("the settings window's") << Qt::Horizontal << QSize(185, 15) << 4;
    QTest::newRow("at the end") << Qt::Horizontal << QSize(185, 15) << 20;
    QTest::newRow("long and pressed on") << Qt::Horizontal << QSize(700, 17) << 0;
    QTest::newRow("upright") << Qt::Vertical << QSize(16, 300) << 11;
    QTest::newRow("smaller than a piece") << Qt::Horizontal << QSize(18, 12) << 3;
}

void TestEditorStyle::scrollBarAsFusionDrawsIt()
{
    QFETCH(Qt::Orientation, orientation);
    QFETCH(QSize, size);
    QFETCH(int, value);
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    EditorStyle ours;
    const auto draw = [&](QStyle *style) {
        QScrollBar bar(orientation);
        bar.setStyle(style);
        bar.setRange(0, 20);
        bar.setValue(value);
        bar.resize(size);
        if (value == 0)
            bar.setSliderDown(true);
        return bar.grab().toImage();
    };
    const QImage a = draw(fusion.get());
    const QImage b = draw(&ours);
    QCOMPARE(a.size(), size);
    QCOMPARE(b.size(), a.size());
    // The same but for a few corner pixels, a shade apart.
    int differ = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb pa = a.pixel(x, y), pb = b.pixel(x, y);
            if (pa == pb)
                continue;
            ++differ;
            const int most = qMax(qAbs(qRed(pa) - qRed(pb)), qMax(qAbs(qGreen(pa) - qGreen(pb)), qAbs(qBlue(pa) - qBlue(pb))));
            QVERIFY2(most <= 20, qPrintable(QStringLiteral("at %1,%2: %3 against Fusion's %4")
                                                .arg(x).arg(y).arg(pb, 0, 16).arg(pa, 0, 16)));
        }
    }
    QVERIFY2(differ <= 4, qPrintable(QStringLiteral("%1 pixels differ").arg(differ)));
}

QTEST_MAIN(TestEditorStyle)
#include "tst_editorstyle.moc"
