/*
 * Holds the command line's work that needs no editor windows: declaring the options, composing the
 * help, dumping a menu as JSON and judging whether a display is there. displayNeed looks for
 * -platform and -display, which withoutToolkitOptions removes, so it has to be given the arguments
 * from before that removal. The X display it names can then be tried with an XDisplayProbe.
 * runDump reads a menu through an Editor on a ConsoleDesktop and hands it to menuToJson, which
 * fills its objects through JsonFields. complain writes to standard error, which leaves standard
 * output to the JSON.
 */
#include "cli.h"

#include "app/consoledesktop.h"
#include "document/editor.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <type_traits>

#ifdef CV_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace cv {

namespace {

// Puts each value of a menu's fields into a JSON object under the field's
// name in the dump: a value of its own, or one place of an array.
class JsonFields {
public:
    explicit JsonFields(QJsonObject &o) : m_o(o) {}

    template <class T>
    bool operator()(const core::FieldRule &r, const T &v)
    {
        // Decided at compile time: a rule without a value leaves no key in the dump, and the
        // assignments below need not compile for NoValue.
        if constexpr (!std::is_same_v<T, core::NoValue>) {
            const QString key = QString::fromLatin1(r.dumpKey);
            // A negative dumpIndex marks a value of its own; from 0 up it is the place in the
            // array that shares the key.
            if (r.dumpIndex < 0) {
                m_o[key] = v;
            } else {
                // toArray gives a copy, empty when the key is not there yet, so the changed array
                // has to be stored back under the key afterwards.
                QJsonArray a = m_o.value(key).toArray();
                // Pads with nulls up to the place wanted, so the places may come in any order:
                // dumpIndex 2 on an empty array appends three nulls, and the last is then
                // overwritten. A place that no rule fills stays null if a later one is filled.
                while (a.size() <= r.dumpIndex)
                    a.append(QJsonValue());
                a[r.dumpIndex] = v;
                m_o[key] = a;
            }
        }
        return true;
    }

private:
    // A reference, so the values land in the caller's object even though the visitor itself is a
    // temporary; the object must outlive it.
    QJsonObject &m_o;
};

} // namespace

QByteArray menuToJson(const Menu &m, const QString &file, int twipp)
{
    QJsonObject o;
    o[QStringLiteral("file")] = file;
    o[QStringLiteral("twipp")] = twipp;
    core::visitFixedFields(JsonFields(o), m);
    // Written as the menu holds it, even when it is above kMaxButtons; the array below stops at
    // that limit, so the two can differ.
    o[QStringLiteral("buttonCount")] = m.buttonCount;
    QJsonArray buttons;
    // Both bounds are needed: the count comes from the menu, and the second keeps the index within
    // kMaxButtons whatever the count says.
    for (int i = 0; i < m.buttonCount && i < kMaxButtons; ++i) {
        const ButtonRecord &b = m.buttons[i];
        QJsonObject jb;
        core::visitRecordFields(JsonFields(jb), b);
        buttons.append(jb);
    }
    o[QStringLiteral("buttons")] = buttons;
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

// A name that is not bare is given back untouched. A bare one is looked up in the program
// directory, so the path shows the spelling found there; when nothing is found, the name as typed
// is joined to the directory, which still gives a message a full path to show.
QString shownMenuPath(const Desktop &desk, const QString &name)
{
    if (!Desktop::isBareName(name))
        return name;
    const QString disk = desk.lookup(name);
    return QDir::toNativeSeparators(desk.pathOf(disk.isEmpty() ? name : disk));
}

int runDump(const QString &dir, const QString &name)
{
    ConsoleDesktop desk;
    // Comes before shownMenuPath, which looks the name up in this directory and builds the path
    // from it.
    desk.setProgramDir(dir);
    desk.setSubject(shownMenuPath(desk, name));
    Editor ed(desk);
    // readMenuFile takes no arguments: the directory, the twips a pixel and the file name are put
    // into the document before the call.
    ed.doc.AppPath = desk.programDir();
    ed.doc.Twipp = desk.twipsPerPixel();
    ed.doc.INIFile = name;
    if (!ed.readMenuFile())
        return 1;
    // The dump names the file as lookup finds it on disk, which may differ from the name typed.
    const QByteArray json = menuToJson(ed.menu, desk.lookup(name), ed.doc.Twipp);
    // Written by its size as the UTF-8 bytes toJson made, with no conversion to the terminal's
    // encoding.
    std::fwrite(json.constData(), 1, size_t(json.size()), stdout);
    return 0;
}

// Only declares the options; which of them go together is told in their texts and not enforced
// here. An option with a value name as its last part takes the next argument. --check, --play,
// --web, --import and --force are plain switches, so the menu for --play and the pictures for
// --import come as positional arguments.
void describeOptions(QCommandLineParser &p)
{
    p.setApplicationDescription(QCoreApplication::translate("cv::CommandLine", "Designs the graphic start-up menu of a CD: a background, up to twenty image\n"
        "buttons, a text area and a minimise/exit area, saved as a menu definition file."));
    // Qt's own help option also offers --help-all, Qt's options, which only
    // an application can list; the program's help is its own.
    p.addOption({{QStringLiteral("h"), QStringLiteral("help")}, QCoreApplication::translate("cv::CommandLine", "Show this help and exit.")});
    p.addOption({{QStringLiteral("v"), QStringLiteral("version")}, QCoreApplication::translate("cv::CommandLine", "Show the version and exit.")});
    p.addOption({QStringLiteral("dir"), QCoreApplication::translate("cv::CommandLine", "Use DIR as the program directory."),
                 QStringLiteral("DIR")});
    p.addOption({QStringLiteral("new"),
                 QCoreApplication::translate("cv::CommandLine", "Make DIR (made when missing) a new menu folder with a starter menu: a "
                                "background, a few buttons, an exit button and the manual; then open it. "
                                "Nothing in DIR is replaced."),
                 QStringLiteral("DIR")});
    p.addOption({QStringLiteral("dump"),
                 QCoreApplication::translate("cv::CommandLine", "Print the menu NAME of the program directory as JSON and exit."),
                 QStringLiteral("NAME")});
    p.addOption({QStringLiteral("check"),
                 QCoreApplication::translate("cv::CommandLine", "Check every menu of the program directory, print one finding a line "
                                "and exit (1 when there is an error).")});
    p.addOption({QStringLiteral("cd-root"),
                 QCoreApplication::translate("cv::CommandLine", "With --check, --play, --publish and --export-web: the CD's root directory, where commands "
                                "beginning with \\ are looked for (default: the program directory)."),
                 QStringLiteral("DIR")});
    p.addOption({QStringLiteral("play"),
                 QCoreApplication::translate("cv::CommandLine", "Play the menu given as the argument (default CorvMn.ini) as the player "
                                "will show it, without the editor's windows; nothing is run or changed.")});
    p.addOption({QStringLiteral("screen"),
                 QCoreApplication::translate("cv::CommandLine", "With --play: play the menu as on a screen of WIDTHxHEIGHT pixels (for example "
                                "1024x768), placed where the player puts it there."),
                 QStringLiteral("WxH")});
    p.addOption({QStringLiteral("open"),
                 QCoreApplication::translate("cv::CommandLine", "Open the menu FILE, with its own directory as the program directory."),
                 QStringLiteral("FILE")});
    // The option's value is the menu; the PNG file to write is a positional argument.
    p.addOption({QStringLiteral("render"),
                 QCoreApplication::translate("cv::CommandLine", "Draw the menu NAME of the program directory as it is laid out into "
                                "the PNG file given as the argument, and exit."),
                 QStringLiteral("NAME")});
    p.addOption({QStringLiteral("publish"),
                 QCoreApplication::translate("cv::CommandLine", "Check the menus as --check does; with no error, write the ISO 9660 image "
                                "(Joliet and Rock Ridge names) of the CD root to FILE and exit."),
                 QStringLiteral("FILE")});
    p.addOption({QStringLiteral("export-web"),
                 QCoreApplication::translate("cv::CommandLine", "Check the menus as --check does; with no error, write the menus as web pages "
                                "(index.html for the start menu, a page for each sub-menu, the bitmaps as PNG) "
                                "into DIR, which must be absent or empty, and exit."),
                 QStringLiteral("DIR")});
    p.addOption({QStringLiteral("volume"),
                 QCoreApplication::translate("cv::CommandLine", "With --publish: the volume label (A-Z, 0-9 and _, at most 16; default: the "
                                "caption of CorvMn.ini made into a label)."),
                 QStringLiteral("LABEL")});
    p.addOption({QStringLiteral("web"),
                 QCoreApplication::translate("cv::CommandLine", "With --publish: the CD also holds the menus as web pages (as --export-web "
                                "writes them) beside the player, and an index.html at its root when it has none.")});
    p.addOption({QStringLiteral("sign"),
                 QCoreApplication::translate("cv::CommandLine", "With --publish: sign the menu player on the CD with Authenticode, with the "
                                "PKCS#12 certificate FILE (.pfx); its password comes from --sign-password-file "
                                "or the environment variable CVMENUED_SIGN_PASSWORD, never from the command line."),
                 QStringLiteral("FILE")});
    p.addOption({QStringLiteral("sign-password-file"),
                 QCoreApplication::translate("cv::CommandLine", "With --sign: the file that holds the certificate's password."),
                 QStringLiteral("FILE")});
    p.addOption({QStringLiteral("import"),
                 QCoreApplication::translate("cv::CommandLine", "Write each picture file given as an argument into the program directory "
                                "as a 24-bit BMP named after it, print the names written and exit.")});
    p.addOption({QStringLiteral("matte"),
                 QCoreApplication::translate("cv::CommandLine", "With --import: the colour transparent pixels are flattened onto "
                                "(default #FFFFFF, white)."),
                 QStringLiteral("#RRGGBB")});
    p.addOption({QStringLiteral("force"),
                 QCoreApplication::translate("cv::CommandLine", "With --import: replace a bitmap of the same name.")});
    p.addPositionalArgument(QStringLiteral("menu"),
                            QCoreApplication::translate("cv::CommandLine", "Menu file to open; only its bare name is used."),
                            QStringLiteral("[menu]"));
}

QString helpText(const QCommandLineParser &p)
{
    // Qt's own text begins with a usage line of one mode; each mode has
    // its own here, and the options follow as Qt lists them.
    QString options = p.helpText();
    // Qt's own heading, in Qt's translation.
    static const char *const kOptionsHeading = "Options:";
    // The newline in front makes the heading match only at the start of a line, not inside an
    // option's description.
    const qsizetype at =
        options.indexOf(QLatin1Char('\n') + QCoreApplication::translate("QCommandLineParser", kOptionsHeading));
    // One past the match drops that newline. If the heading is not found, Qt's whole text is kept,
    // its usage line included: a doubled usage is better than a help without options.
    options = at >= 0 ? options.mid(at + 1) : options;
    // Both texts are put in by a single arg call, which replaces %1 and %2 in one pass; with two
    // calls in a row, a percent sign and digit inside the description could be taken for a place
    // to fill. A translation has to keep both markers.
    return QCoreApplication::translate("cv::CommandLine", "Usage: cvmenued [--dir DIR] [menu]\n"
               "  or:  cvmenued --open FILE\n"
               "  or:  cvmenued --new DIR\n"
               "  or:  cvmenued --dump NAME [--dir DIR]\n"
               "  or:  cvmenued --render NAME OUT.png [--dir DIR]\n"
               "  or:  cvmenued --check [--dir DIR] [--cd-root DIR]\n"
               "  or:  cvmenued --publish OUT.iso [--dir DIR] [--cd-root ROOT] [--volume LABEL] [--web]\n"
               "                [--sign CERT.pfx [--sign-password-file FILE]]\n"
               "  or:  cvmenued --export-web OUT [--dir DIR] [--cd-root ROOT]\n"
               "  or:  cvmenued --import FILE... [--dir DIR] [--matte #RRGGBB] [--force]\n"
               "  or:  cvmenued --play [NAME] [--dir DIR] [--cd-root DIR] [--screen WxH]\n"
               "  or:  cvmenued --help | --version\n"
               "\n"
               "%1\n"
               "\n"
               "Without a mode the editor opens its windows on the menus of the program\n"
               "directory (without --dir: the program's own directory, or the current\n"
               "directory for an installed program) and opens the menu given, or CorvMn.ini.\n"
               "An installed editor started where there are no menus asks for a menu file\n"
               "to open, or makes a new menu folder (\"New menu folder...\").\n"
               "\n"
               "%2"
               "\n"
               "Exit status:\n"
               "  0    success: the editor was closed, the command did its work, or --check\n"
               "       found no error.\n"
               "  1    the command failed: --check, --publish or --export-web found an error\n"
               "       in a menu, --export-web could not write the pages,\n"
               "       --dump found no such menu, --play found none it can show, --render,\n"
               "       --import or --new could not write a file, --publish could not write\n"
               "       the image.\n"
               "  2    a wrong command line, a file given that is refused (not a menu, a pipe,\n"
               "       a device), a folder --new refuses (it holds a menu or a file the\n"
               "       starter menu would replace), a program directory or CD root that does\n"
               "       not exist, an --export-web OUT that is not absent or an empty directory,\n"
               "       or a start with windows without a display.\n"
               "  130  --publish was interrupted (Ctrl+C, SIGTERM); no image is left behind.\n")
        .arg(p.applicationDescription(), options);
}

// Gives the arguments without those meant for Qt, in their old order. For example, "cvmenued
// -platform offscreen --dump a.ini" comes out as "cvmenued --dump a.ini": -platform matches, its
// value is skipped with it, and the rest is copied.
QStringList withoutToolkitOptions(const QStringList &args)
{
    // Qt's options, written with one dash or two; those with a value take
    // the next argument (-style and -stylesheet also take "=VALUE").
    static const char *const kWithValue[] = {"platform", "platformpluginpath", "platformtheme", "plugin",
                                             "display", "geometry", "qwindowgeometry", "title", "qwindowtitle",
                                             "icon", "qwindowicon", "name", "session", "style", "stylesheet"};
    static const char *const kFlags[] = {"reverse", "testability", "widgetcount", "nograb", "dograb", "sync"};
    QStringList out;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        // The program's name at place 0 is kept whatever it looks like, and so is each argument
        // without a leading dash.
        if (i == 0 || !a.startsWith(QLatin1Char('-')) || a == QLatin1String("--")) {
            out << a;
            // After "--" the rest is copied unread, so a file called "-style" can still be given
            // there.
            if (a == QLatin1String("--") && i > 0) {
                out << args.mid(i + 1);
                break;
            }
            continue;
        }
        // Takes off one dash or two, so that "-style" and "--style" compare alike.
        const QString word = a.mid(a.startsWith(QLatin1String("--")) ? 2 : 1);
        bool qts = false;
        for (const char *opt : kWithValue) {
            if (word == QLatin1String(opt)) {
                qts = true;
                // When the option is the last argument there is no value to skip; the index then
                // passes the end and the loop stops.
                ++i; // its value
                break;
            }
            // "-style=fusion" carries its value within itself, so only this one argument goes and
            // the next is kept.
            if ((qstrcmp(opt, "style") == 0 || qstrcmp(opt, "stylesheet") == 0)
                && word.startsWith(QLatin1String(opt) + QLatin1Char('='))) {
                qts = true;
                break;
            }
        }
        // The "or" keeps a match already made in the list above.
        for (const char *opt : kFlags)
            qts = qts || word == QLatin1String(opt);
        if (!qts)
            out << a;
    }
    return out;
}

// Works out from the arguments and the environment whether a start with windows lacks its display,
// and whether an X display is worth trying. The platform is taken from the -platform option first,
// then from QT_QPA_PLATFORM, then from the platform passed in. The environment is read only
// through env, so a caller can supply values of its own.
DisplayNeed displayNeed(const QStringList &args, const QByteArray &platform,
                        const std::function<QByteArray(const char *)> &env)
{
    QByteArray chosen, display;
    bool displayArg = false;
    // Starts after the program's name and stops one short of the end, since either option needs a
    // value behind it; one standing last is passed over. When an option is repeated, the last one
    // counts.
    for (qsizetype i = 1; i + 1 < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == QLatin1String("-platform") || a == QLatin1String("--platform"))
            chosen = args.at(i + 1).toLocal8Bit();
        else if (a == QLatin1String("-display") || a == QLatin1String("--display")) {
            display = args.at(i + 1).toLocal8Bit();
            // Remembered apart from the value, so that an empty -display given on purpose is not
            // replaced by DISPLAY. An empty -platform, in contrast, does fall through to the
            // environment.
            displayArg = true;
        }
    }
    if (chosen.isEmpty())
        chosen = env("QT_QPA_PLATFORM");
    if (chosen.isEmpty())
        chosen = platform;
    if (!displayArg)
        display = env("DISPLAY");
    // Qt tries the names of "a;b" in turn; the first is the one that
    // needs its display.
    const QByteArray first = chosen.split(';').first().split(':').first().trimmed();
    DisplayNeed need;
    // What follows a colon in a platform name is its parameters and has been cut off:
    // "xcb:a=b;offscreen" leaves "xcb". A name other than "xcb", such as "offscreen", passes both
    // branches and asks for no display.
    if (first.isEmpty()) {
        // With no platform named, either kind of display will do, so only the lack of both counts
        // as missing. X is asked for only when DISPLAY stands alone; with WAYLAND_DISPLAY set
        // neither branch is taken, even if DISPLAY is set too.
        if (display.isEmpty() && env("WAYLAND_DISPLAY").isEmpty())
            need.missing = true;
        else if (!display.isEmpty() && env("WAYLAND_DISPLAY").isEmpty())
            need.x = true;
    } else if (first == "xcb") {
        // Named outright, xcb cannot make do with a Wayland display, so WAYLAND_DISPLAY is not
        // looked at.
        need.missing = display.isEmpty();
        need.x = !need.missing;
    }
    // The name is filled in only together with x, so it has a meaning only when x is true.
    if (need.x)
        need.xName = display;
    return need;
}

void complain(const QString &text)
{
    // The text is converted to the locale's encoding for the terminal. The converted bytes live
    // until the end of this statement, which is as long as fprintf needs them.
    std::fprintf(stderr, "cvmenued: %s\n", text.toLocal8Bit().constData());
}

// Silent when the directory is there; otherwise it prints one message and returns false, so the
// caller need only stop. A file of that name is refused as well as a missing one, and the role
// chooses only the wording.
bool isDirectoryOrSay(DirectoryRole role, const QString &dir)
{
    if (QFileInfo(dir).isDir())
        return true;
    // For the message only; the check above uses the path as it was given.
    const QString shown = QDir::toNativeSeparators(dir);
    complain(role == DirectoryRole::CdRoot
                 ? QCoreApplication::translate("cv::CommandLine", "the CD root %1 is not a directory").arg(shown)
                 : QCoreApplication::translate("cv::CommandLine", "the program directory %1 is not a directory").arg(shown));
    return false;
}

XDisplayProbe::XDisplayProbe(const QByteArray &name)
{
#ifdef CV_HAVE_XCB
    // An empty name becomes a null pointer, which makes xcb take the display from DISPLAY itself.
    xcb_connection_t *c = xcb_connect(name.isEmpty() ? nullptr : name.constData(), nullptr);
    // xcb_connect returns an object even when it could not connect, so a pointer that is not null
    // proves nothing; the error state decides.
    m_answered = c && xcb_connection_has_error(c) == 0;
    // Kept even when the connection failed, because that object too has to be released with
    // xcb_disconnect.
    m_connection = c;
#else
    Q_UNUSED(name);
#endif
}

XDisplayProbe::~XDisplayProbe()
{
#ifdef CV_HAVE_XCB
    // Tests the pointer and not m_answered, so a failed connection is released as well.
    if (m_connection)
        xcb_disconnect(static_cast<xcb_connection_t *>(m_connection));
#endif
}

} // namespace cv
