#include "startup.h"

#include "document/editor.h"
#include "document/history.h"
#include "document/recovery.h"
#include "model/wholefile.h"
#include "ui/canvas/bitmapprefetch.h"
#include "ui/canvas/form1.h"
#include "ui/editorstyle.h"
#include "ui/settings/form2.h"
#include "ui/windows.h"

#include <QCoreApplication>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFontDatabase>
#include <QShortcut>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <utility>

namespace cv {

bool screenTooLow(const Desktop &desk)
{
    return desk.screenDevicePixels().height() < 590;
}

bool startup(Editor &ed, const StartOptions &opt)
{
    // 1. busy while starting
    ed.doc.busy = true;
    // 2. one running copy for each program directory: a second editor on
    // the same directory brings the first to the front and says so; the
    // author's edits then go on in the one window.
    ed.desk.setProgramDir(opt.programDir);
    // On a thread of its own, beside what follows: the font database is
    // read (the first caption of a window, or a message, needs it), then
    // the bitmaps of the menu about to be read are decoded (step 10 chooses
    // the same menu unless the default one is missing; then there is
    // nothing to take).
    auto prefetch = std::make_shared<BitmapPrefetch>(
        ed.desk.programDir(),
        opt.commandLine.isEmpty() ? kStartMenu : Editor::menuNameFromCommandLine(opt.commandLine),
        [] { QFontDatabase::families(); });
    if (ed.desk.anotherInstanceRunning()) {
        const QString text = QCoreApplication::translate("cv::Startup", "The menu editor is already open on the program directory %1.")
                                 .arg(QDir::toNativeSeparators(ed.desk.programDir()))
                             + (ed.desk.broughtOtherToFront() ? QCoreApplication::translate("cv::Startup", " Its windows were brought to the front.")
                                                              : QCoreApplication::translate("cv::Startup", " Please use its windows."));
        std::fprintf(stderr, "cvmenued: %s\n", qPrintable(text));
        ed.message(text, MsgInformation);
        return false;
    }
    // Before the first window: no image-format plugin is loaded for it.
    installEditorStyle();
    // The settings window is being loaded.
    if (!ed.form2)
        ed.form2 = new Form2(ed);
    // 3. version labels
    ed.form2->fillVersionLabels();
    // 4. program directory
    ed.desk.setProgramDir(opt.programDir);
    ed.doc.AppPath = ed.desk.programDir();
    // What saves of an editor killed on the way left behind goes first.
    removeSaveLeftovers(ed.doc.AppPath);
    // 5. file lists
    ed.form2->refreshFileLists();
    // 6. F1 opens the help file
    auto *f1 = new QShortcut(QKeySequence(Qt::Key_F1), ed.form2);
    f1->setContext(Qt::ApplicationShortcut);
    // Pressed in a dialog, its messages belong to that dialog.
    QObject::connect(f1, &QShortcut::activated, &ed, [&ed] { ed.help(QApplication::activeModalWidget()); });
    ed.installShortcuts(ed.form2);
    // 7. twips per pixel
    ed.doc.Twipp = ed.desk.twipsPerPixel();
    // 8. screen check
    if (screenTooLow(ed.desk)) {
        ed.message(QCoreApplication::translate("cv::Startup", "Your screen resolution is too low to run the Menu Editor.\r"
                                  "It requires an 800 x 600 pixel screen or better.\r\r"
                                  "Please adjust your display and retry."));
        return false;
    }
    // 9. information panel in place (hidden)
    ed.form2->placeInfoPanel();
    // 10. which menu
    if (!opt.commandLine.isEmpty()) {
        ed.doc.INIFile = ed.menuNameFromCommandLine(opt.commandLine);
    } else {
        ed.doc.INIFile = kStartMenu;
        if (ed.desk.lookup(ed.doc.INIFile).size() < 4) {
            ed.message(QCoreApplication::translate("cv::Startup", "Could not locate default menu."));
            if (ed.form2->Combo4->count() > 0)
                ed.doc.INIFile = ed.form2->Combo4->itemText(0);
        }
    }
    // 11.
    ed.form2->Combo4->setEditText(ed.doc.INIFile);
    // 12.
    ed.doc.NoImage = true;
    // 13. the canvas, hidden
    {
        Form1 *canvas = new Form1(ed);
        ed.form1 = canvas;
        canvas->usePrefetch(prefetch);
        // The canvas ends with the document, after the settings window.
        ed.views.destroyWindows = [&ed, canvas, before = std::move(ed.views.destroyWindows)] {
            if (before)
                before();
            delete canvas;
            ed.form1 = nullptr;
        };
    }
    // 14. settings window at the left edge, centred vertically
    // (the whole window's height, once the window manager has framed it)
    placeWindow(ed.form2, [&ed](QSize outer) {
        return QPoint(5, (ed.desk.screenPixels().height() - outer.height()) / 2);
    });
    // 15. read the menu
    ed.readMenuFile();
    // 16. first use
    if (ed.desk.lookup(Editor::kFlagFile).size() < 3) {
        ed.form2->showInfoPanel(true);
        ed.message(QCoreApplication::translate("cv::Startup", "Before begining, please read the Information screen fully, it\r"
                       "will allow you to make full use of Corvela Graphic in a\r"
                       "minimum amount time. Scroll down to read the text fully.\r\r"
                       "Remember you can click \"More Info\" (the blue text) to bring\r"
                       "the Information Screen up again"),
                   MsgInformation, QCoreApplication::translate("cv::Startup", "Please Note"));
        ed.desk.writeFileWhole(Editor::kFlagFile, Editor::kFlagText.toLatin1() + "\r\n");
    }
    // 17. above all other windows, shown without being activated
    ed.form2->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    ed.form2->setAttribute(Qt::WA_ShowWithoutActivating, true);
    ed.form2->show();
    // Once, now: the keyboard starts in the settings window.
    ed.form2->takeFocusOnce();
    // 18. done starting
    ed.doc.busy = false;
    ed.desk.yield();
    ed.form1->GoForIt3();
    // What was decoded ahead and not taken by now is not wanted.
    ed.form1->usePrefetch(nullptr);
    prefetch.reset();
    ed.form2->offFormCheck();
    ed.form2->Timer2->start(2000);
    ed.doc.Dirty = false;
    ed.installShortcuts(ed.form1);
    ed.history->reset();
    ed.history->watchApplication();
    // Changes an editor on this directory did not live to save are
    // offered; from now on this one keeps copies of its own.
    ed.recovery->offerCopies();
    ed.recovery->start();
    ed.desk.onBroughtToFront([&ed] {
        for (QWidget *w : {static_cast<QWidget *>(ed.form2), static_cast<QWidget *>(ed.form1)}) {
            if (w && w->isVisible()) {
                w->showNormal();
                w->raise();
                w->activateWindow();
            }
        }
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->raise();
    });
    return true;
}

} // namespace cv
