// A test run started from the editor plays the menu held in memory and
// leaves the document as it was; `--play` plays a menu without the editor.

#include "app/playcli.h"
#include "document/history.h"
#include "support/fixtures.h"
#include "ui/canvas/form1.h"
#include "ui/play/playwindow.h"
#include "ui/settings/settingsfixture.h"

#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

using namespace cvtest;
using cv::PlayWindow;

namespace {

PlayWindow *openRun()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *p = qobject_cast<PlayWindow *>(w); p && p->isVisible())
            return p;
    }
    return nullptr;
}

struct Run {
    int code = -1;
    QByteArray out, err;
};

Run play(const QStringList &args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(qEnvironmentVariable("CV_EXE"), QStringList{QStringLiteral("--play")} + args);
    if (!p.waitForFinished(30000))
        p.kill();
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

} // namespace

class TestTestRun : public QObject {
    Q_OBJECT
private slots:
    void fromTheEditor_data();
    void fromTheEditor();
    void playMissingMenu_data();
    void playMissingMenu();
    void playEndsWhenTheMenuCloses();
};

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
    s.ed->history->checkpoint();
    s.ed->doc.Dirty = true;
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
    QCOMPARE(w->windowTitle(), QStringLiteral("Saved Caption (new)"));
    QCOMPARE(w->size(), QSize(640, 480));
    // The canvas holds the menu's bitmaps already: the run reads none again.
    QCOMPARE(w->ownPictureReads(), 0);
    QStringList printed;
    w->printLine = [&](const QString &l) { printed << l; };
    w->finishAnimation();
    // Playing it: hover and click a button, as the author does.
    QTest::mouseMove(w, w->buttonRect(0).center());
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->buttonRect(0).center());
    QCOMPARE(printed.size(), 1);
    QVERIFY(printed.first().startsWith(QLatin1String("run: prog0.exe -> ")));
    QTest::keyClick(w, Qt::Key_Escape);
    QTRY_VERIFY(!openRun());

    // The document is as it was: menu, changed flag, history, file.
    QVERIFY(cv::sameSavedValues(s.ed->menu, before));
    QVERIFY(s.ed->doc.Dirty);
    QCOMPARE(s.ed->history->stack()->count(), steps);
    QCOMPARE(s.bytes(QStringLiteral("CorvMn.ini")), onDisk);
    QVERIFY(s.form()->isVisible());
}

void TestTestRun::playMissingMenu_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("default menu missing") << QStringList{} << 1 << "INI File not found.";
    QTest::newRow("named menu missing") << QStringList{QStringLiteral("corv_09.ini")} << 1 << "INI File not found.";
    QTest::newRow("CD root missing") << QStringList{QStringLiteral("--cd-root"), QStringLiteral("/no/such/cd")} << 2
                                     << "/no/such/cd";
}

void TestTestRun::playMissingMenu()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, message);
    QTemporaryDir dir;
    writeFile(dir.path(), QStringLiteral("corv_02.ini"), menuBytes(QStringLiteral("Other")));
    const Run r = play(args + QStringList{QStringLiteral("--dir"), dir.path()});
    QCOMPARE(r.code, code);
    QVERIFY2(QString::fromLocal8Bit(r.err).contains(message), r.err.constData());
    QVERIFY(r.out.isEmpty());
}

void TestTestRun::playEndsWhenTheMenuCloses()
{
    // The command line's test run, in this process: it ends with 0 when the
    // menu's exit button closes it.
    QTemporaryDir dir;
    writeBitmap(dir.path(), QStringLiteral("back.bmp"), 320, 200);
    writeBitmap(dir.path(), QStringLiteral("button.bmp"), 100, 30);
    QStringList l = fixedLines();
    l << record(QStringLiteral("button.bmp"), QString()) << QString();
    writeFile(dir.path(), QStringLiteral("corv_x.ini"), crlf(l));
    bool clicked = false;
    QTimer::singleShot(0, [&] {
        PlayWindow *w = openRun();
        if (!w)
            return QCoreApplication::exit(99);
        QCOMPARE(w->windowTitle(), QStringLiteral("My Caption"));
        w->finishAnimation();
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->buttonRect(0).center());
        clicked = true;
    });
    QCOMPARE(cv::runPlay(dir.path(), QStringLiteral("CORV_X.INI"), QString()), 0);
    QVERIFY(clicked);
    QTRY_VERIFY(!openRun());
}

QTEST_MAIN(TestTestRun)
#include "tst_testrun.moc"
