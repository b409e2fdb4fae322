// "Make Web Menu..." in the Check Menus dialog: enabled only without an
// error, asks for a new folder, checks once more, and writes the pages
// there (read back here) or says why it did not; nothing is left after a
// way out.

#include "app/startup.h"
#include "document/editor.h"
#include "platform/fakedesktop.h"
#include "support/fixtures.h"
#include "ui/settings/checkmenus.h"
#include "ui/settings/form2.h"

#include <QPushButton>
#include <QtTest>

using namespace cvtest;

namespace {

// Drives the dialog's web menu command against a scripted desktop and checks the folder it leaves
// behind. Started builds a small program directory whose one button points at notes.txt, starts
// the editor on it and opens the dialog, so start() has to succeed before dialog is used. The
// tests then queue the folder answer on desk, break something where the row asks for it, and
// compare the returned flag, the last message and the contents of out.
struct Started {
    QTemporaryDir tmp, out;
    cv::FakeDesktop desk;
    // Built from desk, so it must stay declared after it; members are destroyed in reverse order,
    // which ends the editor before its desktop.
    cv::Editor ed{desk};
    cv::CheckMenus *dialog = nullptr;
    QString path() const { return tmp.path(); }
    bool start()
    {
        writeBitmap(path(), QStringLiteral("back.bmp"), 200, 150, 0x204060);
        writeBitmap(path(), QStringLiteral("butt.bmp"), 80, 20, 0xc08020);
        // This flag file keeps the first-use note of the start-up away.
        writeFile(path(), QStringLiteral("CVMenuEd.INI"), "flag\r\n");
        writeFile(path(), QStringLiteral("notes.txt"), "notes\r\n");
        // The description holds &, < and > so that the page check can tell whether they were
        // escaped.
        QStringList start = fixedLines()
            + record(QStringLiteral("butt.bmp"), QStringLiteral("\\notes.txt"), QStringLiteral("0"), QString(),
                     QStringLiteral("The notes & <more>"));
        start[2] = QStringLiteral("Spring Show");
        writeFile(path(), QStringLiteral("CorvMn.ini"), crlf(start + QStringList{QString()}));
        if (!cv::startup(ed, {path(), QString()}))
            return false;
        dialog = cv::showCheckMenus(ed, ed.form2);
        return dialog->Command4->isEnabled();
    }
};

// Hidden entries and directories count too, so a leftover of either kind makes the comparison
// fail.
QStringList entries(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

class TestMakeWebMenu : public QObject {
    Q_OBJECT
private slots:
    void enabledOnlyWithoutErrors()
    {
        Started s;
        QVERIFY(s.start());
        QCOMPARE(s.dialog->Command4->text(), QStringLiteral("Make &Web Menu..."));
        QFile::remove(s.path() + QStringLiteral("/notes.txt"));
        // The deleted target shows up as an error only once the list is made again.
        s.dialog->Command1->click();
        QVERIFY(!s.dialog->Command4->isEnabled());
    }

    void makeWebMenu_data()
    {
        QTest::addColumn<QString>("folder");  // answer to the folder dialog; OUT stands for the output directory
        QTest::addColumn<QString>("action");  // "fill", "break menu" or empty
        QTest::addColumn<bool>("written");
        QTest::addColumn<QString>("message"); // the last message begins so

        QTest::newRow("written") << "OUT/web" << "" << true << "The web menu was written to OUT/web: 5 files.";
        QTest::newRow("an empty folder") << "OUT" << "" << true << "The web menu was written to OUT: 5 files.";
        QTest::newRow("dialog cancelled") << "" << "" << false << "";
        QTest::newRow("folder not empty") << "OUT" << "fill" << false << "No web menu was written: OUT is not empty";
        QTest::newRow("no such place") << "OUT/no/such/web" << "" << false << "No web menu was written: the directory";
        QTest::newRow("error since the list was made") << "OUT/web" << "break menu" << false << "The menus have errors";
    }

    void makeWebMenu()
    {
        QFETCH(QString, folder);
        QFETCH(QString, action);
        QFETCH(bool, written);
        QFETCH(QString, message);
        Started s;
        QVERIFY(s.start());
        // Must come before the answers are queued; it drops start-up messages, so texts() holds
        // only what makeWebMenu() says.
        s.desk.clear();
        // The rows cannot know the temporary path, so OUT is filled in here: OUT/web is a folder
        // yet to be made, OUT itself one that exists and is empty.
        folder.replace(QStringLiteral("OUT"), s.out.path());
        message.replace(QStringLiteral("OUT"), s.out.path());
        s.desk.saveNames << folder;
        if (action == QLatin1String("fill"))
            writeFile(s.out.path(), QStringLiteral("mine.txt"), "mine");
        // Removed after start() found no error, so only a second check inside makeWebMenu() can
        // notice it.
        if (action == QLatin1String("break menu"))
            QFile::remove(s.path() + QStringLiteral("/notes.txt"));

        QCOMPARE(s.dialog->makeWebMenu(), written);

        if (message.isEmpty()) {
            QCOMPARE(s.desk.texts(), QStringList());
        } else {
            QVERIFY(!s.desk.texts().isEmpty());
            QVERIFY2(s.desk.texts().last().startsWith(message), qPrintable(s.desk.texts().last()));
        }
        if (written) {
            // In the name order entryList() gives by default. The list is exact, so notes.txt is
            // linked but not copied.
            QStringList want{"back.png", "butt.png", "index.html", "menu.css", "menu.js"};
            QCOMPARE(entries(folder), want);
            const QByteArray page = readAll(folder + QStringLiteral("/index.html"));
            QVERIFY(page.contains("<title>Spring Show</title>"));
            QVERIFY(page.contains("data-desc=\"The notes &amp; &lt;more&gt;\""));
            QVERIFY(page.contains("href=\"notes.txt\""));
            const QImage back(folder + QStringLiteral("/back.png"));
            QCOMPARE(back.size(), QSize(200, 150));
            // The bitmap was filled with 0x204060, which splits into red 0x20, green 0x40 and blue
            // 0x60.
            QCOMPARE(back.pixel(10, 10), qRgb(0x20, 0x40, 0x60));
        } else if (action == QLatin1String("fill")) {
            // The refused folder keeps the file it already had, and gains nothing.
            QCOMPARE(entries(s.out.path()), QStringList{"mine.txt"});
        } else {
            // Looks at out rather than folder, so a half-made OUT/web would be seen.
            QCOMPARE(entries(s.out.path()), QStringList());
        }
    }
};

QTEST_MAIN(TestMakeWebMenu)
#include "tst_makewebmenu.moc"
