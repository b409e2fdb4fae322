#include "doctorrun.h"

#include "model/cdimage.h"
#include "model/check/common.h"
#include "model/commandtarget.h"
#include "model/doctor.h"
#include "model/menufile/menufile.h"
#include "model/wholefile.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <deque>

#include <fcntl.h>
#include <unistd.h>

namespace cv::check {

Doctor::Doctor(const QString &programDir, const QString &cdRoot, const QLocale &loc)
    : m_dir(programDir), m_cd(cdRoot.isEmpty() ? programDir : cdRoot), m_loc(loc),
      m_format(numberFormatOf(loc))
{
}

FindingList Doctor::run()
{
    m_cdCanonical = canonicalPath(m_cd);
    m_dirCanonical = canonicalPath(m_dir);
    checkNames();
    checkLeftovers();
    checkStartupPath();
    // Each menu is checked as it is found, its bytes kept only meanwhile.
    // Whether a sub-menu it opens is a menu is known once every "*.INI"
    // file has been looked at, so those findings come after.
    QList<MenuFacts> facts;
    // The menu files are opened from the directory itself: one name to
    // look up for each, not the whole path.
    m_dirFd = ::open(QFile::encodeName(m_dir).constData(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
    std::string data; // the bytes of the menu being checked
    const DirListing &listing = m_dirs.listing(m_dir);
    for (const qsizetype entry : iniFiles()) {
        const QString e = listing.name(entry);
        IniFile &looked = lookAtIni(entry, e, &data);
        if (!looked.menu)
            continue;
        looked.facts = int(facts.size());
        const IniFile ini = looked;
        m_factsAt = facts.size();
        facts.append(checkMenu(e, ini, data));
    }
    if (m_dirFd >= 0)
        ::close(m_dirFd);
    m_dirFd = -1;
    checkSubMenus(facts);
    checkReach(facts);
    m_out.sort();
    return std::move(m_out);
}

void Doctor::add(const QString &file, int line, Finding::Severity sev, const QString &text)
{
    m_out.add(file, std::max(1, line), sev, text);
}

void Doctor::error(const QString &file, int line, const QString &text)
{
    add(file, line, Finding::Severity::Error, text);
}

void Doctor::error(const QString &file, int line, std::initializer_list<QStringView> pieces)
{
    m_out.add(file, std::max(1, line), Finding::Severity::Error, pieces);
}

void Doctor::warning(const QString &file, int line, const QString &text)
{
    add(file, line, Finding::Severity::Warning, text);
}

void Doctor::checkNames()
{
    const DirListing &l = m_dirs.listing(m_dir);
    for (qsizetype i = 0; i < l.size(); ++i) {
        if (!l.isText(i)) {
            error(escapedName(rawBytes(l, i)), 1,
                  QStringLiteral("the file name is not UTF-8 text: this file is not checked, and the CD image "
                                 "is not made while it is there; rename it"));
        } else if (l.hasControl(i)) {
            error(escapedName(rawBytes(l, i)), 1,
                  QStringLiteral("the file name holds a line break or another control character: this file is "
                                 "not checked, and the CD image is not made while it is there; rename it"));
        }
    }
}

QByteArray Doctor::rawBytes(const DirListing &l, qsizetype i)
{
    const std::string_view r = l.raw(i);
    return QByteArray(r.data(), qsizetype(r.size()));
}

void Doctor::checkLeftovers()
{
    const DirListing &l = m_dirs.listing(m_dir);
    for (qsizetype i = 0; i < l.size(); ++i) {
        // Such a name begins with a dot and holds the mark: only those
        // are asked the whole question.
        const std::string_view r = l.raw(i);
        if (r.empty() || r.front() != '.' || r.find(".cvsave-") == std::string_view::npos || !l.isText(i)
            || l.hasControl(i))
            continue;
        const QString e = l.name(i);
        if (isSaveLeftover(e))
            warning(e, 1, QStringLiteral("a temporary file left by a save that did not finish: it is no menu "
                                         "and is left out of the CD image; the editor removes it when it "
                                         "next starts"));
    }
}

void Doctor::checkStartupPath()
{
    const QByteArray root = m_cdCanonical.endsWith('/') ? m_cdCanonical : m_cdCanonical + '/';
    if (m_cdCanonical.isEmpty() || !m_dirCanonical.startsWith(root))
        return; // the root itself, or outside it (which the image refuses)
    // A start-up file the CD root or the program directory brings is the
    // author's own and is kept as it is.
    const QString startupFile = QStringLiteral("autorun.inf");
    if (!m_dirs.find(m_cd, startupFile).isEmpty() || !m_dirs.find(m_dir, startupFile).isEmpty())
        return;
    const QString onCd = QFile::decodeName(m_dirCanonical.mid(root.size())).replace(QLatin1Char('/'), QLatin1Char('\\'));
    const StartupPath fit = startupPathFit(onCd);
    if (fit == StartupPath::Ascii)
        return;
    const QString start = m_dirs.find(m_dir, kStartMenu);
    const QString file = start.isEmpty() ? kStartMenu : start;
    if (fit == StartupPath::Western)
        warning(file, 1,
                QStringLiteral("the program directory %1 holds letters outside ASCII: the CD's autorun.inf names "
                               "the player by this path in the Western code page (Windows-1252), which Windows "
                               "of another language reads as other letters, so there the CD may not start its "
                               "menu by itself; a name of ASCII letters starts it on every Windows")
                    .arg(quoted(onCd)));
    else
        warning(file, 1,
                QStringLiteral("the program directory %1 holds letters that the CD's autorun.inf cannot hold (it "
                               "is written in the Western code page, Windows-1252), so the CD image gets no "
                               "autorun.inf and the CD does not start its menu by itself; a name of ASCII "
                               "letters starts it on every Windows")
                    .arg(quoted(onCd)));
}

std::vector<qsizetype> Doctor::iniFiles()
{
    const DirListing &l = m_dirs.listing(m_dir);
    std::vector<qsizetype> at;
    for (qsizetype i = 0; i < l.size(); ++i) {
        // A name the check cannot show on one line, or read the file
        // by, is a finding of its own (checkNames).
        if (l.endsWithNoCase(i, ".ini") && l.isText(i) && !l.hasControl(i))
            at.push_back(i);
    }
    // In the order of the findings (regardless of case; names that differ
    // only in case by their code units), so that they need little sorting.
    // Two ASCII names are compared as bytes, their letters made small once,
    // which gives that order too.
    struct Key {
        qsizetype entry;
        size_t at, len; // of the small form in `small`; npos: not ASCII
    };
    std::string small;
    std::vector<Key> keys;
    keys.reserve(at.size());
    for (const qsizetype i : at) {
        const std::string_view r = l.raw(i);
        if (std::all_of(r.begin(), r.end(), [](char c) { return uchar(c) < 0x80; })) {
            keys.push_back(Key{i, small.size(), r.size()});
            for (const char c : r)
                small += c >= 'A' && c <= 'Z' ? char(c + 32) : c;
        } else {
            keys.push_back(Key{i, std::string::npos, 0});
        }
    }
    std::sort(keys.begin(), keys.end(), [&l, &small](const Key &a, const Key &b) {
        if (a.at != std::string::npos && b.at != std::string::npos) {
            const int c = std::string_view(small).substr(a.at, a.len).compare(std::string_view(small).substr(b.at, b.len));
            return c != 0 ? c < 0 : l.raw(a.entry) < l.raw(b.entry);
        }
        const QString x = l.name(a.entry), y = l.name(b.entry);
        const int c = x.compare(y, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : x < y;
    });
    for (size_t k = 0; k < keys.size(); ++k)
        at[k] = keys[k].entry;
    m_inis.assign(size_t(l.size()), IniFile());
    return at;
}

IniFile &Doctor::lookAtIni(qsizetype entry, const QString &e, std::string *data)
{
    IniFile &ini = m_inis[size_t(entry)];
    ini.looked = true;
    // Opened by its name in the directory, its path made only for a link.
    // The name's bytes are the listing's own.
    const QString path = m_dirFd >= 0 ? QString() : m_dir + QLatin1Char('/') + e;
    if (m_dirFd >= 0)
        m_nameBytes.assign(m_dirs.listing(m_dir).raw(entry));
    else
        m_nameBytes = QFile::encodeName(path).toStdString();
    const int fd = SafeFile::openDescriptor(m_dirFd >= 0 ? m_dirFd : AT_FDCWD, m_nameBytes.c_str(), path, -1, m_dir,
                                            &ini.open, &ini.size);
    if (fd < 0)
        return ini;
    // The first bytes say whether it is a menu (a file that cannot be
    // read at all is none); most menus are read whole with them.
    const qint64 bound = kMaxMenuFileBytes + 1;
    data->resize(size_t(std::clamp<qint64>(ini.size + 1, 64, 65536)));
    // Reading stops at the size the file had when it was opened: one read
    // for most menus. A file that grew before that read fills the room
    // given (one byte more) and is read on below.
    qint64 got = readUpTo(fd, data, 0, qint64(data->size()), ini.size);
    ini.menu = got > 0 && core::isMenuHeader(std::string_view(data->data(), size_t(std::min<qint64>(got, 64))));
    if (ini.menu && ini.size > kMaxMenuFileBytes) {
        ini.open = SafeFile::Verdict::TooLarge;
    } else if (ini.menu) {
        // A file that grew since is read on, up to the bound.
        while (got == qint64(data->size()) && got < bound) {
            data->resize(size_t(std::min<qint64>(bound, 2 * got)));
            const qint64 more = readUpTo(fd, data, got, qint64(data->size()));
            if (more < 0) {
                got = -1;
                break;
            }
            got = more;
        }
        if (got < 0)
            ini.open = SafeFile::Verdict::Unreadable;
        else
            data->resize(size_t(got));
    }
    ::close(fd);
    return ini;
}

qint64 Doctor::readUpTo(int fd, std::string *buf, qint64 from, qint64 to, qint64 whole)
{
    while (from < to && from != whole) {
        const ssize_t n = ::read(fd, buf->data() + from, size_t(to - from));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        from += n;
    }
    return from;
}

void Doctor::checkSubMenus(QList<MenuFacts> &facts)
{
    for (const SubMenu &s : std::as_const(m_subMenus)) {
        const IniFile *ini = iniAt(s.entry);
        // Mostly a menu that was read.
        if (ini && ini->menu && ini->open == SafeFile::Verdict::Ok) {
            facts[s.facts].links.push_back(ini->facts);
            continue;
        }
        const QString problem = menuProblem(s.entry, s.disk);
        if (!problem.isEmpty())
            error(s.file, s.line,
                  QStringLiteral("button %1: the sub-menu %2 %3").arg(s.button).arg(quoted(s.disk), problem));
        else if (ini && ini->facts >= 0)
            facts[s.facts].links.push_back(ini->facts);
    }
    m_subMenus.clear();
}

const IniFile *Doctor::iniAt(qsizetype entry) const
{
    return entry >= 0 && size_t(entry) < m_inis.size() && m_inis[size_t(entry)].looked ? &m_inis[size_t(entry)]
                                                                                       : nullptr;
}

QString Doctor::menuProblem(qsizetype entry, const QString &disk) const
{
    const IniFile *it = iniAt(entry);
    if (!it) {
        // Not among the "*.INI" files looked at: say first what keeps
        // it from being opened at all.
        SafeFile f;
        if (!f.open(m_dir + QLatin1Char('/') + disk, -1, m_dir))
            return SafeFile::reason(f.verdict());
    } else if (it->open != SafeFile::Verdict::Ok && !(it->menu && it->open == SafeFile::Verdict::TooLarge)) {
        // A menu too large to check is still one that the editor reads
        // (its first part); its own finding says so.
        return SafeFile::reason(it->open, kMaxMenuFileBytes);
    }
    if (!it || !it->menu)
        return notAMenu();
    return QString();
}

void Doctor::checkReach(const QList<MenuFacts> &facts)
{
    // The start menu is the file the player plays: the one the directory
    // lookup finds for the start menu's name, whichever else differs from
    // it only in case.
    QString start;
    int startAt = -1;
    {
        const DirListing &l = m_dirs.listing(m_dir);
        const qsizetype entry = l.indexOf(kStartMenu);
        const QString found = entry < 0 ? QString() : l.name(entry);
        for (qsizetype i = 0; i < facts.size() && !found.isEmpty(); ++i) {
            if (facts.at(i).file == found) {
                start = found;
                startAt = int(i);
                break;
            }
        }
    }
    if (start.isEmpty()) {
        // Without a start menu the CD shows nothing at all.
        const DirListing &l = m_dirs.listing(m_dir);
        const qsizetype entry = l.indexOf(kStartMenu);
        const QString disk = entry < 0 ? QString() : l.name(entry);
        error(disk.isEmpty() ? kStartMenu : disk, 1,
              disk.isEmpty() ? QStringLiteral("the start menu is missing from the program directory")
                             : QStringLiteral("the start menu %1 %2").arg(quoted(disk), menuProblem(entry, disk)));
        return;
    }
    std::vector<bool> seen(size_t(facts.size()));
    seen[size_t(startAt)] = true;
    std::deque<int> todo{startAt};
    while (!todo.empty()) {
        const int cur = todo.front();
        todo.pop_front();
        for (const int next : facts.at(cur).links) {
            if (!seen[size_t(next)]) {
                seen[size_t(next)] = true;
                todo.push_back(next);
            }
        }
    }
    for (qsizetype i = 0; i < facts.size(); ++i) {
        const MenuFacts &mf = facts.at(i);
        if (!seen[size_t(i)]) {
            warning(mf.file, 1,
                    QStringLiteral("no button leads to this menu: it cannot be reached from %1").arg(start));
        }
    }
}

} // namespace cv::check
