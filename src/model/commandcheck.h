#pragma once
// The checks the Button Properties dialog runs over its fields before it
// stores a button, and the few command forms the editor understands.
// Widget-free: the dialog shows the messages and asks the question that a
// check result lists, in that order.

#include "core/command.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace cv {

// How the player treats a command, decided from its beginning: Internet
// ("htt", "ftp"), File (also the empty command), Email ("mailto"), SubMenu
// ("corv"), as the shared rules class it.
using CommandKind = core::CommandKind;

// Kind of a command as it stands (no corrections applied).
CommandKind commandKind(const QString &command);

struct CheckMessage {
    QString text;  // lines joined by "\r"
    int style = 0; // message box style (0, 48, 64, ...)
    QString title; // empty: the application title
};

// A Yes/No question: Yes lets the button be stored, No stops and puts the
// keyboard focus into the command field.
struct CheckQuestion {
    CheckMessage box;          // style 36
    bool selectCommandOnNo = false; // No also selects the whole command text
};

// Which check decided the outcome (0: all passed, or only a question left).
enum class CheckStep : int {
    Passed = 0,
    ImageRequired = 1,
    CdVariable = 2,
    ImageMissing = 3,
    ImageUnreadable = 31, // the image exists but is no bitmap that can be shown
    BackslashReminder = 5,
    BlankCommand = 6,
};

struct CheckResult {
    QString command;               // the command field as the checks leave it
    QList<CheckMessage> messages;  // OK-button boxes to show, in order
    std::optional<CheckQuestion> question; // asked after the messages (never with stop)
    bool stop = false;             // OK ends after the messages; nothing is stored
    CheckStep step = CheckStep::Passed;
    CommandKind kind = CommandKind::Internet;
    QString imageOnDisk;           // the image name as found on disk (when step 3 passed)
};

struct CheckEnv {
    // Looks a bare name up in the program directory, ignoring letter case;
    // returns the name as it is on disk or an empty string.
    std::function<QString(const QString &bareName)> lookup;
    // Optional: what keeps the file (name on disk) from being a usable
    // bitmap, as the bitmap probe says it; empty when it is one.
    std::function<QString(const QString &diskName)> imageProblem;
};

// Runs the OK checks over the image and command fields. The messages and
// the question are the dialog's; the command may come back corrected.
CheckResult checkButtonFields(const QString &image, const QString &command, const CheckEnv &env);

// The path of an absolute directory below the mount point of its volume,
// with "\" separators, without a trailing "\"; empty for the mount point
// itself. Both paths use "/" (this system's separator).
QString pathBelowMount(const QString &absDir, const QString &mountPoint);

// A command that begins with "%" (a file of the menu's directory) as the
// dialog shows and stores it: the program directory below its volume, "\"
// and the rest of the command. Commands that begin with "%CD%" and all
// other commands are returned unchanged.
QString expandMenuDirCommand(const QString &command, const QString &programDir,
                             const QString &mountPoint);
// The same, with the mount point asked for only when the command needs it.
QString expandMenuDirCommand(const QString &command, const QString &programDir,
                             const std::function<QString()> &mountPoint);

// A file chosen in the file chooser as a command: its directory below its
// volume's mount point, "\" and the file name.
QString commandFromChosenFile(const QString &chosenDir, const QString &fileName,
                              const QString &mountPoint);

// The image checks of checkButtonFields alone (steps 1 and 3), for an
// image that is stored without the dialog: a picture dropped on a button.
// The command is not looked at; command and kind come back empty.
CheckResult checkButtonImage(const QString &image, const CheckEnv &env);

// Drops every "/", "\" and ":" from an image name. Returns whether any was
// dropped; *removedBefore counts those in front of position cursor.
bool stripPathCharacters(const QString &in, QString *out, int cursor = 0, int *removedBefore = nullptr);

// The message texts, for the dialog and its tests.
namespace checktext {
extern const QString kImageRequired;
extern const QString kCdVariable;
QString cdCorrected(); // application title + " has attempted to correct ..."
extern const QString kImageMissing;
QString imageUnreadable(const QString &problem);
QString backslashReminder();
extern const QString kBackslashTitle;
QString blankCommand();
extern const QString kBlankTitle;
extern const QString kPathInImageField;
} // namespace checktext

} // namespace cv
