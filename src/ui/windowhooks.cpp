/*
 * Connects the document to its windows by filling callbacks in ed.views and the three dialog
 * openers of the Editor. The callbacks look up the settings window or the canvas afresh each time
 * they run, so attachWindows may run before either exists. Those in ed.views that act on a window
 * do nothing while it is missing.
 */
#include "windowhooks.h"

#include "document/editor.h"
#include "platform/desktop.h"
#include "ui/accessibility.h"
#include "ui/button/form3.h"
#include "ui/canvas/form1.h"
#include "ui/settings/form2.h"
#include "ui/windows.h"
#include "ui/textarea/form6.h"

#include <QComboBox>

namespace cv {

namespace {

template <typename F, typename G>
void setIfEmpty(F &hook, G &&fn)
{
    // A second attachWindows on the same Editor finds the hooks filled and changes none of them.
    if (!hook)
        hook = std::forward<G>(fn);
}

} // namespace

void attachWindows(Editor &ed)
{
    installAccessibility();
    useProgramIcon();
    Editor *e = &ed;
    DocumentViews &v = ed.views;
    setIfEmpty(v.dialogParent, [e]() -> QWidget * { return e->form2; });
    setIfEmpty(v.loadButtonPicture, [e](int n, const QString &disk) {
        if (e->form1)
            e->form1->loadButtonPicture(n, disk);
    });
    setIfEmpty(v.syncSettings, [e] {
        if (e->form2)
            e->form2->syncFromMenu();
    });
    setIfEmpty(v.layOut, [e] {
        if (e->form1) {
            e->form1->GoForIt3();
            e->form1->showDefaultText();
        }
    });
    setIfEmpty(v.menuFileBox, [e]() -> std::optional<QString> {
        // No value means there is no settings window, as distinct from a box whose text is empty.
        if (!e->form2)
            return std::nullopt;
        return e->form2->Combo4->currentText();
    });
    setIfEmpty(v.showMenuFile, [e](const QString &name) {
        if (e->form2)
            e->form2->showMenuFile(name);
    });
    setIfEmpty(v.savedAs, [e](const QString &name) {
        Form2 *f = e->form2;
        if (!f)
            return;
        f->refreshFileLists();
        e->desk.yield();
        f->showMenuFile(name);
    });
    setIfEmpty(v.checkInput, [e] {
        if (e->form2)
            e->form2->Text7_LostFocus();
    });
    setIfEmpty(v.closeWindows, [e] {
        if (e->form2)
            e->form2->close();
    });
    setIfEmpty(v.destroyWindows, [e] {
        // Clearing the pointer afterwards lets the other hooks' checks see that the window is
        // gone, and makes a repeated call delete null, which does nothing.
        delete e->form2;
        e->form2 = nullptr;
    });
    setIfEmpty(ed.openButtonDialog, [e](int button) { showButtonProperties(*e, e->form1, button); });
    setIfEmpty(ed.openTextDialog, [e] { showTextAreaProperties(*e, e->form1); });
    setIfEmpty(ed.openColorPicker, [e] { showColorPicker(*e, e->form2); });
}

} // namespace cv
