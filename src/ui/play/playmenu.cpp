#include "playmenu.h"

#include "document/editor.h"
#include "model/doctor.h"
#include "platform/desktop.h"

namespace cv {

namespace {

// The desktop the menu is read through: the program directory's files as
// the editor reads them, its messages kept instead of shown in boxes,
// nothing opened.
class ReaderDesktop : public Desktop {
public:
    explicit ReaderDesktop(const Desktop &outer) : m_outer(outer) { setProgramDir(outer.programDir()); }
    int messageBox(QWidget *, const QString &text, int, const QString &) override
    {
        QString one = text;
        one.replace(QLatin1String("\r\n"), QLatin1String(" "));
        one.replace(QLatin1Char('\r'), QLatin1Char(' '));
        messages << one;
        return AnsOk;
    }
    QString inputBox(QWidget *, const QString &, const QString &, const QString &) override { return {}; }
    void beep() override {}
    void openDocument(const QString &) override {}
    void openAddress(const QString &) override {}
    void yield() override {}
    QSize screenPixels() const override { return m_outer.screenPixels(); }
    int twipsPerPixel() const override { return m_outer.twipsPerPixel(); }
    bool anotherInstanceRunning() override { return false; }

    QStringList messages;

private:
    const Desktop &m_outer;
};

} // namespace

PlayMenu readMenuForPlay(const Desktop &desk, const QString &name, int twipp)
{
    PlayMenu out;
    const QString why = menuFileProblem(desk.programDir(), name);
    if (why == kMenuNotInProgramDir) {
        out.problem = QString::fromUtf8(core::menuNotFound(name.toStdString()));
        return out;
    }
    if (!why.isEmpty()) {
        out.problem = QStringLiteral("The menu \"%1\" %2").arg(name, why);
        return out;
    }
    ReaderDesktop reader(desk);
    Editor ed(reader);
    ed.doc.AppPath = reader.programDir();
    ed.doc.Twipp = twipp;
    ed.doc.INIFile = name;
    const bool read = ed.readMenuFile();
    ed.doc.busy = false;
    if (!read) {
        out.problem = reader.messages.join(QLatin1Char(' '));
        return out;
    }
    // What the read stopped at: the menu would be shown half read.
    if (const auto stop = readProblem(ed.doc.INIFile, ed.doc.diskText)) {
        out.problem = formatFinding(*stop, ed.doc.INIFile);
        return out;
    }
    // The read's words about pictures are left to the window, which says
    // why each picture it cannot show is refused.
    out.ok = true;
    out.menu = ed.menu;
    out.disk = ed.doc.INIFile;
    return out;
}

} // namespace cv
