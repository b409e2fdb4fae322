#pragma once
// The desktop services every window uses: message and input boxes, beeps,
// opening documents, screen facts, the program directory and its files.
// Windows never talk to the toolkit's dialogs or the file system directly
// for these; they go through a Desktop so tests can script the answers.

#include "model/dirlisting.h"
#include "model/menu.h"
#include "model/wholefile.h"

#include <QByteArray>
#include <QHash>
#include <QRect>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QWidget;

namespace cv {

// Message box styles (the numbers callers and stored scripts use).
enum MsgStyle : int {
    MsgOkOnly = 0,
    MsgCritical = 16,
    MsgExclamation = 48,
    MsgInformation = 64,
    MsgYesNoQuestion = 36,
    MsgYesNoCancelQuestion = 35,
    // The second button (No of Yes and No) is the default one.
    MsgDefaultButton2 = 256,
    // A Save button beside Yes and No; its answer is AnsSave.
    MsgSaveButton = 0x100000,
    // "Exit without saving?": Save, Yes (discard) and No, No the default,
    // so that Return keeps the work.
    MsgExitQuestion = MsgYesNoQuestion | MsgDefaultButton2 | MsgSaveButton,
    // Escape, and the box's own close button, answer Yes instead of No: for
    // a question whose No throws something away.
    MsgEscapeAnswersYes = 0x200000,
};

// Message box answers.
enum MsgAnswer : int {
    AnsOk = 1,
    AnsCancel = 2,
    AnsYes = 6,
    AnsNo = 7,
    AnsSave = 8,
};


class Desktop;

// The names of the program directory read once, for many lookups in a row
// (reading a menu looks up its background and every button image). It
// answers as Desktop::lookup answered at the moment it was taken; keep it
// no longer than the operation that took it. When the directory could not
// be listed, or holds too many names to be worth listing, each lookup asks
// the desktop itself.
class DirNames {
public:
    QString lookup(const QString &bareName) const;
    bool listed() const { return m_listed; }

private:
    friend class Desktop;
    const Desktop *m_desk = nullptr;
    bool m_listed = false;
    std::shared_ptr<const DirListing> m_all; // every entry: the one lookup runs over these
    QSet<QString> m_usable;                  // the entries lookup() may give (files, links to files inside)
};

class Desktop {
public:
    virtual ~Desktop() = default;

    // ---- dialogs -------------------------------------------------------
    // Shows a modal message box; lines may be joined by "\r" or "\r\n".
    // An empty title means the application title. Returns a MsgAnswer.
    virtual int messageBox(QWidget *parent, const QString &text, int style,
                           const QString &title = QString()) = 0;
    // Returns the typed text, or an empty string on Cancel.
    virtual QString inputBox(QWidget *parent, const QString &prompt, const QString &title,
                             const QString &prefill) = 0;
    // Asks for the name of a file to write (a file dialog that confirms
    // replacing an existing file). Returns the full path, or an empty
    // string on Cancel.
    virtual QString saveFileName(QWidget *parent, const QString &title, const QString &suggested,
                                 const QString &filter)
    {
        Q_UNUSED(parent) Q_UNUSED(title) Q_UNUSED(suggested) Q_UNUSED(filter)
        return QString();
    }
    // Asks whether the menu player on a CD is signed, and with what: a
    // certificate field (a PKCS#12 file; *certificate comes in as its first
    // text) and a password field, whose text is never kept. False on Cancel;
    // an empty *certificate means not signed.
    virtual bool askSigning(QWidget *parent, const QString &title, QString *certificate, QByteArray *password)
    {
        Q_UNUSED(parent) Q_UNUSED(title)
        certificate->clear();
        password->clear();
        return true;
    }
    virtual void beep() = 0;
    // Opens a document with the desktop's default application.
    virtual void openDocument(const QString &fullPath) = 0;
    // The same, telling whether the desktop found a program to open it
    // with (false when it has none, as on a machine without a browser).
    virtual bool tryOpenDocument(const QString &fullPath)
    {
        openDocument(fullPath);
        return true;
    }
    // Opens a web or e-mail address with the desktop's default application.
    virtual void openAddress(const QString &address) = 0;
    // Lets pending window events run.
    virtual void yield() = 0;

    // ---- screen --------------------------------------------------------
    virtual QSize screenPixels() const = 0;
    // The screen in the device's own pixels (the above at a scale of 1;
    // twice as many each way at a scale of 2).
    virtual QSize screenDevicePixels() const { return screenPixels(); }
    // The part of the screen windows are given (the screen less its
    // panels and docks), in the pixels and the coordinates windows are
    // placed in; the whole screen when the desktop keeps no bars.
    virtual QRect workArea() const { return QRect(QPoint(0, 0), screenPixels()); }
    virtual int twipsPerPixel() const = 0;

    // ---- program ---------------------------------------------------------
    // Whether an editor on the program directory (set before) runs
    // already; it is then asked to come to the front.
    virtual bool anotherInstanceRunning() = 0;
    // After anotherInstanceRunning(): the running editor came to the front.
    virtual bool broughtOtherToFront() const { return false; }
    // What brings this editor's windows to the front when a later editor
    // on its directory asks.
    virtual void onBroughtToFront(std::function<void()> raise) { Q_UNUSED(raise) }

    // ---- program directory -------------------------------------------
    void setProgramDir(const QString &dir);
    QString programDir() const { return m_dir; }
    // Joins a bare name to the program directory.
    QString pathOf(const QString &bareName) const;

    // Case-insensitive lookup of a bare name in the program directory, by
    // the one rule of model/dirlisting.h; returns the name as it is on
    // disk, or an empty string. Names that are not bare ("/", "\\", ":" or
    // NUL inside, ".", "..") are never found, nor is an entry that is not
    // a regular file of the program directory (links out of it,
    // directories, devices and pipes are not found, listed, read or
    // replaced), even when another name differing only in case would be.
    virtual QString lookup(const QString &bareName) const;
    // The program directory's names at this moment, for many lookups at
    // once. A desktop that overrides lookup() overrides this too.
    virtual DirNames names() const;
    // A directory longer than this is not listed for names() unless its
    // listing is at hand already.
    static constexpr int kMaxListedNames = 128;
    // Bare names of the files in the program directory that match a
    // wildcard pattern such as "*.bmp" (case ignored), sorted as on disk.
    virtual QStringList listFiles(const QString &pattern) const;
    // Reads a file of the program directory; false when it cannot be read.
    virtual bool readFile(const QString &bareName, QByteArray *out, qint64 maxBytes = -1) const;
    // Replaces a file of the program directory as a whole: either the new
    // content is there completely and synced, or the old file is untouched
    // and no temporary file is left. On failure *why (when given) gets one
    // sentence saying why, or stays empty when nothing better is known.
    virtual bool writeFileWhole(const QString &bareName, const QByteArray &data, QString *why = nullptr);
    virtual bool copyFile(const QString &fromBare, const QString &toBare);

    static bool isBareName(const QString &name);

protected:
    // Fault injection for tests: return true to make a whole-file write
    // fail at that stage.
    virtual bool injectFault(WriteStage) { return false; }

private:
    // One reading of the program directory. It is kept and given again
    // while the directory shows no change (see desktop.cpp for when that
    // can be trusted), so that the 2 s refresh of the file lists and the
    // read operation cost one look at the directory while nothing changes.
    struct Listing;
    // The current listing; null when the directory cannot be read, or when
    // it has more than cap entries and no kept listing is at hand.
    std::shared_ptr<const Listing> listing(qsizetype cap) const;

    QString m_dir;
    mutable std::shared_ptr<const Listing> m_kept;
};

} // namespace cv
