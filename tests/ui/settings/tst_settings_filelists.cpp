// The periodic refresh of the menu-file and bitmap lists: files added,
// removed, renamed, replaced by other INI files or caught half written,
// and a refresh of an unchanged directory that opens no file.

#include "ui/settings/settingsfixture.h"
#include "ui/canvas/form1.h"

#include <QFile>
#include <QLineEdit>
#include <QThread>
#include <QtTest>

using namespace cvtest;

namespace {

const QByteArray kNotAMenu = "[Settings]\r\nCorvela Graphic=1\r\n";

struct Dir : Session {
    Dir()
    {
        put(QStringLiteral("corvA.ini"), menuBytes(QStringLiteral("Menu A")));
        put(QStringLiteral("plain.ini"), kNotAMenu);
    }
    QStringList menus() const { return items(form()->Combo4); }
    void tick() { form()->refreshFileLists(); }
    // Rewrites a file so that its stamp surely changes.
    void rewrite(const QString &name, const QByteArray &data)
    {
        const QFileInfo before(path(name));
        for (int i = 0; i < 50; ++i) {
            put(name, data);
            const QFileInfo after(path(name));
            if (!before.exists() || after.lastModified() != before.lastModified() || after.size() != before.size())
                return;
            QThread::msleep(5);
        }
    }
};

using Step = std::function<void(Dir &)>;

} // namespace

Q_DECLARE_METATYPE(Step)

class TestSettingsFileLists : public QObject {
    Q_OBJECT
private slots:
    void menuList_data();
    void menuList();
    void halfWrittenFileAppearsWhenComplete();
    void unreadableFileAppearsWhenReadable();
    void unchangedDirectoryOpensNoFile();
    void settledDirectoryIsNotListed();
    void refreshKeepsTheEditorState();
    void bitmapList();
    void newFilesShowBeforeTheTick();
};

void TestSettingsFileLists::menuList_data()
{
    QTest::addColumn<Step>("step");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("added") << Step([](Dir &d) { d.put("corvB.ini", menuBytes("B")); })
                           << QStringList{"corvA.ini", "corvB.ini"};
    QTest::newRow("added in capitals") << Step([](Dir &d) { d.put("CORVC.INI", menuBytes("C")); })
                                       << QStringList{"CORVC.INI", "corvA.ini"};
    QTest::newRow("removed") << Step([](Dir &d) { QFile::remove(d.path("corvA.ini")); }) << QStringList{};
    QTest::newRow("renamed") << Step([](Dir &d) { QFile::rename(d.path("corvA.ini"), d.path("corvZ.ini")); })
                             << QStringList{"corvZ.ini"};
    QTest::newRow("replaced by another INI") << Step([](Dir &d) { d.rewrite("corvA.ini", kNotAMenu); })
                                             << QStringList{};
    QTest::newRow("emptied") << Step([](Dir &d) { d.rewrite("corvA.ini", QByteArray()); }) << QStringList{};
    QTest::newRow("other INI becomes a menu") << Step([](Dir &d) { d.rewrite("plain.ini", menuBytes("P")); })
                                              << QStringList{"corvA.ini", "plain.ini"};
    QTest::newRow("not an INI") << Step([](Dir &d) { d.put("corvB.txt", menuBytes("B")); })
                                << QStringList{"corvA.ini"};
    QTest::newRow("a directory named like a menu") << Step([](Dir &d) { QDir(d.dir.path()).mkdir("corvD.ini"); })
                                                   << QStringList{"corvA.ini"};
}

void TestSettingsFileLists::menuList()
{
    QFETCH(Step, step);
    QFETCH(QStringList, expected);
    Dir d;
    QVERIFY(d.start(QStringLiteral("corvA.ini")));
    QCOMPARE(d.menus(), QStringList{QStringLiteral("corvA.ini")});
    step(d);
    d.tick();
    QCOMPARE(d.menus(), expected);
    // The name being edited stays shown even when its file went away.
    QCOMPARE(d.form()->Combo4->currentText(), QStringLiteral("corvA.ini"));
    QVERIFY(d.desk.messages.isEmpty());
}

void TestSettingsFileLists::halfWrittenFileAppearsWhenComplete()
{
    Dir d;
    QVERIFY(d.start(QStringLiteral("corvA.ini")));
    d.put(QStringLiteral("corvH.ini"), QByteArray("Corv"));
    d.tick();
    QCOMPARE(d.menus(), QStringList{QStringLiteral("corvA.ini")});
    d.rewrite(QStringLiteral("corvH.ini"), menuBytes(QStringLiteral("H")));
    d.tick();
    QCOMPARE(d.menus(), QStringList({QStringLiteral("corvA.ini"), QStringLiteral("corvH.ini")}));
}

void TestSettingsFileLists::unreadableFileAppearsWhenReadable()
{
    Dir d;
    QVERIFY(d.start(QStringLiteral("corvA.ini")));
    d.put(QStringLiteral("corvL.ini"), menuBytes(QStringLiteral("L")));
    d.desk.unreadable << QStringLiteral("corvL.ini");
    d.tick();
    QCOMPARE(d.menus(), QStringList{QStringLiteral("corvA.ini")});
    d.tick();
    QCOMPARE(d.menus(), QStringList{QStringLiteral("corvA.ini")});
    // Readable again, with the file itself unchanged.
    d.desk.unreadable.clear();
    d.tick();
    QCOMPARE(d.menus(), QStringList({QStringLiteral("corvA.ini"), QStringLiteral("corvL.ini")}));
    QVERIFY(d.desk.messages.isEmpty());
}

void TestSettingsFileLists::unchangedDirectoryOpensNoFile()
{
    Dir d;
    for (int i = 0; i < 300; ++i)
        d.put(QStringLiteral("other%1.ini").arg(i), i % 2 ? kNotAMenu : menuBytes(QStringLiteral("M")));
    QVERIFY(d.start(QStringLiteral("corvA.ini")));
    QCOMPARE(d.menus().size(), 151);
    d.desk.reads = 0;
    d.tick();
    d.tick();
    QCOMPARE(d.desk.reads, 0);
    // One changed file is the one file opened.
    d.rewrite(QStringLiteral("other1.ini"), menuBytes(QStringLiteral("now a menu")));
    d.desk.readNames.clear();
    d.tick();
    QCOMPARE(d.desk.readNames, QStringList{QStringLiteral("other1.ini")});
    QCOMPARE(d.menus().size(), 152);
    QVERIFY(d.menus().contains(QStringLiteral("other1.ini")));
}

void TestSettingsFileLists::settledDirectoryIsNotListed()
{
    Dir d;
    QVERIFY(d.start(QStringLiteral("corvA.ini")));
    // Once the directory has been left alone for a while, a tick neither
    // lists it nor opens a file.
    QThread::msleep(2100);
    d.tick();
    d.desk.listings = 0;
    d.desk.reads = 0;
    d.tick();
    QCOMPARE(d.desk.listings, 0);
    QCOMPARE(d.desk.reads, 0);
    // A file rewritten in place leaves the names as they are but is read
    // again.
    d.rewrite(QStringLiteral("plain.ini"), menuBytes(QStringLiteral("P")));
    d.tick();
    QCOMPARE(d.desk.listings, 0);
    QCOMPARE(d.menus(), QStringList({QStringLiteral("corvA.ini"), QStringLiteral("plain.ini")}));
    // A new name is seen at the next tick.
    d.put(QStringLiteral("corvB.ini"), menuBytes(QStringLiteral("B")));
    d.tick();
    QVERIFY(d.desk.listings > 0);
    QCOMPARE(d.menus(), QStringList({QStringLiteral("corvA.ini"), QStringLiteral("corvB.ini"), QStringLiteral("plain.ini")}));
}

void TestSettingsFileLists::refreshKeepsTheEditorState()
{
    Dir d;
    QVERIFY(d.start(QStringLiteral("corvA.ini")));
    auto *f = d.form();
    // Unsaved changes and a name being typed survive a rebuilt list: no
    // question, no reload, the cursor where it was.
    d.ed->menu.caption = QStringLiteral("unsaved");
    d.ed->doc.Dirty = true;
    f->Combo4->lineEdit()->setText(QStringLiteral("corvNew.ini"));
    f->Combo4->lineEdit()->setCursorPosition(4);
    d.put(QStringLiteral("corvB.ini"), menuBytes(QStringLiteral("B")));
    d.tick();
    QCOMPARE(d.menus(), QStringList({QStringLiteral("corvA.ini"), QStringLiteral("corvB.ini")}));
    QVERIFY(d.desk.messages.isEmpty());
    QCOMPARE(d.ed->menu.caption, QStringLiteral("unsaved"));
    QCOMPARE(d.ed->doc.Dirty, true);
    QCOMPARE(d.ed->doc.INIFile, QStringLiteral("corvA.ini"));
    QCOMPARE(f->Combo4->currentText(), QStringLiteral("corvNew.ini"));
    QCOMPARE(f->Combo4->lineEdit()->cursorPosition(), 4);
}

void TestSettingsFileLists::bitmapList()
{
    Dir d;
    QVERIFY(d.start(QStringLiteral("corvA.ini")));
    auto *f = d.form();
    QCOMPARE(f->Combo3->currentText(), QStringLiteral("back.bmp"));
    writeBitmap(d.dir.path(), QStringLiteral("aaa.bmp"));
    d.tick();
    QCOMPARE(items(f->Combo3), QStringList({"aaa.bmp", "back.bmp", "button.bmp"}));
    QCOMPARE(f->Combo3->currentText(), QStringLiteral("back.bmp"));
    QCOMPARE(d.ed->doc.Dirty, false);

    // The background's bitmap goes away: the name stays, no other bitmap
    // takes its place.
    QFile::remove(d.path(QStringLiteral("back.bmp")));
    d.tick();
    QCOMPARE(items(f->Combo3), QStringList({"aaa.bmp", "button.bmp"}));
    QCOMPARE(f->Combo3->currentText(), QStringLiteral("back.bmp"));
    QCOMPARE(d.ed->menu.background, QStringLiteral("back.bmp"));

    // A background typed before its bitmap exists is loaded once it comes.
    f->Combo3->lineEdit()->clear();
    Session::typeInto(f->Combo3, QStringLiteral("later.bmp"));
    d.ed->doc.NoImage = false;
    QCOMPARE(d.ed->doc.Dirty, false);
    writeBitmap(d.dir.path(), QStringLiteral("later.bmp"));
    d.tick();
    QCOMPARE(f->Combo3->currentText(), QStringLiteral("later.bmp"));
    QCOMPARE(d.ed->doc.NoImage, false); // loaded by the canvas
    QCOMPARE(d.ed->form1->size(), QSize(32, 32));
    QCOMPARE(d.ed->doc.Dirty, true);
}

void TestSettingsFileLists::newFilesShowBeforeTheTick()
{
    Dir d;
    QVERIFY(d.start(QStringLiteral("corvA.ini")));
    QCOMPARE(d.form()->Timer2->interval(), 2000);
    d.form()->Timer2->start(); // the next tick is 2 s away
    d.put(QStringLiteral("corvW.ini"), menuBytes(QStringLiteral("W")));
    QTRY_VERIFY_WITH_TIMEOUT(d.menus().contains(QStringLiteral("corvW.ini")), 1500);
}

QTEST_MAIN(TestSettingsFileLists)
#include "tst_settings_filelists.moc"
