// The one case-insensitive lookup in a directory, and every lookup that
// goes through it: odd names get one answer from all of them.

#include "core/command.h"
#include "model/commandtarget.h"
#include "model/dirlisting.h"
#include "platform/fakedesktop.h"
#include "support/fixtures.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace cv;
using namespace cvtest;

class TestDirListing : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void oneAnswer_data();
    void oneAnswer();

private:
    QTemporaryDir m_tmp;
    QString m_dir;
};

void TestDirListing::initTestCase()
{
    QVERIFY(m_tmp.isValid());
    m_dir = m_tmp.path() + QStringLiteral("/prog");
    QVERIFY(QDir().mkpath(m_dir));
    writeFile(m_dir, QStringLiteral("Alpha.bmp"), "upper");
    writeFile(m_dir, QStringLiteral("alpha.bmp"), "lower");
    // The first by name of two that differ only in case is a directory.
    QVERIFY(QDir(m_dir).mkdir(QStringLiteral("Pic.bmp")));
    writeFile(m_dir, QStringLiteral("pic.bmp"), "file");
    QVERIFY(QDir(m_dir).mkdir(QStringLiteral("Sub")));
    writeFile(m_dir + QStringLiteral("/Sub"), QStringLiteral("inner.bmp"), "x");
    // Names a Windows file system cannot hold, but this one can.
    writeFile(m_dir, QStringLiteral("back\\slash.bmp"), "x");
    writeFile(m_dir, QStringLiteral("co:lon.bmp"), "x");
    writeFile(m_dir, QString::fromUtf8("Überall.bmp"), "x");
    // The Kelvin sign, which Unicode folds to an ASCII "k" but a Windows
    // file system does not.
    writeFile(m_dir, QString::fromUtf8("\u212Aelvin.bmp"), "x");
    // Letters beyond ASCII: of Windows-1252, of Cyrillic, and one with no
    // capital of its own.
    writeFile(m_dir, QString::fromUtf8("Škoda.bmp"), "x");
    writeFile(m_dir, QString::fromUtf8("ÿes.bmp"), "x");
    writeFile(m_dir, QString::fromUtf8("Меню.bmp"), "x");
    writeFile(m_dir, QString::fromUtf8("Straße.bmp"), "x");
    QVERIFY(QFile::link(m_dir + QStringLiteral("/Alpha.bmp"), m_dir + QStringLiteral("/link.bmp")));
    writeFile(m_tmp.path(), QStringLiteral("outside.bmp"), "x");
    QVERIFY(QFile::link(m_tmp.path() + QStringLiteral("/outside.bmp"), m_dir + QStringLiteral("/out.bmp")));
    QVERIFY(QFile::link(m_dir + QStringLiteral("/gone.bmp"), m_dir + QStringLiteral("/broken.bmp")));
}

void TestDirListing::oneAnswer_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("entry");  // the one lookup: any kind of entry
    QTest::addColumn<QString>("usable"); // the editor's lookups: files of the directory only

    QTest::newRow("exact") << "alpha.bmp" << "alpha.bmp" << "alpha.bmp";
    QTest::newRow("exact, the other of two") << "Alpha.bmp" << "Alpha.bmp" << "Alpha.bmp";
    QTest::newRow("two differ in case: first by name") << "ALPHA.BMP" << "Alpha.bmp" << "Alpha.bmp";
    QTest::newRow("first by name is a directory") << "PIC.BMP" << "Pic.bmp" << "";
    QTest::newRow("the file of that pair, exactly") << "pic.bmp" << "pic.bmp" << "pic.bmp";
    QTest::newRow("directory") << "sub" << "Sub" << "";
    QTest::newRow("not bare: slash") << "Sub/inner.bmp" << "" << "";
    QTest::newRow("not bare: backslash") << "back\\slash.bmp" << "" << "";
    QTest::newRow("not bare: colon") << "co:lon.bmp" << "" << "";
    QTest::newRow("not bare: NUL") << QStringLiteral("alpha.bmp") + QChar(0) << "" << "";
    QTest::newRow("dot") << "." << "" << "";
    QTest::newRow("dot dot") << ".." << "" << "";
    QTest::newRow("empty") << "" << "" << "";
    QTest::newRow("beyond ASCII, other case") << QString::fromUtf8("überall.BMP") << QString::fromUtf8("Überall.bmp")
                                              << QString::fromUtf8("Überall.bmp");
    QTest::newRow("the Kelvin sign is no K") << "kelvin.bmp" << "" << "";
    QTest::newRow("Windows-1252 beyond Latin-1") << QString::fromUtf8("šKODA.BMP") << QString::fromUtf8("Škoda.bmp")
                                                 << QString::fromUtf8("Škoda.bmp");
    QTest::newRow("y with diaeresis, capital") << QString::fromUtf8("ŸES.BMP") << QString::fromUtf8("ÿes.bmp")
                                               << QString::fromUtf8("ÿes.bmp");
    QTest::newRow("Cyrillic") << QString::fromUtf8("мЕНЮ.BMP") << QString::fromUtf8("Меню.bmp")
                              << QString::fromUtf8("Меню.bmp");
    QTest::newRow("sharp s stands for itself") << QString::fromUtf8("STRAßE.BMP") << QString::fromUtf8("Straße.bmp")
                                               << QString::fromUtf8("Straße.bmp");
    QTest::newRow("sharp s is not SS") << "STRASSE.BMP" << "" << "";
    QTest::newRow("link to a file inside, other case") << "LINK.bmp" << "link.bmp" << "link.bmp";
    QTest::newRow("link out of the directory") << "out.bmp" << "out.bmp" << "";
    QTest::newRow("link leading nowhere, other case") << "Broken.BMP" << "broken.bmp" << "";
    QTest::newRow("missing") << "none.bmp" << "" << "";
}

void TestDirListing::oneAnswer()
{
    QFETCH(QString, name);
    QFETCH(QString, entry);
    QFETCH(QString, usable);

    // The shared rule itself, over the directory's names: what the player
    // finds, and what every lookup here must find.
    QString core;
    if (cv::core::isBareName(name.toStdString())) {
        const std::u16string want(name.utf16(), name.utf16() + name.size());
        for (const QString &e : QDir(m_dir).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)) {
            const std::u16string have(e.utf16(), e.utf16() + e.size());
            const std::u16string best(core.utf16(), core.utf16() + core.size());
            if (cv::core::namesMatch(want, have) && (core.isEmpty() || cv::core::betterMatch(want, have, best)))
                core = e;
        }
    }
    QCOMPARE(core, entry);
    QCOMPARE(findInDir(m_dir, name), entry);
    QCOMPARE(DirListing(m_dir).find(name), entry);
    DirListings dirs;
    QCOMPARE(dirs.find(m_dir, name), entry);
    QCOMPARE(dirs.find(m_dir, QStringView(name)), entry);

    FakeDesktop desk;
    desk.setProgramDir(m_dir);
    QCOMPARE(desk.lookup(name), usable);
    const DirNames names = desk.names();
    QVERIFY(names.listed());
    QCOMPARE(names.lookup(name), usable);

    // The test run's and the check's target of "%name": found as the one
    // lookup finds it (a name with "\" is a path there, and not bare).
    if (isBareName(name) && !name.contains(QLatin1Char('\\'))) {
        const CommandTarget t = resolveCommand(QLatin1Char('%') + name, m_dir);
        QCOMPARE(t.path, m_dir + QLatin1Char('/') + (entry.isEmpty() ? name : entry));
    }
}

QTEST_GUILESS_MAIN(TestDirListing)
#include "tst_dirlisting.moc"
