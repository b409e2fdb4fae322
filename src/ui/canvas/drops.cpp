// Picture files dropped on the canvas.

#include "form1.h"

#include "document/editor.h"
#include "document/history.h"
#include "model/bitmapprobe.h"
#include "model/commandcheck.h"
#include "model/pictureimport.h"
#include "ui/settings/form2.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>

#include <algorithm>

namespace cv {

namespace {

// One local file among the URLs is enough for the drag to be accepted; dropFiles reports the
// others one at a time.
bool hasLocalFiles(const QMimeData *md)
{
    if (!md || !md->hasUrls())
        return false;
    const QList<QUrl> urls = md->urls();
    return std::any_of(urls.begin(), urls.end(), [](const QUrl &u) { return u.isLocalFile(); });
}

} // namespace

void Form1::dragEnterEvent(QDragEnterEvent *e)
{
    if (hasLocalFiles(e->mimeData()))
        e->acceptProposedAction();
}

void Form1::dragMoveEvent(QDragMoveEvent *e)
{
    if (hasLocalFiles(e->mimeData()))
        e->acceptProposedAction();
}

void Form1::dropEvent(QDropEvent *e)
{
    if (!e->mimeData() || !e->mimeData()->hasUrls())
        return;
    e->acceptProposedAction();
    // The files are taken once the drop has ended: the program they were
    // dragged from waits until then, and taking them can ask questions.
    const QList<QUrl> urls = e->mimeData()->urls();
    const QPoint pos = e->position().toPoint();
    // The lambda holds copies because the event is gone by the time it runs. With this as the
    // context object, the call is dropped if the form is destroyed first.
    QTimer::singleShot(0, this, [this, urls, pos] { dropFiles(urls, pos); });
}

// Gives the index of the topmost visible button whose rectangle holds pos, or -1, which dropFiles
// takes to mean the background.
int Form1::buttonAt(QPoint pos) const
{
    // Later buttons are drawn above earlier ones.
    for (int i = buttonCount() - 1; i >= 0; --i) {
        const CanvasElement *b = LButton[i];
        if (b && b->isVisible() && b->geometry().contains(pos))
            return i;
    }
    return -1;
}

// Imports each file in turn, then puts only the first one that succeeded on the button or
// background under the drop. A file that is refused or fails is skipped, and the rest still go in.
void Form1::dropFiles(const QList<QUrl> &urls, QPoint pos)
{
    if (ed.doc.busy || m_animating)
        return;
    // Looked up before any message is shown, so the position is matched against the canvas as it
    // stands when the files are taken.
    const int button = buttonAt(pos);
    QString first;
    bool imported = false;
    // What the drop has to say is shown over the canvas it was dropped on.
    for (const QUrl &u : urls) {
        const QString shown = u.isLocalFile() ? QDir::toNativeSeparators(u.toLocalFile()) : u.toDisplayString();
        if (!u.isLocalFile()) {
            ed.messageOver(this,
                           tr("%1 is not a file on this computer, so it cannot be used as a picture.")
                               .arg(shown),
                           MsgExclamation);
            continue;
        }
        // Made anew for each file, so a yes to replacing one bitmap does not carry over to the
        // next.
        ImportOptions opt;
        ImportResult r = importPicture(u.toLocalFile(), ed.desk.programDir(), opt);
        // The first try runs without force and only reports that the name is in use; a yes runs
        // the same import again with force set.
        if (r.status == ImportResult::Status::Exists) {
            const int answer = ed.messageOver(
                this,
                tr("%1 is already in the program directory.\rDo you wish to replace it with %2?")
                    .arg(r.written, shown),
                MsgYesNoQuestion | MsgDefaultButton2); // Return keeps the bitmap there
            if (answer != AnsYes)
                continue;
            opt.force = true;
            r = importPicture(u.toLocalFile(), ed.desk.programDir(), opt);
        }
        if (!r.ok()) {
            ed.messageOver(this, r.message, MsgExclamation);
            continue;
        }
        imported = true;
        if (!r.message.isEmpty())
            ed.messageOver(this, r.message, MsgInformation);
        if (first.isEmpty())
            first = r.written;
    }
    // Needed even if the drop then fails on the button, since the files are already in the program
    // directory.
    if (imported && ed.form2)
        ed.form2->refreshFileLists();
    if (first.isEmpty())
        return;
    if (button >= 0) {
        if (!dropOnButton(button, first))
            return;
    } else {
        dropOnBackground(first);
    }
    // Reached once per drop, after the picture is in place, so however many files were dropped
    // there is one checkpoint. A drop that dropOnButton turned down leaves none.
    if (ed.history)
        ed.history->checkpoint(tr("Drop Picture"));
}

// Runs the button image check with lookups in the program directory and shows its messages. False
// means the check stopped, and then neither the record nor the picture has been touched.
bool Form1::dropOnButton(int i, const QString &bitmap)
{
    CheckEnv env;
    env.lookup = [this](const QString &n) { return ed.desk.lookup(n); };
    env.imageProblem = [this](const QString &disk) { return probeBitmap(ed.desk.pathOf(disk)).message(disk); };
    const CheckResult r = checkButtonImage(bitmap, env);
    for (const CheckMessage &m : r.messages)
        ed.desk.messageBox(this, m.text, m.style, m.title);
    if (r.stop)
        return false;
    // The picture is loaded by the name found on disk, while the record below keeps the name as it
    // was passed in.
    loadButtonPicture(i, r.imageOnDisk);
    ButtonRecord &b = ed.menu.buttons[i];
    b.ButtImage = bitmap;
    ed.doc.Dirty = true;
    // A new picture may change the button's size.
    GoForIt3();
    return true;
}

void Form1::dropOnBackground(const QString &bitmap)
{
    // With form2 there, the choice is left to it, and nothing is changed here directly.
    if (ed.form2) {
        ed.form2->chooseBackground(bitmap);
        return;
    }
    ed.menu.background = bitmap;
    ed.doc.NoImage = true;
    GoForIt3();
}

} // namespace cv
