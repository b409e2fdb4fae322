// Child process of the save tests.
//
//   cvsavehelper DIR NAME
//     saves the small and the large menu in turn into NAME in DIR, for
//     ever, through the editor's own save; prints "small" or "large" after
//     each save, naming the menu now in the file.
//
//   cvsavehelper --change DIR
//     starts the editor on DIR, changes the menu's caption to "Changed by
//     the helper" without saving, prints "changed" and runs until killed
//     (its recovery copy is kept meanwhile).
//
//   cvsavehelper --once DIR [--nobody] [--fsize BYTES] [--menu small|large]
//                [--name MENU] save|saveas NEWNAME
//     starts the editor on DIR (reading MENU, by default the default
//     menu), puts the small or the large menu in, and saves once, with
//     Save or with Save As to NEWNAME. --nobody first drops to the user
//     nobody when running as root; --fsize limits the size of the files
//     the process may write (SIGXFSZ ignored, so the kernel refuses the
//     write itself). Prints "saved 0|1", "dirty 0|1", "box TEXT" (the
//     menu-file box afterwards) and one "message TEXT" line per message,
//     with "\r" written as the two characters \ and r.

#include "app/startup.h"
#include "document/editor.h"
#include "platform/fakedesktop.h"
#include "savemenus.h"
#include "ui/settings/form2.h"

#include <QApplication>
#include <QComboBox>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

int forEver(const char *dir, const char *name)
{
    cv::FakeDesktop desk;
    desk.setProgramDir(QString::fromLocal8Bit(dir));
    cv::Editor ed(desk);
    ed.doc.INIFile = QString::fromLocal8Bit(name);
    for (unsigned long i = 0;; ++i) {
        ed.menu = i % 2 ? cvtest::smallMenu() : cvtest::largeMenu();
        if (!ed.saveMenu()) {
            std::fprintf(stderr, "cvsavehelper: save failed\n");
            return 1;
        }
        desk.clear();
        std::printf(i % 2 ? "small\n" : "large\n");
        std::fflush(stdout);
    }
}

bool dropToNobody()
{
    if (::geteuid() != 0)
        return true;
    const passwd *pw = ::getpwnam("nobody");
    if (!pw)
        return false;
    return ::setgroups(0, nullptr) == 0 && ::setgid(pw->pw_gid) == 0 && ::setuid(pw->pw_uid) == 0;
}

} // namespace

int changeAndWait(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("cvmenued"));
    cv::FakeDesktop desk;
    cv::Editor ed(desk);
    cv::StartOptions opt;
    opt.programDir = QString::fromLocal8Bit(argv[2]);
    if (!cv::startup(ed, opt)) {
        std::fprintf(stderr, "cvsavehelper: the editor did not start\n");
        return 3;
    }
    ed.menu.caption = QStringLiteral("Changed by the helper");
    ed.doc.Dirty = true;
    std::printf("changed\n");
    std::fflush(stdout);
    return app.exec();
}

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--change") == 0)
        return changeAndWait(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--once") != 0) {
        QCoreApplication app(argc, argv);
        return forEver(argv[1], argv[2]);
    }
    if (argc < 4 || std::strcmp(argv[1], "--once") != 0) {
        std::fprintf(stderr, "usage: cvsavehelper DIR NAME | --once DIR [options] save|saveas NEWNAME\n");
        return 2;
    }
    const char *dir = argv[2];
    bool nobody = false;
    long long fsize = -1;
    bool large = false;
    QString menuName, command, newName;
    for (int i = 3; i < argc; ++i) {
        const char *a = argv[i];
        if (std::strcmp(a, "--nobody") == 0)
            nobody = true;
        else if (std::strcmp(a, "--fsize") == 0 && i + 1 < argc)
            fsize = std::atoll(argv[++i]);
        else if (std::strcmp(a, "--menu") == 0 && i + 1 < argc)
            large = std::strcmp(argv[++i], "large") == 0;
        else if (std::strcmp(a, "--name") == 0 && i + 1 < argc)
            menuName = QString::fromLocal8Bit(argv[++i]);
        else if (command.isEmpty())
            command = QString::fromLocal8Bit(a);
        else
            newName = QString::fromLocal8Bit(a);
    }
    if (nobody && !dropToNobody()) {
        std::fprintf(stderr, "cvsavehelper: cannot become nobody\n");
        return 3;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    cv::FakeDesktop desk;
    cv::Editor ed(desk);
    cv::StartOptions opt;
    opt.programDir = QString::fromLocal8Bit(dir);
    opt.commandLine = menuName;
    if (!cv::startup(ed, opt)) {
        std::fprintf(stderr, "cvsavehelper: the editor did not start\n");
        return 3;
    }
    desk.clear();
    ed.menu = large ? cvtest::largeMenu() : cvtest::smallMenu();
    ed.menu.caption = QStringLiteral("Saved by the helper");
    ed.doc.Dirty = true;

    if (fsize >= 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit lim{rlim_t(fsize), rlim_t(fsize)};
        if (::setrlimit(RLIMIT_FSIZE, &lim) != 0) {
            std::perror("cvsavehelper: setrlimit");
            return 3;
        }
    }
    bool saved = false;
    if (command == QLatin1String("saveas")) {
        desk.inputs.enqueue(newName);
        ed.saveAs();
        saved = !ed.doc.Dirty;
    } else {
        saved = ed.saveMenu();
    }
    std::printf("saved %d\ndirty %d\nbox %s\n", saved ? 1 : 0, ed.doc.Dirty ? 1 : 0,
                ed.form2->Combo4->currentText().toLocal8Bit().constData());
    for (const QString &t : desk.texts()) {
        QString line = t;
        line.replace(QLatin1Char('\r'), QLatin1String("\\r"));
        std::printf("message %s\n", line.toLocal8Bit().constData());
    }
    std::fflush(stdout);
    return 0;
}
