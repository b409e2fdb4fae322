#pragma once
// The running editor: the menu, the document state, the desktop and the
// two main windows, with the commands that are not settings (read, save,
// save as, help, exit) and the start-up sequence.

#include "model/menu.h"
#include "model/menufile/menufile.h"
#include "platform/desktop.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>

namespace cv {

class Form1;
class Form2;
class History;

struct StartOptions {
    QString programDir; // the executable's directory or --dir
    QString commandLine; // the menu-name argument as typed (may be empty)
};

class Editor : public QObject {
    Q_OBJECT
public:
    explicit Editor(Desktop &desk, QObject *parent = nullptr);
    ~Editor() override;

    Desktop &desk;
    Menu menu;
    DocState doc;
    Form1 *form1 = nullptr;
    Form2 *form2 = nullptr;
    std::unique_ptr<History> history; // undo and redo

    // Hooks the canvas calls to open the per-button and text-area dialogs;
    // the windows that own those dialogs install them.
    // Tests replace them to record the calls.
    std::function<void(int button)> openButtonDialog;
    std::function<void()> openTextDialog;
    std::function<void()> openColorPicker;

    // Runs the whole start-up. Returns false when the program must end
    // (a second copy, a screen too low); the windows are then not shown.
    bool startup(const StartOptions &opt);

    // The read operation on doc.INIFile. Leaves the busy flag set; the
    // caller clears it and lays the canvas out. False when not found.
    bool readMenuFile();
    // The save operation to the name in the menu-file box.
    bool saveMenu();
    // The save operation to a bare name. Every save passes through here
    // (Save, Save As, the save before a switch of menus): the file text is
    // checked and built, the file on disk is compared with what was read
    // or saved last, and only a write that is complete and synced is
    // reported as "Menu Saved"; then the box names the file written.
    bool saveMenuAs(const QString &name);
    void saveAs();
    void help();
    void exitRequest();

    // A message box owned by the settings window.
    int message(const QString &text, int style = MsgOkOnly, const QString &title = QString());

    // The bitmap of the program directory whose name matches regardless of
    // case, or empty.
    QString findBitmap(const QString &name) const;
    ReadHooks readHooks(bool withPictures);

    // The menu name a command line stands for: the text after its last
    // "\", "/" or ":", with one trailing double quote removed.
    static QString menuNameFromCommandLine(const QString &cmd);
    // The save-as name rule: ".ini" appended, or put in place of
    // everything from the first ".".
    static QString saveAsName(const QString &typed);

    // The menu-file box (Combo4; without the settings window, INIFile),
    // which names the file a save goes to.
    QString menuFileBox() const;
    void showMenuFile(const QString &name);

    // A menu file is small. Of a huge one only the first kMaxMenuBytes are
    // read, up to the last whole line, so that it cannot exhaust memory.
    static constexpr qint64 kMaxMenuBytes = 64 * 1024 * 1024;

    static const QString kFlagFile;
    static const QString kFlagText;
    static const QString kDefaultMenu;

    // Undo, redo and save keys of a window.
    void installShortcuts(QWidget *w);

private:
    // What the menu file diskName held when this editor read or wrote it.
    void rememberDiskText(const QString &diskName, const QByteArray &text);

    std::unique_ptr<Form1> m_form1;
};

} // namespace cv
