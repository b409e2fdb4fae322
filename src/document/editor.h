#pragma once
// The document being edited: the menu, its document state, its history
// and the operations on it that are not settings (read, save, save as,
// help, exit), on the desktop services. It knows the two main windows only
// as pointers; what it must tell them goes through the hooks in `views`,
// which the windows install (ui/windowhooks.h). Without windows (the
// headless commands, a test run from the command line) they stay empty.

#include "model/menu.h"
#include "model/menufile/menufile.h"
#include "platform/desktop.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace cv {

class Form1;
class Form2;
class History;
class Recovery;

// What the document tells the windows that show it. Every hook may be
// empty.
struct DocumentViews {
    // The window message boxes belong to.
    std::function<QWidget *()> dialogParent;
    // A button's picture was found on disk while reading or undoing.
    std::function<void(int button, const QString &disk)> loadButtonPicture;
    // The settings window shows the saved values of the menu again.
    std::function<void()> syncSettings;
    // The canvas lays the menu out and shows the default text.
    std::function<void()> layOut;
    // The name in the menu-file box; nullopt when there is no such box.
    std::function<std::optional<QString>()> menuFileBox;
    // The box shows NAME, the file the menu was read from or written to,
    // as it is on disk; a choice of the author it is not.
    std::function<void(const QString &name)> showMenuFile;
    // Save As wrote NAME: the file lists take it in and the box shows it.
    std::function<void(const QString &name)> savedAs;
    // The checks of typed input that run when a box is left (the rate
    // box's) run now, whatever holds the focus: before every save.
    std::function<void()> checkInput;
    // The author ends the editor.
    std::function<void()> closeWindows;
    // The document ends: the windows it was handed are deleted.
    std::function<void()> destroyWindows;
};

class Editor : public QObject {
    Q_OBJECT
public:
    explicit Editor(Desktop &desk, QObject *parent = nullptr);
    ~Editor() override;

    Desktop &desk;
    Menu menu;
    DocState doc;
    // The canvas and the settings window, when there are windows. The
    // document deletes them when it ends (through views.destroyWindows).
    Form1 *form1 = nullptr;
    Form2 *form2 = nullptr;
    std::unique_ptr<History> history; // undo and redo
    std::unique_ptr<Recovery> recovery; // copies of unsaved changes, once started
    DocumentViews views;

    // Hooks the canvas calls to open the per-button and text-area dialogs;
    // the windows that own those dialogs install them (ui/windowhooks.h).
    // Tests replace them to record the calls.
    std::function<void(int button)> openButtonDialog;
    std::function<void()> openTextDialog;
    std::function<void()> openColorPicker;

    // The read operation on doc.INIFile. Leaves the busy flag set; the
    // caller clears it and lays the canvas out. False when not found.
    bool readMenuFile();
    // The save operation to the name in the menu-file box.
    bool saveMenu();
    // The save the author asks for (Save, Ctrl+S, the save before another
    // menu is read): the checks of typed input first (views.checkInput),
    // so the file's rate is always a number, then the save operation.
    bool saveCommand();
    // The save operation to a bare name. Every save passes through here
    // (Save, Save As, the save before a switch of menus): the file text is
    // checked and built, the file on disk is compared with what was read
    // or saved last, and only a write that is complete and synced is
    // reported as "Menu Saved"; then the box names the file written.
    bool saveMenuAs(const QString &name);
    void saveAs();
    // Opens the manual. Its messages belong to ASKER, the window whose
    // Help was used (the settings window when it is null).
    void help(QWidget *asker = nullptr);
    // Whether the menu holds changes its file does not: Dirty, or a caption,
    // caption animation or background name other than the file's (a change
    // of those alone, such as a typed name of a bitmap that is not there,
    // leaves Dirty as it is, but is the author's work all the same).
    bool unsavedChanges() const;
    // Exit: when the author may end (mayEnd), the windows close.
    void exitRequest();
    // Whether the editor may end now. With unsaved changes (unsavedChanges)
    // the author is
    // asked the exit question: No (the default) keeps the editor open,
    // Save ends it only when the save succeeded, Yes gives the changes up
    // (their recovery copy goes). False while the question is open.
    bool mayEnd();
    // The desktop session ends. Without unsaved changes it may; with them
    // the author is asked as at Exit when MAYASK (the session allows it),
    // false being the answer that keeps the session from ending; when the
    // session allows no question the recovery copy is brought up to date
    // and stays, for the next start to offer.
    bool sessionEnding(bool mayAsk);
    // Set once ending was allowed: the windows close without asking again.
    bool ending = false;
    // The exit question's words.
    static QString exitQuestion();
    // The words for a menu file that is not there, in the author's language.
    static QString menuNotFoundText();

    // A message box owned by the settings window (views.dialogParent).
    int message(const QString &text, int style = MsgOkOnly, const QString &title = QString());
    // A message box over the window PARENT (the settings window when null).
    int messageOver(QWidget *parent, const QString &text, int style = MsgOkOnly);

    // The bitmap of the program directory whose name matches regardless of
    // case, or empty.
    QString findBitmap(const QString &name) const;
    // For a bitmap name the directory's lookup does not find: what keeps
    // the entry of that very name from being used (a named pipe, a link
    // that leads out or nowhere), in the bitmap check's words; empty when
    // nothing of that name is there.
    QString refusedBitmap(const QString &name) const;
    ReadHooks readHooks(bool withPictures);

    // The menu name a command line stands for: the text after its last
    // "\", "/" or ":", with one trailing double quote removed.
    static QString menuNameFromCommandLine(const QString &cmd);
    // The save-as name rule: ".ini" appended, or put in place of
    // everything from the first ".".
    static QString saveAsName(const QString &typed);

    static const QString kFlagFile;
    static const QString kFlagText;

    // Undo, redo and save keys of a window.
    void installShortcuts(QWidget *w);

private:
    bool m_asking = false; // the exit question is open
    // The caption and its animation in the menu file read or written last.
    QString m_fileCaption;
    int m_fileAnimateCaption = 0;
    QString m_fileBackground;
    bool m_fileKnown = false;
    // The name in the menu-file box, or the menu's own name without one.
    QString menuFileBoxText() const;
    // The box names NAME (without a box, the menu's own name becomes NAME).
    void showMenuFile(const QString &name);
    // NAME is the menu file read or written last, TEXT what it held then.
    void rememberDiskText(const QString &name, const QByteArray &text);
};

} // namespace cv
