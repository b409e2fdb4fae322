#include "editor.h"

#include "app/history.h"
#include "app/openmenu.h"
#include "ui/button/form3.h"
#include "ui/canvas/form1.h"
#include "ui/textarea/form6.h"
#include "ui/settings/form2.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>
#include <QShortcut>
#include <QTimer>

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
    openButtonDialog = [this](int button) { showButtonProperties(*this, form1, button); };
    openTextDialog = [this] { showTextAreaProperties(*this, form1); };
    openColorPicker = [this] { showColorPicker(*this, form2); };
}

Editor::~Editor()
{
    delete form2;
    form2 = nullptr;
    m_form1.reset();
    form1 = nullptr;
}

int Editor::message(const QString &text, int style, const QString &title)
{
    return desk.messageBox(form2, text, style, title);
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
            if (form1)
                form1->loadButtonPicture(n, disk);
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
    // Of a huge file the read ends at the last whole line of the first
    // kMaxMenuBytes, as at the end of a file.
    QByteArray data;
    if (!desk.readFile(disk, &data, kMaxMenuBytes + 1)) {
        message(QStringLiteral("The menu file %1 could not be read.").arg(disk));
        return false;
    }
    const QByteArray asRead = data; // what a save compares the file with
    if (data.size() > kMaxMenuBytes) {
        data.truncate(kMaxMenuBytes);
        data.truncate(std::max(data.lastIndexOf('\n'), data.lastIndexOf('\r')) + 1);
    }
    ReadHooks hooks = readHooks(true);
    hooks.lookup = [&names](const QString &n) { return names.lookup(n); };
    parseMenu(menu, data, doc.Twipp, hooks);
    // From here on the menu is the file of that name as it is on disk.
    doc.INIFile = disk;
    doc.lastFile = disk;
    rememberDiskText(disk, asRead);
    if (form2)
        form2->showMenuFile(disk);
    history->resetAfterRead();
    if (form2)
        form2->syncFromMenu();
    if (form1) {
        form1->GoForIt3(); // does nothing while busy; the caller lays out
        form1->showDefaultText();
    }
    return true;
}

QString Editor::menuFileBox() const
{
    return form2 ? form2->Combo4->currentText() : doc.INIFile;
}

void Editor::showMenuFile(const QString &name)
{
    if (form2)
        form2->showMenuFile(name);
    else
        doc.INIFile = name;
}

void Editor::rememberDiskText(const QString &diskName, const QByteArray &text)
{
    doc.diskName = diskName;
    doc.diskText = text;
}

bool Editor::saveMenu()
{
    return saveMenuAs(menuFileBox());
}

bool Editor::saveMenuAs(const QString &typedName)
{
    // The file the name stands for on disk, in its own letter case: a
    // save never makes a second file beside one that differs only in case.
    const DirNames names = desk.names();
    const QString onDisk = names.lookup(typedName);
    const QString name = onDisk.isEmpty() ? typedName : onDisk;
    const QByteArray text = buildMenuText(menu, doc.Twipp);

    if (!onDisk.isEmpty()) {
        QByteArray now;
        const bool readable = desk.readFile(name, &now, kMaxMenuBytes + 1);
        if (name == doc.diskName) {
            // Another program (or this editor under another account) may
            // have written the file since it was read or saved here. Its
            // content is compared, not its time stamp: two writes within
            // one step of the file system's clock leave the same stamp.
            if (readable && now != doc.diskText) {
                const int a = message(QStringLiteral("The menu file %1 was changed by another program since "
                                                     "it was read. Overwrite it?")
                                          .arg(name),
                                      MsgYesNoQuestion);
                if (a != AnsYes)
                    return false;
            }
        } else if (readable && !isMenuHeader(splitLines(now.left(4096)).value(0))) {
            const int a = message(QStringLiteral("%1 is not a menu file. Replace it?").arg(name),
                                  MsgYesNoQuestion);
            if (a != AnsYes)
                return false;
        }
    }

    QString why;
    if (!desk.writeFileWhole(name, text, &why)) {
        QString msg = QStringLiteral("Unable to write, please check filename entered and try again");
        if (!why.isEmpty())
            msg += QLatin1Char('\r') + why;
        message(msg);
        return false;
    }
    rememberDiskText(name, text);
    doc.Dirty = false;
    doc.lastFile = name;
    if (name != menuFileBox())
        showMenuFile(name);
    message(QStringLiteral("Menu Saved"));
    return true;
}

void Editor::saveAs()
{
    doc.busy = true;
    const QString current = menuFileBox();
    const QString prompt = QStringLiteral(
        "Enter the name you wish to save this menu to below.\r\rFilename must conform to a "
        "corv*.ini mask for menus and submenus, viewer installation menus should be named "
        "[ext].INI where [ext] is the filename extension of the target file type.");
    const QString typed = desk.inputBox(form2, prompt, QStringLiteral("Save Menu AS..."), current);
    if (typed.isEmpty()) {
        desk.beep();
        doc.busy = false;
        return;
    }
    // The whole menu goes to the new name in one write, so that a menu
    // already under that name is never left as a stub, and the box shows
    // the file only once it really holds the menu. A failed write leaves
    // the box, and so the file later saves go to, as it was.
    if (saveMenuAs(saveAsName(typed)) && form2) {
        const QString written = menuFileBox();
        form2->refreshFileLists();
        desk.yield();
        form2->showMenuFile(written);
    }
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
    if (form2)
        form2->close();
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

bool Editor::startup(const StartOptions &opt)
{
    // 1. busy while starting
    doc.busy = true;
    // 2. one running copy
    if (desk.anotherInstanceRunning())
        return false;
    // The settings window is being loaded.
    if (!form2)
        form2 = new Form2(*this);
    // 3. version labels
    form2->fillVersionLabels();
    // 4. program directory
    desk.setProgramDir(opt.programDir);
    doc.AppPath = desk.programDir();
    // 5. file lists
    form2->refreshFileLists();
    // 6. F1 opens the help file
    auto *f1 = new QShortcut(QKeySequence(Qt::Key_F1), form2);
    f1->setContext(Qt::ApplicationShortcut);
    connect(f1, &QShortcut::activated, this, [this] { help(); });
    installShortcuts(form2);
    // 7. twips per pixel
    doc.Twipp = desk.twipsPerPixel();
    // 8. screen check
    if (desk.screenPixels().height() < 590) {
        message(QStringLiteral("Your screen resolution is too low to run the Menu Editor.\r"
                               "It requires an 800 x 600 pixel screen or better.\r\r"
                               "Please adjust your display and retry."));
        return false;
    }
    // 9. information panel in place (hidden)
    form2->placeInfoPanel();
    // 10. which menu
    if (!opt.commandLine.isEmpty()) {
        doc.INIFile = menuNameFromCommandLine(opt.commandLine);
    } else {
        doc.INIFile = kDefaultMenu;
        if (desk.lookup(doc.INIFile).size() < 4) {
            message(QStringLiteral("Could not locate default menu."));
            if (form2->Combo4->count() > 0)
                doc.INIFile = form2->Combo4->itemText(0);
        }
    }
    // 11.
    form2->Combo4->setEditText(doc.INIFile);
    // 12.
    doc.NoImage = true;
    // 13. the canvas, hidden
    m_form1 = std::make_unique<Form1>(*this);
    form1 = m_form1.get();
    // 14. settings window at the left edge, centred vertically
    {
        const QSize scr = desk.screenPixels();
        const QSize fs = form2->frameGeometry().size();
        form2->move(5, (scr.height() - fs.height()) / 2);
    }
    // 15. read the menu
    readMenuFile();
    // 16. first use
    if (desk.lookup(kFlagFile).size() < 3) {
        form2->showInfoPanel(true);
        message(QStringLiteral(
                    "Before begining, please read the Information screen fully, it\r"
                    "will allow you to make full use of Corvela Graphic in a\r"
                    "minimum amount time. Scroll down to read the text fully.\r\r"
                    "Remember you can click \"More Info\" (the blue text) to bring\r"
                    "the Information Screen up again"),
                MsgInformation, QStringLiteral("Please Note"));
        desk.writeFileWhole(kFlagFile, kFlagText.toLatin1() + "\r\n");
    }
    // 17. above all other windows, shown without being activated
    form2->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    form2->setAttribute(Qt::WA_ShowWithoutActivating, true);
    form2->show();
    // 18. done starting
    doc.busy = false;
    desk.yield();
    form1->GoForIt3();
    form2->offFormCheck();
    form2->Timer2->start(2000);
    doc.Dirty = false;
    installShortcuts(form1);
    history->reset();
    history->watchApplication();
    return true;
}

} // namespace cv
