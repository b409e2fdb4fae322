// The real desktop's message and input boxes: what the author sees, that it
// fits on the screen, and what comes back.

#include "platform/qtdesktop.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace cv;

class TestQtDesktop : public QObject {
    Q_OBJECT
private slots:
    void messageBox_data();
    void messageBox();
    void exitQuestionByKeyboard_data();
    void exitQuestionByKeyboard();
    void inputBoxFitsTheScreen_data();
    void inputBoxFitsTheScreen();
};

// The exit question's keys: Return and Escape keep the work, each button
// has a key of its own.
void TestQtDesktop::exitQuestionByKeyboard_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("answer");
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier) << int(AnsNo);
    QTest::newRow("Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << int(AnsNo);
    QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier) << int(AnsNo);
    QTest::newRow("Alt+S saves") << int(Qt::Key_S) << int(Qt::AltModifier) << int(AnsSave);
    QTest::newRow("Alt+Y exits without saving") << int(Qt::Key_Y) << int(Qt::AltModifier) << int(AnsYes);
}

void TestQtDesktop::exitQuestionByKeyboard()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, answer);
    QtDesktop desk;
    QStringList captions;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        for (QAbstractButton *b : box->buttons())
            captions << b->text();
        QCOMPARE(box->defaultButton(), box->button(QMessageBox::No));
        // As the window system gives it, so that the buttons' keys are seen.
        box->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(box));
        QTest::keyClick(box->windowHandle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    });
    // Whatever the key does not answer, the box closes unanswered (No).
    QTimer::singleShot(2000, [] {
        if (QWidget *w = QApplication::activeModalWidget())
            w->close();
    });
    QCOMPARE(desk.messageBox(nullptr, QStringLiteral("Exit?"), MsgExitQuestion, QString()), answer);
    captions.sort();
    QCOMPARE(captions, (QStringList{"&No", "&Save", "&Yes"}));
}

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

void TestQtDesktop::inputBoxFitsTheScreen_data()
{
    QTest::addColumn<QString>("prompt");
    QTest::newRow("save as") << QStringLiteral(
        "Enter the name you wish to save this menu to below.\r\rFilename must conform to a "
        "corv*.ini mask for menus and submenus, viewer installation menus should be named "
        "[ext].INI where [ext] is the filename extension of the target file type.");
    QTest::newRow("short") << QStringLiteral("Enter a value");
}

void TestQtDesktop::inputBoxFitsTheScreen()
{
    QFETCH(QString, prompt);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QtDesktop desk;
    QSize shown;
    bool found = false;
    QTimer::singleShot(0, this, [&] {
        if (auto *dlg = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            found = true;
            shown = dlg->frameGeometry().size();
            dlg->reject();
        }
    });
    const QString typed = desk.inputBox(nullptr, prompt, QStringLiteral("Title"), QStringLiteral("x"));
    QVERIFY(found);
    QVERIFY(typed.isEmpty()); // Cancel
    QVERIFY2(shown.width() <= screen.width(),
             qPrintable(QStringLiteral("%1 wide on a screen of %2").arg(shown.width()).arg(screen.width())));
}

QTEST_MAIN(TestQtDesktop)
#include "tst_qtdesktop.moc"
