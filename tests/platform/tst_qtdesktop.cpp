// The real desktop's message and input boxes: what the author sees, that it
// fits on the screen, what comes back, and that Return on a question whose
// Yes destroys a file keeps the file.

#include "app/startup.h"
#include "document/editor.h"
#include "platform/qtdesktop.h"
#include "support/fixtures.h"
#include "ui/canvas/form1.h"

#include <QApplication>
#include <QDialog>
#include <QDropEvent>
#include <QMimeData>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace cv;
using namespace cvtest;

namespace {

// What the editor does once its menu is read: sets the scene, then asks.
using Step = std::function<void(Editor &, const QString &dir)>;

// Answers every message box the way an author in a hurry does, with
// Return, and notes its text and whether No was the default.
struct ReturnPresser {
    // This timer can only fire while an event loop runs. A message box spins one of its own while
    // the calling code waits, so the presser gets its turn exactly when a question is up.
    QTimer timer;
    QStringList texts;
    // Runs in step with texts: entry i tells whether No was the default of the box whose text is
    // entry i.
    QList<bool> noByDefault;
    ReturnPresser()
    {
        timer.setInterval(20);
        // The lambda captures this without a context object. The connection ends with the sender,
        // which is a member here, so it cannot outlast the struct.
        QObject::connect(&timer, &QTimer::timeout, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // A tick that finds no modal box, another kind of dialog or a box not yet on the
            // screen does nothing, and the next tick looks again.
            if (!box || !box->isVisible())
                return;
            texts << box->text();
            // The first test matters for a box without a No button: button() then gives null, and
            // a box with no default button would otherwise compare equal to it.
            noByDefault << (box->button(QMessageBox::No) && box->defaultButton() == box->button(QMessageBox::No));
            // Pressed last, because Return closes the box that the two notes above are read from.
            // A box that stayed open would be noted again on the next tick and spoil the count of
            // one.
            QTest::keyClick(box, Qt::Key_Return);
        });
        timer.start();
    }
};

} // namespace

// Lets the test data table carry a Step in a column and QFETCH take it out again. The macro has to
// stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Step)

class TestQtDesktop : public QObject {
    Q_OBJECT
private slots:
    void messageBox_data();
    void messageBox();
    void exitQuestionByKeyboard_data();
    void exitQuestionByKeyboard();
    void inputBoxFitsTheScreen_data();
    void inputBoxFitsTheScreen();
    void returnKeepsWhatIsOnDisk_data();
    void returnKeepsWhatIsOnDisk();
};

// The questions whose Yes destroys a file: Return answers No and the file
// stays as it was, on the editor with the real message boxes.
void TestQtDesktop::returnKeepsWhatIsOnDisk_data()
{
    QTest::addColumn<Step>("scene");   // before the file is looked at
    QTest::addColumn<QString>("file"); // the file Yes would replace
    QTest::addColumn<Step>("ask");
    QTest::addColumn<QString>("question"); // how it begins
    const Step nothing = [](Editor &, const QString &) {};
    // The new caption makes the menu in memory differ from the file, so a save that went ahead
    // would show in the bytes. A QVERIFY in these lambdas leaves only the lambda; the test
    // function goes on after it.
    const Step save = [](Editor &ed, const QString &) {
        ed.menu.caption = QStringLiteral("Mine");
        QVERIFY(!ed.saveMenu());
    };
    // The lambda is wrapped because a row's value must have the column's type, and a bare lambda
    // has a type of its own.
    QTest::newRow("read only in part") << Step([](Editor &ed, const QString &dir) {
        // The read stops at the gap, which is no number.
        QList<QByteArray> lines = readAll(dir + QStringLiteral("/CorvMn.ini")).split('\n');
        // Splitting at the line feed leaves each carriage return on its line, so the replacement
        // brings its own and the joined file keeps its CRLF ends.
        lines[5] = "not a number\r";
        writeFile(dir, QStringLiteral("CorvMn.ini"), lines.join('\n'));
        ed.doc.INIFile = QStringLiteral("CorvMn.ini");
        QVERIFY(ed.readMenuFile());
        ed.doc.busy = false;
        // Makes sure the scene has taken hold: readMenuFile succeeds even for a menu read only in
        // part, so its result alone does not show it.
        QVERIFY(ed.doc.partial);
    }) << "CorvMn.ini" << save << "CorvMn.ini was read only in part.";
    QTest::newRow("changed by another program") << Step([](Editor &, const QString &dir) {
        QByteArray other = readAll(dir + QStringLiteral("/CorvMn.ini"));
        // Start is the caption the test function wrote. The file changes after startup has read
        // it, and the editor is not told.
        other.replace("Start", "Theirs");
        writeFile(dir, QStringLiteral("CorvMn.ini"), other);
    }) << "CorvMn.ini" << save << "The menu file CorvMn.ini was changed by another program";
    QTest::newRow("not a menu file") << Step([](Editor &, const QString &dir) {
        writeFile(dir, QStringLiteral("corvnotes.ini"), "My notes\r\n");
    }) << "corvnotes.ini" << Step([](Editor &ed, const QString &) {
        QVERIFY(!ed.saveMenuAs(QStringLiteral("corvnotes.ini")));
    }) << "corvnotes.ini is not a menu file.";
    QTest::newRow("a dropped picture over a bitmap") << nothing << "pic.bmp" << Step([](Editor &ed, const QString &dir) {
        const QString png = dir + QStringLiteral("/outside/pic.png");
        // The picture lies outside the program directory under the same base name as pic.bmp
        // there. It is 40 x 20 against the bitmap's 20 x 20, so a replacement could not leave the
        // same bytes.
        QVERIFY(QDir().mkpath(dir + QStringLiteral("/outside")));
        QImage img(40, 20, QImage::Format_RGB32);
        img.fill(Qt::red);
        QVERIFY(img.save(png));
        QMimeData md;
        md.setUrls({QUrl::fromLocalFile(png)});
        const QPoint at(600, 20); // the background, off the buttons
        QDragEnterEvent enter(at, Qt::CopyAction, &md, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(ed.form1, &enter);
        QDropEvent drop(QPointF(at), Qt::CopyAction, &md, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(ed.form1, &drop);
        // Passes at once when no temporary file exists yet, which is why a fixed wait follows.
        // Both run the event loop, so the presser can answer a question that comes up after the
        // drop has returned.
        QTRY_VERIFY(QDir(dir).entryList({QStringLiteral("*.part*"), QStringLiteral(".*.tmp")}, QDir::Files).isEmpty());
        QTest::qWait(200); // the files are taken after the drop
    }) << "pic.bmp is already in the program directory.";
}

// Each row runs in the same order: build a program directory, start the editor, set the scene,
// take a copy of the file, ask, then compare. The presser answers whatever comes up meanwhile.
void TestQtDesktop::returnKeepsWhatIsOnDisk()
{
    QFETCH(Step, scene);
    QFETCH(QString, file);
    QFETCH(Step, ask);
    QFETCH(QString, question);
    QTemporaryDir tmp;
    const QString dir = tmp.path();
    writeBitmap(dir, QStringLiteral("back.bmp"), 640, 480);
    writeBitmap(dir, QStringLiteral("pic.bmp"), 20, 20, 0x00ff00);
    for (int i = 0; i < 2; ++i)
        writeBitmap(dir, QStringLiteral("b%1.bmp").arg(i), 120, 40);
    writeFile(dir, QStringLiteral("CVMenuEd.INI"), "x\r\n");
    QStringList l = fixedLines();
    l[2] = QStringLiteral("Start");
    for (int i = 0; i < 2; ++i)
        l << record(QStringLiteral("b%1.bmp").arg(i), QStringLiteral("\\cmd%1.exe").arg(i));
    l << QString();
    writeFile(dir, QStringLiteral("CorvMn.ini"), crlf(l));

    QtDesktop desk;
    Editor ed(desk);
    // Set up before startup, so that a box shown while the menu loads is answered too and does not
    // hold up the test.
    ReturnPresser presser;
    QVERIFY(startup(ed, {dir, QString()}));
    scene(ed, dir);
    // Drops the notes of boxes from startup and the scene; only the question that ask brings up is
    // counted below.
    presser.texts.clear();
    presser.noByDefault.clear();
    // Read after the scene, since the scene itself may write this file.
    const QByteArray onDisk = readAll(dir + QLatin1Char('/') + file);
    const Menu asked = ed.menu;
    ask(ed, dir);
    // None would mean the file was kept without asking, and two that a second question followed. A
    // failure returns here, so first() below never meets an empty list.
    QCOMPARE(presser.texts.size(), 1);
    QVERIFY2(presser.texts.first().startsWith(question), qPrintable(presser.texts.first()));
    QVERIFY(presser.noByDefault.first());
    QCOMPARE(readAll(dir + QLatin1Char('/') + file), onDisk);
    // The answer No must leave the menu in memory alone as well: a refused picture does not become
    // its background.
    QCOMPARE(ed.menu.background, asked.background);
}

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

// messageBox blocks until the box closes, so the key press is queued beforehand and runs inside
// the box's own event loop. The locals captured by reference are still alive then.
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
        // Shortcuts such as Alt+S are matched only in the active window, so the key has to wait
        // for it.
        QVERIFY(QTest::qWaitForWindowActive(box));
        QTest::keyClick(box->windowHandle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    });
    // Whatever the key does not answer, the box closes unanswered (No).
    QTimer::singleShot(2000, [] {
        if (QWidget *w = QApplication::activeModalWidget())
            w->close();
    });
    QCOMPARE(desk.messageBox(nullptr, QStringLiteral("Exit?"), MsgExitQuestion, QString()), answer);
    // The order of the buttons depends on the platform's style, so the captions are sorted before
    // they are compared. The ampersand marks the letter that works with Alt.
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
    // A lone carriage return and a CRLF pair each count as one break, so this text gives three
    // lines and not four.
    QTest::newRow("carriage returns become lines")
        << "one\rtwo\r\nthree" << int(MsgExclamation) << int(QMessageBox::Ok) << "one\ntwo\nthree" << int(AnsOk);
    QTest::newRow("yes/no, No") << "Sure?" << int(MsgYesNoQuestion) << int(QMessageBox::No) << "Sure?" << int(AnsNo);
    QTest::newRow("yes/no/cancel, Cancel")
        << "Save?" << int(MsgYesNoCancelQuestion) << int(QMessageBox::Cancel) << "Save?" << int(AnsCancel);
}

// The queued lambda reads the open box and then clicks the row's button. The comparisons wait
// until messageBox has returned, when a failure can end the test function itself.
void TestQtDesktop::messageBox()
{
    QFETCH(QString, text);
    QFETCH(int, style);
    QFETCH(int, press);
    QFETCH(QString, shown);
    QFETCH(int, answer);
    QtDesktop desk;
    QString seenText, seenTitle;
    // Starts as something other than PlainText, so the check passes only if the box was really
    // seen with that format.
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
    // The part after the two carriage returns runs on for more than 150 characters without a
    // break, so the width depends on the dialog wrapping it.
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
    // Needed because the other checks would pass with no dialog at all: a default QSize is -1
    // wide, which fits any screen, and the text could still come back empty.
    bool found = false;
    QTimer::singleShot(0, this, [&] {
        if (auto *dlg = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            found = true;
            // Measured with the window's frame, and before reject() hides the dialog.
            shown = dlg->frameGeometry().size();
            dlg->reject();
        }
    });
    // The box starts with "x" in it, so an empty result shows that cancelling does not hand back
    // the default.
    const QString typed = desk.inputBox(nullptr, prompt, QStringLiteral("Title"), QStringLiteral("x"));
    QVERIFY(found);
    QVERIFY(typed.isEmpty()); // Cancel
    QVERIFY2(shown.width() <= screen.width(),
             qPrintable(QStringLiteral("%1 wide on a screen of %2").arg(shown.width()).arg(screen.width())));
}

QTEST_MAIN(TestQtDesktop)
#include "tst_qtdesktop.moc"
