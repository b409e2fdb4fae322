#include "testrun.h"

#include "document/editor.h"
#include "ui/play/playwindow.h"
#include "ui/settings/form2.h"

#include <QCoreApplication>
#include <QActionGroup>
#include <QGroupBox>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>

namespace cv {

namespace {

// Becomes null by itself when the window is destroyed, be it by closing or with its owner, so a
// test for null is enough to learn whether a run still exists.
QPointer<PlayWindow> g_run;
QSize g_screen;

} // namespace

QSize testRunScreen() { return g_screen; }

// A size with a side of zero or less is stored as plain QSize(). The screen menu marks its entry
// by comparing sizes, and QSize(0, 600) would not equal the QSize() of the real-screen entry.
void setTestRunScreen(QSize pixels) { g_screen = pixels.isEmpty() ? QSize() : pixels; }

QList<QSize> offeredScreens()
{
    return {QSize(800, 600), QSize(1024, 768), QSize(1280, 1024), QSize(1366, 768), QSize(1920, 1080)};
}

PlayWindow *startTestRun(Editor &ed)
{
    if (g_run) {
        g_run->close();
        if (g_run && !g_run->testAttribute(Qt::WA_DeleteOnClose))
            delete g_run.data();
    }
    QWidget *owner = ed.form2;
    auto *w = new PlayWindow(ed.desk, ed.doc.AppPath, ed.doc.Twipp > 0 ? ed.doc.Twipp : ed.desk.twipsPerPixel(),
                             owner);
    if (owner) {
        w->setAttribute(Qt::WA_DeleteOnClose);
        // In front of the settings window, which stays above the others.
        w->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    }
    w->sharePicturesWith(ed.form1);
    w->setTargetScreen(g_screen);
    g_run = w;
    const QString name = ed.doc.INIFile.isEmpty() ? kStartMenu : ed.doc.INIFile;
    // The menu being edited is played from memory, wherever the run comes
    // to it, and as it is edited while the run is open.
    QPointer<Editor> doc(&ed);
    w->followEdits(name, [doc]() -> const Menu * { return doc ? &doc->menu : nullptr; });
    if (!w->start(ed.menu, name)) {
        // The disc would not show the menu: neither does the run. The
        // editor's canvas keeps its stand-in, to go on editing.
        const QString why = w->refusal();
        delete w;
        ed.message(QCoreApplication::translate("cv::TestRun", "The player would not show this menu, so neither does "
                                                              "the test run:\n%1")
                       .arg(why),
                   MsgExclamation);
        return nullptr;
    }
    return w;
}

void installTestRunKey(Editor &ed, QWidget *w)
{
    if (!w)
        return;
    auto *s = new QShortcut(QKeySequence(Qt::Key_F5), w);
    s->setContext(Qt::WindowShortcut);
    // The editor is held by reference, so it must live as long as w; the connection ends with w.
    QObject::connect(s, &QShortcut::activated, w, [&ed] { startTestRun(ed); });
}

QPushButton *addTestRunButton(Editor &ed, Form2 &form)
{
    auto *check = form.Frame4->findChild<QPushButton *>(QStringLiteral("CheckMenus"));
    auto *b = new QPushButton(QCoreApplication::translate("cv::TestRun", "&Test Run"), form.Frame4);
    b->setObjectName(QStringLiteral("TestRun"));
    const auto tip = [b] {
        const QSize s = g_screen;
        b->setToolTip(QCoreApplication::translate("cv::TestRun", "Plays the menu as the player will show it, unsaved changes included (F5), %1.")
                          .arg(s.isEmpty() ? QCoreApplication::translate("cv::TestRun", "on this screen")
                                           : QCoreApplication::translate("cv::TestRun", "as on a %1 x %2 screen").arg(s.width()).arg(s.height())));
    };
    tip();
    // The screen the run plays on: this one, or one of the screens the
    // menu's audience may have.
    auto *pick = new QToolButton(form.Frame4);
    pick->setObjectName(QStringLiteral("TestRunScreen"));
    pick->setArrowType(Qt::DownArrow);
    pick->setPopupMode(QToolButton::InstantPopup);
    pick->setToolTip(QCoreApplication::translate("cv::TestRun", "The screen the test run plays on"));
    pick->setAccessibleName(QCoreApplication::translate("cv::TestRun", "Test run screen"));
    auto *menu = new QMenu(pick);
    auto *group = new QActionGroup(menu);
    const auto offer = [&](const QString &text, QSize s) {
        QAction *a = menu->addAction(text);
        a->setCheckable(true);
        a->setChecked(s == g_screen);
        a->setData(s);
        group->addAction(a);
    };
    offer(QCoreApplication::translate("cv::TestRun", "Test Run on This Screen"), QSize());
    for (const QSize &s : offeredScreens())
        offer(QCoreApplication::translate("cv::TestRun", "Test Run on %1 x %2").arg(s.width()).arg(s.height()), s);
    QObject::connect(group, &QActionGroup::triggered, &form, [&ed, tip](QAction *a) {
        setTestRunScreen(a->data().toSize());
        tip();
        startTestRun(ed);
    });
    pick->setMenu(menu);
    if (check) {
        // The row of "Check Menus" is shared: it takes the left half, the
        // run and its screen the right one.
        QRect g = check->geometry();
        const int half = g.width() / 2;
        const int arrow = std::min(16, g.height());
        check->setGeometry(g.left(), g.top(), half - 1, g.height());
        b->setGeometry(g.left() + half + 1, g.top(), g.width() - half - 1 - arrow, g.height());
        pick->setGeometry(g.right() + 1 - arrow, g.top(), arrow, g.height());
    }
    QObject::connect(b, &QPushButton::clicked, &form, [&ed] { startTestRun(ed); });
    return b;
}

} // namespace cv
