// A test run started from the editor plays the menu held in memory and
// leaves the document as it was; `--play` plays a menu without the editor.

#include "app/playcli.h"
#include "document/history.h"
#include "support/fixtures.h"
#include "ui/canvas/form1.h"
#include "ui/play/playwindow.h"
#include "ui/play/testrun.h"
#include "ui/settings/settingsfixture.h"

#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QMenu>
#include <QtTest>

using namespace cvtest;
using cv::PlayWindow;

namespace {

// Returns the first visible PlayWindow among the application's top-level widgets, or null when
// there is none. Hidden windows are skipped, so a run that has closed but whose widget still
// exists counts as ended; that is why the tests wait on !openRun().
PlayWindow *openRun()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *p = qobject_cast<PlayWindow *>(w); p && p->isVisible())
            return p;
    }
    return nullptr;
}

// What a finished `--play` process left behind. The code starts at -1 so that a Run nobody filled
// in matches neither of the exit codes expected below, 1 and 2.
struct Run {
    int code = -1;
    QByteArray out, err;
};

// Runs the program named by the environment variable CV_EXE as a child process, with `--play`
// ahead of ARGS. Stdout and stderr are kept apart because a refusal must speak on stderr alone.
Run play(const QStringList &args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the child open its windows without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(qEnvironmentVariable("CV_EXE"), QStringList{QStringLiteral("--play")} + args);
    // The wait is bounded, so a player that hangs, say on a named pipe, is killed after 30 seconds
    // and cannot stall the whole test.
    if (!p.waitForFinished(30000))
        p.kill();
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

} // namespace

// Qt Test calls the private slots in the order declared and runs a test once for each row its
// _data slot adds. A test that opens a window in this process also waits until it is gone, since
// openRun() in the next test would otherwise find the leftover.
class TestTestRun : public QObject {
    Q_OBJECT
private slots:
    void fromTheEditor_data();
    void fromTheEditor();
    void refusedFromTheEditor();
    void playRefused_data();
    void playRefused();
    void playEndsWhenTheMenuCloses_data();
    void playEndsWhenTheMenuCloses();
    void loopBackShowsTheEditedMenu();
    void followsEdits();
    void screenChoice();
};

// Three ways to start the same run. The column only picks the branch in fromTheEditor();
// everything checked after the start is the same for each row.
void TestTestRun::fromTheEditor_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("F5 in the settings window") << "settings";
    QTest::newRow("F5 on the canvas") << "canvas";
    QTest::newRow("Test Run button") << "button";
}

void TestTestRun::fromTheEditor()
{
    QFETCH(QString, how);
    Session s;
    s.put(QStringLiteral("CorvMn.ini"), menuBytes(QStringLiteral("Saved Caption")));
    QVERIFY(s.start());
    // An unsaved change, made as the author makes it.
    Session::typeInto(s.form()->Text6, QStringLiteral(" (new)"));
    // The checkpoint and the changed flag are set before the snapshot below, so whatever differs
    // at the end was done by the run and not by this preparation.
    s.ed->history->checkpoint();
    s.ed->doc.Dirty = true;
    // The menu, the number of undo steps and the bytes on disk are the three things compared again
    // at the end. The file still holds the old caption here, so a run that saved the document
    // would show up as changed bytes.
    const cv::Menu before = s.ed->menu;
    const int steps = s.ed->history->stack()->count();
    QCOMPARE(before.caption, QStringLiteral("Saved Caption (new)"));
    const QByteArray onDisk = s.bytes(QStringLiteral("CorvMn.ini"));

    if (how == QLatin1String("settings")) {
        QTest::keyClick(s.form(), Qt::Key_F5);
    } else if (how == QLatin1String("canvas")) {
        QTest::keyClick(s.ed->form1, Qt::Key_F5);
    } else {
        auto *b = s.form()->findChild<QPushButton *>(QStringLiteral("TestRun"));
        QVERIFY(b);
        QCOMPARE(b->text(), QStringLiteral("&Test Run"));
        b->click();
    }
    PlayWindow *w = openRun();
    QVERIFY(w);
    // The title has the typed " (new)", which the file lacks, so the run took the menu from
    // memory.
    QCOMPARE(w->windowTitle(), QStringLiteral("Saved Caption (new)"));
    QCOMPARE(w->size(), QSize(640, 480));
    // The canvas holds the menu's bitmaps already: the run reads none again.
    QCOMPARE(w->ownPictureReads(), 0);
    QStringList printed;
    // The hook collects what the player prints from here on. It refers to a local list, so the
    // window has to be closed before this function returns.
    w->printLine = [&](const QString &l) { printed << l; };
    w->finishAnimation();
    // Playing it: hover and click a button, as the author does.
    QTest::mouseMove(w, w->buttonRect(0).center());
    // Hovering must print nothing and the click exactly one line. Only the start of that line is
    // compared; what follows the arrow is left open.
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->buttonRect(0).center());
    QCOMPARE(printed.size(), 1);
    QVERIFY(printed.first().startsWith(QLatin1String("run: prog0.exe -> ")));
    QTest::keyClick(w, Qt::Key_Escape);
    // The macro keeps the event loop turning while it polls, so the window may close a little
    // after the key press.
    QTRY_VERIFY(!openRun());

    // The document is as it was: menu, changed flag, history, file.
    QVERIFY(cv::sameSavedValues(s.ed->menu, before));
    QVERIFY(s.ed->doc.Dirty);
    QCOMPARE(s.ed->history->stack()->count(), steps);
    QCOMPARE(s.bytes(QStringLiteral("CorvMn.ini")), onDisk);
    QVERIFY(s.form()->isVisible());
}

// A menu whose background the player cannot show: the run is refused in
// the check's words, the editor goes on with its stand-in.
void TestTestRun::refusedFromTheEditor()
{
    Session s;
    s.put(QStringLiteral("CorvMn.ini"), menuBytes(QStringLiteral("Main")));
    // The name says .bmp but the bytes are PNG, so the refusal has to come from the content and
    // not from the extension.
    s.put(QStringLiteral("back.bmp"), pictureBytes(640, 480, "PNG"));
    QVERIFY(s.start());
    const cv::Menu before = s.ed->menu;
    QTest::keyClick(s.form(), Qt::Key_F5);
    // The refusal is known as soon as the key press returns: no window, and a message on the desk
    // instead.
    QVERIFY(!openRun());
    QVERIFY(!s.desk.messages.isEmpty());
    QCOMPARE(s.desk.messages.last().text,
             QStringLiteral("The player would not show this menu, so neither does the test run:\nCorvMn.ini:4: error: "
                            "the background bitmap \"back.bmp\" is not a BMP bitmap but a PNG picture; menus use "
                            "Windows bitmaps (.bmp) only"));
    QVERIFY(cv::sameSavedValues(s.ed->menu, before));
    QVERIFY(s.form()->isVisible());
}

// Menus the player could not show, through `--play` as a process: exit
// status and stderr.
void TestTestRun::playRefused_data()
{
    QTest::addColumn<QString>("start"); // what CorvMn.ini is
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    const QStringList none;
    QTest::newRow("default menu missing") << "none" << none << 1 << "INI File not found.";
    QTest::newRow("named menu missing") << "sound" << QStringList{QStringLiteral("corv_09.ini")} << 1
                                        << "INI File not found. The menu \"corv_09.ini\" is not in the program directory";
    QTest::newRow("21 buttons") << "21" << none << 1
                                << "CorvMn.ini:132: error: a menu holds at most 20 buttons";
    QTest::newRow("cut short") << "cut" << none << 1
                               << "CorvMn.ini:33: error: the file ends too early: line 34";
    QTest::newRow("zero bytes") << "zero" << none << 1
                                << "The menu \"CorvMn.ini\" is not a menu file (its first line does not begin with";
    QTest::newRow("the header only") << "header" << none << 1
                                     << "CorvMn.ini:1: error: the file ends too early: line 2 (a reserved line)";
    QTest::newRow("not a menu") << "text" << none << 1 << "The menu \"CorvMn.ini\" is not a menu file";
    QTest::newRow("a named pipe") << "fifo" << none << 1
                                  << "The menu \"CorvMn.ini\" is a named pipe, device or socket, not a file";
    QTest::newRow("a link out of the directory")
        << "link" << none << 1 << "The menu \"CorvMn.ini\" is a link that leads out of the program directory";
    // This row brings its own --dir, so playRefused() does not add the temporary one.
    QTest::newRow("program directory missing") << "sound" << QStringList{QStringLiteral("--dir"), QStringLiteral("/no/such/dir")}
                                               << 2 << "the program directory /no/such/dir is not a directory";
    QTest::newRow("CD root missing") << "sound" << QStringList{QStringLiteral("--cd-root"), QStringLiteral("/no/such/cd")} << 2
                                     << "/no/such/cd";
    // A size needs both a width and a height, as in the "800x600" used further down.
    QTest::newRow("a screen that is no size") << "sound" << QStringList{QStringLiteral("--screen"), QStringLiteral("1024")}
                                              << 2 << "the screen \"1024\" is not a size";
}

void TestTestRun::playRefused()
{
    QFETCH(QString, start);
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, message);
    QTemporaryDir dir;
    // The bitmaps and a second, sound menu are there for every row, so a refusal cannot be blamed
    // on a missing picture, and the row without CorvMn.ini shows that the other menu is not taken
    // in its place.
    writeBitmap(dir.path(), QStringLiteral("back.bmp"), 640, 480);
    writeBitmap(dir.path(), QStringLiteral("button.bmp"), 100, 30);
    writeFile(dir.path(), QStringLiteral("corv_02.ini"), menuBytes(QStringLiteral("Other")));
    const QString menu = dir.path() + QStringLiteral("/CorvMn.ini");
    QTemporaryDir outside; // where a link leads out to
    QStringList l = fixedLines();
    // The start "none" matches no branch, which leaves the directory without a CorvMn.ini.
    if (start == QLatin1String("sound")) {
        writeFile(dir.path(), QStringLiteral("CorvMn.ini"), menuBytes(QStringLiteral("Main")));
    } else if (start == QLatin1String("21")) {
        // Counts 0 to 20, one button more than the 20 a menu may hold.
        for (int i = 0; i < 21; ++i)
            l << record(QStringLiteral("button.bmp"), QStringLiteral("http://x/%1").arg(i));
        writeFile(dir.path(), QStringLiteral("CorvMn.ini"), crlf(l << QString()));
    } else if (start == QLatin1String("cut")) {
        writeFile(dir.path(), QStringLiteral("CorvMn.ini"),
                  crlf(l << QStringLiteral("button.bmp") << QStringLiteral("http://x/")));
    } else if (start == QLatin1String("zero")) {
        writeFile(dir.path(), QStringLiteral("CorvMn.ini"), QByteArray());
    } else if (start == QLatin1String("header")) {
        writeFile(dir.path(), QStringLiteral("CorvMn.ini"), crlf({l.first()}));
    } else if (start == QLatin1String("text")) {
        writeFile(dir.path(), QStringLiteral("CorvMn.ini"), "[Settings]\r\nkey=value\r\n");
    } else if (start == QLatin1String("fifo")) {
        // A real named pipe: opening it for reading would wait for ever.
        QVERIFY(makeFifo(menu));
    } else if (start == QLatin1String("link")) {
        // The link's target is a sound menu, so the only ground for refusing it is where it lies.
        writeFile(outside.path(), QStringLiteral("menu.ini"), menuBytes(QStringLiteral("Outside")));
        QVERIFY(QFile::link(outside.path() + QStringLiteral("/menu.ini"), menu));
    }
    QStringList all = args;
    if (!args.contains(QStringLiteral("--dir")))
        all << QStringLiteral("--dir") << dir.path();
    const Run r = play(all);
    QCOMPARE(r.code, code);
    // The whole stderr is given as the failure text, since a bare "contains" would not show what
    // the player said instead.
    QVERIFY2(QString::fromLocal8Bit(r.err).contains(message), r.err.constData());
    QVERIFY(r.out.isEmpty());
}

// Without a screen the window is as large as the 320 x 200 background; with one it takes the size
// of that screen.
void TestTestRun::playEndsWhenTheMenuCloses_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QSize>("size");
    QTest::newRow("this screen") << "" << QSize(320, 200);
    QTest::newRow("as on an 800 x 600 screen") << "800x600" << QSize(800, 600);
}

void TestTestRun::playEndsWhenTheMenuCloses()
{
    // The command line's test run, in this process: it ends with 0 when the
    // menu's exit button closes it.
    QFETCH(QString, screen);
    QFETCH(QSize, size);
    QTemporaryDir dir;
    writeBitmap(dir.path(), QStringLiteral("back.bmp"), 320, 200);
    writeBitmap(dir.path(), QStringLiteral("button.bmp"), 100, 30);
    QStringList l = fixedLines();
    l << record(QStringLiteral("button.bmp"), QString()) << QString();
    writeFile(dir.path(), QStringLiteral("corv_x.ini"), crlf(l));
    bool clicked = false;
    // runPlay() below does not return until the run is over, so the clicks are queued first and
    // happen inside its event loop. If no window is open by then, exit(99) ends that loop and the
    // comparison with 0 fails.
    QTimer::singleShot(0, [&] {
        PlayWindow *w = openRun();
        if (!w)
            return QCoreApplication::exit(99);
        QVERIFY(w->windowTitle().endsWith(QLatin1String("My Caption")));
        QCOMPARE(w->size(), size);
        w->finishAnimation();
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->buttonRect(0).center());
        // Set last, because a failed check inside the lambda returns from the lambda only; the
        // test itself learns from this flag that the click was reached.
        clicked = true;
    });
    // The file on disk is corv_x.ini, so the capitals check that the menu is found whatever the
    // case of its name.
    QCOMPARE(cv::runPlay(dir.path(), QStringLiteral("CORV_X.INI"), QString(), screen), 0);
    QVERIFY(clicked);
    QTRY_VERIFY(!openRun());
}

namespace {

// A menu whose one button leads to COMMAND.
QByteArray linkMenu(const QString &caption, const QString &command)
{
    QStringList l = fixedLines();
    // The third line of a menu file is its caption, which the player shows as the window title;
    // the tests tell the menus apart by it.
    l[2] = caption;
    l << record(QStringLiteral("button.bmp"), command) << QString();
    return crlf(l);
}

} // namespace

void TestTestRun::loopBackShowsTheEditedMenu()
{
    Session s;
    s.put(QStringLiteral("CorvMn.ini"), linkMenu(QStringLiteral("Main A"), QStringLiteral("corv_b.ini")));
    // The link back is in capitals while the file is CorvMn.ini, so the run must see through the
    // case to recognise the menu being edited.
    s.put(QStringLiteral("corv_b.ini"), linkMenu(QStringLiteral("Menu B"), QStringLiteral("CORVMN.INI")));
    QVERIFY(s.start());
    // An unsaved caption.
    s.form()->Text6->selectAll();
    Session::typeInto(s.form()->Text6, QStringLiteral("EDITED A"));
    QCOMPARE(s.ed->menu.caption, QStringLiteral("EDITED A"));
    const QByteArray onDisk = s.bytes(QStringLiteral("CorvMn.ini"));
    QTest::keyClick(s.form(), Qt::Key_F5);
    PlayWindow *w = openRun();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("EDITED A"));
    // A -> B -> A: the second visit of A is the menu in memory too.
    for (const QString &title : {QStringLiteral("Menu B"), QStringLiteral("EDITED A")}) {
        w->finishAnimation();
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->buttonRect(0).center());
        QCOMPARE(w->windowTitle(), title);
    }
    // The depth counts the menus left behind: 0 at the first A, 1 at B, 2 at the second A.
    // Backspace goes back by one, to B.
    QCOMPARE(w->depth(), 2);
    w->finishAnimation();
    QTest::keyClick(w, Qt::Key_Backspace);
    QCOMPARE(w->windowTitle(), QStringLiteral("Menu B"));
    QTest::keyClick(w, Qt::Key_Escape); // ends the animation
    QTest::keyClick(w, Qt::Key_Escape);
    QTRY_VERIFY(!openRun());
    QCOMPARE(s.bytes(QStringLiteral("CorvMn.ini")), onDisk);
    QCOMPARE(s.ed->menu.caption, QStringLiteral("EDITED A"));
}

void TestTestRun::followsEdits()
{
    Session s;
    s.put(QStringLiteral("CorvMn.ini"), linkMenu(QStringLiteral("Main"), QStringLiteral("corv_b.ini")));
    s.put(QStringLiteral("corv_b.ini"), linkMenu(QStringLiteral("Menu B"), QStringLiteral("corvmn.ini")));
    QVERIFY(s.start());
    QTest::keyClick(s.form(), Qt::Key_F5);
    PlayWindow *w = openRun();
    QVERIFY(w);
    w->finishAnimation();
    QCOMPARE(w->buttonCount(), 1);
    // The author edits while the run is open: four buttons, a new caption.
    s.form()->HScroll1->setValue(4);
    Session::typeInto(s.form()->Text6, QStringLiteral(" 2"));
    QCOMPARE(s.ed->menu.buttonCount, 4);
    // The run catches up by itself within a moment, and says so.
    QTRY_COMPARE(w->buttonCount(), 4);
    QCOMPARE(w->windowTitle(), QStringLiteral("Main 2"));
    QVERIFY2(w->notice().contains(QLatin1String("changed in the editor")), qPrintable(w->notice()));
    QVERIFY(!w->catchUpWithEdits()); // nothing more to catch up
    // In a sub-menu the edits wait until the run comes back.
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->buttonRect(0).center());
    QCOMPARE(w->windowTitle(), QStringLiteral("Menu B"));
    Session::typeInto(s.form()->Text6, QStringLiteral("3"));
    // False means that nothing was taken over, not that nothing is waiting: the caption has just
    // changed, but the run is showing Menu B.
    QVERIFY(!w->catchUpWithEdits());
    QCOMPARE(w->windowTitle(), QStringLiteral("Menu B"));
    w->finishAnimation();
    QTest::keyClick(w, Qt::Key_Backspace);
    // Going back applies the waiting edit at once. "Main" with " 2" and then "3" typed at its end
    // gives "Main 23".
    QCOMPARE(w->windowTitle(), QStringLiteral("Main 23"));
    // Coming back starts the animation again, so the first Escape ends that and the second closes
    // the window.
    QTest::keyClick(w, Qt::Key_Escape);
    QTest::keyClick(w, Qt::Key_Escape);
    QTRY_VERIFY(!openRun());
}

void TestTestRun::screenChoice()
{
    Session s;
    s.put(QStringLiteral("CorvMn.ini"), menuBytes(QStringLiteral("Main")));
    QVERIFY(s.start());
    auto *pick = s.form()->findChild<QToolButton *>(QStringLiteral("TestRunScreen"));
    QVERIFY(pick);
    QVERIFY(!pick->isHidden());
    QVERIFY(!pick->geometry().isEmpty());
    QAction *target = nullptr;
    QAction *here = nullptr;
    // The entries are found by their text, so a reworded entry leaves its pointer null and the
    // check below fails before either is used.
    for (QAction *a : pick->menu()->actions()) {
        if (a->text() == QLatin1String("Test Run on 1024 x 768"))
            target = a;
        if (a->text() == QLatin1String("Test Run on This Screen"))
            here = a;
    }
    QVERIFY(target && here);
    // Choosing an entry does two things: it remembers the screen and starts a run on it.
    target->trigger();
    PlayWindow *w = openRun();
    QVERIFY(w);
    QCOMPARE(w->size(), QSize(1024, 768));
    // The menu is centred on the larger screen: (1024 - 640) / 2 = 192 and (768 - 480) / 2 = 144.
    QCOMPARE(w->menuOrigin(), QPoint(192, 144)); // 640 x 480 in the centre
    QVERIFY(w->windowTitle().contains(QLatin1String("1024 x 768")));
    // F5 keeps to the choice until another is made.
    w->finishAnimation();
    QTest::keyClick(w, Qt::Key_Escape);
    QTRY_VERIFY(!openRun());
    // The closed run had been the window in front, so the form is made active again and waited for
    // before F5 is sent to it.
    s.form()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(s.form()));
    QTest::keyClick(s.form(), Qt::Key_F5);
    w = openRun();
    QVERIFY(w);
    QCOMPARE(w->size(), QSize(1024, 768));
    here->trigger();
    // Here the choice is made while a run is open. The window is looked up afresh on each poll,
    // because the one in w need not be the one that shows the new size.
    QTRY_VERIFY(openRun() && openRun()->size() == QSize(640, 480));
    // A default QSize is invalid and stands for "this screen", that is, no size chosen.
    QCOMPARE(cv::testRunScreen(), QSize());
    // The first Escape only ends the animation, so openRun() still finds the window for the
    // second.
    QTest::keyClick(openRun(), Qt::Key_Escape);
    QTest::keyClick(openRun(), Qt::Key_Escape);
    QTRY_VERIFY(!openRun());
}

// Supplies main() with a QApplication, which the widgets need. The moc output is included after it
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestTestRun)
#include "tst_testrun.moc"
