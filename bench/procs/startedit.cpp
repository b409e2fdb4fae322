// The editor's own start-up as the program runs it (the real desktop, the
// program directory given), ended once both its windows have painted.

#include "readymark.h"

#include "app/startup.h"
#include "document/editor.h"
#include "platform/qtdesktop.h"
#include "ui/canvas/form1.h"
#include "ui/settings/form2.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: cvstartedit DIR\n");
        return 2;
    }
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("cvmenued"));
    const QString dir = QString::fromLocal8Bit(argv[1]);
    cv::QtDesktop desk;
    desk.setProgramDir(dir);
    cv::Editor editor(desk);
    cv::StartOptions opt;
    opt.programDir = dir;
    // The filter sees the paints from the first shown window on.
    cvbench::ReadyMark mark;
    QTimer::singleShot(10000, [] { std::_Exit(3); });
    if (!cv::startup(editor, opt))
        return 1;
    mark.expect({editor.form1, editor.form2});
    return app.exec();
}
