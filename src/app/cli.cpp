#include "cli.h"

#include "app/consoledesktop.h"
#include "document/editor.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace cv {

QByteArray menuToJson(const Menu &m, const QString &file, int twipp)
{
    QJsonObject o;
    o[QStringLiteral("file")] = file;
    o[QStringLiteral("twipp")] = twipp;
    o[QStringLiteral("caption")] = m.caption;
    o[QStringLiteral("background")] = m.background;
    o[QStringLiteral("position")] = m.position;
    o[QStringLiteral("gap")] = m.gap;
    o[QStringLiteral("anchor")] = QJsonArray{m.anchorLeft, m.anchorTop};
    o[QStringLiteral("orientation")] = m.AlignVal;
    o[QStringLiteral("controlArea")] = QJsonArray{m.MNX1, m.MNY1, m.MNX2, m.MNY2};
    o[QStringLiteral("defaultText")] = m.DefTextStr;
    o[QStringLiteral("fontSize")] = m.fontSize;
    o[QStringLiteral("bold")] = m.bold;
    o[QStringLiteral("italic")] = m.italic;
    o[QStringLiteral("underline")] = m.underline;
    o[QStringLiteral("color")] = QJsonArray{m.MsgC_R, m.MsgC_G, m.MsgC_B};
    o[QStringLiteral("textArea")] = QJsonArray{m.FTX1, m.FTY1, m.FTX2, m.FTY2};
    o[QStringLiteral("entryAnimation")] = m.entryAnim;
    o[QStringLiteral("imageAnimation")] = m.imageAnim;
    o[QStringLiteral("rate")] = m.rate;
    o[QStringLiteral("animateCaption")] = m.animateCaption;
    o[QStringLiteral("buttonCount")] = m.buttonCount;
    QJsonArray buttons;
    for (int i = 0; i < m.buttonCount && i < kMaxButtons; ++i) {
        const ButtonRecord &b = m.buttons[i];
        QJsonObject jb;
        jb[QStringLiteral("image")] = b.ButtImage;
        jb[QStringLiteral("command")] = b.ButtCmd;
        jb[QStringLiteral("exit")] = b.ButtExit;
        jb[QStringLiteral("argument")] = b.ButtArg;
        jb[QStringLiteral("description")] = b.ButtDesc;
        buttons.append(jb);
    }
    o[QStringLiteral("buttons")] = buttons;
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

int runDump(const QString &dir, const QString &name)
{
    ConsoleDesktop desk;
    desk.setProgramDir(dir);
    Editor ed(desk);
    ed.doc.AppPath = desk.programDir();
    ed.doc.Twipp = desk.twipsPerPixel();
    ed.doc.INIFile = name;
    if (!ed.readMenuFile())
        return 1;
    const QByteArray json = menuToJson(ed.menu, desk.lookup(name), ed.doc.Twipp);
    std::fwrite(json.constData(), 1, size_t(json.size()), stdout);
    return 0;
}

} // namespace cv
