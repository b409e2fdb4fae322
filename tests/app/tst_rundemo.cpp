// `make run` works on a copy of the demo that is made only when missing:
// what an author saved there survives a demo drawn afresh by the build.

#include "support/fixtures.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace cvtest;

class TestRunDemo : public QObject {
    Q_OBJECT
private slots:
    void keepsTheAuthorsEdits();
};

namespace {

int makeRunDir(const QString &build)
{
    QProcess p;
    p.start(QStringLiteral("make"), {QStringLiteral("-s"), QStringLiteral("-C"), qEnvironmentVariable("CV_SOURCE_DIR"),
                                     QStringLiteral("rundir"), QStringLiteral("BUILD=") + build});
    if (!p.waitForFinished(30000))
        return -1;
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

QByteArray read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

void TestRunDemo::keepsTheAuthorsEdits()
{
    QTemporaryDir build;
    const QString demo = build.filePath(QStringLiteral("demo"));
    const QString run = build.filePath(QStringLiteral("run-demo"));
    QVERIFY(QDir().mkpath(demo));
    writeFile(demo, QStringLiteral("CorvMn.ini"), "drawn 1\r\n");
    writeFile(demo, QStringLiteral("Back.bmp"), "BM1");

    // The first run copies the demo.
    QCOMPARE(makeRunDir(build.path()), 0);
    QCOMPARE(read(run + QStringLiteral("/CorvMn.ini")), QByteArray("drawn 1\r\n"));
    QCOMPARE(read(run + QStringLiteral("/Back.bmp")), QByteArray("BM1"));

    // The author saves a menu and a new one; the build draws the demo again.
    writeFile(run, QStringLiteral("CorvMn.ini"), "edited\r\n");
    writeFile(run, QStringLiteral("Mine.ini"), "mine\r\n");
    writeFile(demo, QStringLiteral("CorvMn.ini"), "drawn 2\r\n");
    QCOMPARE(makeRunDir(build.path()), 0);
    QCOMPARE(read(run + QStringLiteral("/CorvMn.ini")), QByteArray("edited\r\n"));
    QCOMPARE(read(run + QStringLiteral("/Mine.ini")), QByteArray("mine\r\n"));
    QCOMPARE(read(demo + QStringLiteral("/CorvMn.ini")), QByteArray("drawn 2\r\n"));
    QVERIFY(!QFile::exists(run + QStringLiteral(".part")));
}

QTEST_GUILESS_MAIN(TestRunDemo)
#include "tst_rundemo.moc"
