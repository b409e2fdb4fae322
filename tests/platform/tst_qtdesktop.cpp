// The desktop's own input box: every prompt the editor asks with fits on
// the screen, so that its buttons can be reached.

#include "platform/qtdesktop.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>

using namespace cv;

class TestQtDesktop : public QObject {
    Q_OBJECT
private slots:
    void inputBoxFitsTheScreen_data();
    void inputBoxFitsTheScreen();
};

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
