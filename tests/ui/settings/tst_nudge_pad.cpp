// The nudge pad: the press, the repeat ticks, the release, the recovery
// prompts of the centre cell, and the start-up check that pulls a button
// group lying off the canvas back onto it.

#include "ui/settings/settingsfixture.h"

#include "ui/canvas/form1.h"
#include "ui/settings/settingswidgets.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

using namespace cvtest;
using cv::AnsNo;
using cv::AnsYes;

namespace {

struct Pad : Session {
    Pad(int anchorLeftPx = 30, int anchorTopPx = 20)
    {
        put(QStringLiteral("corvA.ini"), menuBytes(QStringLiteral("A"), QStringLiteral("back.bmp"), anchorLeftPx, anchorTopPx));
    }
    cv::NudgeCell *cell(int i) const { return form()->Nudge[i]; }
    void press(int i) { QTest::mousePress(cell(i), Qt::LeftButton, {}, cell(i)->rect().center()); }
    void release(int i) { QTest::mouseRelease(cell(i), Qt::LeftButton, {}, cell(i)->rect().center()); }
    QPoint anchorPx() const { return {ed->menu.anchorLeft / 15, ed->menu.anchorTop / 15}; }
    cv::Form1 *canvas() const { return ed->form1; }
    // Where button i stands on the canvas, pixels.
    QPoint shownPx(int i) const { return canvas()->LButton[i]->pos(); }
    // Every shown button stands at its laid-out place.
    bool buttonsAtLayout() const
    {
        for (int i = 0; i < ed->menu.buttonCount; ++i) {
            const QPoint laid(ed->menu.buttons[i].left / 15, ed->menu.buttons[i].top / 15);
            if (shownPx(i) != laid || !canvas()->LButton[i]->isVisible())
                return false;
        }
        return true;
    }
    // The text area and control area as shown: frames, label and handles.
    struct Areas {
        QRect label, textFrame, control, controlFrame;
        QList<bool> handles; // Handl1 0..15 and HandFill 0..15 visible
        bool textFrameShown = false;
        bool operator==(const Areas &) const = default;
    };
    Areas areas() const
    {
        const cv::Form1 *c = canvas();
        Areas a{c->Label1->geometry(), c->Shape1->geometry(), c->MinButt->geometry(), c->Shape2->geometry(), {},
                c->Shape1->isVisible()};
        for (int i = 0; i < 16; ++i)
            a.handles << c->Handl1[i]->isVisible() << c->HandFill[i]->isVisible();
        return a;
    }
};

} // namespace

class TestNudgePad : public QObject {
    Q_OBJECT
private slots:
    void hold_data();
    void hold();
    void holdInRealTime();
    void anchorCaption_data();
    void anchorCaption();
    void recoveryPrompts_data();
    void recoveryPrompts();
    void recoveryPromptsBlockTheRelease_data();
    void recoveryPromptsBlockTheRelease();
    void offFormCheck_data();
    void offFormCheck();
};

void TestNudgePad::hold_data()
{
    QTest::addColumn<int>("cell");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QPoint>("moved"); // pixels
    QTest::newRow("short click") << 5 << 0 << QPoint(0, 0);
    QTest::newRow("first tick moves") << 0 << 1 << QPoint(-1, -1);
    QTest::newRow("pause to tick 9") << 7 << 9 << QPoint(0, 1);
    QTest::newRow("moves again at tick 10") << 8 << 10 << QPoint(2, 2);
    QTest::newRow("half a second") << 3 << 12 << QPoint(-4, 0);
    QTest::newRow("one second, up right") << 2 << 25 << QPoint(17, -17);
    QTest::newRow("up") << 1 << 11 << QPoint(0, -3);
    QTest::newRow("down left") << 6 << 1 << QPoint(-1, 1);
}

void TestNudgePad::hold()
{
    QFETCH(int, cell);
    QFETCH(int, ticks);
    QFETCH(QPoint, moved);
    Pad s;
    QVERIFY(s.start(QStringLiteral("corvA.ini")));
    auto *f = s.form();
    const QPoint before = s.anchorPx();
    QCOMPARE(before, QPoint(30, 20));
    QVERIFY(s.buttonsAtLayout());
    const QPoint second = s.shownPx(1);
    QSignalSpy layouts(s.canvas(), &cv::Form1::laidOut);

    s.press(cell);
    QVERIFY(s.cell(cell)->isDown());
    QCOMPARE(f->Indexnudge, cell);
    QVERIFY(f->Timer1->isActive());
    QCOMPARE(f->Timer1->interval(), 40);
    QCOMPARE(s.anchorPx(), before); // nothing moves on the press
    for (int t = 0; t < ticks; ++t)
        f->Timer1_Timer();
    QCOMPARE(s.anchorPx() - before, moved);
    QCOMPARE(s.ed->doc.Dirty, false); // the group follows at the release
    // While the cell is held only the first button moves on the canvas.
    QCOMPARE(s.shownPx(0), before + moved);
    QCOMPARE(s.shownPx(1), second);
    QCOMPARE(layouts.count(), 0);

    s.release(cell);
    QVERIFY(!f->Timer1->isActive());
    QVERIFY(!s.cell(cell)->isDown());
    QCOMPARE(f->L, 0);
    QCOMPARE(s.anchorPx() - before, moved);
    QCOMPARE(s.ed->doc.Dirty, true); // laid out at the release
    QCOMPARE(layouts.count(), 1);
    QVERIFY(s.buttonsAtLayout());
    QCOMPARE(s.shownPx(0), before + moved);
    QCOMPARE(s.shownPx(1), second + moved);
    QVERIFY(s.desk.messages.isEmpty());
}

void TestNudgePad::holdInRealTime()
{
    Pad s;
    QVERIFY(s.start(QStringLiteral("corvA.ini")));
    const QPoint before = s.anchorPx();
    const QPoint second = s.shownPx(1);
    QSignalSpy layouts(s.canvas(), &cv::Form1::laidOut);
    QElapsedTimer clock;
    clock.start();
    s.press(5);
    QTest::qWait(500);
    // Held: the first button has moved on the canvas, the second waits.
    QCOMPARE(s.shownPx(0), s.anchorPx());
    QVERIFY(s.shownPx(0).x() > before.x());
    QCOMPARE(s.shownPx(1), second);
    QCOMPARE(layouts.count(), 0);
    s.release(5);
    QCOMPARE(layouts.count(), 1);
    QVERIFY(s.buttonsAtLayout());
    const int moved = s.anchorPx().x() - before.x();
    QCOMPARE(s.shownPx(1), second + QPoint(moved, 0));
    // About 4 pixels: one at 40 ms, then one per tick from 400 ms. A busy
    // machine may deliver fewer ticks, never more.
    const qint64 held = clock.elapsed();
    QVERIFY2(moved >= 1 && moved <= 2 + int(held - 400) / 36,
             qPrintable(QStringLiteral("moved %1 in %2 ms").arg(moved).arg(held)));
    QCOMPARE(s.anchorPx().y(), before.y());
    QCOMPARE(s.form()->L, 0);
}

void TestNudgePad::anchorCaption_data()
{
    QTest::addColumn<int>("leftTwips");
    QTest::addColumn<int>("topTwips");
    QTest::addColumn<QString>("caption");
    QTest::newRow("whole pixels") << 450 << 300 << "Button Anchor: 30, 20";
    QTest::newRow("fraction") << 100 << 150 << "Button Anchor: 6.666667, 10";
    QTest::newRow("negative") << -30 << 0 << "Button Anchor: -2, 0";
}

void TestNudgePad::anchorCaption()
{
    QFETCH(int, leftTwips);
    QFETCH(int, topTwips);
    QFETCH(QString, caption);
    Pad s;
    QVERIFY(s.start(QStringLiteral("corvA.ini")));
    s.ed->menu.anchorLeft = leftTwips;
    s.ed->menu.anchorTop = topTwips + 15;
    s.press(1); // up one pixel per move
    s.form()->Timer1_Timer();
    s.release(1);
    QCOMPARE(s.ed->menu.anchorLeft, leftTwips);
    QCOMPARE(s.ed->menu.anchorTop, topTwips);
    QCOMPARE(s.form()->anchorText, caption);
}

void TestNudgePad::recoveryPrompts_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("text");
    QTest::addColumn<int>("control");
    QTest::newRow("all yes") << int(AnsYes) << int(AnsYes) << int(AnsYes);
    QTest::newRow("all no") << int(AnsNo) << int(AnsNo) << int(AnsNo);
    QTest::newRow("text only") << int(AnsNo) << int(AnsYes) << int(AnsNo);
    QTest::newRow("buttons and control") << int(AnsYes) << int(AnsNo) << int(AnsYes);
}

void TestNudgePad::recoveryPrompts()
{
    QFETCH(int, buttons);
    QFETCH(int, text);
    QFETCH(int, control);
    Pad s;
    QVERIFY(s.start(QStringLiteral("corvA.ini")));
    const cv::Menu before = s.ed->menu;
    const Pad::Areas shownBefore = s.areas();
    const QPoint firstBefore = s.shownPx(0), secondBefore = s.shownPx(1);
    QVERIFY(!shownBefore.handles.contains(true)); // nothing is selected after a start
    QSignalSpy layouts(s.canvas(), &cv::Form1::laidOut);
    s.desk.answers << buttons << text << control;
    s.press(4);
    auto *f = s.form();
    QVERIFY(!f->Timer1->isActive());
    QVERIFY(!s.cell(4)->isDown());
    QCOMPARE(f->Indexnudge, 4);

    QCOMPARE(s.desk.messages.size(), 3);
    const QStringList titles{"Retrieve Buttons", "Find TextBox", "Retrieve Window Control Area"};
    const QStringList texts{
        "Would you like to send your buttons to home (0, 0)?",
        "Would you like to reset your Text Box?",
        "Would you like to send your Minimise/ Exit Control Area to home (0, 0)?",
    };
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(s.desk.messages[i].title, titles[i]);
        QCOMPARE(s.desk.messages[i].text, texts[i]);
        QCOMPARE(s.desk.messages[i].style, int(cv::MsgYesNoQuestion));
    }
    const cv::Menu &m = s.ed->menu;
    if (buttons == AnsYes) {
        QCOMPARE(m.anchorLeft, 15);
        QCOMPARE(m.anchorTop, 15);
    } else {
        QCOMPARE(m.anchorLeft, before.anchorLeft);
        QCOMPARE(m.anchorTop, before.anchorTop);
    }
    if (text == AnsYes) {
        QCOMPARE(QList<int>({m.FTX1, m.FTY1, m.FTX2, m.FTY2}), QList<int>({15, 15, 960, 960}));
    } else {
        QCOMPARE(QList<int>({m.FTX1, m.FTY1, m.FTX2, m.FTY2}),
                 QList<int>({before.FTX1, before.FTY1, before.FTX2, before.FTY2}));
    }
    if (control == AnsYes) {
        QCOMPARE(QList<int>({m.MNX1, m.MNY1, m.MNX2, m.MNY2}), QList<int>({15, 15, 960, 960}));
    } else {
        QCOMPARE(QList<int>({m.MNX1, m.MNY1, m.MNX2, m.MNY2}),
                 QList<int>({before.MNX1, before.MNY1, before.MNX2, before.MNY2}));
    }
    // Only the buttons' Yes lays the canvas out before the release.
    QCOMPARE(s.ed->doc.Dirty, buttons == AnsYes);
    QCOMPARE(layouts.count(), buttons == AnsYes ? 1 : 0);

    // The canvas shows it: buttons from pixel 1, 1; a text area or control
    // area from pixel 1, 1 to 64, 64 with its handles shown; a No leaves
    // its element where it was.
    if (buttons == AnsYes) {
        QCOMPARE(s.shownPx(0), QPoint(1, 1));
        QVERIFY(s.buttonsAtLayout());
    } else {
        QCOMPARE(s.shownPx(0), firstBefore);
        QCOMPARE(s.shownPx(1), secondBefore);
    }
    const QRect home(1, 1, 63, 63);
    const Pad::Areas shown = s.areas();
    QCOMPARE(shown.label, text == AnsYes ? home : shownBefore.label);
    QCOMPARE(shown.textFrame, text == AnsYes ? home : shownBefore.textFrame);
    QCOMPARE(shown.textFrameShown, text == AnsYes);
    QCOMPARE(shown.control, control == AnsYes ? home : shownBefore.control);
    QCOMPARE(shown.controlFrame, control == AnsYes ? home : shownBefore.controlFrame);
    for (int i = 0; i < 16; ++i) {
        const bool want = i < 8 ? text == AnsYes : control == AnsYes;
        QCOMPARE(shown.handles[2 * i], want);
        QCOMPARE(shown.handles[2 * i + 1], want);
    }
    if (buttons == AnsNo && text == AnsNo && control == AnsNo)
        QVERIFY(shown == shownBefore);

    s.release(4);
    QCOMPARE(s.ed->doc.Dirty, true);
    QCOMPARE(f->L, 0);
    QCOMPARE(layouts.count(), buttons == AnsYes ? 2 : 1);
    QVERIFY(s.buttonsAtLayout());
}

void TestNudgePad::recoveryPromptsBlockTheRelease_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("text");
    QTest::addColumn<int>("control");
    QTest::newRow("all no") << int(AnsNo) << int(AnsNo) << int(AnsNo);
    QTest::newRow("text only") << int(AnsNo) << int(AnsYes) << int(AnsNo);
    QTest::newRow("control only") << int(AnsNo) << int(AnsNo) << int(AnsYes);
    QTest::newRow("all yes") << int(AnsYes) << int(AnsYes) << int(AnsYes);
}

// Real message boxes block the settings window: the release of the press
// on the centre cell goes to them and never reaches the cell. The press
// still ends as a release does, once, so a reset text or control area is
// a change to save.
void TestNudgePad::recoveryPromptsBlockTheRelease()
{
    QFETCH(int, buttons);
    QFETCH(int, text);
    QFETCH(int, control);
    Pad s;
    QVERIFY(s.start(QStringLiteral("corvA.ini")));
    auto *f = s.form();
    QSignalSpy layouts(s.canvas(), &cv::Form1::laidOut);
    s.desk.modal = true;
    s.desk.answers << buttons << text << control;
    s.press(4);
    QCOMPARE(s.desk.messages.size(), 3);
    QVERIFY(!f->Timer1->isActive());
    QVERIFY(!s.cell(4)->isDown());
    QCOMPARE(f->L, 0);
    QCOMPARE(s.ed->doc.Dirty, true);
    const int expected = buttons == AnsYes ? 2 : 1;
    QCOMPARE(layouts.count(), expected);
    QVERIFY(s.buttonsAtLayout());
    // A release that turns up after all is no second one.
    s.release(4);
    QCOMPARE(layouts.count(), expected);
}

void TestNudgePad::offFormCheck_data()
{
    QTest::addColumn<int>("bgWidth");  // pixels
    QTest::addColumn<int>("bgHeight");
    QTest::addColumn<int>("leftPx");   // anchor in the file
    QTest::addColumn<int>("topPx");
    QTest::addColumn<int>("left");     // twips after the check
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("messages");
    // 30000, 300 twips on 12000 x 9000: one pass, both divided.
    QTest::newRow("left off") << 800 << 600 << 2000 << 20 << 2000 << 20 << 1;
    QTest::newRow("inside") << 800 << 600 << 30 << 20 << 450 << 300 << 0;
    QTest::newRow("on the edge") << 800 << 600 << 800 << 600 << 12000 << 9000 << 0;
    QTest::newRow("top off, rounded") << 800 << 600 << 20 << 10000 / 15 + 1 << 20 << 667 << 1;
    QTest::newRow("three passes") << 800 << 600 << 200000 << 0 << 889 << 0 << 1;
}

void TestNudgePad::offFormCheck()
{
    QFETCH(int, bgWidth);
    QFETCH(int, bgHeight);
    QFETCH(int, leftPx);
    QFETCH(int, topPx);
    QFETCH(int, left);
    QFETCH(int, top);
    QFETCH(int, messages);
    Pad s(leftPx, topPx);
    writeBitmap(s.dir.path(), QStringLiteral("back.bmp"), bgWidth, bgHeight);
    QVERIFY(s.start(QStringLiteral("corvA.ini")));
    QCOMPARE(s.ed->menu.anchorLeft, left);
    QCOMPARE(s.ed->menu.anchorTop, top);
    // The canvas's first button stands at the anchor the check left.
    QCOMPARE(s.shownPx(0), QPoint(left / 15, top / 15));
    const QString text = QStringLiteral("The Buttons appeared to be placed off the form,\r"
                                        "and so have been readjusted to appear on the menu");
    QCOMPARE(s.startupMessages.count(text), messages);
    QCOMPARE(s.startupMessages.size(), messages);
    // The check itself leaves the menu unchanged as far as saving goes.
    QCOMPARE(s.ed->doc.Dirty, false);
}

QTEST_MAIN(TestNudgePad)
#include "tst_nudge_pad.moc"
