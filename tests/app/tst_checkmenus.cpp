// "Check Menus" in the settings window: the findings listed, and opening a
// finding's menu without losing the menu being edited.

#include "app/startup.h"
#include "document/editor.h"
#include "platform/fakedesktop.h"
#include "support/fixtures.h"
#include "ui/settings/checkmenus.h"
#include "ui/settings/form2.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

using namespace cvtest;

namespace {

// A program directory whose start menu is fine and whose sub-menu names a
// bitmap that is not there.
struct Dir {
    QTemporaryDir tmp;
    QString path() const { return tmp.path(); }
    // Sets up exactly one fault for the check to find: lost.bmp is named by the sub-menu but never
    // written. Element 2 of the fixed lines is the caption, so the two menus can be told apart as
    // "Start" and "Sub" once loaded.
    Dir()
    {
        writeBitmap(path(), QStringLiteral("back.bmp"), 640, 480);
        writeBitmap(path(), QStringLiteral("butt.bmp"), 100, 40);
        writeFile(path(), QStringLiteral("CVMenuEd.INI"), "flag\r\n");
        // The button has to lead to corv_01.ini. A menu that no button leads to gets a warning of
        // its own, and the tests count on a single finding in row 0.
        QStringList start = fixedLines() + record(QStringLiteral("butt.bmp"), QStringLiteral("corv_01.ini"));
        start[2] = QStringLiteral("Start");
        writeFile(path(), QStringLiteral("CorvMn.ini"), crlf(start + QStringList{QString()}));
        QStringList sub = fixedLines() + record(QStringLiteral("lost.bmp"));
        sub[2] = QStringLiteral("Sub");
        writeFile(path(), QStringLiteral("corv_01.ini"), crlf(sub + QStringList{QString()}));
    }
};

} // namespace

// Each test starts an editor on a fresh Dir with a FakeDesktop, which records the messages shown
// and gives the queued answers. The locals are declared directory first and editor last, so that
// the editor is destroyed before the desktop and the files it works with.
class TestCheckMenus : public QObject {
    Q_OBJECT
private slots:
    void buttonListsFindings()
    {
        Dir dir;
        cv::FakeDesktop desk;
        cv::Editor ed(desk);
        QVERIFY(cv::startup(ed, {dir.path(), QString()}));
        auto *b = ed.form2->Frame4->findChild<QPushButton *>(QStringLiteral("CheckMenus"));
        QVERIFY(b);
        // The button's geometry is relative to the frame and the frame's to the window, so the
        // button is moved by the frame's position before the two are compared. It must lie wholly
        // inside, or the frame would clip it.
        QVERIFY(ed.form2->Frame4->geometry().contains(b->geometry().translated(ed.form2->Frame4->pos())));
        b->click();
        auto *d = ed.form2->findChild<cv::CheckMenus *>();
        QVERIFY(d);
        QCOMPARE(d->List1->topLevelItemCount(), 1);
        const QTreeWidgetItem *it = d->List1->topLevelItem(0);
        QCOMPARE(it->text(0), QStringLiteral("corv_01.ini"));
        QCOMPARE(it->text(1), QStringLiteral("32"));
        QVERIFY(it->text(2).startsWith(QStringLiteral("error: the bitmap of button 0 \"lost.bmp\"")));

        // Fixed on disk, checked again: nothing left.
        writeBitmap(dir.path(), QStringLiteral("lost.bmp"), 100, 40);
        // The same dialog runs the check again on what is now on disk, so d stays valid and its
        // list is refilled.
        d->Command1->click();
        QCOMPARE(d->List1->topLevelItemCount(), 0);
        // One dialog at a time.
        b->click();
        QCOMPARE(ed.form2->findChildren<cv::CheckMenus *>().size(), 1);
    }

    void openFinding_data()
    {
        QTest::addColumn<bool>("dirty");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("saveFails");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<bool>("startSaved"); // CorvMn.ini holds the edited caption

        // Only the row that saves first expects the caption on disk. Cancelling and a failed save
        // both keep the edited menu open.
        QTest::newRow("no changes") << false << int(cv::AnsOk) << false << true << false;
        QTest::newRow("changes, save first") << true << int(cv::AnsYes) << false << true << true;
        QTest::newRow("changes, discard") << true << int(cv::AnsNo) << false << true << false;
        QTest::newRow("changes, cancel") << true << int(cv::AnsCancel) << false << false << false;
        QTest::newRow("changes, save fails") << true << int(cv::AnsYes) << true << false << false;
    }

    void openFinding()
    {
        QFETCH(bool, dirty);
        QFETCH(int, answer);
        QFETCH(bool, saveFails);
        QFETCH(bool, opened);
        QFETCH(bool, startSaved);

        Dir dir;
        cv::FakeDesktop desk;
        cv::Editor ed(desk);
        QVERIFY(cv::startup(ed, {dir.path(), QString()}));
        QCOMPARE(ed.doc.INIFile, QStringLiteral("CorvMn.ini"));
        if (dirty) {
            ed.menu.caption = QStringLiteral("Edited");
            ed.doc.Dirty = true;
        }
        // Drops what startup recorded, so that the first text is the one openRow shows. The answer
        // and the write failure are set up only afterwards, so startup runs without them.
        desk.clear();
        desk.answers.enqueue(answer);
        if (saveFails)
            desk.failAt = cv::WriteStage::Open;

        cv::CheckMenus *d = cv::showCheckMenus(ed, ed.form2);
        QCOMPARE(d->openRow(0), opened);

        if (dirty)
            QCOMPARE(desk.texts().value(0), QStringLiteral("Do you wish to save changes to current menu?"));
        QCOMPARE(ed.doc.busy, false);
        QCOMPARE(ed.doc.INIFile, opened ? QStringLiteral("corv_01.ini") : QStringLiteral("CorvMn.ini"));
        QCOMPARE(ed.form2->Combo4->currentText(), ed.doc.INIFile);
        // A menu that stays open is expected to hold "Edited", which fits because each row that
        // refuses to open is also dirty. A row with neither would need "Start" here.
        QCOMPARE(ed.menu.caption, opened ? QStringLiteral("Sub") : QStringLiteral("Edited"));
        QCOMPARE(ed.doc.Dirty, opened ? false : dirty);
        const QByteArray start = readAll(dir.path() + QStringLiteral("/CorvMn.ini"));
        QCOMPARE(start.contains("\r\nEdited\r\n"), startSaved);
        // After a failed save the old caption must still be in the file: a save that emptied the
        // file before failing would pass the check above but not this one.
        QVERIFY(start.contains(startSaved ? "\r\nEdited\r\n" : "\r\nStart\r\n"));
    }

    // A finding whose menu has gone since the check leaves the menu alone.
    void openVanishedMenu()
    {
        Dir dir;
        cv::FakeDesktop desk;
        cv::Editor ed(desk);
        QVERIFY(cv::startup(ed, {dir.path(), QString()}));
        // Marks the menu as changed so that a question about saving would be due. The exact list
        // of texts below shows that the missing file is reported without asking it.
        ed.doc.Dirty = true;
        cv::CheckMenus *d = cv::showCheckMenus(ed, ed.form2);
        QFile::remove(dir.path() + QStringLiteral("/corv_01.ini"));
        desk.clear();
        QVERIFY(!d->openRow(0));
        QCOMPARE(desk.texts(), QStringList{QStringLiteral("INI File not found.")});
        QCOMPARE(ed.doc.INIFile, QStringLiteral("CorvMn.ini"));
        QVERIFY(ed.doc.Dirty);
        QVERIFY(!ed.doc.busy);
    }
};

QTEST_MAIN(TestCheckMenus)
#include "tst_checkmenus.moc"
