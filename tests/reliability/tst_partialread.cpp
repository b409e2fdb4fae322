// A menu file the editor read only in part (one past the 64 MiB bound, or
// one whose reading stopped at a value it refuses) is never replaced by the
// part that was read without the author's say: the read says that it was
// cut, and a save over that file asks first.

#include "app/startup.h"
#include "document/editor.h"
#include "model/menufile/menufile.h"
#include "model/safefile.h"
#include "platform/fakedesktop.h"
#include "savemenus.h"
#include "support/fixtures.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace cv;
using namespace cvtest;

namespace {

// Four buttons; the first one's description holds MARK, where a fixture
// puts what it needs.
QByteArray fourButtons()
{
    Menu m = smallMenu();
    m.buttonCount = 4;
    for (int i = 0; i < 4; ++i)
        m.buttons[i].ButtImage = QStringLiteral("b%1.bmp").arg(i);
    m.buttons[0].ButtDesc = QStringLiteral("MARK");
    return buildMenuText(m, 15);
}

} // namespace

class TestPartialRead : public QObject
{
    Q_OBJECT
private slots:
    void saveOverPartialRead_data();
    void saveOverPartialRead();
};

void TestPartialRead::saveOverPartialRead_data()
{
    QTest::addColumn<QString>("file");   // beyond the bound, a bad value, whole
    QTest::addColumn<int>("answer");     // to the question, when it comes
    QTest::addColumn<QString>("saveTo"); // the name saved to
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("written");

    QTest::newRow("beyond the bound, No") << "beyond" << int(AnsNo) << "CorvMn.ini" << true << false;
    QTest::newRow("beyond the bound, Yes") << "beyond" << int(AnsYes) << "CorvMn.ini" << true << true;
    QTest::newRow("bad value, No") << "bad value" << int(AnsNo) << "CorvMn.ini" << true << false;
    QTest::newRow("bad value, Yes") << "bad value" << int(AnsYes) << "CorvMn.ini" << true << true;
    QTest::newRow("whole") << "whole" << int(AnsNo) << "CorvMn.ini" << false << true;
    // Another name is not the file that was cut.
    QTest::newRow("beyond the bound, saved as another") << "beyond" << int(AnsNo) << "corv_02.ini" << false << true;
}

void TestPartialRead::saveOverPartialRead()
{
    QFETCH(QString, file);
    QFETCH(int, answer);
    QFETCH(QString, saveTo);
    QFETCH(bool, asked);
    QFETCH(bool, written);

    QTemporaryDir tmp;
    const QString dir = tmp.path();
    writeFile(dir, Editor::kFlagFile, "flag\r\n");
    writeBitmap(dir, QStringLiteral("back.bmp"));
    for (int i = 0; i < 4; ++i)
        writeBitmap(dir, QStringLiteral("b%1.bmp").arg(i));
    QByteArray text = fourButtons();
    if (file == QLatin1String("beyond")) {
        // The first record's description is longer than the bound: the
        // three records after it lie beyond it.
        text.replace("MARK", QByteArray(kMaxMenuFileBytes + 1024 * 1024, 'x'));
    } else if (file == QLatin1String("bad value")) {
        QList<QByteArray> lines = splitLines(text);
        lines[5] = "not a number"; // the gap between buttons
        text = lines.join("\r\n") + "\r\n";
    }
    const QString path = writeFile(dir, QStringLiteral("CorvMn.ini"), text);
    const qint64 before = QFileInfo(path).size();

    FakeDesktop desk;
    Editor ed(desk);
    StartOptions o;
    o.programDir = dir;
    QVERIFY(startup(ed, o));
    const QString cutMessage = QStringLiteral(
        "CorvMn.ini is larger than 64 MiB: only its first 64 MiB were read, and what follows is not in the editor.");
    QCOMPARE(desk.texts().contains(cutMessage), file == QLatin1String("beyond"));
    if (file == QLatin1String("beyond"))
        QCOMPARE(ed.menu.buttonCount, 1); // the reader stopped at the end of what was read
    desk.clear();

    desk.answers.enqueue(answer);
    const bool saved = ed.saveMenuAs(saveTo);
    const QString question =
        QStringLiteral("CorvMn.ini was read only in part. Saving replaces the whole file. Save anyway?");
    QCOMPARE(desk.texts().contains(question), asked);
    QCOMPARE(saved, written);
    if (saveTo == QLatin1String("CorvMn.ini")) {
        if (written) {
            QCOMPARE(readAll(path), buildMenuText(ed.menu, 15));
            // Once saved, the file holds what the editor holds: no more
            // question.
            desk.clear();
            QVERIFY(ed.saveMenuAs(saveTo));
            QVERIFY(!desk.texts().contains(question));
        } else {
            QCOMPARE(QFileInfo(path).size(), before);
            QCOMPARE(readAll(path), text);
        }
    } else {
        QCOMPARE(QFileInfo(path).size(), before);
        QVERIFY(QFileInfo::exists(dir + QLatin1Char('/') + saveTo));
    }
}

QTEST_MAIN(TestPartialRead)
#include "tst_partialread.moc"
