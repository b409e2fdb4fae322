// The start-up chooser: a menu file, a new menu folder, or nothing.

#include "support/fixtures.h"
#include "ui/filechooser/startchooser.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace cv;
using namespace cvtest;

// The chooser is run with exec(), which blocks, so the user's part is queued on a timer beforehand
// and played from inside the dialog's own event loop. Afterwards choice() and menuFile() are
// compared with the data row.
class TestStartChooser : public QObject {
    Q_OBJECT
private slots:
    void choice_data();
    void choice();
};

void TestStartChooser::choice_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("choice");
    QTest::newRow("a menu file") << "file" << int(StartChooser::MenuFile);
    QTest::newRow("new menu folder") << "new" << int(StartChooser::NewFolder);
    QTest::newRow("cancel") << "cancel" << int(StartChooser::Cancelled);
}

void TestStartChooser::choice()
{
    QFETCH(QString, action);
    QFETCH(int, choice);
    QTemporaryDir tmp;
    const QString menu = writeFile(tmp.path(), QStringLiteral("CorvMn.ini"), "Corvela Graphic Menu Editor\r\n");
    StartChooser c(tmp.path());
    QPushButton *button = c.newFolderButton();
    bool shown = false;
    // A timer of 0 ms fires once exec() has its event loop running; queued after exec(), it would
    // come too late.
    QTimer::singleShot(0, &c, [&] {
        // The button is part of the dialog the author sees.
        shown = button->isVisible() && button->window() == &c;
        if (action == QLatin1String("file")) {
            auto *name = c.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            auto *box = c.findChild<QDialogButtonBox *>();
            // If either widget is not found, nothing is clicked and the reject below ends the
            // dialog, so the test fails instead of crashing.
            if (name && box) {
                name->setText(QStringLiteral("CorvMn.ini"));
                QTest::mouseClick(box->button(QDialogButtonBox::Open), Qt::LeftButton);
            }
        } else if (action == QLatin1String("new")) {
            QTest::mouseClick(button, Qt::LeftButton);
        }
        // This is the "cancel" row, and it also keeps exec() from blocking for good when a click
        // did not close the dialog.
        if (c.isVisible())
            c.reject();
    });
    c.exec();
    QVERIFY(shown);
    QCOMPARE(button->text(), QStringLiteral("New menu folder..."));
    QCOMPARE(int(c.choice()), choice);
    // A path is given for a chosen menu file alone; the other two choices leave it empty.
    QCOMPARE(c.menuFile(), choice == StartChooser::MenuFile ? menu : QString());
}

QTEST_MAIN(TestStartChooser)
#include "tst_startchooser.moc"
