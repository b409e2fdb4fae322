#include "app/checkcli.h"
#include "app/cli.h"
#include "app/importcli.h"
#include "app/newmenu.h"
#include "app/startup.h"
#include "document/editor.h"
#include "app/openmenu.h"
#include "app/publishcli.h"
#include "app/platformchoice.h"
#include "app/playcli.h"
#include "app/render.h"
#include "app/translations.h"
#include "app/webexport.h"
#include "model/cdimage.h"
#include "platform/qtdesktop.h"
#include "ui/windows.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

#include <csignal>
#include <functional>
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
bool wantsHeadless(const QCommandLineParser &p)
{
    for (const char *opt : {"dump", "check", "publish"}) {
        if (p.isSet(QLatin1String(opt)))
            return !(p.isSet(QStringLiteral("publish")) && p.isSet(QStringLiteral("web")));
    }
    return false;
}

// The menu picture and the import (whose picture readers may need fonts)
// need a GUI application but no screen: without a platform of
// its own choosing it draws offscreen.
bool renderOffscreen(int argc, char **argv, const QCommandLineParser &p)
{
    if (!p.isSet(QStringLiteral("render")) && !p.isSet(QStringLiteral("import"))
        && !p.isSet(QStringLiteral("export-web"))
        && !(p.isSet(QStringLiteral("publish")) && p.isSet(QStringLiteral("web"))))
        return false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return true;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return true;
}

// The command line's own texts, in the user's language.
QString said(const char *text)
{
    return QCoreApplication::translate("cv::CommandLine", text);
}

// What is said before the application is made (a wrong command line, a
// missing program directory or display) is said in the user's language
// too: on an application of its own for the moment, with the translations.
void sayEarly(int argc, char **argv, const std::function<void()> &say)
{
    QCoreApplication app(argc, argv);
    cv::installTranslations(app);
    say();
}

} // namespace

int main(int argc, char **argv)
{
    catchFileSizeSignal();
    QStringList rawArgs;
    for (int i = 0; i < argc; ++i)
        rawArgs << QString::fromLocal8Bit(argv[i]);
    // The options are read before anything touches a window system: a
    // wrong command line, --help and --version need no display.
    QCommandLineParser parser;
    cv::describeOptions(parser);
    const QStringList args = cv::openWithoutFile(cv::withoutToolkitOptions(rawArgs));
    if (!parser.parse(args)) {
        sayEarly(argc, argv, [&] {
            // Parsed again for Qt's words in Qt's translation.
            QCommandLineParser translated;
            cv::describeOptions(translated);
            translated.parse(args);
            cv::complain(translated.errorText() + QLatin1Char('\n')
                         + QCoreApplication::translate("cv::CommandLine", "Try 'cvmenued --help' for the options."));
        });
        return 2;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        // In the user's language: the texts are made again once the
        // translations are in.
        QCoreApplication helpApp(argc, argv);
        cv::installTranslations(helpApp);
        QCommandLineParser translated;
        cv::describeOptions(translated);
        std::fputs(qPrintable(cv::helpText(translated)), stdout);
        return 0;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        std::printf("cvmenued %d.%d.%d\n", cv::kVerMajor, cv::kVerMinor, cv::kVerRevision);
        return 0;
    }
    // A program directory that is not there is a wrong command line in
    // every mode, before any window system is asked for.
    if (parser.isSet(QStringLiteral("dir"))) {
        const QString given = QDir(parser.value(QStringLiteral("dir"))).absolutePath();
        if (!QFileInfo(given).isDir()) {
            sayEarly(argc, argv, [&] { cv::isDirectoryOrSay(cv::DirectoryRole::Program, given); });
            return 2;
        }
    }
    const bool headless = wantsHeadless(parser);
    const bool offscreen = renderOffscreen(argc, argv, parser);
    const auto env = [](const char *n) { return qgetenv(n); };
    const QByteArray platform = headless ? QByteArray() : cv::platformToAskFor(rawArgs, env);
    // Held until the application below has its own connection.
    std::unique_ptr<cv::XDisplayProbe> xProbe;
    if (!headless && !offscreen) {
        const cv::DisplayNeed need = cv::displayNeed(rawArgs, platform, env);
        if (need.x)
            xProbe = std::make_unique<cv::XDisplayProbe>(need.xName);
        if (need.missing || (xProbe && !xProbe->answered())) {
            xProbe.reset();
            sayEarly(argc, argv, [] { cv::complain(said(cv::kNoDisplay)); });
            return 2;
        }
    }
    std::unique_ptr<QCoreApplication> app;
    // An argument rather than QT_QPA_PLATFORM, so that programs the editor
    // opens (the browser with the manual) do not inherit the choice.
    cv::PlatformArgs qtArgs(argc, argv, platform);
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
    xProbe.reset();
    cv::installTranslations(*app);
    QCoreApplication::setApplicationName(QStringLiteral("cvmenued"));
    QCoreApplication::setApplicationVersion(
        QStringLiteral("%1.%2.%3").arg(cv::kVerMajor).arg(cv::kVerMinor).arg(cv::kVerRevision));
    if (!headless)
        cv::useProgramIcon(); // every window, the test run's too

    QString dir = parser.isSet(QStringLiteral("dir")) ? parser.value(QStringLiteral("dir"))
                                                       : QCoreApplication::applicationDirPath();
    QString menuName = parser.positionalArguments().join(QLatin1Char(' '));
    const bool dirSet = parser.isSet(QStringLiteral("dir"));
    const bool openSet = parser.isSet(QStringLiteral("open"));
    // The editor's windows on the menus, rather than one of the commands.
    const bool editing = !headless && !offscreen && !parser.isSet(QStringLiteral("play"));
    if (parser.isSet(QStringLiteral("new"))) {
        if (dirSet || openSet) {
            cv::complain(QCoreApplication::translate("cv::CommandLine", "--new cannot be used with --dir or --open"));
            return 2;
        }
        dir = parser.value(QStringLiteral("new"));
        QString why;
        if (const int rc = cv::makeStarterMenu(dir, cv::manualForNewFolders(), &why); rc != 0) {
            cv::complain(why);
            return rc;
        }
        menuName = cv::kStartMenu;
    } else if (openSet
               || (editing && !dirSet && menuName.isEmpty() && cv::runsInstalled()
                   && !cv::holdsMenus(QDir::currentPath()))) {
        // An installed editor started where there are no menus (from the
        // application menu, or in an empty directory) asks for a menu or a
        // new menu folder, as --open without a file does, rather than
        // working on a directory that is not the author's.
        if (dirSet) {
            cv::complain(QCoreApplication::translate("cv::CommandLine", "--open and --dir cannot be used together"));
            return 2;
        }
        QString refusal;
        if (const int rc = cv::resolveOpen(parser.value(QStringLiteral("open")), headless, &dir, &menuName, &refusal);
            rc >= 0) {
            if (!refusal.isEmpty()) {
                cv::complain(refusal);
                if (!headless) {
                    cv::QtDesktop desk;
                    desk.messageBox(nullptr, refusal, cv::MsgCritical, QString());
                }
            }
            return rc;
        }
    } else if (!dirSet && cv::runsInstalled()) {
        // An installed program does not live among the author's menus.
        dir = QDir::currentPath();
    }
    dir = QDir(dir).absolutePath();

    if (!parser.isSet(QStringLiteral("publish"))
        && (parser.isSet(QStringLiteral("sign")) || parser.isSet(QStringLiteral("sign-password-file")))) {
        cv::complain(QCoreApplication::translate("cv::CommandLine", "--sign and --sign-password-file go with --publish OUT.iso"));
        return 2;
    }
    if (!parser.isSet(QStringLiteral("publish")) && parser.isSet(QStringLiteral("web"))) {
        cv::complain(QCoreApplication::translate("cv::CommandLine", "--web goes with --publish OUT.iso"));
        return 2;
    }
    if (parser.isSet(QStringLiteral("publish")))
        return cv::runPublish(dir, parser.value(QStringLiteral("cd-root")), parser.value(QStringLiteral("publish")),
                              parser.value(QStringLiteral("volume")),
                              cv::findPlayer(QCoreApplication::applicationDirPath()),
                              parser.value(QStringLiteral("sign")),
                              parser.value(QStringLiteral("sign-password-file")),
                              parser.isSet(QStringLiteral("web")));

    if (parser.isSet(QStringLiteral("export-web")))
        return cv::runExportWeb(dir, parser.value(QStringLiteral("cd-root")), parser.value(QStringLiteral("export-web")));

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
            std::fprintf(stderr, "%s\n",
                         qPrintable(QCoreApplication::translate("cv::CommandLine", "usage: cvmenued --render NAME OUT.png [--dir DIR]")));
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
    if (!cv::startup(editor, opt)) {
        // A second copy handed over to the first; a screen the windows do
        // not fit has failed the start.
        if (cv::screenTooLow(desk)) {
            const QSize px = desk.screenDevicePixels();
            cv::complain(QCoreApplication::translate("cv::CommandLine", "the screen (%1 x %2 pixels) is too low for the editor: it needs 590 "
                                                     "pixels or more")
                             .arg(px.width())
                             .arg(px.height()));
            return 1;
        }
        return 0;
    }
    return app->exec();
}
