#include "app/checkcli.h"
#include "app/cli.h"
#include "app/importcli.h"
#include "app/startup.h"
#include "document/editor.h"
#include "app/openmenu.h"
#include "app/publishcli.h"
#include "app/platformchoice.h"
#include "app/playcli.h"
#include "app/render.h"
#include "platform/qtdesktop.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

void ignoreFileSizeSignal(int) {}

// A write past the file size limit (ulimit -f) fails with EFBIG, which every
// writer here reports and cleans up after, instead of the signal ending the
// program with a half-written file beside the target. A handler rather than
// SIG_IGN, so that programs started from here get the default back.
void catchFileSizeSignal()
{
    struct sigaction sa {};
    sa.sa_handler = ignoreFileSizeSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGXFSZ, &sa, nullptr);
}

// Commands that never open a window run on a core application.
bool wantsHeadless(int argc, char **argv)
{
    static const char *const kNoWindow[] = {"--dump", "--check", "--publish", "--help", "-h", "--help-all", "--version", "-v"};
    for (int i = 1; i < argc; ++i) {
        for (const char *opt : kNoWindow) {
            if (std::strcmp(argv[i], opt) == 0)
                return true;
        }
    }
    return false;
}

// The menu picture and the import (whose picture readers may need fonts)
// need a GUI application but no screen: without a platform of
// its own choosing it draws offscreen.
void renderOffscreen(int argc, char **argv)
{
    bool render = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0)
            return;
        if (std::strcmp(argv[i], "--render") == 0 || std::strncmp(argv[i], "--render=", 9) == 0
            || std::strcmp(argv[i], "--import") == 0)
            render = true;
    }
    if (render && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

void describe(QCommandLineParser &p)
{
    p.setApplicationDescription(QStringLiteral(
        "Designs the graphic start-up menu of a CD: a background, up to twenty image buttons, "
        "a text area and a minimise/exit area, saved as a menu definition file."));
    p.addHelpOption();
    p.addVersionOption();
    p.addOption({QStringLiteral("dir"), QStringLiteral("Use DIR as the program directory."),
                 QStringLiteral("DIR")});
    p.addOption({QStringLiteral("dump"),
                 QStringLiteral("Print the menu NAME of the program directory as JSON and exit."),
                 QStringLiteral("NAME")});
    p.addOption({QStringLiteral("check"),
                 QStringLiteral("Check every menu of the program directory, print one finding a line "
                                "and exit (1 when there is an error).")});
    p.addOption({QStringLiteral("cd-root"),
                 QStringLiteral("With --check, --play and --publish: the CD's root directory, where commands "
                                "beginning with \\ are looked for (default: the program directory)."),
                 QStringLiteral("DIR")});
    p.addOption({QStringLiteral("play"),
                 QStringLiteral("Play the menu given as the argument (default CorvMn.ini) as the player "
                                "will show it, without the editor's windows; nothing is run or changed.")});
    p.addOption({QStringLiteral("screen"),
                 QStringLiteral("With --play: play the menu as on a screen of WIDTHxHEIGHT pixels (for example "
                                "1024x768), placed where the player puts it there."),
                 QStringLiteral("WxH")});
    p.addOption({QStringLiteral("open"),
                 QStringLiteral("Open the menu FILE, with its own directory as the program directory."),
                 QStringLiteral("FILE")});
    p.addOption({QStringLiteral("render"),
                 QStringLiteral("Draw the menu NAME of the program directory as it is laid out into "
                                "the PNG file given as the argument, and exit."),
                 QStringLiteral("NAME")});
    p.addOption({QStringLiteral("publish"),
                 QStringLiteral("Check the menus as --check does; with no error, write the ISO 9660 image "
                                "(Joliet and Rock Ridge names) of the CD root to FILE and exit."),
                 QStringLiteral("FILE")});
    p.addOption({QStringLiteral("volume"),
                 QStringLiteral("With --publish: the volume label (A-Z, 0-9 and _, at most 32; default: the "
                                "caption of CorvMn.ini made into a label)."),
                 QStringLiteral("LABEL")});
    p.addOption({QStringLiteral("import"),
                 QStringLiteral("Write each picture file given as an argument into the program directory "
                                "as a 24-bit BMP named after it, print the names written and exit.")});
    p.addOption({QStringLiteral("matte"),
                 QStringLiteral("With --import: the colour transparent pixels are flattened onto "
                                "(default #FFFFFF, white)."),
                 QStringLiteral("#RRGGBB")});
    p.addOption({QStringLiteral("force"),
                 QStringLiteral("With --import: replace a bitmap of the same name.")});
    p.addPositionalArgument(QStringLiteral("menu"),
                            QStringLiteral("Menu file to open; only its bare name is used."),
                            QStringLiteral("[menu]"));
}

} // namespace

int main(int argc, char **argv)
{
    catchFileSizeSignal();
    const bool headless = wantsHeadless(argc, argv);
    renderOffscreen(argc, argv);
    std::unique_ptr<QCoreApplication> app;
    QStringList rawArgs;
    for (int i = 0; i < argc; ++i)
        rawArgs << QString::fromLocal8Bit(argv[i]);
    // An argument rather than QT_QPA_PLATFORM, so that programs the editor
    // opens (the browser with the manual) do not inherit the choice.
    cv::PlatformArgs qtArgs(argc, argv,
                            headless ? QByteArray()
                                     : cv::platformToAskFor(rawArgs, [](const char *n) { return qgetenv(n); }));
    // The windows are laid out in twips from the screen's dots per inch (10
    // twips a pixel at 144), the canvas shows the background pixel for
    // pixel: a screen's fractional scale (1.5 at 144 dots per inch) is not
    // applied on top of that. A whole scale, QT_SCALE_FACTOR and a policy of
    // the user's own still are.
    if (!headless && qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR_ROUNDING_POLICY"))
        QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Floor);
    if (headless)
        app = std::make_unique<QCoreApplication>(qtArgs.argc, qtArgs.argv);
    else
        app = std::make_unique<QApplication>(qtArgs.argc, qtArgs.argv);
    QCoreApplication::setApplicationName(QStringLiteral("cvmenued"));
    QCoreApplication::setApplicationVersion(
        QStringLiteral("%1.%2.%3").arg(cv::kVerMajor).arg(cv::kVerMinor).arg(cv::kVerRevision));

    QCommandLineParser parser;
    describe(parser);
    parser.process(cv::openWithoutFile(app->arguments()));

    QString dir = parser.isSet(QStringLiteral("dir")) ? parser.value(QStringLiteral("dir"))
                                                       : QCoreApplication::applicationDirPath();
    QString menuName = parser.positionalArguments().join(QLatin1Char(' '));
    if (parser.isSet(QStringLiteral("open"))) {
        if (parser.isSet(QStringLiteral("dir"))) {
            std::fprintf(stderr, "cvmenued: --open and --dir cannot be used together\n");
            return 2;
        }
        QString refusal;
        if (const int rc = cv::resolveOpen(parser.value(QStringLiteral("open")), headless, &dir, &menuName, &refusal);
            rc >= 0) {
            if (!refusal.isEmpty()) {
                std::fprintf(stderr, "cvmenued: %s\n", qPrintable(refusal));
                if (!headless) {
                    cv::QtDesktop desk;
                    desk.messageBox(nullptr, refusal, cv::MsgCritical, QString());
                }
            }
            return rc;
        }
    } else if (!parser.isSet(QStringLiteral("dir")) && cv::runsInstalled()) {
        // An installed program does not live among the author's menus.
        dir = QDir::currentPath();
    }
    dir = QDir(dir).absolutePath();

    if (parser.isSet(QStringLiteral("publish")))
        return cv::runPublish(dir, parser.value(QStringLiteral("cd-root")), parser.value(QStringLiteral("publish")),
                              parser.value(QStringLiteral("volume")));

    if (parser.isSet(QStringLiteral("import")))
        return cv::runImport(dir, parser.positionalArguments(), parser.value(QStringLiteral("matte")),
                             parser.isSet(QStringLiteral("force")));

    if (parser.isSet(QStringLiteral("check")))
        return cv::runCheck(dir, parser.value(QStringLiteral("cd-root")));

    if (parser.isSet(QStringLiteral("play")))
        return cv::runPlay(dir, menuName, parser.value(QStringLiteral("cd-root")),
                           parser.value(QStringLiteral("screen")));

    if (parser.isSet(QStringLiteral("dump")))
        return cv::runDump(dir, parser.value(QStringLiteral("dump")));

    if (parser.isSet(QStringLiteral("render"))) {
        const QStringList args = parser.positionalArguments();
        if (args.size() != 1) {
            std::fprintf(stderr, "usage: cvmenued --render NAME OUT.png [--dir DIR]\n");
            return 2;
        }
        return cv::runRender(dir, parser.value(QStringLiteral("render")), args.first());
    }

    cv::QtDesktop desk;
    desk.setProgramDir(dir);
    // No application display name: the platform would add it to every
    // window title ("Menu Editor - Corvela Graphic — ...", the menu's own
    // caption on the canvas, the titles of the message boxes).
    cv::Editor editor(desk);
    cv::StartOptions opt;
    opt.programDir = dir;
    opt.commandLine = menuName;
    if (!cv::startup(editor, opt))
        return 0;
    return app->exec();
}
