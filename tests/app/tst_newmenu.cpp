// A new menu folder: the starter menu an author begins from, written whole
// or not at all, and never over anything already in the folder.

#include "app/newmenu.h"
#include "support/fixtures.h"
#include "support/program.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace cv;
using namespace cvtest;

namespace {

// A manual of one page and a picture folder beside it, as installed.
QString writeManual(const QString &dir, int pictureBytes = 2000)
{
    QDir().mkpath(dir + QStringLiteral("/CorvMn-help"));
    writeFile(dir + QStringLiteral("/CorvMn-help"), QStringLiteral("shot.png"), QByteArray(pictureBytes, 'p'));
    return writeFile(dir, QStringLiteral("CorvMn.html"), "<html><body>manual</body></html>\n");
}

QStringList entries(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

} // namespace

class TestNewMenu : public QObject {
    Q_OBJECT
private slots:
    void starterIsACleanMenu();
    void holdsMenusByContent_data();
    void holdsMenusByContent();
    void refusedFolders_data();
    void refusedFolders();
    void fileSizeLimitLeavesNothing();
    void fullDiskTakesBackWhatWasWritten();
};

void TestNewMenu::starterIsACleanMenu()
{
    QTemporaryDir tmp;
    const QString manual = writeManual(tmp.filePath(QStringLiteral("doc")));
    const QString dir = tmp.filePath(QStringLiteral("My Disc"));
    QString why;
    QCOMPARE(makeStarterMenu(dir, manual, &why), 0);
    QVERIFY(why.isEmpty());
    for (const QString &name : starterNames())
        QVERIFY2(QFileInfo::exists(dir + QLatin1Char('/') + name), qPrintable(name));
    QVERIFY(QFileInfo::exists(dir + QStringLiteral("/CorvMn-help/shot.png")));
    QVERIFY(holdsMenus(dir));

    // The program's own check finds nothing wrong with it, and its reader
    // sees the buttons with their bitmaps, the last one closing the menu.
    const QString exe = qEnvironmentVariable("CV_EXE");
    const Run check = runProgram(dir, exe, {QStringLiteral("--check"), QStringLiteral("--dir"), dir});
    QCOMPARE(check.exitCode, 0);
    QVERIFY2(check.out.isEmpty(), qPrintable(check.out));
    const Run dump = runProgram(dir, exe, {QStringLiteral("--dump"), QStringLiteral("CorvMn.ini"), QStringLiteral("--dir"), dir});
    QCOMPARE(dump.exitCode, 0);
    const QJsonObject menu = QJsonDocument::fromJson(dump.out.toUtf8()).object();
    const QJsonArray buttons = menu.value(QStringLiteral("buttons")).toArray();
    QVERIFY(buttons.size() >= 2);
    for (const QJsonValue &b : buttons)
        QVERIFY(QFileInfo::exists(dir + QLatin1Char('/') + b.toObject().value(QStringLiteral("image")).toString()));
    QCOMPARE(buttons.last().toObject().value(QStringLiteral("command")).toString(), QString());
    QVERIFY(QFileInfo::exists(dir + QLatin1Char('/') + menu.value(QStringLiteral("background")).toString()));
}

// What makes the installed editor start on the current directory rather
// than with the start-up chooser: a menu file there, decided by content.
void TestNewMenu::holdsMenusByContent_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content"); // "fifo": a named pipe of that name
    QTest::addColumn<bool>("menus");
    const QByteArray menu = "Corvela Graphic Menu Editor 5.0.0\r\n";
    QTest::newRow("a menu") << "Second.INI" << menu << true;
    QTest::newRow("an .ini of another program") << "setup.ini" << QByteArray("[Setup]\r\n") << false;
    QTest::newRow("the first-use flag file alone") << "CVMenuEd.INI" << QByteArray("This file is a flag\r\n")
                                                   << false;
    QTest::newRow("a menu's text, not an .ini") << "menu.txt" << menu << false;
    QTest::newRow("a named pipe") << "CorvMn.ini" << QByteArray("fifo") << false;
}

void TestNewMenu::holdsMenusByContent()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(bool, menus);
    QTemporaryDir tmp;
    if (content == "fifo")
        QVERIFY(makeFifo(tmp.filePath(name))); // a read would block
    else
        writeFile(tmp.path(), name, content);
    QCOMPARE(cv::holdsMenus(tmp.path()), menus);
}

void TestNewMenu::refusedFolders_data()
{
    QTest::addColumn<QString>("existing"); // a file already in the folder ("=" : the folder is a file)
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("exitCode");
    const QByteArray menu = "Corvela Graphic Menu Editor 5.0.0\r\n";
    QTest::newRow("the folder is a file") << "=" << QByteArray("x") << 2;
    QTest::newRow("its default menu") << "CorvMn.ini" << menu << 2;
    QTest::newRow("a starter name in other letters") << "startback.BMP" << QByteArray("BM") << 2;
    QTest::newRow("the manual's folder") << "corvmn-help" << QByteArray() << 2;
    QTest::newRow("another menu") << "CorvSub.INI" << menu << 2;
    QTest::newRow("an .ini that is no menu") << "setup.ini" << QByteArray("[setup]\r\n") << 0;
    QTest::newRow("the disc's own files") << "setup.exe" << QByteArray("MZ") << 0;
}

void TestNewMenu::refusedFolders()
{
    QFETCH(QString, existing);
    QFETCH(QByteArray, content);
    QFETCH(int, exitCode);
    QTemporaryDir tmp;
    const QString dir = tmp.filePath(QStringLiteral("disc"));
    if (existing == QLatin1String("=")) {
        writeFile(tmp.path(), QStringLiteral("disc"), content);
    } else if (content.isEmpty()) {
        QVERIFY(QDir().mkpath(dir + QLatin1Char('/') + existing));
    } else {
        QVERIFY(QDir().mkpath(dir));
        writeFile(dir, existing, content);
    }
    const QStringList before = existing == QLatin1String("=") ? QStringList() : entries(dir);
    QString why;
    QCOMPARE(makeStarterMenu(dir, QString(), &why), exitCode);
    if (exitCode != 0) {
        QVERIFY(!why.isEmpty());
        if (existing == QLatin1String("=")) {
            QCOMPARE(QFileInfo(dir).size(), content.size());
        } else {
            QCOMPARE(entries(dir), before); // nothing added, nothing replaced
        }
    } else {
        QVERIFY(holdsMenus(dir));
    }
    if (existing != QLatin1String("=") && !content.isEmpty()) {
        QFile f(dir + QLatin1Char('/') + existing);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), content);
    }
}

// The kernel refuses the writes (RLIMIT_FSIZE): --new says why, exits 1,
// and the folder it was to make is not there.
void TestNewMenu::fileSizeLimitLeavesNothing()
{
    QTemporaryDir tmp;
    const QString dir = tmp.filePath(QStringLiteral("disc"));
    const Run r = runProgram(tmp.path(), qEnvironmentVariable("CV_EXE"), {QStringLiteral("--new"), dir}, 50000);
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(QLatin1String("cannot be written")), qPrintable(r.err));
    QVERIFY2(!QFileInfo::exists(dir), qPrintable(entries(dir).join(QLatin1Char(' '))));
    QCOMPARE(entries(tmp.path()), QStringList());
}

// A real full disk part-way through (a small tmpfs, as root): the bitmaps
// fit, the manual does not. What was written is taken back; what was in
// the folder before stays.
void TestNewMenu::fullDiskTakesBackWhatWasWritten()
{
    if (geteuid() != 0)
        QSKIP("mounting a tmpfs needs root");
    QTemporaryDir tmp;
    const QString manual = writeManual(tmp.filePath(QStringLiteral("doc")), 400 * 1024);
    const QString dir = tmp.filePath(QStringLiteral("disc"));
    QVERIFY(QDir().mkpath(dir));
    if (::mount("tmpfs", QFile::encodeName(dir).constData(), "tmpfs", 0, "size=1200k") != 0)
        QSKIP(qPrintable(QStringLiteral("mount is not allowed here: %1").arg(QString::fromLocal8Bit(strerror(errno)))));
    const auto unmount = qScopeGuard([&] { ::umount2(QFile::encodeName(dir).constData(), MNT_DETACH); });
    writeFile(dir, QStringLiteral("setup.exe"), "MZ");
    QString why;
    QCOMPARE(makeStarterMenu(dir, manual, &why), 1);
    QVERIFY2(why.contains(QLatin1String("cannot be written")), qPrintable(why));
    QCOMPARE(entries(dir), QStringList{QStringLiteral("setup.exe")});
}

QTEST_MAIN(TestNewMenu)
#include "tst_newmenu.moc"
