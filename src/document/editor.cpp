#include "editor.h"

#include "document/history.h"
#include "document/installation.h"

#include <QShortcut>
#include <QWidget>

#include <algorithm>

namespace cv {

const QString Editor::kFlagFile = QStringLiteral("CVMenuEd.INI");
const QString Editor::kFlagText = QStringLiteral(
    "This file is a flag that just says you have previously used the program, delete it to "
    "bring up the first use message.");
const QString Editor::kDefaultMenu = QStringLiteral("CorvMn.ini");

Editor::Editor(Desktop &d, QObject *parent) : QObject(parent), desk(d)
{
    history = std::make_unique<History>(*this);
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

QString Editor::findBitmap(const QString &name) const
{
    const QString disk = desk.lookup(name);
    if (disk.isEmpty() || !disk.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive))
        return QString();
    return disk;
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
    h.message = [this](const QString &t) { message(t); };
    return h;
}

QString Editor::menuNameFromCommandLine(const QString &cmd)
{
    qsizetype cut = -1;
    for (qsizetype i = 0; i < cmd.size(); ++i) {
        const QChar c = cmd.at(i);
        if (c == QLatin1Char('\\') || c == QLatin1Char('/') || c == QLatin1Char(':'))
            cut = i;
    }
    QString name = cmd.mid(cut + 1);
    if (name.endsWith(QLatin1Char('"')))
        name.chop(1);
    return name;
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

bool Editor::readMenuFile()
{
    doc.busy = true;
    // The menu and its button images: one look at the directory answers
    // for all of them.
    const DirNames names = desk.names();
    const QString disk = names.lookup(doc.INIFile);
    if (disk.size() <= 3) {
        message(QStringLiteral("INI File not found."));
        return false;
    }
    // A menu file is small. Of a huge one only the first kMaxMenuBytes are
    // read, up to the last whole line, so that it cannot exhaust memory;
    // the read then ends there as at the end of a file.
    constexpr qint64 kMaxMenuBytes = 64 * 1024 * 1024;
    QByteArray data;
    if (!desk.readFile(disk, &data, kMaxMenuBytes + 1)) {
        message(QStringLiteral("The menu file %1 could not be read.").arg(disk));
        return false;
    }
    if (data.size() > kMaxMenuBytes) {
        data.truncate(kMaxMenuBytes);
        data.truncate(std::max(data.lastIndexOf('\n'), data.lastIndexOf('\r')) + 1);
    }
    ReadHooks hooks = readHooks(true);
    hooks.lookup = [&names](const QString &n) { return names.lookup(n); };
    parseMenu(menu, data, doc.Twipp, hooks);
    doc.lastFile = doc.INIFile;
    history->resetAfterRead();
    if (views.syncSettings)
        views.syncSettings();
    if (views.layOut)
        views.layOut(); // does nothing while busy; the caller lays out
    return true;
}

bool Editor::saveMenu()
{
    const QString name = menuFileBoxText();
    const QByteArray text = buildMenuText(menu, doc.Twipp);
    if (!desk.writeFileWhole(name, text)) {
        message(QStringLiteral("Unable to write, please check filename entered and try again"));
        return false;
    }
    doc.Dirty = false;
    doc.lastFile = name;
    message(QStringLiteral("Menu Saved"));
    return true;
}

void Editor::saveAs()
{
    doc.busy = true;
    const QString current = menuFileBoxText();
    const QString prompt = QStringLiteral(
        "Enter the name you wish to save this menu to below.\r\rFilename must conform to a "
        "corv*.ini mask for menus and submenus, viewer installation menus should be named "
        "[ext].INI where [ext] is the filename extension of the target file type.");
    const QString typed = desk.inputBox(views.dialogParent ? views.dialogParent() : nullptr, prompt, QStringLiteral("Save Menu AS..."), current);
    if (typed.isEmpty()) {
        desk.beep();
        doc.busy = false;
        return;
    }
    const QString name = saveAsName(typed);
    // The new file must start as a menu so that the list takes it in. It
    // gets the whole menu at once rather than a one-line stub, so that a
    // menu already under that name is never left as a stub should the save
    // below fail.
    if (!desk.writeFileWhole(name, buildMenuText(menu, doc.Twipp))) {
        message(QStringLiteral("Unable to write, please check filename entered and try again"));
        doc.busy = false;
        return;
    }
    if (views.savedAs)
        views.savedAs(name);
    saveMenu();
    doc.busy = false;
}

void Editor::help()
{
    QString disk = desk.lookup(QStringLiteral("CorvMn.html"));
    if (disk.size() <= 3)
        disk = desk.lookup(QStringLiteral("CorvMn.hlp"));
    if (disk.size() > 3) {
        desk.openDocument(desk.pathOf(disk));
        return;
    }
    // An installed editor works in the author's folders; its manual is
    // installed with it.
    if (const QString manual = installedManual(); !manual.isEmpty()) {
        desk.openDocument(manual);
        return;
    }
    message(QStringLiteral("Help File is missing, please visit our site to get the latest version."));
}

void Editor::exitRequest()
{
    if (doc.Dirty) {
        const int a = message(QStringLiteral("Are you sure you want to exit without saving your changes?"),
                              MsgYesNoQuestion);
        if (a != AnsYes)
            return;
    }
    if (views.closeWindows)
        views.closeWindows();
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
        saveMenu();
    });
}

} // namespace cv
