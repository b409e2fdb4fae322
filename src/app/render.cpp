#include "render.h"

#include "document/editor.h"
#include "app/consoledesktop.h"
#include "ui/canvas/form1.h"

#include <QImage>

#include <cstdio>

namespace cv {

namespace {

// The offscreen platform cannot raise windows and says so whenever the
// canvas is shown; nothing is shown here, so that notice is not passed on.
QtMessageHandler g_previousHandler = nullptr;
void quietHandler(QtMsgType type, const QMessageLogContext &ctx, const QString &msg)
{
    if (type == QtWarningMsg && msg.startsWith(QLatin1String("This plugin does not support")))
        return;
    if (g_previousHandler)
        g_previousHandler(type, ctx, msg);
}

} // namespace

int runRender(const QString &dir, const QString &name, const QString &outPng)
{
    g_previousHandler = qInstallMessageHandler(quietHandler);
    ConsoleDesktop desk;
    desk.setProgramDir(dir);
    Editor ed(desk);
    ed.doc.AppPath = desk.programDir();
    ed.doc.Twipp = desk.twipsPerPixel();
    ed.doc.INIFile = name;
    Form1 canvas(ed);
    ed.form1 = &canvas;
    const bool read = ed.readMenuFile();
    ed.doc.busy = false;
    if (!read) {
        ed.form1 = nullptr;
        return 1;
    }
    ed.doc.NoImage = true;
    canvas.GoForIt3();
    canvas.showDefaultText();
    const QImage img = canvas.renderMenu();
    ed.form1 = nullptr;
    if (img.isNull() || !img.save(outPng, "PNG")) {
        std::fprintf(stderr, "Could not write %s\n", qPrintable(outPng));
        return 1;
    }
    return 0;
}

} // namespace cv
