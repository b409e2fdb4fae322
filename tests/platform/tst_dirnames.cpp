// The directory listing that answers many lookups at once: it must answer
// as Desktop::lookup does, and a kept listing must never hide a change.

#include "platform/fakedesktop.h"
#include "support/fixtures.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QThread>
#include <QtTest>

using namespace cv;
using namespace cvtest;

// Compares the answers of a DirNames taken from the desktop with those of the desktop itself or of
// QDir, on directories holding files, links and subdirectories. A lookup ignores case and gives
// the name as the directory spells it, or an empty string if there is no such file. Names are
// asked for anew after each change, because the desktop may keep a listing between calls.
class TestDirNames : public QObject {
    Q_OBJECT
private slots:
    void answersAsLookup_data();
    void answersAsLookup();
    void keptListingSeesChanges();
    void unreadableDirectoryAsksByName();
    void listFilesAsTheDirectoryLists_data();
    void listFilesAsTheDirectoryLists();
};

// The table holds no expected answers: answersAsLookup() asks both ways and wants the same result,
// so a new row needs only a name. Several names differ in case from the files made there.
void TestDirNames::answersAsLookup_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("exact") << "Menu.ini";
    QTest::newRow("other case") << "MENU.INI";
    QTest::newRow("hidden file") << ".Hidden.bmp";
    QTest::newRow("directory") << "sub";
    QTest::newRow("directory, other case") << "SUB";
    QTest::newRow("link to a directory") << "dirlink";
    QTest::newRow("link to a file, other case") << "FILELINK.BMP";
    QTest::newRow("link leading nowhere") << "Broken.bmp";
    QTest::newRow("missing") << "none.bmp";
    QTest::newRow("not bare") << "sub/inner.bmp";
    QTest::newRow("dot dot") << "..";
    QTest::newRow("empty") << "";
}

void TestDirNames::answersAsLookup()
{
    QFETCH(QString, name);
    QTemporaryDir tmp;
    const QString d = tmp.path();
    writeFile(d, QStringLiteral("Menu.ini"), "x");
    writeFile(d, QStringLiteral(".Hidden.bmp"), "x");
    writeFile(d, QStringLiteral("target.bmp"), "x");
    QDir(d).mkdir(QStringLiteral("sub"));
    writeFile(d + QStringLiteral("/sub"), QStringLiteral("inner.bmp"), "x");
    QVERIFY(QFile::link(d + QStringLiteral("/sub"), d + QStringLiteral("/dirlink")));
    QVERIFY(QFile::link(d + QStringLiteral("/target.bmp"), d + QStringLiteral("/filelink.bmp")));
    QVERIFY(QFile::link(d + QStringLiteral("/gone.bmp"), d + QStringLiteral("/broken.bmp")));
    FakeDesktop desk;
    desk.setProgramDir(d);
    const DirNames names = desk.names();
    // Makes sure that the directory was really listed, so that the comparison below is about the
    // listing and not about asking by name.
    QVERIFY(names.listed());
    QCOMPARE(names.lookup(name), desk.lookup(name));
}

void TestDirNames::keptListingSeesChanges()
{
    QTemporaryDir tmp;
    const QString d = tmp.path();
    writeFile(d, QStringLiteral("a.bmp"), "x");
    writeFile(d, QStringLiteral("b.bmp"), "x");
    // A directory left alone long enough for its listing to be kept.
    QThread::msleep(3300);
    // The first two lookups give the desktop its chance to keep a listing; every step after them
    // would fail if that listing were used without noticing the change.
    FakeDesktop desk;
    desk.setProgramDir(d);
    QCOMPARE(desk.names().lookup(QStringLiteral("A.BMP")), QStringLiteral("a.bmp"));
    QCOMPARE(desk.names().lookup(QStringLiteral("c.bmp")), QString());

    writeFile(d, QStringLiteral("c.bmp"), "x");
    QCOMPARE(desk.names().lookup(QStringLiteral("C.BMP")), QStringLiteral("c.bmp"));
    QVERIFY(QFile::remove(d + QStringLiteral("/a.bmp")));
    QCOMPARE(desk.names().lookup(QStringLiteral("a.bmp")), QString());
    // The new name differs in more than case, so the old one must be gone and the new one found by
    // "b2.bmp" as "B2.bmp".
    QVERIFY(QFile::rename(d + QStringLiteral("/b.bmp"), d + QStringLiteral("/B2.bmp")));
    QCOMPARE(desk.names().lookup(QStringLiteral("b.bmp")), QString());
    QCOMPARE(desk.names().lookup(QStringLiteral("b2.bmp")), QStringLiteral("B2.bmp"));
    // A file turned into a directory of the same name.
    QVERIFY(QFile::remove(d + QStringLiteral("/c.bmp")));
    // The name is in the directory both before and after, so comparing names alone would not show
    // this change; only the kind of entry differs.
    QVERIFY(QDir(d).mkdir(QStringLiteral("c.bmp")));
    QCOMPARE(desk.names().lookup(QStringLiteral("c.bmp")), QString());
    // The file lists see the same changes.
    QCOMPARE(desk.listFiles(QStringLiteral("*.bmp")), QStringList{QStringLiteral("B2.bmp")});
    writeFile(d, QStringLiteral("d.BMP"), "x");
    // The pattern ignores case, so "d.BMP" matches "*.bmp". The extra parentheses keep the macro
    // from taking the comma between the braces as the end of an argument.
    QCOMPARE(desk.listFiles(QStringLiteral("*.bmp")), (QStringList{QStringLiteral("B2.bmp"), QStringLiteral("d.BMP")}));
    // Another program directory.
    QTemporaryDir other;
    writeFile(other.path(), QStringLiteral("a.bmp"), "x");
    // a.bmp was removed from the first directory, so finding it here shows that the answer comes
    // from the new one.
    desk.setProgramDir(other.path());
    QCOMPARE(desk.names().lookup(QStringLiteral("a.bmp")), QStringLiteral("a.bmp"));
}

void TestDirNames::unreadableDirectoryAsksByName()
{
    QTemporaryDir tmp;
    const QString d = tmp.path();
    writeFile(d, QStringLiteral("a.bmp"), "x");
    // With execute permission alone a file can still be reached by its name, but the directory
    // cannot be listed.
    QFile::setPermissions(d, QFileDevice::ExeOwner | QFileDevice::ExeUser);
    FakeDesktop desk;
    desk.setProgramDir(d);
    const DirNames names = desk.names();
    // Whether listing is refused depends on the user running the test, so it is tried and not
    // assumed. The lookup has to succeed either way.
    const bool canList = QDir(d).entryList(QDir::Files).contains(QStringLiteral("a.bmp")); // root reads anyway
    QCOMPARE(names.listed(), canList);
    QCOMPARE(names.lookup(QStringLiteral("a.bmp")), QStringLiteral("a.bmp"));
    // Read and write permission is given back so that QTemporaryDir can empty and remove the
    // directory.
    QFile::setPermissions(d, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

void TestDirNames::listFilesAsTheDirectoryLists_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::newRow("bitmaps") << "*.bmp";
    QTest::newRow("menus, upper case pattern") << "*.INI";
    QTest::newRow("every file") << "*";
    QTest::newRow("wildcards inside") << "c?rv*.ini";
    QTest::newRow("no match") << "*.png";
}

void TestDirNames::listFilesAsTheDirectoryLists()
{
    QFETCH(QString, pattern);
    QTemporaryDir tmp;
    const QString d = tmp.path();
    // The names cover upper and lower case, hidden files, a suffix in the middle ("x.bmp.txt") and
    // nothing before the suffix (".bmp"), which "*.bmp" also matches because the star may stand
    // for no characters.
    for (const char *n : {"b.bmp", "A.BMP", "a.bmp", ".hidden.bmp", "x.bmp.txt", ".bmp", "corv1.ini",
                          "CORV2.INI", "menu.ini", "Z.Bmp"})
        writeFile(d, QString::fromLatin1(n), "x");
    // The directory, the link to it and the link leading nowhere all end in ".bmp" but are no
    // files, so they must stay out of the list; the link to b.bmp belongs in it.
    QDir(d).mkdir(QStringLiteral("dir.bmp"));
    QVERIFY(QFile::link(d + QStringLiteral("/b.bmp"), d + QStringLiteral("/link.bmp")));
    QVERIFY(QFile::link(d + QStringLiteral("/dir.bmp"), d + QStringLiteral("/dirlink.bmp")));
    QVERIFY(QFile::link(d + QStringLiteral("/gone"), d + QStringLiteral("/broken.bmp")));
    FakeDesktop desk;
    desk.setProgramDir(d);
    // The converted expression is anchored at both ends, so "c?rv*.ini" finds corv1.ini and
    // CORV2.INI but not menu.ini.
    const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(pattern),
                                QRegularExpression::CaseInsensitiveOption);
    QStringList expected;
    // QDir supplies the expected list, sorted by name. The comparison covers the order too, so
    // listFiles() must sort as QDir does.
    for (const QString &e : QDir(d).entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        if (re.match(e).hasMatch())
            expected << e;
    }
    QCOMPARE(desk.listFiles(pattern), expected);
    QCOMPARE(desk.listFiles(pattern), expected); // asked again
}

QTEST_GUILESS_MAIN(TestDirNames)
#include "tst_dirnames.moc"
