#include "doctorrun.h"

#include "core/command.h"
#include "core/refusal.h"
#include "core/shown.h"

#include "model/check/common.h"
#include "model/check/readstop.h"
#include "model/commandtarget.h"
#include "model/layout.h"
#include "model/menufile/menufile.h"

#include <QDir>

#include <dirent.h>

namespace cv::check {

namespace {
constexpr QSize kSmallScreen(1024, 768);
}

const Bitmap &Doctor::bitmap(const std::string &raw)
{
    // By the name as written: two files whose names differ only in case
    // are two bitmaps.
    auto it = m_bitmaps.find(raw);
    if (it != m_bitmaps.end())
        return it->second;
    Bitmap b;
    if (core::isBareName(raw))
        b.disk = m_dirs.find(m_dir, decode1252(QByteArray::fromStdString(raw)));
    if (!b.disk.isEmpty()) {
        // Decoded as the canvas and the player decode it, so that what
        // passes here shows there; the verdict, the size and the notes on
        // how it looks are kept, not the picture.
        b.probe = probeBitmap(m_dir + QLatin1Char('/') + b.disk);
        b.probe.image = QImage();
    }
    return m_bitmaps.emplace(raw, std::move(b)).first->second;
}

bool Doctor::checkBitmap(const QString &file, int line, int button, const std::string &raw, QSize *size)
{
    const auto what = [button] { return QString::fromStdString(core::bitmapRole(button)); };
    const auto name = [&raw] { return decode1252(QByteArray::fromStdString(raw)); };
    // What keeps the menu from showing it, in the words every front end
    // refuses the menu with (names in UTF-8 there).
    const auto refuse = [&](const core::BitmapCheck &c, const QString &shown) {
        error(file, line,
              QString::fromStdString(core::bitmapRefusal(button, name().toStdString(), c, shown.toStdString())));
        return false;
    };
    const core::BitmapCheck missing = core::bitmapFileProblem(core::FileProblem::Missing);
    if (raw.empty() || !core::isBareName(raw))
        return refuse(missing, QString());
    const Bitmap &b = bitmap(raw);
    if (b.disk.isEmpty())
        return refuse(missing, QString());
    if (!b.probe.ok())
        return refuse(b.probe.coreCheck(), b.disk);
    // Where the menu shows the picture otherwise than its file may look in
    // the author's painting program (an alpha channel, pixels left undrawn).
    for (const QString &note : b.probe.notes(b.disk))
        warning(file, line, QStringLiteral("the %1 %2").arg(what(), note));
    // A background larger than the smallest screen still in use does not
    // fit there without being scaled down.
    if (button < 0 && (b.probe.size.width() > kSmallScreen.width() || b.probe.size.height() > kSmallScreen.height()))
        warning(file, line,
                QStringLiteral("the %1 %2 is %3 x %4 pixels, larger than a %5 x %6 screen: there the menu "
                               "does not fit as drawn")
                    .arg(what(), quoted(name()))
                    .arg(b.probe.size.width())
                    .arg(b.probe.size.height())
                    .arg(kSmallScreen.width())
                    .arg(kSmallScreen.height()));
    *size = b.probe.size;
    return true;
}

bool Doctor::resolveOnCd(const QString &cmd, QString *shown, QString *problem)
{
    if (const auto it = m_targets.constFind(cmd); it != m_targets.cend()) {
        *shown = it->shown;
        *problem = it->problem;
        return it->there;
    }
    const bool here = cmd.startsWith(QLatin1Char('%'));
    QString disk;
    PathKinds kinds;
    bool there = findBelow(m_dirs, here ? m_dir : m_cd, cmd.mid(1), shown, &disk, &kinds);
    if (disk.isEmpty())
        return there; // not there: the listings say so again as cheaply, so it is not kept
    const QByteArray &root = here ? m_dirCanonical : m_cdCanonical;
    if (kinds.plain && !root.isEmpty()) {
        // No link on the way: it lies below the root as the listings show
        // it, and is what they say it is.
        if (kinds.last != DT_REG && kinds.last != DT_DIR)
            *problem = SafeFile::reason(SafeFile::Verdict::Special);
    } else {
        *problem = targetProblem(disk, root, here);
    }
    if (!problem->isEmpty())
        there = true;
    m_targets.insert(cmd, Target{there, *shown, *problem});
    return there;
}

void Doctor::checkCommand(const QString &file, int line, int button, const std::string &raw)
{
    if (raw.find("%CD%") != std::string::npos) {
        error(file, line,
              QStringLiteral("button %1: %CD% stands for the CD drive and belongs in the command-line "
                             "argument (%CD%:\\dir\\file), not in the command")
                  .arg(button));
        return;
    }
    using F = core::CommandForm::Kind;
    const core::CommandForm form = core::commandForm(raw);
    if (form.kind == F::Address || form.kind == F::Exit)
        return;
    const QString cmd = decode1252(QByteArray::fromStdString(raw));
    if (form.kind == F::SubMenu) {
        if (!form.bare) {
            error(file, line,
                  QStringLiteral("button %1: the sub-menu %2 must be a bare file name, without a path")
                      .arg(button)
                      .arg(quoted(cmd)));
            return;
        }
        const DirListing &l = m_dirs.listing(m_dir);
        const qsizetype entry = l.indexOf(cmd);
        if (entry < 0) {
            error(file, line,
                  QStringLiteral("button %1: the sub-menu %2 is not in the program directory")
                      .arg(button)
                      .arg(quoted(cmd)));
            return;
        }
        // Whether it is a menu is known once every menu file is.
        m_subMenus.append(SubMenu{file, line, button, entry, l.name(entry), m_factsAt});
        return;
    }
    if (form.kind == F::Network) {
        // \\server\share\...: not on the CD but on the network.
        warning(file, line,
                QStringLiteral("button %1: the command %2 is a network path, not a path on the CD: it works "
                               "only where the player's computer can reach that share")
                    .arg(button)
                    .arg(quoted(cmd)));
        return;
    }
    if (form.kind == F::OnCd || form.kind == F::InProgramDir) {
        QString shown, problem;
        const bool there = resolveOnCd(cmd, &shown, &problem);
        if (!problem.isEmpty()) {
            error(file, line,
                  {u"button ", QString::number(button), u": the command \"", cmd, u"\" leads to ",
                   QDir::toNativeSeparators(shown), u", which ", problem});
        } else if (!there) {
            // The most common finding of all: put together where it is kept.
            const bool here = cmd.startsWith(QLatin1Char('%'));
            error(file, line,
                  {u"button ", QString::number(button), u": the command \"", cmd, u"\" leads nowhere: ",
                   QDir::toNativeSeparators(shown),
                   here ? u" is missing from the program directory" : u" is missing below the CD root"});
        }
    }
}

void Doctor::checkArgument(const QString &file, int line, int button, const std::string &raw)
{
    using P = core::ArgumentPart::Kind;
    for (const core::ArgumentPart &p : core::argumentParts(raw)) {
        if (p.kind == P::CdDrive) {
            warning(file, line,
                    QStringLiteral("button %1: %CD% without its colon is the CD's drive letter alone (\"D\" for "
                                   "D:), not a path on the CD: write %CD%:\\dir\\file for one")
                        .arg(button));
            return;
        }
    }
}

void Doctor::checkArea(const QString &file, int line, const QString &what, int l, int t, int r, int b, QSize bg)
{
    if (r < l || b < t) {
        warning(file, line,
                QStringLiteral("%1 is inverted: %2").arg(what,
                    r < l ? QStringLiteral("its right edge (%1) lies left of its left edge (%2)").arg(px(r)).arg(px(l))
                          : QStringLiteral("its bottom edge (%1) lies above its top edge (%2)").arg(px(b)).arg(px(t))));
        return;
    }
    const int w = bg.width() * kTw;
    const int h = bg.height() * kTw;
    if (l >= 0 && t >= 0 && r <= w && b <= h)
        return;
    const bool away = r <= 0 || b <= 0 || l >= w || t >= h;
    warning(file, line,
            QStringLiteral("%1 (%2, %3 to %4, %5) %6 the %7 x %8 background")
                .arg(what)
                .arg(px(l)).arg(px(t)).arg(px(r)).arg(px(b))
                .arg(away ? QStringLiteral("lies outside") : QStringLiteral("extends beyond"))
                .arg(bg.width())
                .arg(bg.height()));
}

MenuFacts Doctor::checkMenu(const QString &file, const IniFile &ini, std::string_view data)
{
    MenuFacts facts;
    facts.file = file;
    if (ini.open != SafeFile::Verdict::Ok) {
        error(file, 1, QStringLiteral("the menu file %1").arg(SafeFile::reason(ini.open, kMaxMenuFileBytes)));
        return facts;
    }
    // The shared reader, as the editor's read runs it; the menu's texts
    // stay bytes of the file until a finding names them.
    core::Menu &m = m_menu;
    const core::ReadResult r = core::readMenu(m, data, kTw, m_format);
    if (!r.complete) {
        const Finding f = stopFinding(file, data, r, m_format);
        m_out.add(f.file, f.line, f.severity, f.text);
    }

    QSize bg;
    bool haveBg = false;
    std::string_view line;
    std::size_t pos = 0;
    int lineNo = 0;
    while (lineNo < 4 && core::nextLine(data, pos, &line))
        ++lineNo;
    if (lineNo == 4) {
        m_name.assign(line);
        haveBg = checkBitmap(file, 4, -1, m_name, &bg);
    }

    QList<QSize> sizes;
    for (int i = 0; i < r.buttonsRead; ++i) {
        const core::Button &b = m.buttons[size_t(i)];
        const int first = core::recordLine(i);
        QSize size;
        const bool ok = checkBitmap(file, first, i, b.ButtImage, &size);
        sizes << (ok ? size : kDefaultPicture);
        checkCommand(file, first + 1, i, b.ButtCmd);
    }

    // Values the menu does not show as written: what it shows instead. Of
    // a read that stopped, only the values it took are the file's.
    for (const core::NotShown &n : core::notShown(m, r.buttonsRead)) {
        if (n.line <= core::kFixedLines && !r.took(n.line))
            continue;
        warning(file, n.line, QString::fromStdString(n.text));
    }
    for (int i = 0; i < r.buttonsRead; ++i)
        checkArgument(file, core::recordLine(i, 4), i, m.buttons[size_t(i)].ButtArg);

    // Positions are only what the file says when it was read whole.
    if (r.complete && haveBg) {
        // The buttons stand where the menu shows them.
        std::vector<core::Size> px;
        for (const QSize &sz : std::as_const(sizes))
            px.push_back({sz.width(), sz.height()});
        const core::ShownMenu shown = core::showMenu(m, {bg.width(), bg.height()}, px, {bg.width(), bg.height()}, kTw);
        for (int i = 0; i < int(shown.buttons.size()); ++i) {
            const core::Edges &e = shown.buttons[size_t(i)].rect;
            checkArea(file, core::recordLine(i), QStringLiteral("button %1").arg(i), e.L * kTw,
                      e.T * kTw, e.R * kTw, e.B * kTw, bg);
        }
        checkArea(file, 24, QStringLiteral("the text area"), m.FTX1, m.FTY1, m.FTX2, m.FTY2, bg);
        checkArea(file, 12, QStringLiteral("the control area"), m.MNX1, m.MNY1, m.MNX2, m.MNY2, bg);
    }
    return facts;
}

} // namespace cv::check
