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
    // The save the author asks for (Save, Ctrl+S, the save before another
    // menu is read): the rate check first, whatever holds the focus, so the
    // file's rate is always a number, then the save operation.
    bool saveCommand();
    // Runs the rate box's check now, as leaving the box does. True when the
    // box held something the check corrected.
    bool checkRate();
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

    static const QString kFlagFile;
    static const QString kFlagText;
    static const QString kDefaultMenu;

    // Undo, redo and save keys of a window.
    void installShortcuts(QWidget *w);

private:
    std::unique_ptr<Form1> m_form1;
};

} // namespace cv
