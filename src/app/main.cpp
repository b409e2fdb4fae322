#include "app/cli.h"
#include "app/editor.h"
#include "app/render.h"
#include "platform/qtdesktop.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <cstring>

namespace {

// Commands that never open a window run on a core application.
bool wantsHeadless(int argc, char **argv)
{
    static const char *const kNoWindow[] = {"--dump", "--help", "-h", "--help-all", "--version", "-v"};
    for (int i = 1; i < argc; ++i) {
        for (const char *opt : kNoWindow) {
            if (std::strcmp(argv[i], opt) == 0)
                return true;
        }
    }
    return false;
}

// The menu picture needs widgets but no screen: without a platform of
// its own choosing it draws offscreen.
void renderOffscreen(int argc, char **argv)
{
    bool render = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0)
            return;
        if (std::strcmp(argv[i], "--render") == 0 || std::strncmp(argv[i], "--render=", 9) == 0)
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
    p.addOption({QStringLiteral("render"),
                 QStringLiteral("Draw the menu NAME of the program directory as it is laid out into "
                                "the PNG file given as the argument, and exit."),
                 QStringLiteral("NAME")});
    p.addPositionalArgument(QStringLiteral("menu"),
                            QStringLiteral("Menu file to open; only its bare name is used."),
                            QStringLiteral("[menu]"));
}

} // namespace

int main(int argc, char **argv)
{
    const bool headless = wantsHeadless(argc, argv);
    renderOffscreen(argc, argv);
    std::unique_ptr<QCoreApplication> app;
    if (headless)
        app = std::make_unique<QCoreApplication>(argc, argv);
    else
        app = std::make_unique<QApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("cvmenued"));
    QCoreApplication::setApplicationVersion(
        QStringLiteral("%1.%2.%3").arg(cv::kVerMajor).arg(cv::kVerMinor).arg(cv::kVerRevision));

    QCommandLineParser parser;
    describe(parser);
    parser.process(*app);

    QString dir = parser.isSet(QStringLiteral("dir")) ? parser.value(QStringLiteral("dir"))
                                                       : QCoreApplication::applicationDirPath();
    dir = QDir(dir).absolutePath();

    cv::QtDesktop desk;
    desk.setProgramDir(dir);

    if (parser.isSet(QStringLiteral("dump")))
        return cv::runDump(desk, parser.value(QStringLiteral("dump")));

    if (parser.isSet(QStringLiteral("render"))) {
        const QStringList args = parser.positionalArguments();
        if (args.size() != 1) {
            std::fprintf(stderr, "usage: cvmenued --render NAME OUT.png [--dir DIR]\n");
            return 2;
        }
        return cv::runRender(dir, parser.value(QStringLiteral("render")), args.first());
    }

    QApplication::setApplicationDisplayName(cv::kAppTitle);
    cv::Editor editor(desk);
    cv::StartOptions opt;
    opt.programDir = dir;
    opt.commandLine = parser.positionalArguments().join(QLatin1Char(' '));
    if (!editor.startup(opt))
        return 0;
    return app->exec();
}
