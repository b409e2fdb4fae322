#include "commandcheck.h"

#include "model/menu.h"
#include "model/menufile/menufile.h"

#include <QDir>
#include <QStringList>

namespace cv {

namespace checktext {
const QString kImageRequired = QStringLiteral("You must enter an image name for the button.");
const QString kCdVariable = QStringLiteral(
    "The %CD% variable is ONLY used in Commandline Arguments, not in the command. Please read Help "
    "closely regarding the proper use of Commandline Arguments and the %CD% variable.");
QString cdCorrected()
{
    return kAppTitle
        + QStringLiteral(" has attempted to correct the command, please check and adjust if necessary.");
}
const QString kImageMissing = QStringLiteral("Button image not found.");
QString imageUnreadable(const QString &problem)
{
    return QStringLiteral("%1.\rPlease choose another image.").arg(problem);
}
QString backslashReminder()
{
    return QStringList{
        QStringLiteral("Just a note to say you must add a leading slash, \"\\\""),
        QStringLiteral("if you wish to open a file or start a program on the"),
        QStringLiteral("CD (unless its another INI)"),
        QString(),
        QStringLiteral("Would would you like to keep your current command?"),
    }.join(QLatin1Char('\r'));
}
const QString kBackslashTitle = QStringLiteral("No Path Information");
QString blankCommand()
{
    return QStringList{
        QStringLiteral("You currently have a blank command line, which will"),
        QStringLiteral("function as an exit button in the program"),
        QString(),
        QStringLiteral("Do you wish to make this button an exit button??"),
    }.join(QLatin1Char('\r'));
}
const QString kBlankTitle = QStringLiteral("No Command Information");
const QString kPathInImageField = QStringLiteral("You cannot enter path information in the image field.");
} // namespace checktext

CommandKind commandKind(const QString &command)
{
    // The prefixes are ASCII: the command's first characters as the file
    // holds them decide.
    return core::commandKind(encode1252(command.left(8)).toStdString());
}

namespace {

// Step 3 of the checks: the image is in the program directory and is a
// picture the canvas can show, or the button would be stored with an image
// that neither the editor nor the player can draw. False (with r.stop set)
// when it is not.
bool checkImageOnDisk(const QString &image, const CheckEnv &env, CheckResult &r)
{
    r.imageOnDisk = env.lookup ? env.lookup(image) : QString();
    if (r.imageOnDisk.isEmpty()) {
        r.messages << CheckMessage{checktext::kImageMissing, 48, QString()};
        r.stop = true;
        r.step = CheckStep::ImageMissing;
        return false;
    }
    // ... and be a picture the canvas can show, or the button would be
    // stored with an image that neither the editor nor the player can draw.
    const QString problem = env.imageProblem ? env.imageProblem(r.imageOnDisk) : QString();
    if (!problem.isEmpty()) {
        r.messages << CheckMessage{checktext::imageUnreadable(problem), 48, QString()};
        r.stop = true;
        r.step = CheckStep::ImageUnreadable;
        return false;
    }
    return true;
}

} // namespace

CheckResult checkButtonImage(const QString &image, const CheckEnv &env)
{
    CheckResult r;
    if (image.isEmpty()) {
        r.messages << CheckMessage{checktext::kImageRequired, 0, QString()};
        r.stop = true;
        r.step = CheckStep::ImageRequired;
        return r;
    }
    checkImageOnDisk(image, env, r);
    return r;
}

CheckResult checkButtonFields(const QString &image, const QString &command, const CheckEnv &env)
{
    CheckResult r;
    r.command = command;

    // 1. An image name is required.
    if (image.isEmpty()) {
        r.messages << CheckMessage{checktext::kImageRequired, 0, QString()};
        r.stop = true;
        r.step = CheckStep::ImageRequired;
        return r;
    }

    // 2. %CD% belongs in the argument, never in the command (letter case counts).
    const qsizetype cd = r.command.indexOf(QLatin1String("%CD%"), 0, Qt::CaseSensitive);
    if (cd >= 0) {
        if (cd == 0)
            r.command.remove(0, 4);
        else
            r.command.clear();
        r.messages << CheckMessage{checktext::kCdVariable, 48, QString()}
                   << CheckMessage{checktext::cdCorrected(), 64, QString()};
        r.stop = true;
        r.step = CheckStep::CdVariable;
        return r;
    }

    // 3. The image must exist in the program directory and be readable.
    if (!checkImageOnDisk(image, env, r))
        return r;

    // 4. Classify; every command but an internet address gets "\"
    // separators (the prefixes hold no separator, so the kind stays).
    r.kind = commandKind(r.command);
    if (r.kind != CommandKind::Internet)
        r.command.replace(QLatin1Char('/'), QLatin1Char('\\'));

    // 5. A file on the CD begins with "\".
    if (!r.command.isEmpty() && r.kind == CommandKind::File && !r.command.startsWith(QLatin1Char('\\'))) {
        r.question = CheckQuestion{{checktext::backslashReminder(), 36, checktext::kBackslashTitle}, true};
        r.step = CheckStep::BackslashReminder;
        return r;
    }

    // 6. A blank command makes an exit button.
    if (r.command.isEmpty()) {
        r.question = CheckQuestion{{checktext::blankCommand(), 36, checktext::kBlankTitle}, false};
        r.step = CheckStep::BlankCommand;
        return r;
    }
    return r;
}

QString pathBelowMount(const QString &absDir, const QString &mountPoint)
{
    QString dir = QDir::cleanPath(absDir);
    QString mount = QDir::cleanPath(mountPoint);
    if (mount.isEmpty())
        mount = QStringLiteral("/");
    QString rest;
    if (mount == QLatin1String("/")) {
        rest = dir;
    } else if (dir == mount) {
        rest.clear();
    } else if (dir.startsWith(mount + QLatin1Char('/'))) {
        rest = dir.mid(mount.size());
    } else {
        rest = dir; // not on that volume: keep the whole path
    }
    while (rest.endsWith(QLatin1Char('/')))
        rest.chop(1);
    if (!rest.isEmpty() && !rest.startsWith(QLatin1Char('/')))
        rest.prepend(QLatin1Char('/'));
    rest.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return rest;
}

QString expandMenuDirCommand(const QString &command, const QString &programDir,
                             const QString &mountPoint)
{
    return expandMenuDirCommand(command, programDir, [&mountPoint] { return mountPoint; });
}

QString expandMenuDirCommand(const QString &command, const QString &programDir,
                             const std::function<QString()> &mountPoint)
{
    if (!command.startsWith(QLatin1Char('%')))
        return command;
    // "%CD%..." is the CD variable misplaced, not a file of the menu's
    // directory: left alone so that OK's check corrects it.
    if (command.startsWith(QLatin1String("%CD%")))
        return command;
    return pathBelowMount(programDir, mountPoint()) + QLatin1Char('\\') + command.mid(1);
}

QString commandFromChosenFile(const QString &chosenDir, const QString &fileName,
                              const QString &mountPoint)
{
    return pathBelowMount(chosenDir, mountPoint) + QLatin1Char('\\') + fileName;
}

bool stripPathCharacters(const QString &in, QString *out, int cursor, int *removedBefore)
{
    QString clean;
    clean.reserve(in.size());
    int before = 0;
    for (qsizetype i = 0; i < in.size(); ++i) {
        const QChar c = in.at(i);
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':')) {
            if (i < cursor)
                ++before;
            continue;
        }
        clean += c;
    }
    if (removedBefore)
        *removedBefore = before;
    const bool dropped = clean.size() != in.size();
    if (out)
        *out = clean;
    return dropped;
}

} // namespace cv
