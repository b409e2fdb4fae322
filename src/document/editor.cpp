#include "editor.h"

#include "document/history.h"
#include "document/installation.h"
#include "document/recovery.h"
#include "core/menuname.h"
#include "model/bitmapprobe.h"
#include "model/doctor.h"
#include "model/safefile.h"

#include <QFileInfo>
#include <QShortcut>
#include <QWidget>

#include <algorithm>

namespace cv {

namespace {

// What keeps the file at PATH from being shown as a bitmap, in the bitmap
// check's words naming it NAME; empty when its header is sound.
QString headerProblem(const QString &path, const QString &name)
{
    const BitmapProbe probe = probeBitmap(path, ProbeDepth::Header);
    return probe.ok() ? QString() : probe.message(name);
}

} // namespace

const QString Editor::kFlagFile = kFirstUseFlagFile;
const QString Editor::kFlagText = QStringLiteral("This file is a flag that just says you have previously used the program, delete it to "
    "bring up the first use message.");

Editor::Editor(Desktop &d, QObject *parent) : QObject(parent), desk(d)
{
    history = std::make_unique<History>(*this);
    recovery = std::make_unique<Recovery>(*this);
}

Editor::~Editor()
{
    if (views.destroyWindows)
        views.destroyWindows();
    form2 = nullptr;
    form1 = nullptr;
}

int Editor::message(const QString &text, int style, const QString &title)
{
    return desk.messageBox(views.dialogParent ? views.dialogParent() : nullptr, text, style, title);
}

int Editor::messageOver(QWidget *parent, const QString &text, int style)
{
    if (!parent)
        return message(text, style);
    return desk.messageBox(parent, text, style);
}

QString Editor::findBitmap(const QString &name) const
{
    const QString disk = desk.lookup(name);
    if (disk.isEmpty() || !disk.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive))
        return QString();
    return disk;
}

QString Editor::refusedBitmap(const QString &name) const
{
    // The listing leaves out what cannot be opened as a file.
    if (!Desktop::isBareName(name))
        return QString();
    const QFileInfo there(desk.pathOf(name));
    if (!there.exists() && !there.isSymLink())
        return QString();
    return headerProblem(there.filePath(), name);
}

ReadHooks Editor::readHooks(bool withPictures)
{
    ReadHooks h;
    h.lookup = [this](const QString &n) { return desk.lookup(n); };
    h.findBackground = [this](const QString &n) { return findBitmap(n); };
    if (withPictures) {
        h.loadButtonImage = [this](int n, const QString &disk) {
            if (form1 && views.loadButtonPicture)
                views.loadButtonPicture(n, disk);
        };
    }
    h.refusedImage = [this](const QString &n) { return refusedBitmap(n); };
    h.message = [this](const QString &t) { message(t); };
    return h;
}

QString Editor::menuNameFromCommandLine(const QString &cmd)
{
    // The rule only looks at the backslash, "/", ":" and the double
    // quote, which UTF-8 keeps as they are.
    return QString::fromStdString(core::menuNameFromCommandLine(cmd.toStdString()));
}

QString Editor::saveAsName(const QString &typed)
{
    if (typed.endsWith(QLatin1String(".ini")))
        return typed;
    const qsizetype dot = typed.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        return typed.left(dot) + QStringLiteral(".ini");
    return typed + QStringLiteral(".ini");
}

QString Editor::menuNotFoundText()
{
    // The player's words for a missing menu (kMenuNotFound) stay as they
    // are in the test run; the editor says them in the author's language.
    static_assert(std::string_view(core::kMenuNotFound) == "INI File not found.");
    return tr("INI File not found.");
}

bool Editor::readMenuFile()
{
    doc.busy = true;
    // The menu and its button images: one look at the directory answers
    // for all of them.
    const DirNames names = desk.names();
    const QString disk = names.lookup(doc.INIFile);
    if (disk.size() <= 3) {
        message(menuNotFoundText());
        return false;
    }
    // Of a huge file the read ends at the last whole line of the first
    // kMaxMenuFileBytes, as at the end of a file.
    QByteArray data;
    if (!desk.readFile(disk, &data, kMaxMenuFileBytes + 1)) {
        message(tr("The menu file %1 could not be read.").arg(disk));
        return false;
    }
    const QByteArray asRead = data; // what a save compares the file with
    const bool cut = data.size() > kMaxMenuFileBytes;
    if (cut) {
        data.truncate(kMaxMenuFileBytes);
        data.truncate(std::max(data.lastIndexOf('\n'), data.lastIndexOf('\r')) + 1);
    }
    ReadHooks hooks = readHooks(true);
    hooks.lookup = [&names](const QString &n) { return names.lookup(n); };
    const ReadResult read = parseMenu(menu, data, doc.Twipp, hooks);
    // A background that is there but is no bitmap the player can show (a
    // picture of another kind renamed, one beyond the size limits) is said
    // here, as a missing button image is; the canvas then keeps its picture.
    const QString background = names.lookup(menu.background);
    const QString bgProblem = background.isEmpty() ? refusedBitmap(menu.background)
                                                   : headerProblem(desk.pathOf(background), background);
    if (!bgProblem.isEmpty())
        message(bgProblem);
    if (cut)
        message(tr("%1 is larger than 64 MiB: only its first 64 MiB were read, and what "
                               "follows is not in the editor.")
                    .arg(disk));
    // The changes of the menu before (if any) were given up.
    recovery->discard();
    // From here on the menu is the file of that name as it is on disk; a
    // file the read did not take in whole is not replaced unasked.
    doc.INIFile = disk;
    doc.partial = cut || !read.complete;
    rememberDiskText(disk, asRead);
    showMenuFile(disk);
    history->resetAfterRead();
    if (views.syncSettings)
        views.syncSettings();
    if (views.layOut)
        views.layOut(); // does nothing while busy; the caller lays out
    return true;
}

void Editor::showMenuFile(const QString &name)
{
    if (views.menuFileBox && views.menuFileBox() && views.showMenuFile)
        views.showMenuFile(name);
    else
        doc.INIFile = name;
}

void Editor::rememberDiskText(const QString &name, const QByteArray &text)
{
    doc.lastFile = name;
    doc.diskText = text;
    Menu file;
    parseMenu(file, text, doc.Twipp > 0 ? doc.Twipp : 15, ReadHooks());
    m_fileCaption = file.caption;
    m_fileAnimateCaption = file.animateCaption;
    // As the menu holds it once read (its name as it is on disk) or written.
    m_fileBackground = menu.background;
    m_fileKnown = true;
}

bool Editor::unsavedChanges() const
{
    if (doc.Dirty)
        return true;
    // Without a file read or written, the menu started from the built-in
    // values.
    static const Menu builtIn;
    const QString &caption = m_fileKnown ? m_fileCaption : builtIn.caption;
    const int animate = m_fileKnown ? m_fileAnimateCaption : builtIn.animateCaption;
    const QString &background = m_fileKnown ? m_fileBackground : builtIn.background;
    return menu.caption != caption || menu.animateCaption != animate || menu.background != background;
}

bool Editor::saveMenu()
{
    return saveMenuAs(menuFileBoxText());
}

bool Editor::saveMenuAs(const QString &typed)
{
    // Only a name the editor finds again is written: a bare name of a
    // menu file (".ini"). Any other is completed by the save-as rule ("a"
    // becomes "a.ini"); one with a path in it is refused with the reason.
    if (!Desktop::isBareName(typed) || typed.trimmed().isEmpty()) {
        message(tr("Unable to write, please check filename entered and try again\r"
                               "A menu file's name is a plain file name in the program directory, without "
                               "\"/\", \"\\\" or \":\"."));
        return false;
    }
    const QString typedName = typed.endsWith(QLatin1String(".ini"), Qt::CaseInsensitive) ? typed : saveAsName(typed);
    // The file the name stands for on disk, in its own letter case: a
    // save never makes a second file beside one that differs only in case.
    // Nothing is written unless the file can hold every value as it is:
    // the file would otherwise get "?" where the author sees a character.
    if (const QStringList bad = unstorableFields(menu); !bad.isEmpty()) {
        message(tr("The menu was not saved: the menu file holds only Western European "
                               "(Windows-1252) text, and one line for each value other than the texts.\r")
                + bad.join(QLatin1Char('\r')));
        return false;
    }
    const DirNames names = desk.names();
    const QString onDisk = names.lookup(typedName);
    const QString name = onDisk.isEmpty() ? typedName : onDisk;
    const QByteArray text = buildMenuText(menu, doc.Twipp);

    if (!onDisk.isEmpty()) {
        QByteArray now;
        const bool readable = desk.readFile(name, &now, kMaxMenuFileBytes + 1);
        // Each question below is about destroying what is on disk: Return
        // answers No, which writes nothing and keeps the menu as it is.
        if (name == doc.lastFile && doc.partial) {
            const int a = message(tr("%1 was read only in part. Saving replaces the whole file. "
                                                 "Save anyway?")
                                      .arg(name),
                                  MsgYesNoQuestion | MsgDefaultButton2);
            if (a != AnsYes)
                return false;
        }
        if (name == doc.lastFile) {
            // Another program (or this editor under another account) may
            // have written the file since it was read or saved here. Its
            // content is compared, not its time stamp: two writes within
            // one step of the file system's clock leave the same stamp.
            if (readable && now != doc.diskText) {
                const int a = message(tr("The menu file %1 was changed by another program since "
                                                     "it was read. Overwrite it?")
                                          .arg(name),
                                      MsgYesNoQuestion | MsgDefaultButton2);
                if (a != AnsYes)
                    return false;
            }
        } else if (readable && !isMenuHeader(now)) {
            const int a = message(tr("%1 is not a menu file. Replace it?").arg(name),
                                  MsgYesNoQuestion | MsgDefaultButton2);
            if (a != AnsYes)
                return false;
        }
    }

    QString why;
    if (!desk.writeFileWhole(name, text, &why)) {
        QString msg = tr("Unable to write, please check filename entered and try again");
        if (!why.isEmpty())
            msg += QLatin1Char('\r') + why;
        message(msg);
        return false;
    }
    rememberDiskText(name, text);
    doc.Dirty = false;
    doc.partial = false;
    recovery->discard();
    if (name != menuFileBoxText())
        showMenuFile(name);
    message(tr("Menu Saved"));
    return true;
}

bool Editor::saveCommand()
{
    if (views.checkInput)
        views.checkInput();
    return saveMenu();
}

void Editor::saveAs()
{
    // The menu written under the new name carries checked input too.
    if (views.checkInput)
        views.checkInput();
    doc.busy = true;
    const QString current = menuFileBoxText();
    const QString prompt = tr("Enter the name you wish to save this menu to below.\r\rFilename must conform to a "
        "corv*.ini mask for menus and submenus, viewer installation menus should be named "
        "[ext].INI where [ext] is the filename extension of the target file type.");
    const QString typed = desk.inputBox(views.dialogParent ? views.dialogParent() : nullptr, prompt, tr("Save Menu AS..."), current);
    if (typed.isEmpty()) {
        desk.beep();
        doc.busy = false;
        return;
    }
    // The whole menu goes to the new name in one write, so that a menu
    // already under that name is never left as a stub, and the box shows
    // the file only once it really holds the menu. A failed write leaves
    // the box, and so the file later saves go to, as it was.
    if (saveMenuAs(saveAsName(typed)) && views.savedAs)
        views.savedAs(menuFileBoxText());
    doc.busy = false;
}

void Editor::help(QWidget *asker)
{
    QString path;
    QString disk = desk.lookup(QStringLiteral("CorvMn.html"));
    if (disk.size() <= 3)
        disk = desk.lookup(QStringLiteral("CorvMn.hlp"));
    if (disk.size() > 3)
        path = desk.pathOf(disk);
    // An installed editor works in the author's folders; its manual is
    // installed with it.
    if (path.isEmpty())
        path = installedManual();
    if (path.isEmpty()) {
        messageOver(asker, tr("Help File is missing, please visit our site to get the latest version."));
        return;
    }
    // Without a program that shows it, the author is told where the
    // manual is, to open it by hand.
    if (!desk.tryOpenDocument(path))
        messageOver(asker,
                    tr("The help file could not be opened: no program to show it was found.\r\r"
                                   "It is here, to be opened by hand:\r%1")
                        .arg(path),
                    MsgExclamation);
}

void Editor::exitRequest()
{
    if (!mayEnd())
        return;
    ending = true;
    if (views.closeWindows)
        views.closeWindows();
}

QString Editor::exitQuestion()
{
    return tr("Are you sure you want to exit without saving your changes?");
}

bool Editor::mayEnd()
{
    if (ending || !unsavedChanges())
        return true;
    // A second way out taken while the question is open (the window
    // manager's close, the session's end) waits for its answer.
    if (m_asking)
        return false;
    m_asking = true;
    const int a = message(exitQuestion(), MsgExitQuestion);
    m_asking = false;
    if (a == AnsSave) {
        history->checkpoint();
        return saveCommand(); // a failed save has said why; the editor stays
    }
    if (a != AnsYes)
        return false;
    recovery->giveUp();
    return true;
}

bool Editor::sessionEnding(bool mayAsk)
{
    if (ending || !unsavedChanges())
        return true;
    if (!mayAsk) {
        recovery->keepNow();
        return true;
    }
    return mayEnd();
}

QString Editor::menuFileBoxText() const
{
    if (views.menuFileBox) {
        if (const std::optional<QString> box = views.menuFileBox())
            return *box;
    }
    return doc.INIFile;
}

void Editor::installShortcuts(QWidget *w)
{
    if (!w)
        return;
    const auto add = [&](const QKeySequence &k, auto fn) {
        auto *s = new QShortcut(k, w);
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, this, fn);
    };
    add(QKeySequence(Qt::CTRL | Qt::Key_Z), [this] { history->undo(); });
    add(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), [this] { history->redo(); });
    add(QKeySequence(Qt::CTRL | Qt::Key_Y), [this] { history->redo(); });
    add(QKeySequence(Qt::CTRL | Qt::Key_S), [this] {
        history->checkpoint();
        saveCommand();
    });
}

} // namespace cv
