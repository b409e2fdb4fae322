// The quick command card: its place on the screen, its frames in their
// order and its examples.

#include "model/commandcheck.h"
#include "platform/fakedesktop.h"
#include "ui/button/form4.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using namespace cv;

class TestForm4 : public QObject {
    Q_OBJECT
private slots:
    void placedTopRight_data();
    void placedTopRight();
    void frames();
};

void TestForm4::placedTopRight_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::newRow("1024 x 768") << QSize(1024, 768);
    QTest::newRow("1920 x 1080") << QSize(1920, 1080);
}

void TestForm4::placedTopRight()
{
    QFETCH(QSize, screen);
    FakeDesktop desk;
    desk.screen = screen;
    Form4 card(desk);
    QCOMPARE(card.windowTitle(), QStringLiteral("Quick Command Card"));
    QCOMPARE(card.size(), QSize(6495 / 15, 7290 / 15));
    card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&card));
    const QRect outer = card.frameGeometry();
    QCOMPARE(outer.top(), 5);
    QCOMPARE(screen.width() - (outer.left() + outer.width()), 5);
    card.Command1->click();
    QVERIFY(!card.isVisible());
    QCOMPARE(card.result(), int(QDialog::Accepted));
}

void TestForm4::frames()
{
    FakeDesktop desk;
    Form4 card(desk);
    // Top to bottom: 0 sub-menu, 1 file, 2 program, 3 directory, 4 web,
    // 6 e-mail, 5 exit button.
    const int order[] = {0, 1, 2, 3, 4, 6, 5};
    const char *captions[] = {"Sub-Menu", "File", "Program", "Directory", "Internet Site", "Email", "Exit Button"};
    for (int i = 0; i < 7; ++i) {
        QGroupBox *f = card.Frame1[order[i]];
        QCOMPARE(f->title(), QString::fromLatin1(captions[i]));
        QCOMPARE(f->y(), (720 + 840 * i) / 15);
        QCOMPARE(card.Label1[order[i]]->parentWidget(), f);
        // Every example fits its label on one line.
        QLabel *l = card.Label1[order[i]];
        QVERIFY2(l->fontMetrics().horizontalAdvance(l->text()) <= l->width(), qPrintable(l->text()));
    }
    QVERIFY(card.Label3[1]->font().bold());
    QVERIFY(!card.Label3[0]->font().bold());
    // The examples are commands the checks classify as their frame says,
    // at reserved example domains.
    auto quoted = [&](int k) {
        const QString t = card.Label1[k]->text();
        return t.mid(1, t.indexOf(QLatin1Char('"'), 1) - 1);
    };
    QCOMPARE(commandKind(quoted(4)), CommandKind::Internet);
    QCOMPARE(commandKind(quoted(6)), CommandKind::Email);
    QCOMPARE(commandKind(quoted(1)), CommandKind::File);
    const QRegularExpression reserved(QStringLiteral("[@.]example\\.(com|org)\\b"));
    QVERIFY(reserved.match(quoted(4)).hasMatch());
    QVERIFY(reserved.match(quoted(6)).hasMatch());
}

QTEST_MAIN(TestForm4)
#include "tst_form4.moc"
