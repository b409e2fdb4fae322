// The test run window: the menu as the player shows it, driven with the
// mouse and the keys on a small CD (program directory "menu" below the CD
// root).

#include "document/editor.h"
#include "platform/fakedesktop.h"
#include "support/fixtures.h"
#include "support/pictures.h"
#include "ui/play/playwindow.h"
#include "ui/canvas/elements.h"

#include <QAccessible>
#include <QDir>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace cvtest;
using cv::PlayWindow;

namespace {

// The menu's buttons, records of five lines.
struct B {
    // The order of the members is the order of the five lines in a record and of the brace lists
    // in the tests. A button given just an image and a command has exit flag "0" and no argument
    // or description.
    QString image, cmd, exit = QStringLiteral("0"), arg, desc;
};

// A menu: 640 x 480 background back.bmp, buttons 100 x 30 from the anchor
// (30, 20) downwards 10 pixels apart, text area (100, 300)-(400, 350),
// control area (500, 5)-(560, 25), default text "Hello".
QByteArray menuText(const QList<B> &buttons, const std::function<void(QStringList &)> &edit = {})
{
    QStringList l = fixedLines();
    if (edit)
        edit(l);
    for (const B &b : buttons)
        l << record(b.image, b.cmd, b.exit, b.arg, b.desc);
    l << QString();
    return crlf(l);
}

// A small CD on disk with a desktop to go with it, and the factory for the windows under test.
// play() reads a menu from the program directory, hooks the window's output lines and clock up to
// the members here, and starts it. The window keeps a callback into this object, so a Cd has to be
// declared before its window and destroyed after it, as the tests do.
struct Cd {
    QTemporaryDir tmp;
    QString root, prog;
    cv::FakeDesktop desk;
    QStringList printed;  // what goes to stdout
    QStringList problems; // what goes to stderr
    qint64 now = 0;       // the clock of runs that ask for it
    int noticeMs = 6000;  // how long the strip of a run stays

    Cd()
    {
        root = tmp.path();
        prog = root + QStringLiteral("/menu");
        QDir().mkpath(prog);
        QDir().mkpath(root + QStringLiteral("/Setup"));
        QDir().mkpath(root + QStringLiteral("/docs"));
        // The directory is "Setup" on disk while the menus say "\setup\", so the commands succeed
        // just when the lookup ignores case.
        writeFile(root + QStringLiteral("/Setup"), QStringLiteral("setup.exe"), "MZ");
        writeFile(root + QStringLiteral("/docs"), QStringLiteral("a.txt"), "text");
        writeFile(root, QStringLiteral("viewer.exe"), "MZ");
        writeFile(prog, QStringLiteral("ReadMe.txt"), "text");
        // The three bitmaps have different colours, so a button can be told from the background it
        // covers when pictures are compared.
        writeBitmap(prog, QStringLiteral("back.bmp"), 640, 480, 0x102030);
        writeBitmap(prog, QStringLiteral("small.bmp"), 320, 240, 0x203040);
        writeBitmap(prog, QStringLiteral("b.bmp"), 100, 30, 0xc04040);
        desk.setProgramDir(prog);
        // The expected window positions in the tests are worked out from this screen size.
        desk.screen = QSize(1024, 768);
        desk.twipp = 15;
    }

    void put(const QString &name, const QByteArray &data) { writeFile(prog, name, data); }

    // Reads a menu the editor's way.
    cv::Menu read(const QString &name)
    {
        // A fresh editor for each read, so nothing is carried over from an earlier menu. The
        // directory, the scale and the file name have to be set before readMenuFile() uses them.
        cv::Editor ed(desk);
        ed.doc.AppPath = desk.programDir();
        ed.doc.Twipp = 15;
        ed.doc.INIFile = name;
        // A failed read gives a warning and not a test failure; the menu is returned as far as it
        // got, and the checks of the calling test then show the difference.
        if (!ed.readMenuFile())
            qWarning("menu %s not read", qPrintable(name));
        return ed.menu;
    }

    // A run of the menu NAME; with ownClock its animation goes by `now`.
    std::unique_ptr<PlayWindow> play(const QString &name, bool ownClock = false, QSize screen = QSize())
    {
        auto w = std::make_unique<PlayWindow>(desk, root, 15);
        // The callbacks and settings go in before start(), because start() already shows the menu,
        // begins the animation and may report problems with its bitmaps. A hook set later would
        // miss those first lines.
        w->printLine = [this](const QString &line) { printed << line; };
        w->printProblem = [this](const QString &line) { problems << line; };
        // With this clock, time stands still until a test changes `now`, so the number of frames
        // can be foretold exactly.
        if (ownClock)
            w->clock = [this] { return now; };
        // The empty size that is the default gives the frameless window of a real run; a given
        // size gives a framed window that stands for a screen of that size.
        w->setTargetScreen(screen);
        w->noticeMs = noticeMs;
        w->start(read(name), name);
        return w;
    }
};

QPoint centre(const QRect &r) { return r.center(); }

void moveTo(QWidget *w, QPoint p)
{
    // The event is sent straight to the widget and handled before the call returns. The real
    // pointer does not move, so the test does not depend on where it happens to be.
    QMouseEvent e(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

// Button i of the fixture's layout, in pixels on the window.
QPoint buttonCentre(int i) { return QPoint(30 + 50, 20 + i * 40 + 15); }

} // namespace

class TestPlayWindow : public QObject {
    Q_OBJECT
private slots:
    void placement_data();
    void placement();
    void hoverText_data();
    void hoverText();
    void clickRunsNothing_data();
    void clickRunsNothing();
    void missingSubMenu();
    void ctrlClickOpens_data();
    void ctrlClickOpens();
    void subMenuAndBack_data();
    void subMenuAndBack();
    void subMenuRefused_data();
    void subMenuRefused();
    void closes_data();
    void closes();
    void exitFlag_data();
    void exitFlag();
    void doubleClick_data();
    void doubleClick();
    void minimises();
    void entryAnimation_data();
    void entryAnimation();
    void stillAnimationsNoted();
    void pace_data();
    void pace();
    void backgroundRefused_data();
    void backgroundRefused();
    void editedToARefusedBackground();
    void buttonBitmapRefused();
    void noticeGoes_data();
    void noticeGoes();
    void controlAreaOnHover();
    void captionWithNul();
    void targetScreen_data();
    void targetScreen();
    void keyboard_data();
    void keyboard();
    void focusFrame();
    void accessibleParts();
    void fitsALargeMenu_data();
    void fitsALargeMenu();
    void fitsTheWorkArea_data();
    void fitsTheWorkArea();
};

// The menu is 640 x 480 on a screen of 1024 x 768, which leaves 384 and 288 pixels over. The
// centre takes half of each, (192, 144), and the corners take all or nothing.
void TestPlayWindow::placement_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QPoint>("at");
    QTest::newRow("centre") << 0 << QPoint(192, 144);
    QTest::newRow("top left") << 1 << QPoint(0, 0);
    QTest::newRow("top right") << 2 << QPoint(384, 0);
    QTest::newRow("bottom left") << 3 << QPoint(0, 288);
    QTest::newRow("bottom right") << 4 << QPoint(384, 288);
}

void TestPlayWindow::placement()
{
    QFETCH(int, position);
    QFETCH(QPoint, at);
    Cd cd;
    cd.put(QStringLiteral("CorvMn.ini"), menuText({{QStringLiteral("b.bmp"), QString()}}, [&](QStringList &l) {
               // Index 2 is the caption and index 4 the position code from 0 to 4.
               l[2] = QStringLiteral("Welcome Disc");
               l[4] = QString::number(position);
           }));
    auto w = cd.play(QStringLiteral("CorvMn.ini"));
    QCOMPARE(w->size(), QSize(640, 480));
    QCOMPARE(w->pos(), at);
    QCOMPARE(w->windowTitle(), QStringLiteral("Welcome Disc"));
    QVERIFY(w->windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(w->isVisible());
}

// The gap point is at y 55: button 0 covers rows 20 to 49 and button 1 starts at 60. A button
// without a description empties the text area, while a place that is no button brings the default
// text.
void TestPlayWindow::hoverText_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QString>("text");
    QTest::newRow("button 0") << buttonCentre(0) << QStringLiteral("Installs it");
    QTest::newRow("button 1") << buttonCentre(1) << QStringLiteral("Our site\r\non the web");
    QTest::newRow("button 2, no description") << buttonCentre(2) << QString();
    QTest::newRow("gap between buttons") << QPoint(80, 20 + 30 + 5) << QStringLiteral("Hello");
    QTest::newRow("background") << QPoint(600, 400) << QStringLiteral("Hello");
    QTest::newRow("text area itself") << QPoint(150, 320) << QStringLiteral("Hello");
}

void TestPlayWindow::hoverText()
{
    QFETCH(QPoint, at);
    QFETCH(QString, text);
    Cd cd;
    cd.put(QStringLiteral("CorvMn.ini"),
           menuText({{QStringLiteral("b.bmp"), QStringLiteral("\\setup\\setup.exe"), "0", "", "Installs it"},
                     {QStringLiteral("b.bmp"), QStringLiteral("http://example.com/"), "0", "", "Our site\u00b6on the web"},
                     {QStringLiteral("b.bmp"), QString()}}));
    auto w = cd.play(QStringLiteral("CorvMn.ini"));
    // Until the buttons have come in they are not at the places the points were chosen for.
    w->finishAnimation();
    QCOMPARE(w->textRect(), QRect(100, 300, 300, 50));
    // Taken before the pointer moves, so it holds the default text "Hello".
    const QImage before = w->grab(w->textRect()).toImage();
    moveTo(w.get(), at);
    QCOMPARE(w->shownText(), text);
    // What the text area shows is drawn there.
    const QImage after = w->grab(w->textRect()).toImage();
    // This checks both directions: the picture must change for a description and for the empty
    // text, and must stay the same where "Hello" is still shown.
    QCOMPARE(after == before, text == QStringLiteral("Hello"));
    // Leaving the window brings the default text back.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(w.get(), &leave);
    QCOMPARE(w->shownText(), QStringLiteral("Hello"));
}

void TestPlayWindow::clickRunsNothing_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("line"); // ROOT and PROG stand for the CD root and the program directory
    QTest::addColumn<QString>("why");  // for a file that is not there: what the player says of it too
    QTest::newRow("on the CD, found, case ignored")
        << "\\setup\\SETUP.EXE" << "" << "run: \\setup\\SETUP.EXE -> ROOT/Setup/setup.exe (found)" << "";
    QTest::newRow("on the CD, missing") << "\\setup\\install.exe" << "" << "run: \\setup\\install.exe -> ROOT/setup/install.exe (missing)" << "\"\\setup\\install.exe\" cannot be started: it is not on the disc";
    QTest::newRow("on the CD, in a missing folder")
        << "\\nodir\\deep\\x.exe" << "" << "run: \\nodir\\deep\\x.exe -> ROOT/nodir/deep/x.exe (missing)"
        << "\"\\nodir\\deep\\x.exe\" cannot be started: the folder \"\\nodir\" is not on the disc";
    QTest::newRow("on the CD, a directory") << "\\docs\\" << "" << "run: \\docs\\ -> ROOT/docs/ (found)" << "";
    QTest::newRow("with %CD% in the argument")
        << "\\viewer.exe" << "%CD%:\\docs\\a.txt /s" << "run: \\viewer.exe ROOT/docs/a.txt /s -> ROOT/viewer.exe (found)" << "";
    QTest::newRow("a bare %CD% is the CD's root")
        << "\\viewer.exe" << "/d=%CD% %CD%\\x" << "run: \\viewer.exe /d=ROOT ROOT\\x -> ROOT/viewer.exe (found)" << "";
    QTest::newRow("in the program directory") << "%readme.txt" << "" << "run: %readme.txt -> PROG/ReadMe.txt (found)" << "";
    QTest::newRow("in the program directory, missing") << "%gone.txt" << "" << "run: %gone.txt -> PROG/gone.txt (missing)" << "\"\\menu\\gone.txt\" cannot be started: it is not on the disc";
    QTest::newRow("a document by its name") << "readme.txt" << "" << "run: readme.txt -> PROG/ReadMe.txt (found)" << "";
    QTest::newRow("fixed path, missing") << "C:\\no\\such\\notepad.exe" << "" << "run: C:\\no\\such\\notepad.exe -> /no/such/notepad.exe (missing)" << "\"/no/such/notepad.exe\" cannot be started: the folder \"/no\" is not on the disc";
    QTest::newRow("fixed path on another drive") << "D:\\tool.exe" << "" << "run: D:\\tool.exe -> D:\\tool.exe (missing)" << "\"D:\\tool.exe\" cannot be started: it is not on the disc";
    QTest::newRow("web address") << "http://www.example.com/a" << "" << "run: http://www.example.com/a -> url" << "";
    QTest::newRow("ftp address") << "FTP://files.example.com/" << "" << "run: FTP://files.example.com/ -> url" << "";
    QTest::newRow("e-mail address") << "mailto:info@example.com" << "" << "run: mailto:info@example.com -> mail" << "";
}

void TestPlayWindow::clickRunsNothing()
{
    QFETCH(QString, command);
    QFETCH(QString, argument);
    QFETCH(QString, line);
    QFETCH(QString, why);
    Cd cd;
    line.replace(QLatin1String("ROOT"), cd.root).replace(QLatin1String("PROG"), cd.prog);
    cd.put(QStringLiteral("CorvMn.ini"),
           menuText({{QStringLiteral("b.bmp"), QStringLiteral("http://first/")},
                     {QStringLiteral("b.bmp"), command, QStringLiteral("0"), argument}}));
    auto w = cd.play(QStringLiteral("CorvMn.ini"));
    w->finishAnimation();
    QTest::mouseClick(w.get(), Qt::LeftButton, Qt::NoModifier, buttonCentre(1));
    QCOMPARE(cd.printed, QStringList{line});
    QCOMPARE(w->notice(), why.isEmpty() ? line : line + QLatin1Char('\n') + why);
    QCOMPARE(cd.problems, why.isEmpty() ? QStringList() : QStringList{why});
    QVERIFY(w->isVisible());
    QVERIFY(cd.desk.opened.isEmpty()); // a plain click opens nothing
    // A second click is a second line.
    QTest::mouseClick(w.get(), Qt::LeftButton, Qt::NoModifier, buttonCentre(0));
    QCOMPARE(cd.printed.size(), 2);
    QCOMPARE(cd.printed.last(), QStringLiteral("run: http://first/ -> url"));
}

// A sub-menu that is not there is named as the player names it.
void TestPlayWindow::missingSubMenu()
{
    Cd cd;
    cd.put(QStringLiteral("CorvMn.ini"), menuText({{QStringLiteral("b.bmp"), QStringLiteral("corv_09.ini")}}));
    auto w = cd.play(QStringLiteral("CorvMn.ini"));
    w->finishAnimation();
    QTest::mouseClick(w.get(), Qt::LeftButton, Qt::NoModifier, buttonCentre(0));
    const QString words = QStringLiteral("menu: INI File not found. The menu \"corv_09.ini\" is not in the program directory");
    QCOMPARE(cd.problems, QStringList{words});
    QCOMPARE(w->notice(), words);
    QVERIFY(w->isVisible());
}

// Addresses and documents that exist are opened. The program is not, although setup.exe is there
// on the CD, and neither is a directory or a missing file.
void TestPlayWindow::ctrlClickOpens_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("opened"); // empty: nothing is opened
    QTest::newRow("web address") << "http://www.example.com/" << "http://www.example.com/";
    QTest::newRow("e-mail address") << "mailto:info@example.com" << "mailto:info@example.com";
    QTest::newRow("document that exists") << "%readme.txt" << "PROG/ReadMe.txt";
    QTest::newRow("document on the CD") << "\\docs\\A.TXT" << "ROOT/docs/a.txt";
    QTest::newRow("program") << "\\setup\\setup.exe" << "";
    QTest::newRow("missing document") << "\\docs\\b.txt" << "";
    QTest::newRow("directory") << "\\docs\\" << "";
}

void TestPlayWindow::ctrlClickOpens()
{
    QFETCH(QString, command);
    QFETCH(QString, opened);
    Cd cd;
    opened.replace(QLatin1String("ROOT"), cd.root).replace(QLatin1String("PROG"), cd.prog);
    cd.put(QStringLiteral("CorvMn.ini"), menuText({{QStringLiteral("b.bmp"), command}}));
    auto w = cd.play(QStringLiteral("CorvMn.ini"));
    w->finishAnimation();
    QTest::mouseClick(w.get(), Qt::LeftButton, Qt::ControlModifier, buttonCentre(0));
    // The desktop is a fake that records the request, so no browser or mail program starts during
    // the tests.
    QCOMPARE(cd.desk.opened, opened.isEmpty() ? QStringList() : QStringList{opened});
    // Ctrl adds the opening to what a plain click does; the line on stdout is still written once.
    QCOMPARE(cd.printed.size(), 1);
    QVERIFY(w->notice().startsWith(cd.printed.first()));
    QVERIFY(w->notice().size() > cd.printed.first().size()); // says what became of the Ctrl+click
}

// Both ways back are tried, and the second row also writes the file name in capitals, which has to
// find corv_02.ini all the same.
void TestPlayWindow::subMenuAndBack_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("backKey");
    QTest::addColumn<int>("backModifiers");
    QTest::newRow("Backspace") << "corv_02.ini" << int(Qt::Key_Backspace) << int(Qt::NoModifier);
    QTest::newRow("Alt+Left, name in capitals") << "CORV_02.INI" << int(Qt::Key_Left) << int(Qt::AltModifier);
}

// The run goes first menu, sub-menu, first menu again, and then back one step at a time. It shows
// that depth counts the steps taken and not the distance from the first menu, and that going back
// restores the name, size and place of the menu.
void TestPlayWindow::subMenuAndBack()
{
    QFETCH(QString, command);
    QFETCH(int, backKey);
    QFETCH(int, backModifiers);
    Cd cd;
    cd.put(QStringLiteral("CorvMn.ini"), menuText({{QStringLiteral("b.bmp"), command, "0", "", "More"}}));
    cd.put(QStringLiteral("corv_02.ini"),
           menuText({{QStringLiteral("b.bmp"), QString()}, {QStringLiteral("b.bmp"), QStringLiteral("corvmn.ini")}},
                    [](QStringList &l) {
                        // The sub-menu differs from the first one in caption, background, position
                        // and default text, so a part of the old menu that was left standing would
                        // be noticed.
                        l[2] = QStringLiteral("Second");
                        l[3] = QStringLiteral("small.bmp");
                        l[4] = QStringLiteral("4");
                        l[15] = QStringLiteral("Sub text");
                    }));
    auto w = cd.play(QStringLiteral("CorvMn.ini"));
    w->finishAnimation();
    QTest::mouseClick(w.get(), Qt::LeftButton, Qt::NoModifier, buttonCentre(0));
    // The name comes out as it is on disk, also when the button wrote it in capitals.
    QCOMPARE(w->menuName(), QStringLiteral("corv_02.ini"));
    QCOMPARE(w->windowTitle(), QStringLiteral("Second"));
    QCOMPARE(w->size(), QSize(320, 240));
    // Position 4 is the bottom right corner and the small bitmap is 320 x 240, so the window moves
    // to (704, 528).
    QCOMPARE(w->pos(), QPoint(1024 - 320, 768 - 240));
    // The click was made over a place where the sub-menu has a button too, yet the new menu starts
    // with its default text and not with a description.
    QCOMPARE(w->shownText(), QStringLiteral("Sub text"));
    QCOMPARE(w->buttonCount(), 2);
    QCOMPARE(w->depth(), 1);
    QVERIFY(cd.printed.isEmpty());
    // A sub-menu can lead on to the first menu again: a second step.
    w->finishAnimation();
    QTest::mouseClick(w.get(), Qt::LeftButton, Qt::NoModifier, buttonCentre(1));
    // Leading on to the first menu adds a step; it does not count as going back, or depth would be
    // 0 here.
    QCOMPARE(w->depth(), 2);
    QCOMPARE(w->windowTitle(), QStringLiteral("My Caption"));

    // A key pressed while buttons still glide would be used up by ending the animation, so the way
    // back would not be taken.
    w->finishAnimation();
    QTest::keyClick(w.get(), Qt::Key(backKey), Qt::KeyboardModifiers(backModifiers));
    QCOMPARE(w->depth(), 1);
    QCOMPARE(w->windowTitle(), QStringLiteral("Second"));
    w->finishAnimation();
    QTest::keyClick(w.get(), Qt::Key(backKey), Qt::KeyboardModifiers(backModifiers));
    QCOMPARE(w->depth(), 0);
    QCOMPARE(w->menuName(), QStringLiteral("CorvMn.ini"));
    QCOMPARE(w->size(), QSize(640, 480));
    QCOMPARE(w->pos(), QPoint(192, 144));
    // Nothing before the first menu.
    w->finishAnimation();
    // At depth 0 the key has nothing to go back to. It must leave the window open and not act like
    // Escape.
    QTest::keyClick(w.get(), Qt::Key(backKey), Qt::KeyboardModifiers(backModifiers));
    QCOMPARE(w->depth(), 0);
    QVERIFY(w->isVisible());
}

void TestPlayWindow::subMenuRefused_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << "corv_09.ini" << "is not in the program directory";
    QTest::newRow("not a menu") << "corv_text.ini" << "is not a menu file";
    QTest::newRow("with a path") << "corv\\corv_02.ini" << "must be a bare file name";
    QTest::newRow("a named pipe") << "corv_fifo.ini" << "is a named pipe";
    QTest::newRow("a link out of the directory") << "corv_link.ini" << "leads out of the program directory";
    // Damaged menus: what the read found, at the line it stopped at.
    QTest::newRow("21 buttons") << "corv_21.ini"
                                << "corv_21.ini:132: error: a menu holds at most 20 buttons";
    QTest::newRow("cut short in a record") << "corv_cut.ini" << "corv_cut.ini:33: error: the file ends too early: line 34 (the exit flag of button 0";
    QTest::newRow("zero bytes") << "corv_zero.ini" << "is not a menu file";
    QTest::newRow("the header only") << "corv_head.ini"
                                     << "corv_head.ini:1: error: the file ends too early: line 2";
    QTest::newRow("a bad number") << "corv_num.ini"
                                  << "corv_num.ini:6: error: reading stops here: expected the gap between buttons";
}

// The files for all rows are written each time, and the row's command picks the one that is tried.
// In each case the run has to stay on the first menu and say why.
void TestPlayWindow::subMenuRefused()
{
    QFETCH(QString, command);
    QFETCH(QString, reason);
    Cd cd;
    cd.put(QStringLiteral("CorvMn.ini"), menuText({{QStringLiteral("b.bmp"), command}}));
    cd.put(QStringLiteral("corv_text.ini"), "just some text\r\n");
    // One button more than a menu may hold.
    QList<B> many;
    for (int i = 0; i < 21; ++i)
        many << B{QStringLiteral("b.bmp"), QStringLiteral("http://x/%1").arg(i)};
    cd.put(QStringLiteral("corv_21.ini"), menuText(many));
    // Just two of the five lines of a record follow the fixed lines.
    cd.put(QStringLiteral("corv_cut.ini"), crlf(fixedLines() << QStringLiteral("b.bmp") << QStringLiteral("http://x/")));
    cd.put(QStringLiteral("corv_zero.ini"), QByteArray());
    // The split leaves the carriage return on the first line, so adding the line feed gives one
    // complete line and nothing after it.
    cd.put(QStringLiteral("corv_head.ini"), menuText({}).split('\n').first() + '\n');
    cd.put(QStringLiteral("corv_num.ini"), menuText({{QStringLiteral("b.bmp"), QString()}},
                                                    [](QStringList &l) { l[5] = QStringLiteral("ten"); }));
    // Real files of the kinds that must never be read: a FIFO (a read would
    // wait for a writer for ever) and a link to a menu outside.
    QVERIFY(makeFifo(cd.prog + QStringLiteral("/corv_fifo.ini")));
    writeFile(cd.root, QStringLiteral("outside.ini"), menuText({{QStringLiteral("b.bmp"), QString()}}));
    // The link itself lies inside the program directory and has a good name. It has to be refused
    // for where it leads, even though the file there is a proper menu.
    QVERIFY(::symlink((cd.root + QStringLiteral("/outside.ini")).toLocal8Bit().constData(),
                      (cd.prog + QStringLiteral("/corv_link.ini")).toLocal8Bit().constData())
            == 0);
    auto w = cd.play(QStringLiteral("CorvMn.ini"));
    w->finishAnimation();
    QTest::mouseClick(w.get(), Qt::LeftButton, Qt::NoModifier, buttonCentre(0));
    // The sub-menu is not entered: the run stays where it was.
    QCOMPARE(w->depth(), 0);
    QCOMPARE(w->menuName(), QStringLiteral("CorvMn.ini"));
    QCOMPARE(w->buttonCount(), 1);
    QVERIFY(w->isVisible());
    // The command is quoted as the menu writes it, so the author can find the button it belongs
    // to.
    QVERIFY2(w->notice().contains(QLatin1Char('"') + command + QLatin1Char('"')), qPrintable(w->notice()));
    QVERIFY2(w->notice().contains(reason), qPrintable(w->notice()));
    // The same line on stderr, nothing on stdout.
    QCOMPARE(cd.problems, QStringList{w->notice()});
    QVERIFY(cd.printed.isEmpty());
}

// An empty command is what makes a button an exit button; its exit flag makes no difference. The
// other two rows give the button a web address, so closing cannot come from the button.
void TestPlayWindow::closes_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("exit");
    QTest::addColumn<QString>("how"); // "click", "control", "escape"
    QTest::newRow("exit button") << "" << "0" << "click";
    QTest::newRow("exit button with its exit flag") << "" << "1" << "click";
    QTest::newRow("control area, right half") << "http://example.com/" << "0" << "control";
    QTest::newRow("Escape") << "http://example.com/" << "0" << "escape";
}

void TestPlayWindow::closes()
{
    QFETCH(QString, command);
    QFETCH(QString, exit);
    QFETCH(QString, how);
    Cd cd;
    cd.put(QStringLiteral("CorvMn.ini"), menuText({{QStringLiteral("b.bmp"), command, exit}}));
    auto w = cd.play(QStringLiteral("CorvMn.ini"));
    w->finishAnimation();
    // Connected after the animation is over and before the action, so the one signal counted below
    // comes from the action.
    QSignalSpy done(w.get(), &PlayWindow::finished);
    if (how == QLatin1String("click"))
        QTest::mouseClick(w.get(), Qt::LeftButton, Qt::NoModifier, buttonCentre(0));
    else if (how == QLatin1String("control"))
        QTest::mouseClick(w.get(), Qt::LeftButton, Qt::NoModifier, QPoint(545, 15)); // right of x 530
    else
        QTest::keyClick(w.get(), Qt::Key_Escape);
    QCOMPARE(done.size(), 1);
    QVERIFY(!w->isVisible());
    // Closing is not reported as something the player would run.
    QVERIFY(cd.printed.isEmpty());
}

// The flag closes the menu when the command could be carried out. A missing program or a sub-menu
// that cannot be entered leaves the run open, which the rows with an empty "then" check.
void TestPlayWindow::exitFlag_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("then"); // what ends the run: "click", "right-click", "key", "time"; "" it stays
    QTest::addColumn<QString>("line"); // printed on stdout
    QTest::newRow("web address, then a click") << "http://example.com/" << "click" << "run: http://example.com/ -> url";
    QTest::newRow("program, then a right-click")
        << "\\setup\\setup.exe" << "right-click" << "run: \\setup\\setup.exe -> ROOT/Setup/setup.exe (found)";
    QTest::newRow("e-mail, then a key") << "mailto:a@example.com" << "key" << "run: mailto:a@example.com -> mail";
    QTest::newRow("document, then the time") << "%readme.txt" << "time" << "run: %readme.txt -> PROG/ReadMe.txt (found)";
    QTest::newRow("sub-menu, then a click") << "corv_02.ini" << "click" << "";
    QTest::newRow("missing program: the player cannot start it")
        << "\\setup\\gone.exe" << "" << "run: \\setup\\gone.exe -> ROOT/setup/gone.exe (missing)";
    QTest::newRow("damaged sub-menu: not entered") << "corv_cut.ini" << "" << "";
}

// With the flag set the window does not close at once. It stays a while so the line can be read,
// and then goes by a click, a key or the time, whichever comes first.
void TestPlayWindow::exitFlag()
{
    QFETCH(QString, command);
    QFETCH(QString, then);
    QFETCH(QString, line);
    Cd cd;
    line.replace(QLatin1String("ROOT"), cd.root).replace(QLatin1String("PROG"), cd.prog);
    cd.put(QStringLiteral("CorvMn.ini"), menuText({{QStringLiteral("b.bmp"), command, QStringLiteral("1")}}));
    cd.put(QStringLiteral("corv_02.ini"), menuText({{QStringLiteral("b.bmp"), QStringLiteral("http://sub/")}},
                                                   [](QStringList &l) { l[2] = QStringLiteral("Second"); }));
    // The fixed lines alone, with no button record and no line break at the end: a file that stops
    // too early to be entered as a sub-menu.
    cd.put(QStringLiteral("corv_cut.ini"), fixedLines().join(QStringLiteral("\r\n")).toLatin1());
    auto w = cd.play(QStringLiteral("CorvMn.ini"));
    // Short enough that the row that waits for the time does not hold up the tests. It is set
    // before the click, which starts the wait.
    w->closeAfterMs = 50;
    w->finishAnimation();
    QSignalSpy done(w.get(), &PlayWindow::finished);
    QTest::mouseClick(w.get(), Qt::LeftButton, Qt::NoModifier, buttonCentre(0));
    QCOMPARE(cd.printed, line.isEmpty() ? QStringList() : QStringList{line});
    if (then.isEmpty()) {
        // The player would not have closed: neither does the run.
        QVERIFY(!w->closingSoon());
        // More than twice closeAfterMs, so a close that had been planned by mistake would have
        // happened by now.
        QTest::qWait(120);
        QCOMPARE(done.size(), 0);
        QVERIFY(w->isVisible());
        QCOMPARE(w->menuName(), QStringLiteral("CorvMn.ini"));
        QVERIFY(!w->notice().isEmpty());
        return;
    }
    // What the player would run stays to be read, with what comes next.
    QVERIFY(w->closingSoon());
    QCOMPARE(done.size(), 0);
    QVERIFY(w->isVisible());
    if (!line.isEmpty())
        QVERIFY2(w->notice().startsWith(line), qPrintable(w->notice()));
    else
        QCOMPARE(w->windowTitle(), QStringLiteral("Second")); // the sub-menu is shown first
    QVERIFY2(w->notice().contains(QLatin1String("would now close the menu")), qPrintable(w->notice()));
    if (then == QLatin1String("click")) {
        // Anywhere, even on a button: the click ends the run and runs nothing.
        QTest::mouseClick(w.get(), Qt::LeftButton, Qt::NoModifier, buttonCentre(0));
        QCOMPARE(done.size(), 1);
    } else if (then == QLatin1String("right-click")) {
        QTest::mouseClick(w.get(), Qt::RightButton, Qt::NoModifier, QPoint(600, 400));
        QCOMPARE(done.size(), 1);
    } else if (then == QLatin1String("key")) {
        // Space has no meaning of its own in the other tests, so it stands for an ordinary key.
        QTest::keyClick(w.get(), Qt::Key_Space);
        QCOMPARE(done.size(), 1);
    } else {
        // Nothing is sent here. The macro keeps the event loop running until the window has closed
        // by itself.
        QTRY_COMPARE(done.size(), 1);
    }
    QVERIFY(!w->isVisible());
    QCOMPARE(cd.printed.size(), line.isEmpty() ? 0 : 1);
}

// A double click must count as one click. For a web address that is one line, and for a sub-menu
// it is one step, with the button beneath the pointer in the new menu left alone.
void TestPlayWindow::doubleClick_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("depth");
    QTest::newRow("web button: one line") << "http://example.com/" << 0;
    QTest::newRow("sub-menu button: the second click stays out of the sub-menu") << "corv_02.ini" << 1;
}

void TestPlayWindow::doubleClick()
{
    QFETCH(QString, command);
    QFETCH(int, depth);
    Cd cd;
    cd.put(QStringLiteral("CorvMn.ini"), menuText({{QStringLiteral("b.bmp"), command}}));
    // The sub-menu has a button right under the pointer and no animation.
    cd.put(QStringLiteral("corv_02.ini"), menuText({{QStringLiteral("b.bmp"), QStringLiteral("http://sub/")}}));
    // With the test's own clock the animation moves by the ticks given below, so the sub-menu is
    // sure to be ready before the second click.
    auto w = cd.play(QStringLiteral("CorvMn.ini"), true);
    w->finishAnimation();
    // What the window system delivers for a double-click.
    const QPoint at = buttonCentre(0);
    // The events are sent one by one because the clock has to move between the two clicks. A
    // release reports no button as still held, while a press and a double click report the left
    // one.
    const auto send = [&](QEvent::Type type) {
        QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w.get(), &e);
    };
    send(QEvent::MouseButtonPress);
    send(QEvent::MouseButtonRelease);
    // Between the two clicks the sub-menu's buttons come in (100 ms).
    cd.now += 100;
    w->animationTick();
    // The second click has to find the sub-menu at rest. If it were still moving, the click would
    // be used up by ending the animation and would prove nothing.
    QVERIFY(!w->animating());
    // The second press of a double click arrives as this event and not as another press; a release
    // follows it as usual.
    send(QEvent::MouseButtonDblClick);
    send(QEvent::MouseButtonRelease);
    QCOMPARE(w->depth(), depth);
    QCOMPARE(cd.printed, depth == 0 ? QStringList{QStringLiteral("run: http://example.com/ -> url")} : QStringList());
    QVERIFY(w->isVisible());
    // A click after that is a click again.
    QTest::mouseClick(w.get(), Qt::LeftButton, Qt::NoModifier, at);
    // The web button prints its second line. In the sub-menu the button there prints its first, so
    // both counts show that clicks are taken again.
    QCOMPARE(cd.printed.size(), depth == 0 ? 2 : 1);
}

// The two points lie one pixel on either side of the middle: 529 minimises and 531 closes.
void TestPlayWindow::minimises()
{
    Cd cd;
    cd.put(QStringLiteral("CorvMn.ini"), menuText({{QStringLiteral("b.bmp"), QString()}}));
    auto w = cd.play(QStringLiteral("CorvMn.ini"));
    w->finishAnimation();
    QSignalSpy done(w.get(), &PlayWindow::finished);
    // The control area runs from x 500 to 560: its middle is 530.
    QTest::mouseClick(w.get(), Qt::LeftButton, Qt::NoModifier, QPoint(529, 15));
    QVERIFY(w->windowState() & Qt::WindowMinimized);
    QCOMPARE(done.size(), 0);
    // The window has to be back on screen before the second click, which is meant for the closing
    // half.
    w->showNormal();
    QTest::mouseClick(w.get(), Qt::LeftButton, Qt::NoModifier, QPoint(531, 15));
    QCOMPARE(done.size(), 1);
}

void TestPlayWindow::entryAnimation_data()
{
    QTest::addColumn<QString>("finishBy"); // "click", "key", "time"
    QTest::newRow("a click finishes it") << "click";
    QTest::newRow("a right-click finishes it") << "right-click";
    QTest::newRow("a key finishes it") << "key";
    QTest::newRow("Escape closes it at once") << "escape";
    QTest::newRow("it ends by itself") << "time";
}

void TestPlayWindow::entryAnimation()
{
    QFETCH(QString, finishBy);
    Cd cd;
    // Glide in from the top, top down, on two buttons.
    cd.put(QStringLiteral("CorvMn.ini"),
           menuText({{QStringLiteral("b.bmp"), QStringLiteral("http://a/")}, {QStringLiteral("b.bmp"), QString()}},
                    [](QStringList &l) { l[27] = QStringLiteral("1"); }));
    auto w = cd.play(QStringLiteral("CorvMn.ini"));
    QVERIFY(w->animating());
    // The buttons start away from their places.
    QVERIFY(w->buttonRect(0).topLeft() != QPoint(30, 20));
    QVERIFY(w->buttonRect(1).topLeft() != QPoint(30, 60));
    QSignalSpy done(w.get(), &PlayWindow::finished);
    if (finishBy == QLatin1String("click")) {
        // Once the first button has come in, click it while the second one
        // still glides: the click only ends the animation.
        QTRY_VERIFY(w->buttonRect(0).top() >= 0);
        QVERIFY(w->animating());
        QTest::mouseClick(w.get(), Qt::LeftButton, Qt::NoModifier, w->buttonRect(0).center());
        QVERIFY(!w->animating());
    } else if (finishBy == QLatin1String("right-click")) {
        QTest::mouseClick(w.get(), Qt::RightButton, Qt::NoModifier, QPoint(600, 400));
        QVERIFY(!w->animating());
    } else if (finishBy == QLatin1String("key")) {
        QTest::keyClick(w.get(), Qt::Key_Tab);
        QVERIFY(!w->animating());
        QCOMPARE(done.size(), 0); // the key only ended the animation
        QCOMPARE(w->focusedButton(), -1); // and moved no focus
    } else if (finishBy == QLatin1String("escape")) {
        QTest::keyClick(w.get(), Qt::Key_Escape);
        QTRY_COMPARE(done.size(), 1);
        QVERIFY(cd.printed.isEmpty());
        return;
    } else {
        // Glides of 2 pixels a step, 5 ms a step: well under ten seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!w->animating(), 10000);
    }
    QCOMPARE(w->buttonRect(0), QRect(30, 20, 100, 30));
    QCOMPARE(w->buttonRect(1), QRect(30, 60, 100, 30));
    QVERIFY(cd.printed.isEmpty());
    // Now a click is a click.
    QTest::mouseClick(w.get(), Qt::LeftButton, Qt::NoModifier, buttonCentre(0));
    QCOMPARE(cd.printed, QStringList{QStringLiteral("run: http://a/ -> url")});
}

// The caption and image animations are not played. The strip says so at the first menu that asks
// for one, and a later menu in the same run does not repeat it.
void TestPlayWindow::stillAnimationsNoted()
{
    Cd cd;
    cd.put(QStringLiteral("CorvMn.ini"),
           menuText({{QStringLiteral("b.bmp"), QStringLiteral("corv_02.ini")}},
                    [](QStringList &l) { l[30] = QStringLiteral("1"); })); // animate caption
    cd.put(QStringLiteral("corv_02.ini"), menuText({{QStringLiteral("b.bmp"), QString()}}, [](QStringList &l) {
               l[28] = QStringLiteral("2"); // an image animation
           }));
    cd.put(QStringLiteral("corv_03.ini"), menuText({{QStringLiteral("b.bmp"), QString()}}));
    auto w = cd.play(QStringLiteral("CorvMn.ini"));
    QVERIFY2(w->notice().contains(QLatin1String("keeps both still")), qPrintable(w->notice()));
    w->finishAnimation();
    // Button 0 is at the top of the menu, clear of the strip at the bottom, so the click goes
    // through to it.
    QTest::mouseClick(w.get(), Qt::LeftButton, Qt::NoModifier, buttonCentre(0));
    QCOMPARE(w->menuName(), QStringLiteral("corv_02.ini"));
    QCOMPARE(w->notice(), QString()); // said once a run
    // A menu with neither says nothing.
    auto plain = cd.play(QStringLiteral("corv_03.ini"));
    QCOMPARE(plain->notice(), QString());
}

void TestPlayWindow::pace_data()
{
    QTest::addColumn<QSize>("background");
    QTest::newRow("640 x 480") << QSize(640, 480);
    QTest::newRow("1920 x 1080") << QSize(1920, 1080);
}

void TestPlayWindow::pace()
{
    // The same glide on a small and on a large background: one frame every
    // kStepMs of the animation's clock, whatever the repaints cost, and only
    // the buttons' places painted again at each step.
    QFETCH(QSize, background);
    Cd cd;
    cd.desk.screen = QSize(1920, 1080); // that holds the large one, shown pixel for pixel
    writeBitmap(cd.prog, QStringLiteral("big.bmp"), background.width(), background.height(), 0x304050);
    cd.put(QStringLiteral("CorvMn.ini"),
           menuText({{QStringLiteral("b.bmp"), QString()}, {QStringLiteral("b.bmp"), QString()}},
                    [](QStringList &l) {
                        l[3] = QStringLiteral("big.bmp");
                        l[27] = QStringLiteral("1"); // glide in from the top
                    }));
    auto w = cd.play(QStringLiteral("CorvMn.ini"), true);
    QCOMPARE(w->size(), background);
    QCOMPARE(w->framesShown(), 1LL); // the buttons parked at once
    cd.now = 100;
    w->animationTick();
    QCOMPARE(w->framesShown(), 1LL + 100 / PlayWindow::kStepMs);
    // One step paints where the moving button was and is, nothing more.
    cd.now += PlayWindow::kStepMs;
    w->animationTick();
    const QRect painted = w->lastStepRegion().boundingRect();
    QVERIFY2(!painted.isEmpty(), "a step that moves a button paints it");
    QVERIFY2(painted.width() <= 100 && painted.height() <= 30 + 2 + 1, qPrintable(QStringLiteral("%1 x %2")
                                                                                 .arg(painted.width())
                                                                                 .arg(painted.height())));
    // A clock that jumps (a busy machine) takes every frame due at once.
    cd.now = 200;
    w->animationTick();
    QCOMPARE(w->framesShown(), 1LL + 200 / PlayWindow::kStepMs);
    // Button 0 glides from -30 to 20 and button 1 from -30 to 60, 2 px a
    // frame: the whole animation takes the same time at any size.
    while (w->animating() && cd.now < 10000) {
        cd.now += PlayWindow::kStepMs;
        w->animationTick();
    }
    QVERIFY(!w->animating());
    QCOMPARE(cd.now, qint64(PlayWindow::kStepMs) * (w->framesShown() + 1) - PlayWindow::kStepMs);
    QVERIFY2(cd.now >= 300 && cd.now <= 400, qPrintable(QString::number(cd.now)));
    QCOMPARE(w->buttonRect(1), QRect(30, 60, 100, 30));
}

void TestPlayWindow::backgroundRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << "gone.bmp" << "the background bitmap \"gone.bmp\" is not in the program directory";
    QTest::newRow("a named pipe") << "pipe.bmp" << "the background bitmap \"pipe.bmp\" is a named pipe";
    QTest::newRow("a link out") << "out.bmp" << "the background bitmap \"out.bmp\" is a link that leads out";
    QTest::newRow("a PNG renamed") << "png.bmp" << "the background bitmap \"png.bmp\" is not a BMP";
    QTest::newRow("beyond the size limits") << "huge.bmp" << "the background bitmap \"huge.bmp\" is 20000 x 20000";
    QTest::newRow("run-length data cut short") << "rle.bmp" << "the background bitmap \"rle.bmp\" is a BMP bitmap that "
                                                              "cannot be decoded";
    QTest::newRow("with a path") << "..\\back.bmp" << "must be a bare file name";
    QTest::newRow("not named") << "" << "no background bitmap is named";
}

// The menu is not shown, as the player does not show it: the run says why
// in the check's words, at the background's line.
void TestPlayWindow::backgroundRefused()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    Cd cd;
    QVERIFY(makeFifo(cd.prog + QStringLiteral("/pipe.bmp")));
    writeBitmap(cd.root, QStringLiteral("outside.bmp"), 640, 480);
    QVERIFY(::symlink((cd.root + QStringLiteral("/outside.bmp")).toLocal8Bit().constData(),
                      (cd.prog + QStringLiteral("/out.bmp")).toLocal8Bit().constData())
            == 0);
    writeFile(cd.prog, QStringLiteral("png.bmp"), pictureBytes(640, 480, "PNG"));
    writeFile(cd.prog, QStringLiteral("huge.bmp"), bmpHeaderOnly(20000, 20000));
    // 2 of 64 rows, no end mark: the header is sound, the decode is not.
    writeFile(cd.prog, QStringLiteral("rle.bmp"),
              BmpFile{64, 64, 8, 1, 40, {qRgb(9, 9, 9)}, -1, {}, -1, QByteArray("\x40\x00\x00\x00\x40\x00\x00\x00", 8)}
                  .bytes());
    cd.put(QStringLiteral("CorvMn.ini"), menuText({{QStringLiteral("b.bmp"), QString()}},
                                                  [&](QStringList &l) { l[3] = name; }));
    PlayWindow w(cd.desk, cd.root, 15);
    w.printProblem = [&cd](const QString &line) { cd.problems << line; };
    QVERIFY(!w.start(cd.read(QStringLiteral("CorvMn.ini")), QStringLiteral("CorvMn.ini")));
    QVERIFY(!w.isVisible());
    QVERIFY2(w.refusal().startsWith(QStringLiteral("CorvMn.ini:4: error: ")), qPrintable(w.refusal()));
    QVERIFY2(w.refusal().contains(reason), qPrintable(w.refusal()));
    QCOMPARE(cd.problems, QStringList{w.refusal()});
}

// A menu edited during the run so that the player would not show it: the
// run keeps what it shows and says why.
void TestPlayWindow::editedToARefusedBackground()
{
    Cd cd;
    cd.put(QStringLiteral("CorvMn.ini"), menuText({{QStringLiteral("b.bmp"), QString()}}));
    cv::Menu edited = cd.read(QStringLiteral("CorvMn.ini"));
    auto w = std::make_unique<PlayWindow>(cd.desk, cd.root, 15);
    w->printProblem = [&cd](const QString &line) { cd.problems << line; };
    w->followEdits(QStringLiteral("CorvMn.ini"), [&edited] { return &edited; });
    QVERIFY(w->start(edited, QStringLiteral("CorvMn.ini")));
    const QSize was = w->size();
    edited.background = QStringLiteral("gone.bmp");
    QVERIFY(w->catchUpWithEdits());
    QCOMPARE(w->size(), was);
    QCOMPARE(w->menu().background, QStringLiteral("back.bmp"));
    QVERIFY2(w->notice().contains(QStringLiteral("CorvMn.ini:4: error: the background bitmap \"gone.bmp\" is not in "
                                                 "the program directory")),
             qPrintable(w->notice()));
    QCOMPARE(cd.problems, QStringList{w->refusal()});
}

void TestPlayWindow::buttonBitmapRefused()
{
    Cd cd;
    QVERIFY(makeFifo(cd.prog + QStringLiteral("/pipe.bmp")));
    cd.put(QStringLiteral("CorvMn.ini"), menuText({{QStringLiteral("b.bmp"), QString()},
                                                   {QStringLiteral("pipe.bmp"), QString()},
                                                   {QStringLiteral("nowhere.bmp"), QString()}}));
    auto w = cd.play(QStringLiteral("CorvMn.ini"));
    QCOMPARE(cd.problems,
             (QStringList{QStringLiteral("The bitmap of button 1 \"pipe.bmp\" is a named pipe, device or socket, not a "
                                         "file."),
                          QStringLiteral("The bitmap of button 2 \"nowhere.bmp\" is not in the program directory.")}));
    QVERIFY(w->refusal().isEmpty());
}

void TestPlayWindow::noticeGoes_data()
{
    QTest::addColumn<QString>("how"); // "time", "click on the strip", "click elsewhere"
    QTest::newRow("by itself") << "time";
    QTest::newRow("a click on the strip") << "strip";
    QTest::newRow("a click elsewhere") << "elsewhere";
}

// The missing bitmap of the second button is there to bring the strip up at the start. The first
// button lies under the strip, which lets the test tell a click on the strip from a click on the
// button.
void TestPlayWindow::noticeGoes()
{
    QFETCH(QString, how);
    Cd cd;
    // The strip lies over the bottom of the menu, where a button stands.
    cd.put(QStringLiteral("CorvMn.ini"),
           menuText({{QStringLiteral("b.bmp"), QStringLiteral("http://a/")}, {QStringLiteral("gone.bmp"), QString()}},
                    [](QStringList &l) {
                        l[6] = QStringLiteral("450"); // anchor top: the buttons at the bottom
                        l[8] = QStringLiteral("1");   // side by side
                    }));
    // play() copies this into the window, so it has to be set before the call.
    cd.noticeMs = 50;
    auto w = cd.play(QStringLiteral("CorvMn.ini"));
    w->finishAnimation();
    QVERIFY(!w->notice().isEmpty());
    // A picture of the button's place while the strip lies over it, to compare with once the strip
    // is gone.
    const QImage covered = w->grab(w->buttonRect(0)).toImage();
    if (how == QLatin1String("time")) {
        QTRY_VERIFY(w->notice().isEmpty());
    } else if (how == QLatin1String("strip")) {
        // The button lies under the strip: the click only takes the strip away.
        QTest::mouseClick(w.get(), Qt::LeftButton, Qt::NoModifier, w->buttonRect(0).center());
        QVERIFY(w->notice().isEmpty());
        QVERIFY(cd.printed.isEmpty());
    } else {
        // This point is on the background, away from both the strip and the buttons, so it can
        // take the strip away without running a command.
        QTest::mouseClick(w.get(), Qt::LeftButton, Qt::NoModifier, QPoint(600, 100));
        QVERIFY(w->notice().isEmpty());
    }
    // The button is seen again, and a click on it is a click.
    QVERIFY(w->grab(w->buttonRect(0)).toImage() != covered);
    QTest::mouseClick(w.get(), Qt::LeftButton, Qt::NoModifier, w->buttonRect(0).center());
    // Exactly one line in each row: whatever took the strip away before has printed nothing.
    QCOMPARE(cd.printed, QStringList{QStringLiteral("run: http://a/ -> url")});
}

// The control area is invisible until the pointer is over it. Then it gets an outline and a hand
// cursor, and both have to go again when the pointer leaves.
void TestPlayWindow::controlAreaOnHover()
{
    Cd cd;
    cd.put(QStringLiteral("CorvMn.ini"), menuText({{QStringLiteral("b.bmp"), QString()}}));
    auto w = cd.play(QStringLiteral("CorvMn.ini"));
    w->finishAnimation();
    const QRect c = w->controlRect();
    // The menu gives the corners (500, 5) and (560, 25), which makes 60 x 20 pixels.
    QCOMPARE(c, QRect(500, 5, 60, 20));
    // Taken before the pointer comes near, for use in both comparisons below.
    const QImage plain = w->grab(c).toImage();
    moveTo(w.get(), c.center());
    QVERIFY(w->controlShown());
    QCOMPARE(w->cursor().shape(), Qt::PointingHandCursor);
    QVERIFY(w->grab(c).toImage() != plain); // its outline
    moveTo(w.get(), QPoint(300, 200));
    QVERIFY(!w->controlShown());
    QCOMPARE(w->cursor().shape(), Qt::ArrowCursor);
    // Equal to the first picture pixel for pixel, so no trace of the outline may be left behind.
    QCOMPARE(w->grab(c).toImage(), plain);
}

void TestPlayWindow::captionWithNul()
{
    Cd cd;
    cd.put(QStringLiteral("CorvMn.ini"),
           menuText({{QStringLiteral("b.bmp"), QString()}}).replace("My Caption", QByteArray("My\0Caption", 10)));
    auto w = cd.play(QStringLiteral("CorvMn.ini"));
    // The menu keeps the whole caption, NUL included, so the cut is made for the window title
    // alone.
    QCOMPARE(w->menu().caption, QString::fromLatin1("My\0Caption", 10));
    // The player's window title ends at the NUL.
    QCOMPARE(w->windowTitle(), QStringLiteral("My"));
}

void TestPlayWindow::targetScreen_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("position");
    QTest::addColumn<QPoint>("origin");
    QTest::addColumn<bool>("tooLarge");
    QTest::newRow("800 x 600, centre") << QSize(800, 600) << 0 << QPoint(80, 60) << false;
    QTest::newRow("1366 x 768, bottom right") << QSize(1366, 768) << 4 << QPoint(726, 288) << false;
    QTest::newRow("1920 x 1080, top right") << QSize(1920, 1080) << 2 << QPoint(1280, 0) << false;
    // Fitted: 640 x 480 at 400 / 480 is 533 x 400, centred (67 / 2 to the even 34).
    QTest::newRow("smaller than the menu") << QSize(600, 400) << 0 << QPoint(34, 0) << true;
}

void TestPlayWindow::targetScreen()
{
    QFETCH(QSize, screen);
    QFETCH(int, position);
    QFETCH(QPoint, origin);
    QFETCH(bool, tooLarge);
    Cd cd;
    cd.put(QStringLiteral("CorvMn.ini"),
           menuText({{QStringLiteral("b.bmp"), QStringLiteral("http://a/")}},
                    [&](QStringList &l) { l[4] = QString::number(position); }));
    auto w = cd.play(QStringLiteral("CorvMn.ini"), false, screen);
    w->finishAnimation();
    // A framed window of the screen's size, the menu where the player puts it.
    QCOMPARE(w->size(), screen);
    QVERIFY(!(w->windowFlags() & Qt::FramelessWindowHint));
    QCOMPARE(w->menuOrigin(), origin);
    QCOMPARE(w->menuScale() < 1, tooLarge);
    if (!tooLarge)
        QCOMPARE(w->buttonRect(0), QRect(origin + QPoint(30, 20), QSize(100, 30)));
    QVERIFY(w->windowTitle().contains(QStringLiteral("%1 x %2").arg(screen.width()).arg(screen.height())));
    QVERIFY(w->windowTitle().endsWith(QLatin1String("My Caption")));
    QCOMPARE(cd.problems.size(), tooLarge ? 1 : 0);
    if (tooLarge)
        QVERIFY2(cd.problems.first().contains(QLatin1String("larger than the 600 x 400 screen")),
                 qPrintable(cd.problems.first()));
    // It plays as it does on the real screen.
    QTest::mouseClick(w.get(), Qt::LeftButton, Qt::NoModifier, w->windowRect(w->buttonRect(0)).center());
    QCOMPARE(cd.printed, QStringList{QStringLiteral("run: http://a/ -> url")});
    moveTo(w.get(), w->windowRect(w->controlRect()).center());
    QVERIFY(w->controlShown());
}

namespace {

// Three buttons: a program on the CD, a web address, one without a
// description.
QByteArray threeButtons()
{
    return menuText({{QStringLiteral("b.bmp"), QStringLiteral("\\setup\\setup.exe"), "0", "", "Installs it"},
                     {QStringLiteral("b.bmp"), QStringLiteral("http://example.com/"), "0", "", "Our site\u00b6on the web"},
                     {QStringLiteral("b.bmp"), QStringLiteral("%readme.txt")}});
}

} // namespace

void TestPlayWindow::keyboard_data()
{
    QTest::addColumn<QList<int>>("keys"); // Qt::Key_Backtab is Shift+Tab
    QTest::addColumn<int>("focus");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("ran"); // the line Enter or Space printed, ROOT the CD root
    using L = QList<int>;
    QTest::newRow("no key yet") << L{} << -1 << "Hello" << "";
    QTest::newRow("first Tab") << L{Qt::Key_Tab} << 0 << "Installs it" << "";
    QTest::newRow("first Shift+Tab") << L{Qt::Key_Backtab} << 0 << "Installs it" << "";
    QTest::newRow("first arrow up") << L{Qt::Key_Up} << 0 << "Installs it" << "";
    QTest::newRow("Tab, Tab") << L{Qt::Key_Tab, Qt::Key_Tab} << 1 << "Our site\r\non the web" << "";
    QTest::newRow("Tab goes round") << L{Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab} << 0 << "Installs it" << "";
    QTest::newRow("Shift+Tab goes round back") << L{Qt::Key_Tab, Qt::Key_Backtab} << 2 << "" << "";
    QTest::newRow("arrows") << L{Qt::Key_Right, Qt::Key_Down, Qt::Key_Down, Qt::Key_Left} << 1 << "Our site\r\non the web" << "";
    QTest::newRow("Tab, Enter") << L{Qt::Key_Tab, Qt::Key_Return} << 0 << "Installs it"
                                << "run: \\setup\\setup.exe -> ROOT/Setup/setup.exe (found)";
    QTest::newRow("keypad Enter") << L{Qt::Key_Down, Qt::Key_Enter} << 0 << "Installs it"
                                  << "run: \\setup\\setup.exe -> ROOT/Setup/setup.exe (found)";
    QTest::newRow("Space on the second") << L{Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Space} << 1
                                         << "Our site\r\non the web" << "run: http://example.com/ -> url";
    QTest::newRow("Enter before any focus") << L{Qt::Key_Return} << -1 << "Hello" << "";
}

void TestPlayWindow::keyboard()
{
    QFETCH(QList<int>, keys);
    QFETCH(int, focus);
    QFETCH(QString, text);
    QFETCH(QString, ran);
    Cd cd;
    ran.replace(QLatin1String("ROOT"), cd.root);
    cd.put(QStringLiteral("CorvMn.ini"), threeButtons());
    auto w = cd.play(QStringLiteral("CorvMn.ini"));
    w->finishAnimation();
    for (int k : keys)
        QTest::keyClick(w.get(), Qt::Key(k), k == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
    QCOMPARE(w->focusedButton(), focus);
    QCOMPARE(w->shownText(), text);
    QCOMPARE(cd.printed, ran.isEmpty() ? QStringList() : QStringList{ran});
    QVERIFY(w->isVisible());
    // The pointer leaving the window leaves the focused button's text.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(w.get(), &leave);
    QCOMPARE(w->shownText(), text);
    // A new menu starts without focus.
    if (focus >= 0 && ran.isEmpty()) {
        w->start(cd.read(QStringLiteral("CorvMn.ini")), QStringLiteral("CorvMn.ini"));
        QCOMPARE(w->focusedButton(), -1);
    }
}

void TestPlayWindow::focusFrame()
{
    // On a white button and on a black one the frame shows: a black ring
    // outside, a white one inside.
    for (const quint32 colour : {0xffffffu, 0x000000u}) {
        Cd cd;
        writeBitmap(cd.prog, QStringLiteral("b.bmp"), 100, 30, colour);
        cd.put(QStringLiteral("CorvMn.ini"), threeButtons());
        auto w = cd.play(QStringLiteral("CorvMn.ini"));
        w->finishAnimation();
        const QRect r = w->buttonRect(1);
        const QImage before = w->grab(r).toImage();
        QCOMPARE(before.pixelColor(0, 0), QColor(QRgb(colour)));
        QTest::keyClick(w.get(), Qt::Key_Tab);
        QTest::keyClick(w.get(), Qt::Key_Tab);
        const QImage after = w->grab(r).toImage();
        for (const QPoint at : {QPoint(0, 0), QPoint(99, 0), QPoint(0, 29), QPoint(99, 29), QPoint(50, 0)})
            QCOMPARE(after.pixelColor(at), QColor(Qt::black));
        for (const QPoint at : {QPoint(1, 1), QPoint(98, 28), QPoint(50, 28)})
            QCOMPARE(after.pixelColor(at), QColor(Qt::white));
        QCOMPARE(after.pixelColor(50, 15), QColor(QRgb(colour))); // the picture inside stays
        // The button that had it is drawn plain again.
        QTest::keyClick(w.get(), Qt::Key_Tab);
        QCOMPARE(w->grab(r).toImage(), before);
    }
}

void TestPlayWindow::accessibleParts()
{
    Cd cd;
    cd.put(QStringLiteral("CorvMn.ini"), threeButtons());
    auto w = cd.play(QStringLiteral("CorvMn.ini"));
    w->finishAnimation();
    QAccessibleInterface *me = QAccessible::queryAccessibleInterface(w.get());
    QVERIFY(me);
    const QStringList names{QStringLiteral("Installs it"), QStringLiteral("Our site on the web"),
                            QStringLiteral("Button 3"), QStringLiteral("Minimise"), QStringLiteral("Close")};
    QCOMPARE(me->childCount(), names.size());
    for (int i = 0; i < names.size(); ++i) {
        QAccessibleInterface *c = me->child(i);
        QVERIFY(c && c->isValid());
        QCOMPARE(c->text(QAccessible::Name), names[i]);
        QCOMPARE(c->role(), QAccessible::Button);
        QCOMPARE(c->parent(), me);
        QCOMPARE(me->indexOfChild(c), i);
        QVERIFY(c->actionInterface());
        QCOMPARE(c->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
        const QRect r = i < 3 ? w->buttonRect(i) : i == 3 ? QRect(500, 5, 30, 20) : QRect(530, 5, 30, 20);
        QCOMPARE(c->rect(), QRect(w->mapToGlobal(r.topLeft()), r.size()));
        QCOMPARE(me->childAt(c->rect().center().x(), c->rect().center().y()), c);
    }
    // The focus is told.
    QVERIFY(!me->focusChild());
    QTest::keyClick(w.get(), Qt::Key_Tab);
    QTest::keyClick(w.get(), Qt::Key_Tab);
    QCOMPARE(me->focusChild(), me->child(1));
    QVERIFY(me->child(1)->state().focused);
    QVERIFY(!me->child(0)->state().focused);
    // Pressing a part does what a click does.
    me->child(1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(cd.printed, QStringList{QStringLiteral("run: http://example.com/ -> url")});
    QSignalSpy done(w.get(), &PlayWindow::finished);
    me->child(4)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(done.size(), 1);
}

void TestPlayWindow::fitsALargeMenu_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QRect>("shown"); // where the menu stands on the window
    // A 1200 x 900 menu: on 1024 x 768 at 768 / 900, 1024 x 768; on a wide
    // screen as high as it, centred; on a large one as it is.
    QTest::newRow("1024 x 768") << QSize(1024, 768) << 768.0 / 900 << QRect(0, 0, 1024, 768);
    QTest::newRow("1366 x 768") << QSize(1366, 768) << 768.0 / 900 << QRect(171, 0, 1024, 768);
    QTest::newRow("800 x 800") << QSize(800, 800) << 800.0 / 1200 << QRect(0, 100, 800, 600);
    QTest::newRow("1920 x 1080") << QSize(1920, 1080) << 1.0 << QRect(360, 90, 1200, 900);
}

void TestPlayWindow::fitsALargeMenu()
{
    QFETCH(QSize, screen);
    QFETCH(double, scale);
    QFETCH(QRect, shown);
    Cd cd;
    writeBitmap(cd.prog, QStringLiteral("big.bmp"), 1200, 900, 0x102030);
    writeBitmap(cd.prog, QStringLiteral("b.bmp"), 100, 30, 0xffffff);
    // Buttons at (30, 20) and (30, 60); the control area (500, 5)-(560, 25).
    cd.put(QStringLiteral("CorvMn.ini"), menuText({{QStringLiteral("b.bmp"), QStringLiteral("http://a/"), "0", "", "First"},
                                                   {QStringLiteral("b.bmp"), QStringLiteral("http://b/"), "0", "", "Second"}},
                                                  [](QStringList &l) { l[3] = QStringLiteral("big.bmp"); }));
    auto w = cd.play(QStringLiteral("CorvMn.ini"), false, screen);
    w->finishAnimation();
    QCOMPARE(w->size(), screen);
    QVERIFY(qAbs(w->menuScale() - scale) < 1e-9);
    QCOMPARE(w->menuOrigin(), shown.topLeft());
    QCOMPARE(w->windowRect(w->menuRect()), shown);
    // The second button, drawn where the scale puts it, answers there.
    const QRect b1 = w->windowRect(w->buttonRect(1));
    QVERIFY2(qAbs(b1.width() - 100 * scale) <= 1 && qAbs(b1.height() - 30 * scale) <= 1, qPrintable(QStringLiteral("%1 x %2").arg(b1.width()).arg(b1.height())));
    const QImage img = w->grab().toImage();
    QCOMPARE(img.pixelColor(b1.center()), QColor(Qt::white));
    QCOMPARE(img.pixelColor(shown.center()), QColor(QRgb(0x102030)));
    moveTo(w.get(), b1.center());
    QCOMPARE(w->shownText(), QStringLiteral("Second"));
    QTest::mouseClick(w.get(), Qt::LeftButton, Qt::NoModifier, b1.center());
    QCOMPARE(cd.printed, QStringList{QStringLiteral("run: http://b/ -> url")});
    // The closing half is on the screen and closes.
    QSignalSpy done(w.get(), &PlayWindow::finished);
    const QRect control = w->windowRect(w->controlRect());
    QVERIFY(QRect(QPoint(0, 0), screen).contains(control));
    QTest::mouseClick(w.get(), Qt::LeftButton, Qt::NoModifier, control.topRight() + QPoint(-3, 3));
    QCOMPARE(done.size(), 1);
}

void TestPlayWindow::fitsTheWorkArea_data()
{
    // On the author's own 1024 x 768 screen (no target screen).
    QTest::addColumn<QSize>("menu");
    QTest::addColumn<int>("position");
    QTest::addColumn<QRect>("work");   // empty: the whole screen
    QTest::addColumn<QRect>("window"); // its geometry
    // 1200 x 900 at 1024 / 1200 = 768 / 900: the whole screen.
    QTest::newRow("1200 x 900") << QSize(1200, 900) << 0 << QRect() << QRect(0, 0, 1024, 768);
    // At 1024 / 1600, 1024 x 576, centred: 96 from the top.
    QTest::newRow("1600 x 900, centre") << QSize(1600, 900) << 0 << QRect() << QRect(0, 96, 1024, 576);
    // A 40 pixel bar at the foot: at 728 / 900, 971 x 728; centred on the
    // screen at (26, 20) (53 / 2 to the even), then kept on the work area.
    QTest::newRow("1200 x 900, bar below") << QSize(1200, 900) << 0 << QRect(0, 0, 1024, 728)
                                           << QRect(26, 0, 971, 728);
    // A 30 pixel bar on top: top left would be under it.
    QTest::newRow("1600 x 900, top left, bar above") << QSize(1600, 900) << 1 << QRect(0, 30, 1024, 738)
                                                     << QRect(0, 30, 1024, 576);
    // A menu that fits is shown as it is, where it always was when that is
    // off the bar, and moved up off a bar it would stand on (bottom right:
    // 288 + 480 = 768, so 40 up).
    QTest::newRow("640 x 480 fits") << QSize(640, 480) << 0 << QRect(0, 0, 1024, 728) << QRect(192, 144, 640, 480);
    QTest::newRow("640 x 480 fits, bottom right, bar below") << QSize(640, 480) << 4 << QRect(0, 0, 1024, 728)
                                                             << QRect(384, 248, 640, 480);
}

void TestPlayWindow::fitsTheWorkArea()
{
    QFETCH(QSize, menu);
    QFETCH(int, position);
    QFETCH(QRect, work);
    QFETCH(QRect, window);
    Cd cd;
    cd.desk.work = work;
    cd.noticeMs = 1;
    writeBitmap(cd.prog, QStringLiteral("big.bmp"), menu.width(), menu.height(), 0x102030);
    // Buttons at (30, 20) and (30, 60); the control area (500, 5)-(560, 25).
    cd.put(QStringLiteral("CorvMn.ini"),
           menuText({{QStringLiteral("b.bmp"), QStringLiteral("http://a/"), "0", "", "First"},
                     {QStringLiteral("b.bmp"), QStringLiteral("http://b/"), "0", "", "Second"}},
                    [&](QStringList &l) {
                        l[3] = QStringLiteral("big.bmp");
                        l[4] = QString::number(position);
                    }));
    auto w = cd.play(QStringLiteral("CorvMn.ini"));
    w->finishAnimation();
    QCOMPARE(w->geometry(), window);
    QVERIFY(w->windowFlags() & Qt::FramelessWindowHint);
    const double s = double(window.width()) / menu.width();
    QVERIFY2(qAbs(w->menuScale() - s) < 0.002, qPrintable(QString::number(w->menuScale())));
    QCOMPARE(w->windowRect(w->menuRect()), QRect(QPoint(0, 0), window.size()));
    const auto at = [&](double x, double y) { return QPoint(int(x * s), int(y * s)); };

    // The pixels are those of the menu on a target screen of the work
    // area's size, the keyboard focus frame with them, and that frame lies
    // on the button where the scale puts it.
    auto fake = cd.play(QStringLiteral("CorvMn.ini"), false, (work.isEmpty() ? QRect(0, 0, 1024, 768) : work).size());
    fake->finishAnimation();
    QTRY_VERIFY(fake->notice().isEmpty() && w->notice().isEmpty());
    const QImage plain = w->grab().toImage();
    QCOMPARE(plain.pixelColor(at(80, 35)), QColor(QRgb(0xc04040)));
    QTest::keyClick(w.get(), Qt::Key_Tab);
    QTest::keyClick(fake.get(), Qt::Key_Tab);
    QCOMPARE(w->focusedButton(), 0);
    const QImage drawn = w->grab().toImage();
    QCOMPARE(drawn, fake->grab(fake->windowRect(fake->menuRect())).toImage());
    // (The text area shows the button's description now.)
    const QRect button(at(30, 20) - QPoint(1, 1), at(130, 50) + QPoint(1, 1));
    const QRect text(at(100, 300) - QPoint(1, 1), at(400, 350) + QPoint(1, 1));
    int changed = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            if (drawn.pixel(x, y) != plain.pixel(x, y) && !text.contains(x, y)) {
                ++changed;
                QVERIFY2(button.contains(x, y), qPrintable(QStringLiteral("%1, %2").arg(x).arg(y)));
            }
    QVERIFY(changed > 0);

    // A screen reader finds the first button where it shows.
    QAccessibleInterface *me = QAccessible::queryAccessibleInterface(w.get());
    QVERIFY(me && me->child(0));
    const QRect r = me->child(0)->rect();
    QVERIFY2(r.contains(w->mapToGlobal(at(80, 35))), qPrintable(QStringLiteral("%1,%2 %3 x %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())));
    QVERIFY(qAbs(r.width() - 100 * s) <= 2 && qAbs(r.height() - 30 * s) <= 2);

    // The pointer's points map back to the menu's own pixels.
    moveTo(w.get(), at(80, 75));
    QCOMPARE(w->shownText(), QStringLiteral("Second"));
    QTest::mouseClick(w.get(), Qt::LeftButton, Qt::NoModifier, at(80, 35));
    QCOMPARE(cd.printed, QStringList{QStringLiteral("run: http://a/ -> url")});
    QTRY_VERIFY(w->notice().isEmpty());
    moveTo(w.get(), at(515, 15));
    QVERIFY(w->controlShown());
    QSignalSpy done(w.get(), &PlayWindow::finished);
    QTest::mouseClick(w.get(), Qt::LeftButton, Qt::NoModifier, at(545, 15));
    QCOMPARE(done.size(), 1);
}

QTEST_MAIN(TestPlayWindow)
#include "tst_playwindow.moc"
