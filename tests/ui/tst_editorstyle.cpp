// The editor's style: group box frames drawn as Fusion draws them, and a
// start-up on the demo menu that loads no image-format plugin and none of
// the libraries only other work needs.

#include "app/startup.h"
#include "document/editor.h"
#include "platform/fakedesktop.h"
#include "support/fixtures.h"
#include "ui/editorstyle.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

using namespace cv;

class TestEditorStyle : public QObject {
    Q_OBJECT
private slots:
    void startupMapsNoneOf_data();
    void startupMapsNoneOf();
    void groupBoxAsFusionDrawsIt_data();
    void groupBoxAsFusionDrawsIt();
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

QTEST_MAIN(TestEditorStyle)
#include "tst_editorstyle.moc"
