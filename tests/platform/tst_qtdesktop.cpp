// The real desktop's message box: what the author sees and what comes back.

#include "platform/qtdesktop.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace cv;

class TestQtDesktop : public QObject {
    Q_OBJECT
private slots:
    void messageBox_data();
    void messageBox();
};

void TestQtDesktop::messageBox_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("press"); // QMessageBox::StandardButton
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("answer");
    QTest::newRow("markup in a file name stays text")
        << "Button <b>x</b>.bmp image" << int(MsgOkOnly) << int(QMessageBox::Ok) << "Button <b>x</b>.bmp image"
        << int(AnsOk);
    QTest::newRow("carriage returns become lines")
        << "one\rtwo\r\nthree" << int(MsgExclamation) << int(QMessageBox::Ok) << "one\ntwo\nthree" << int(AnsOk);
    QTest::newRow("yes/no, No") << "Sure?" << int(MsgYesNoQuestion) << int(QMessageBox::No) << "Sure?" << int(AnsNo);
    QTest::newRow("yes/no/cancel, Cancel")
        << "Save?" << int(MsgYesNoCancelQuestion) << int(QMessageBox::Cancel) << "Save?" << int(AnsCancel);
}

void TestQtDesktop::messageBox()
{
    QFETCH(QString, text);
    QFETCH(int, style);
    QFETCH(int, press);
    QFETCH(QString, shown);
    QFETCH(int, answer);
    QtDesktop desk;
    QString seenText, seenTitle;
    Qt::TextFormat seenFormat = Qt::AutoText;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        seenText = box->text();
        seenTitle = box->windowTitle();
        seenFormat = box->textFormat();
        box->button(QMessageBox::StandardButton(press))->click();
    });
    const int got = desk.messageBox(nullptr, text, style, QString());
    QCOMPARE(got, answer);
    QCOMPARE(seenText, shown);
    QCOMPARE(seenFormat, Qt::PlainText);
    QCOMPARE(seenTitle, kAppTitle);
}

QTEST_MAIN(TestQtDesktop)
#include "tst_qtdesktop.moc"
