// The settings window and the canvas together: the entry animation chosen
// in the settings plays on the canvas (and a menu being read does not play
// it), and minimising the settings window takes the canvas with it.

#include "ui/settings/settingsfixture.h"

#include "ui/canvas/form1.h"

#include <QSignalSpy>
#include <QtTest>

using namespace cvtest;

namespace {

// A menu file with the given entry animation (list index) and four
// buttons.
QByteArray menuWithAnimation(const QString &caption, int entry)
{
    QByteArray bytes = menuBytes(caption, QStringLiteral("back.bmp"), 30, 20, 4);
    QList<QByteArray> lines = bytes.split('\n');
    lines[27] = QByteArray::number(entry) + '\r'; // line 28: entry animation
    return lines.join('\n');
}

struct Pair : Session {
    Pair()
    {
        put(QStringLiteral("corvA.ini"), menuWithAnimation(QStringLiteral("Menu A"), 0));
        put(QStringLiteral("corvB.ini"), menuWithAnimation(QStringLiteral("Menu B"), 12));
    }
    cv::Form1 *canvas() const { return ed->form1; }
    struct Shown {
        QList<QRect> buttons;
        QRect label, control;
        QPoint window;
        bool operator==(const Shown &) const = default;
    };
    Shown shown() const
    {
        Shown s;
        for (int i = 0; i < ed->menu.buttonCount; ++i)
            s.buttons << canvas()->LButton[i]->geometry();
        s.label = canvas()->Label1->geometry();
        s.control = canvas()->Shape2->geometry();
        s.window = canvas()->pos();
        return s;
    }
    bool buttonsAtLayout() const
    {
        for (int i = 0; i < ed->menu.buttonCount; ++i) {
            const QPoint laid(ed->menu.buttons[i].left / 15, ed->menu.buttons[i].top / 15);
            if (canvas()->LButton[i]->pos() != laid || !canvas()->LButton[i]->isVisible())
                return false;
        }
        return true;
    }
};

} // namespace

class TestIntegration : public QObject {
    Q_OBJECT
private slots:
    void choosingEntryAnimationPlaysIt_data();
    void choosingEntryAnimationPlaysIt();
    void readingMenuDoesNotPlayIt();
    void minimiseTakesTheCanvas();
};

void TestIntegration::choosingEntryAnimationPlaysIt_data()
{
    QTest::addColumn<int>("entry");
    QTest::newRow("glide in from top") << 1;
    QTest::newRow("bottom up (index 8 and above)") << 9;
    QTest::newRow("last entry") << 14;
}

void TestIntegration::choosingEntryAnimationPlaysIt()
{
    QFETCH(int, entry);
    Pair s;
    QVERIFY(s.start(QStringLiteral("corvA.ini")));
    QVERIFY(s.buttonsAtLayout());
    const Pair::Shown before = s.shown();
    QSignalSpy started(s.canvas(), &cv::Form1::animationStarted);
    QSignalSpy finished(s.canvas(), &cv::Form1::animationFinished);

    QVERIFY(Session::choose(s.form()->Combo1, entry));
    QCOMPARE(started.count(), 1);
    QVERIFY(s.canvas()->animating());
    QVERIFY(!s.form()->Combo1->isEnabled()); // no second choice while it plays
    QVERIFY(s.shown() != before);            // the buttons are on their way

    QVERIFY(finished.count() == 1 || finished.wait(10000));
    QVERIFY(!s.canvas()->animating());
    QVERIFY(s.form()->Combo1->isEnabled());
    QVERIFY(s.buttonsAtLayout());
    QVERIFY(s.shown() == before);
    QCOMPARE(s.ed->menu.entryAnim, entry);
    QCOMPARE(s.ed->doc.Dirty, true);
}

void TestIntegration::readingMenuDoesNotPlayIt()
{
    Pair s;
    QVERIFY(s.start(QStringLiteral("corvA.ini")));
    QSignalSpy started(s.canvas(), &cv::Form1::animationStarted);
    // Menu B's entry animation is set in Combo1 by the read.
    QVERIFY(Session::choose(s.form()->Combo4, QStringLiteral("corvB.ini")));
    QCOMPARE(s.form()->Combo1->currentIndex(), 12);
    QCOMPARE(s.form()->Animr, 5);
    QCOMPARE(s.form()->LoadOrd, 1);
    QCOMPARE(started.count(), 0);
    QVERIFY(!s.canvas()->animating());
    QVERIFY(s.form()->Combo1->isEnabled());
    QVERIFY(s.buttonsAtLayout());
    QCOMPARE(s.ed->doc.Dirty, false);

    // Nor does the start-up on a menu that has one.
    Pair t;
    QVERIFY(t.start(QStringLiteral("corvB.ini")));
    QVERIFY(!t.canvas()->animating());
    QVERIFY(t.buttonsAtLayout());
}

void TestIntegration::minimiseTakesTheCanvas()
{
    Pair s;
    QVERIFY(s.start(QStringLiteral("corvA.ini")));
    QVERIFY(s.canvas()->isVisible());
    s.form()->showMinimized();
    QTRY_VERIFY(!s.canvas()->isVisible());
    s.form()->showNormal();
    QTRY_VERIFY(s.canvas()->isVisible());
    QVERIFY(s.buttonsAtLayout());
    // The settings window cannot be maximised; the canvas stays.
    s.form()->showMaximized();
    QTRY_VERIFY(!(s.form()->windowState() & Qt::WindowMaximized));
    QVERIFY(s.canvas()->isVisible());
}

QTEST_MAIN(TestIntegration)
#include "tst_integration.moc"
