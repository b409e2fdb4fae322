// The editor on screens of other dots per inch: every window laid out from
// its table in that screen's twips, the canvas at the background's size,
// and a menu read and saved there holds the same pixels as at 96.

#include "ui/canvas/form1.h"
#include "ui/settings/settingsfixture.h"

#include <QScrollBar>
#include <QtTest>

class TestHighDpi : public QObject {
    Q_OBJECT
private slots:
    void sameFileAtEveryDensity_data();
    void sameFileAtEveryDensity();
};

void TestHighDpi::sameFileAtEveryDensity_data()
{
    QTest::addColumn<int>("twipp");
    QTest::newRow("96 dpi") << 15;
    QTest::newRow("120 dpi") << 12;
    QTest::newRow("144 dpi") << 10;
    QTest::newRow("180 dpi") << 8;
}

void TestHighDpi::sameFileAtEveryDensity()
{
    QFETCH(int, twipp);
    cvtest::Session s;
    s.desk.twipp = twipp;
    // Odd pixel values, which do not divide by every twips-per-pixel.
    QStringList l = cvtest::fixedLines();
    l[6] = QStringLiteral("37");  // anchor top
    l[7] = QStringLiteral("53");  // anchor left
    l[11] = QStringLiteral("401"); // control area
    l[12] = QStringLiteral("7");
    l[13] = QStringLiteral("533");
    l[14] = QStringLiteral("29");
    l[23] = QStringLiteral("101"); // text area
    l[24] = QStringLiteral("303");
    l[25] = QStringLiteral("417");
    l[26] = QStringLiteral("351");
    for (int i = 0; i < 3; ++i)
        l << cvtest::record(QStringLiteral("button.bmp"), QStringLiteral("prog%1.exe").arg(i));
    l << QString();
    const QByteArray original = cvtest::crlf(l);
    s.put(QStringLiteral("corvA.ini"), original);
    QVERIFY(s.start(QStringLiteral("corvA.ini")));
    QCOMPARE(s.ed->doc.Twipp, twipp);

    // The windows in this screen's twips; the canvas pixel for pixel.
    QCOMPARE(s.form()->size(), QSize(3135 / twipp, 8145 / twipp));
    QCOMPARE(s.form()->Combo4->geometry(), QRect(120 / twipp, 360 / twipp, 2895 / twipp, 315 / twipp));
    QCOMPARE(s.ed->form1->size(), QSize(640, 480));
    QCOMPARE(s.ed->form1->LButton[0]->pos(), QPoint(53, 37));

    // Saved unchanged: the very bytes read.
    QTest::keyClick(s.form()->windowHandle(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(s.desk.texts(), QStringList{QStringLiteral("Menu Saved")});
    // The fixed lines and the three records (the file's end is the
    // writer's own business).
    const auto lines = [](const QByteArray &file) {
        QStringList out = QString::fromLatin1(file).split(QStringLiteral("\r\n"));
        return out.mid(0, 31 + 3 * 5);
    };
    QCOMPARE(lines(s.bytes(QStringLiteral("corvA.ini"))), lines(original));

    // One step of the gap's arrow is one pixel in the file.
    QTest::mouseClick(s.form()->HScroll2, Qt::LeftButton, {},
                      QPoint(s.form()->HScroll2->width() - 3, s.form()->HScroll2->height() / 2));
    QTest::keyClick(s.form()->windowHandle(), Qt::Key_S, Qt::ControlModifier);
    QStringList expected = l;
    expected[5] = QStringLiteral("11");
    QCOMPARE(lines(s.bytes(QStringLiteral("corvA.ini"))), lines(cvtest::crlf(expected)));
}

QTEST_MAIN(TestHighDpi)
#include "tst_highdpi.moc"
