#include "headlessmenu.h"

#include "model/bitmapprobe.h"
#include "model/check/finding.h"
#include "model/doctor.h"
#include "model/safefile.h"
#include "platform/desktop.h"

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

HeadlessMenu::HeadlessMenu(Desktop &d, const QString &name, const std::function<bool(const QString &)> &said)
    : desk(d), ed(d), canvas(ed)
{
    if (!g_previousHandler)
        g_previousHandler = qInstallMessageHandler(quietHandler);
    // Laid out and drawn, never shown on a screen.
    canvas.setAttribute(Qt::WA_DontShowOnScreen);
    ed.doc.AppPath = desk.programDir();
    ed.doc.Twipp = desk.twipsPerPixel();
    ed.doc.INIFile = name;
    ed.form1 = &canvas;
    const bool read = ed.readMenuFile();
    ed.doc.busy = false;
    if (!read)
        return;
    // A menu read only in part is not the menu the disc shows (the player
    // refuses it): nothing is drawn of it, and the check's words say why.
    if (const auto stop = readProblem(ed.doc.INIFile, ed.doc.diskText)) {
        desk.messageBox(nullptr, formatFinding(*stop, ed.doc.INIFile), MsgExclamation, QString());
        return;
    }
    ed.doc.NoImage = true;
    canvas.GoForIt3();
    canvas.showDefaultText();
    if (!canvas.showsBackground()) {
        // The menu is refused as the player refuses it, in the check's
        // words at the background's line; nothing is drawn of it.
        const QString &bg = ed.menu.background;
        const QString disk = Desktop::isBareName(bg) ? desk.lookup(bg) : QString();
        const QString shown = disk.isEmpty() ? bg : disk;
        const QString words = bitmapRefusalText(-1, bg, shown, desk.pathOf(shown));
        desk.messageBox(nullptr,
                        formatFinding(Finding{ed.doc.INIFile, core::kLineBackground, Finding::Severity::Error,
                                              escapedText(words)},
                                      ed.doc.INIFile),
                        MsgExclamation, QString());
        return;
    }
    // A picture is only the menu when every bitmap of it is drawn: a refused
    // one (its message is out already) fails the whole run instead of
    // drawing stand-ins.
    bool failed = false;
    for (const QString &problem : canvas.pictureProblems()) {
        if (!said || !said(problem))
            desk.messageBox(nullptr, problem, MsgExclamation, QString());
        failed = true;
    }
    // A button bitmap that is there but refused (a pipe, a link out of the
    // directory) is not found by the read's lookups, which only said "image
    // not found"; the drawing fails on it as on any other refused bitmap,
    // with the words the menu check uses.
    for (int i = 0; i < ed.menu.buttonCount; ++i) {
        const QString &image = ed.menu.buttons[i].ButtImage;
        if (image.isEmpty() || !Desktop::isBareName(image) || !desk.lookup(image).isEmpty())
            continue;
        const BitmapProbe why = probeBitmap(desk.pathOf(image), ProbeDepth::Header);
        if (why.ok() || why.open == SafeFile::Verdict::Missing)
            continue;
        desk.messageBox(nullptr, why.message(image), MsgExclamation, QString());
        failed = true;
    }
    m_ok = !failed;
}

HeadlessMenu::~HeadlessMenu()
{
    ed.form1 = nullptr;
}

} // namespace cv
