/*
 * Draws a menu into a PNG without showing it: a HeadlessMenu reads it and its canvas renders the
 * picture.
 */
#include "render.h"

#include "app/cli.h"
#include "app/consoledesktop.h"
#include "ui/canvas/headlessmenu.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>

namespace cv {

int runRender(const QString &dir, const QString &name, const QString &outPng)
{
    ConsoleDesktop desk;
    desk.setProgramDir(dir);
    desk.setSubject(shownMenuPath(desk, name));
    // The callback holds desk by reference, so desk has to be declared first and outlive m.
    HeadlessMenu m(desk, name, [&desk](const QString &text) { return desk.said(text); });
    if (!m.ok())
        return 1;
    const QImage img = m.canvas.renderMenu();
    // An empty picture and a failed save end alike.
    if (img.isNull() || !img.save(outPng, "PNG")) {
        complain(QCoreApplication::translate("cv::CommandLine", "%1: could not be written").arg(QDir::toNativeSeparators(outPng)));
        return 1;
    }
    return 0;
}

} // namespace cv
