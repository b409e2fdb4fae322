#include "testrun.h"

#include "document/editor.h"
#include "ui/play/playwindow.h"
#include "ui/settings/form2.h"

#include <QGroupBox>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>

namespace cv {

namespace {

QPointer<PlayWindow> g_run;

} // namespace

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
    g_run = w;
    const QString name = ed.doc.INIFile.isEmpty() ? Editor::kDefaultMenu : ed.doc.INIFile;
    w->start(ed.menu, name);
    return w;
}

void installTestRunKey(Editor &ed, QWidget *w)
{
    if (!w)
        return;
    auto *s = new QShortcut(QKeySequence(Qt::Key_F5), w);
    s->setContext(Qt::WindowShortcut);
    QObject::connect(s, &QShortcut::activated, w, [&ed] { startTestRun(ed); });
}

QPushButton *addTestRunButton(Editor &ed, Form2 &form)
{
    auto *check = form.Frame4->findChild<QPushButton *>(QStringLiteral("CheckMenus"));
    auto *b = new QPushButton(QStringLiteral("&Test Run"), form.Frame4);
    b->setObjectName(QStringLiteral("TestRun"));
    b->setToolTip(QStringLiteral("Plays the menu as the player will show it, unsaved changes included (F5)."));
    if (check) {
        // The row of "Check Menus" is shared: it takes the left half.
        QRect g = check->geometry();
        const int half = g.width() / 2;
        check->setGeometry(g.left(), g.top(), half - 1, g.height());
        b->setGeometry(g.left() + half + 1, g.top(), g.width() - half - 1, g.height());
    }
    QObject::connect(b, &QPushButton::clicked, &form, [&ed] { startTestRun(ed); });
    return b;
}

} // namespace cv
