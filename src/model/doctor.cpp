#include "doctor.h"

#include "core/command.h"

#include "model/bitmapprobe.h"
#include "model/layout.h"
#include "model/menu.h"
#include "model/menufile/menufile.h"
#include "model/safefile.h"
#include "model/wholefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QVarLengthArray>
#include <QSize>

#include <algorithm>
#include <cmath>
#include <cerrno>
#include <cstring>
#include <deque>
#include <initializer_list>
#include <unordered_map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <climits>
#include <cstdlib>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cv {

namespace {

// The words after a file's quoted name for a file that is there but is
// no menu.
QString notAMenu()
{
    return QStringLiteral("is not a menu file (its first line does not begin with \"Corvela Graphic\")");
}

// Menus are read as on a 96 dpi screen; every position below is in the
// twips that gives, and shown to the author in pixels.
constexpr int kTw = 15;
constexpr int kFirstRecordLine = 32; // first line of button record 0
constexpr int kRecordLines = 5;
const QSize kDefaultPicture(32, 32); // what a button shows without its bitmap

QString quoted(const QString &s) { return QLatin1Char('"') + s + QLatin1Char('"'); }

// The pieces one after the other, in one string.
QString joined(std::initializer_list<QStringView> pieces)
{
    qsizetype n = 0;
    for (const QStringView p : pieces)
        n += p.size();
    QString out;
    out.reserve(n);
    for (const QStringView p : pieces)
        out.append(p);
    return out;
}

int px(int twips) { return int(std::floor(twips / double(kTw))); }

bool isBare(const QString &name)
{
    return core::isBareName(encode1252(name).toStdString());
}

bool hasControlChar(const QString &name)
{
    return std::any_of(name.cbegin(), name.cend(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
}

// Case-insensitive view of directories, each listed once: a lookup is one
// hash lookup, whatever the number of files. The names are kept as the
// directory gives them, in one block of bytes; a name that is not plain
// ASCII also keeps its decoded and case-folded forms.
class Listing {
    static constexpr size_t kListingChunk = 128 * 1024;

public:
    explicit Listing(const QString &dir)
    {
        // The entries themselves, without a look at each: nothing is opened
        // or followed here.
        const int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return;
        std::unique_ptr<char[]> buf(new char[kListingChunk]);
        for (;;) {
            const ssize_t n = ::getdents64(fd, buf.get(), kListingChunk);
            if (n <= 0)
                break;
            for (ssize_t at = 0; at < n;) {
                const auto *e = reinterpret_cast<const struct dirent64 *>(buf.get() + at);
                at += e->d_reclen;
                const char *nm = e->d_name;
                if (nm[0] == '.' && (nm[1] == 0 || (nm[1] == '.' && nm[2] == 0)))
                    continue;
                add(nm, std::strlen(nm));
            }
        }
        ::close(fd);
        index();
    }

    qsizetype size() const { return qsizetype(m_entries.size()); }
    std::string_view raw(qsizetype i) const
    {
        const Entry &e = m_entries[size_t(i)];
        return std::string_view(m_bytes.data() + e.at, e.len);
    }
    // The name decoded; its bytes are not UTF-8 text when !isText.
    QString name(qsizetype i) const
    {
        const Entry &e = m_entries[size_t(i)];
        if (e.wide < 0)
            return QString::fromLatin1(m_bytes.data() + e.at, qsizetype(e.len));
        return m_wide[size_t(e.wide)].name;
    }
    bool isText(qsizetype i) const { return !(m_entries[size_t(i)].flags & kNotText); }
    // Whether the name ends with the ASCII suffix, regardless of case.
    bool endsWithNoCase(qsizetype i, std::string_view suffix) const
    {
        const Entry &e = m_entries[size_t(i)];
        if (e.wide >= 0)
            return m_wide[size_t(e.wide)].name.endsWith(QLatin1String(suffix.data(), qsizetype(suffix.size())),
                                                        Qt::CaseInsensitive);
        if (e.len < suffix.size())
            return false;
        const char *p = m_bytes.data() + e.at + e.len - suffix.size();
        for (size_t k = 0; k < suffix.size(); ++k) {
            if (lower(uchar(p[k])) != lower(uchar(suffix[k])))
                return false;
        }
        return true;
    }
    bool hasControl(qsizetype i) const { return m_entries[size_t(i)].flags & kControl; }

    // The entry whose name matches regardless of case: the name itself
    // when an entry has exactly that name, else the first by name of those
    // that match. Empty when none does.
    QString find(const QString &name) const
    {
        bool exact = false;
        const int i = findIndex(name, &exact);
        return i < 0 ? QString() : exact ? name : this->name(i);
    }
    QString find(QStringView name) const
    {
        bool exact = false;
        const int i = findIndex(name, &exact);
        return i < 0 ? QString() : exact ? name.toString() : this->name(i);
    }

private:
    // The entry to use for name (see find), or -1; *exact when it has that
    // very name.
    int findIndex(QStringView name, bool *exact) const
    {
        if (m_table.empty())
            return -1;
        const bool ascii = isAscii(name);
        const QString folded = ascii ? QString() : name.toString().toCaseFolded();
        const QStringView key = ascii ? QStringView(name) : QStringView(folded);
        const size_t mask = m_table.size() - 1;
        const quint32 hash = quint32(hashOf(key, ascii));
        for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
            const int i = m_table[slot];
            if (i < 0)
                return -1;
            if (m_entries[size_t(i)].hash != hash || !sameKey(m_entries[size_t(i)], key, ascii))
                continue;
            for (int j = i; j >= 0; j = m_entries[size_t(j)].nextSame) {
                if (equals(j, name)) {
                    *exact = true;
                    return i;
                }
            }
            return i;
        }
    }

    enum : quint8 { kNotText = 1, kControl = 2 };
    struct Entry {
        quint32 at = 0;
        quint32 len = 0;
        qint32 wide = -1;     // index into m_wide for a name that is not ASCII
        qint32 nextSame = -1; // the next entry with the same folded name
        quint32 hash = 0;     // of the folded name
        quint8 flags = 0;
    };
    struct Wide {
        QString name;
        QString folded;
    };

    static bool isAscii(QStringView s)
    {
        return std::all_of(s.begin(), s.end(), [](QChar c) { return c.unicode() < 0x80; });
    }
    static char16_t lower(char16_t c) { return c >= 'A' && c <= 'Z' ? char16_t(c + 32) : c; }

    // Of the folded name: an ASCII key is folded here, unit by unit.
    template <class Units>
    static quint64 hashUnits(const Units &units, qsizetype n, bool fold)
    {
        quint64 h = 1469598103934665603ull;
        for (qsizetype k = 0; k < n; ++k) {
            const char16_t c = fold ? lower(char16_t(units(k))) : char16_t(units(k));
            h = (h ^ c) * 1099511628211ull;
        }
        return h ^ (h >> 29);
    }
    static quint64 hashOf(QStringView key, bool fold)
    {
        return hashUnits([key](qsizetype k) { return key[k].unicode(); }, key.size(), fold);
    }
    quint64 hashOf(const Entry &e) const
    {
        if (e.wide >= 0)
            return hashOf(m_wide[size_t(e.wide)].folded, false);
        const char *p = m_bytes.data() + e.at;
        return hashUnits([p](qsizetype k) { return uchar(p[k]); }, qsizetype(e.len), true);
    }
    bool sameKey(const Entry &e, QStringView key, bool fold) const
    {
        if (e.wide >= 0) {
            const QString &f = m_wide[size_t(e.wide)].folded;
            if (f.size() != key.size())
                return false;
            for (qsizetype k = 0; k < key.size(); ++k) {
                if (f.at(k).unicode() != (fold ? lower(key[k].unicode()) : key[k].unicode()))
                    return false;
            }
            return true;
        }
        if (qsizetype(e.len) != key.size())
            return false;
        const char *p = m_bytes.data() + e.at;
        for (qsizetype k = 0; k < key.size(); ++k) {
            if (lower(uchar(p[k])) != (fold ? lower(key[k].unicode()) : key[k].unicode()))
                return false;
        }
        return true;
    }
    bool sameKey(const Entry &a, const Entry &b) const
    {
        if (a.hash != b.hash)
            return false;
        if (b.wide >= 0)
            return sameKey(a, m_wide[size_t(b.wide)].folded, false);
        if (a.wide >= 0)
            return sameKey(b, m_wide[size_t(a.wide)].folded, false);
        if (a.len != b.len)
            return false;
        const char *p = m_bytes.data() + a.at;
        const char *q = m_bytes.data() + b.at;
        for (quint32 k = 0; k < a.len; ++k) {
            if (lower(uchar(p[k])) != lower(uchar(q[k])))
                return false;
        }
        return true;
    }
    bool equals(int i, QStringView name) const
    {
        const Entry &e = m_entries[size_t(i)];
        if (e.wide >= 0)
            return m_wide[size_t(e.wide)].name == name;
        return QLatin1String(m_bytes.data() + e.at, qsizetype(e.len)) == name;
    }

    void add(const char *nm, size_t len)
    {
        Entry e;
        e.at = quint32(m_bytes.size());
        e.len = quint32(len);
        m_bytes.append(nm, len);
        bool ascii = true;
        for (size_t k = 0; k < len; ++k) {
            const uchar c = uchar(nm[k]);
            if (c >= 0x80)
                ascii = false;
            else if (c < 0x20 || c == 0x7f)
                e.flags |= kControl;
        }
        if (!ascii) {
            Wide w;
            w.name = QFile::decodeName(QByteArray(nm, qsizetype(len)));
            // A name that is not UTF-8 text does not come back from its
            // decoded form: its own bytes are what the finding shows.
            if (QFile::encodeName(w.name) != QByteArray(nm, qsizetype(len)))
                e.flags |= kNotText;
            e.flags = quint8((e.flags & ~kControl) | (hasControlChar(w.name) ? kControl : 0));
            w.folded = w.name.toCaseFolded();
            e.wide = qint32(m_wide.size());
            m_wide.push_back(std::move(w));
        }
        m_entries.push_back(e);
    }

    // One slot for every folded name, holding the first by name of the
    // entries with that name; the others are chained after it.
    void index()
    {
        size_t cap = 16;
        while (cap < m_entries.size() * 2)
            cap *= 2;
        m_table.assign(cap, -1);
        const size_t mask = cap - 1;
        for (size_t i = 0; i < m_entries.size(); ++i) {
            Entry &e = m_entries[i];
            e.hash = quint32(hashOf(e));
            for (size_t slot = e.hash & mask;; slot = (slot + 1) & mask) {
                int &head = m_table[slot];
                if (head < 0) {
                    head = int(i);
                    break;
                }
                if (!sameKey(m_entries[size_t(head)], e))
                    continue;
                if (name(qsizetype(i)) < name(head)) {
                    e.nextSame = head;
                    head = int(i);
                } else {
                    e.nextSame = m_entries[size_t(head)].nextSame;
                    m_entries[size_t(head)].nextSame = int(i);
                }
                break;
            }
        }
    }

    std::string m_bytes;
    std::vector<Entry> m_entries;
    std::vector<Wide> m_wide;
    std::vector<int> m_table;
};

class Dirs {
public:
    // The entry of dir whose name matches regardless of case, or empty. Every
    // kind of entry is found (a pipe, a directory, a broken link), so that
    // what is wrong with it can be said rather than "missing".
    QString find(const QString &dir, const QString &name)
    {
        if (name.isEmpty())
            return QString();
        return listing(dir).find(name);
    }
    QString find(const QString &dir, QStringView name)
    {
        if (name.isEmpty())
            return QString();
        return listing(dir).find(name);
    }

    // Every entry of dir, in the order the directory gives them.
    const Listing &listing(const QString &dir)
    {
        auto it = m_lists.find(dir);
        if (it == m_lists.end())
            it = m_lists.insert(dir, std::make_shared<const Listing>(dir));
        return **it;
    }

private:
    QHash<QString, std::shared_ptr<const Listing>> m_lists;
};

// Looks a path written with "\" (or "/") between its parts up below root,
// each part matched regardless of case; a trailing separator asks for a
// directory. True when it is there; *shown is the path looked for, with
// "/" separators, and *onDisk the path as it is on disk.
bool findBelow(Dirs &dirs, const QString &root, const QString &rest, QString *shown, QString *onDisk = nullptr)
{
    const bool wantDir = rest.endsWith(QLatin1Char('\\')) || rest.endsWith(QLatin1Char('/'));
    QVarLengthArray<QStringView, 8> asWritten;
    QVarLengthArray<QString, 8> asOnDisk;
    const auto join = [](const auto &parts, QString *to) {
        for (qsizetype k = 0; k < parts.size(); ++k) {
            if (k > 0)
                to->append(QLatin1Char('/'));
            to->append(parts[k]);
        }
    };
    bool found = true;
    qsizetype from = 0;
    for (qsizetype i = 0; i <= rest.size(); ++i) {
        if (i < rest.size() && rest.at(i) != QLatin1Char('\\') && rest.at(i) != QLatin1Char('/'))
            continue;
        const QStringView p = QStringView(rest).mid(from, i - from);
        from = i + 1;
        if (p.isEmpty() || p == QLatin1String("."))
            continue;
        if (p == QLatin1String("..")) {
            if (!asOnDisk.isEmpty())
                asOnDisk.removeLast();
            if (!asWritten.isEmpty())
                asWritten.removeLast();
            continue;
        }
        asWritten.append(p);
        if (!found)
            continue;
        QString base = root;
        if (!asOnDisk.isEmpty()) {
            base += QLatin1Char('/');
            join(asOnDisk, &base);
        }
        QString e = dirs.find(base, p);
        if (e.isEmpty())
            found = false;
        else
            asOnDisk.append(std::move(e));
    }
    const auto joined = [&root, &join](const auto &l) {
        if (l.isEmpty())
            return root;
        QString out = root;
        if (!root.endsWith(QLatin1Char('/')))
            out += QLatin1Char('/');
        join(l, &out);
        return out;
    };
    *shown = joined(asWritten);
    if (wantDir)
        shown->append(QLatin1Char('/'));
    if (!found)
        return false;
    const QString disk = joined(asOnDisk);
    if (onDisk)
        *onDisk = disk;
    const QFileInfo fi(disk);
    return wantDir ? fi.isDir() : fi.exists();
}

// A file name as one line of text: bytes that are not printable UTF-8 text
// and the backslash written as escapes (\n, \r, \t, \\, \xHH).
QString escapedName(const QByteArray &raw)
{
    const QString decoded = QString::fromUtf8(raw);
    QString out;
    if (decoded.toUtf8() == raw) {
        for (QChar c : decoded) {
            switch (c.unicode()) {
            case '\n': out += QLatin1String("\\n"); break;
            case '\r': out += QLatin1String("\\r"); break;
            case '\t': out += QLatin1String("\\t"); break;
            case '\\': out += QLatin1String("\\\\"); break;
            default:
                if (c.unicode() < 0x20 || c.unicode() == 0x7f)
                    out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
                else
                    out += c;
            }
        }
        return out;
    }
    for (const char ch : raw) {
        const uchar b = uchar(ch);
        if (b == '\\')
            out += QLatin1String("\\\\");
        else if (b >= 0x20 && b < 0x7f)
            out += QLatin1Char(char(b));
        else
            out += QStringLiteral("\\x%1").arg(b, 2, 16, QLatin1Char('0'));
    }
    return out;
}

QByteArray canonical(const QString &dir)
{
    char buf[PATH_MAX];
    return ::realpath(QFile::encodeName(dir).constData(), buf) ? QByteArray(buf) : QByteArray();
}

// What makes a command's target that is there unusable on the CD: a link
// that leads nowhere or out of the (canonical) root it must stay below, or
// something that is neither a file nor a directory. Empty when it is
// usable. Nothing is opened: a pipe is only looked at.
QString targetProblem(const QString &path, const QByteArray &root, bool here)
{
    char buf[PATH_MAX];
    if (!::realpath(QFile::encodeName(path).constData(), buf))
        return SafeFile::reason(SafeFile::Verdict::LinkBroken);
    const QByteArray real(buf);
    if (root.isEmpty() || (real != root && !real.startsWith(root + '/'))) {
        return here ? SafeFile::reason(SafeFile::Verdict::LinkOut)
                    : QStringLiteral("is a link that leads out of the CD root");
    }
    struct stat st;
    if (::stat(buf, &st) != 0)
        return SafeFile::reason(SafeFile::Verdict::LinkBroken);
    if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
        return SafeFile::reason(SafeFile::Verdict::Special);
    return QString();
}

struct Bitmap {
    QString disk;      // name on disk; empty when not found
    BitmapProbe probe; // what the probe says of it (without the picture)
};

// A file of the program directory named "*.INI" (any case), as it was
// found when the directory was looked at.
struct IniFile {
    SafeFile::Verdict open = SafeFile::Verdict::Ok;
    bool menu = false;     // its first line begins with "Corvela Graphic"
    qint64 size = 0;
};

struct MenuFacts {
    QString file;           // name on disk
    std::vector<int> links; // the menus it opens, by their place among the facts
};

// What a line of the menu file holds, for the message of a stopped read.
QString lineMeaning(int line)
{
    static const char *const kFixed[31] = {
        "the header line",
        "a reserved line",
        "the window caption",
        "the background bitmap",
        "the screen position, a whole number from 0 to 4",
        "the gap between buttons, a number of pixels from 0 to 100",
        "the anchor top, a number of pixels",
        "the anchor left, a number of pixels",
        "the orientation, 0 (vertical) or 1 (horizontal)",
        "a reserved line",
        "a reserved line",
        "the left edge of the control area, a number of pixels",
        "the top edge of the control area, a number of pixels",
        "the right edge of the control area, a number of pixels",
        "the bottom edge of the control area, a number of pixels",
        "the default text",
        "the text size, a number of points above 0",
        "bold: True, False or a number",
        "italic: True, False or a number",
        "underline: True, False or a number",
        "the red part of the text colour, a number",
        "the green part of the text colour, a number",
        "the blue part of the text colour, a number",
        "the left edge of the text area, a number of pixels",
        "the top edge of the text area, a number of pixels",
        "the right edge of the text area, a number of pixels",
        "the bottom edge of the text area, a number of pixels",
        "the button entry animation, a whole number from 0 to 14",
        "the button image animation, a whole number from 0 to 5",
        "the image animation rate",
        "animate caption, 0 or 1",
    };
    if (line >= 1 && line <= 31)
        return QString::fromLatin1(kFixed[line - 1]);
    const int i = (line - kFirstRecordLine) / kRecordLines;
    switch ((line - kFirstRecordLine) % kRecordLines) {
    case 0: return QStringLiteral("the image name of button %1").arg(i);
    case 1: return QStringLiteral("the command of button %1").arg(i);
    case 2: return QStringLiteral("the exit flag of button %1, 0 or 1").arg(i);
    case 3: return QStringLiteral("the command-line argument of button %1").arg(i);
    default: return QStringLiteral("the descriptive text of button %1").arg(i);
    }
}

// Why a read stopped before the end of the menu, at the line it points at.
Finding stopFinding(const QString &file, const QByteArray &data, const QList<QByteArray> &lines,
                    const ReadResult &res, const QLocale &loc)
{
    const auto error = [&file](int line, const QString &text) {
        return Finding{file, std::max(1, line), Finding::Severity::Error, text};
    };
    const int total = int(lines.size());
    bool endsEarly = false;
    if (res.stopLine >= total) {
        // The reader stopped at the last line: because that line is
        // wrong, or because it needed one more. One more line that
        // every value accepts tells which.
        QByteArray more = data;
        if (!more.isEmpty() && !more.endsWith('\n') && !more.endsWith('\r'))
            more += "\r\n";
        more += "1\r\n";
        Menu scratch;
        const ReadResult again = parseMenu(scratch, more, kTw, ReadHooks(), loc);
        endsEarly = again.complete || again.stopLine != res.stopLine;
    }
    const int line = res.stopLine;
    if (endsEarly) {
        return error(total,
                     QStringLiteral("the file ends too early: line %1 (%2) is missing; the menu is read only up to here")
                         .arg(line + 1)
                         .arg(lineMeaning(line + 1)));
    }
    const QString text = line >= 1 && line <= total ? decode1252(lines.at(line - 1)) : QString();
    if (line == kFirstRecordLine && res.buttonsRead == 0 && text.isEmpty())
        return error(line, QStringLiteral("the button list is empty: a menu needs at least one button record here"));
    if (line == kFirstRecordLine + kRecordLines * kMaxButtons && res.buttonsRead == kMaxButtons) {
        return error(line, QStringLiteral("a menu holds at most %1 buttons; reading stops at this record and "
                                          "everything after it is not read")
                               .arg(kMaxButtons));
    }
    return error(line, QStringLiteral("reading stops here: expected %1, found %2; this line and everything after it "
                                      "are not read")
                           .arg(lineMeaning(line), quoted(text)));
}

// The findings of one check, kept small: each text once in UTF-8, each
// file's name once.
class Findings {
public:
    void add(const QString &file, int line, Finding::Severity sev, const QString &text)
    {
        const size_t at = m_text.size();
        appendUtf8(text);
        m_notes.push_back(Note{idOf(file), line, sev, at, m_text.size() - at});
    }

    // By file, regardless of case, then by line; findings that tie keep
    // the order they were found in.
    void sort()
    {
        std::vector<int> byName(m_files.size());
        for (size_t i = 0; i < byName.size(); ++i)
            byName[i] = int(i);
        std::sort(byName.begin(), byName.end(), [this](int a, int b) {
            return m_files[size_t(a)].compare(m_files[size_t(b)], Qt::CaseInsensitive) < 0;
        });
        // Names that differ only in case share a rank: their findings go
        // by line.
        std::vector<int> rank(m_files.size());
        int r = 0;
        for (size_t k = 0; k < byName.size(); ++k) {
            if (k > 0 && m_files[size_t(byName[k - 1])].compare(m_files[size_t(byName[k])], Qt::CaseInsensitive) != 0)
                ++r;
            rank[size_t(byName[k])] = r;
        }
        std::stable_sort(m_notes.begin(), m_notes.end(), [&rank](const Note &a, const Note &b) {
            const int ra = rank[size_t(a.file)], rb = rank[size_t(b.file)];
            return ra != rb ? ra < rb : a.line < b.line;
        });
    }

    qsizetype size() const { return qsizetype(m_notes.size()); }
    qsizetype fileCount() const { return qsizetype(m_files.size()); }
    qsizetype fileId(qsizetype i) const { return m_notes[size_t(i)].file; }
    const QString &file(qsizetype i) const { return m_files[size_t(m_notes[size_t(i)].file)]; }
    int line(qsizetype i) const { return m_notes[size_t(i)].line; }
    Finding::Severity severity(qsizetype i) const { return m_notes[size_t(i)].severity; }
    std::string_view text(qsizetype i) const
    {
        const Note &n = m_notes[size_t(i)];
        return std::string_view(m_text).substr(n.at, n.len);
    }

private:
    struct Note {
        int file;
        int line;
        Finding::Severity severity;
        size_t at, len;
    };

    void appendUtf8(const QString &text)
    {
        const size_t at = m_text.size();
        for (const QChar ch : text) {
            const char16_t c = ch.unicode();
            if (c < 0x80) {
                m_text += char(c);
            } else if (c < 0x800) {
                m_text += char(0xC0 | (c >> 6));
                m_text += char(0x80 | (c & 0x3F));
            } else if (!QChar::isSurrogate(c)) {
                m_text += char(0xE0 | (c >> 12));
                m_text += char(0x80 | ((c >> 6) & 0x3F));
                m_text += char(0x80 | (c & 0x3F));
            } else {
                // Beyond the first plane: as Qt writes it.
                m_text.resize(at);
                const QByteArray t = text.toUtf8();
                m_text.append(t.constData(), size_t(t.size()));
                return;
            }
        }
    }

    int idOf(const QString &file)
    {
        // Mostly the file of the finding before.
        if (m_last >= 0 && m_files[size_t(m_last)] == file)
            return m_last;
        const auto it = m_ids.constFind(file);
        if (it != m_ids.cend())
            return m_last = *it;
        m_last = int(m_files.size());
        m_files.push_back(file);
        m_ids.insert(file, m_last);
        return m_last;
    }

    std::vector<Note> m_notes;
    std::string m_text;
    std::vector<QString> m_files;
    QHash<QString, int> m_ids;
    int m_last = -1;
};

class Doctor {
public:
    Doctor(const QString &programDir, const QString &cdRoot, const QLocale &loc)
        : m_dir(programDir), m_cd(cdRoot.isEmpty() ? programDir : cdRoot), m_loc(loc),
          m_format(numberFormatOf(loc))
    {
    }

    Findings run()
    {
        m_cdCanonical = canonical(m_cd);
        m_dirCanonical = canonical(m_dir);
        checkNames();
        checkLeftovers();
        // Each menu is checked as it is found, its bytes kept only meanwhile.
        // Whether a sub-menu it opens is a menu is known once every "*.INI"
        // file has been looked at, so those findings come after.
        QList<MenuFacts> facts;
        // The menu files are opened from the directory itself: one name to
        // look up for each, not the whole path.
        m_dirFd = ::open(QFile::encodeName(m_dir).constData(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
        std::string data; // the bytes of the menu being checked
        for (const QString &e : iniFiles()) {
            const IniFile ini = lookAtIni(e, &data);
            if (!ini.menu)
                continue;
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

private:
    void add(const QString &file, int line, Finding::Severity sev, const QString &text)
    {
        m_out.add(file, std::max(1, line), sev, text);
    }
    void error(const QString &file, int line, const QString &text)
    {
        add(file, line, Finding::Severity::Error, text);
    }
    void warning(const QString &file, int line, const QString &text)
    {
        add(file, line, Finding::Severity::Warning, text);
    }

    // Names the check cannot read a menu by, or print on one line: each is
    // a finding of its own, the name shown escaped.
    void checkNames()
    {
        const Listing &l = m_dirs.listing(m_dir);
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

    static QByteArray rawBytes(const Listing &l, qsizetype i)
    {
        const std::string_view r = l.raw(i);
        return QByteArray(r.data(), qsizetype(r.size()));
    }

    // Temporary files of saves that a kill or a crash cut short.
    void checkLeftovers()
    {
        const Listing &l = m_dirs.listing(m_dir);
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

    // The "*.INI" files (any case) of the program directory, by name.
    QStringList iniFiles()
    {
        QStringList out;
        const Listing &l = m_dirs.listing(m_dir);
        for (qsizetype i = 0; i < l.size(); ++i) {
            // A name the check cannot show on one line, or read the file
            // by, is a finding of its own (checkNames).
            if (l.endsWithNoCase(i, ".ini") && l.isText(i) && !l.hasControl(i))
                out << l.name(i);
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    // The menu list of the settings window holds the "*.INI" files whose
    // first line begins with "Corvela Graphic". Each is opened once, the
    // way the editor opens it; a menu's bytes go to *data. What cannot be
    // opened is remembered for the findings of whoever names it.
    IniFile &lookAtIni(const QString &e, std::string *data)
    {
        IniFile ini;
        const QString path = m_dir + QLatin1Char('/') + e;
        const QByteArray name = QFile::encodeName(m_dirFd >= 0 ? e : path);
        const int fd = SafeFile::openDescriptor(m_dirFd >= 0 ? m_dirFd : AT_FDCWD, name.constData(), path, -1, m_dir,
                                                &ini.open, &ini.size);
        if (fd < 0)
            return *m_inis.insert(e, ini);
        // The first bytes say whether it is a menu (a file that cannot be
        // read at all is none); most menus are read whole with them.
        const qint64 bound = kMaxMenuFileBytes + 1;
        data->resize(size_t(std::clamp<qint64>(ini.size + 1, 64, 65536)));
        qint64 got = readUpTo(fd, data, 0, qint64(data->size()));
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
        return *m_inis.insert(e, ini);
    }

    // Reads into (*buf)[from, to) until it is full or the file ends: how
    // far it got, or -1 on an error.
    static qint64 readUpTo(int fd, std::string *buf, qint64 from, qint64 to)
    {
        while (from < to) {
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

    // A sub-menu named by a button, looked at once every menu file is known.
    struct SubMenu {
        QString file;
        int line;
        int button;
        QString disk;
        qsizetype facts; // index of the naming menu's facts
    };

    void checkSubMenus(QList<MenuFacts> &facts)
    {
        QHash<QString, int> at;
        at.reserve(facts.size());
        for (qsizetype i = 0; i < facts.size(); ++i)
            at.insert(facts.at(i).file, int(i));
        for (const SubMenu &s : std::as_const(m_subMenus)) {
            const QString problem = menuProblem(s.disk);
            if (!problem.isEmpty())
                error(s.file, s.line,
                      QStringLiteral("button %1: the sub-menu %2 %3").arg(s.button).arg(quoted(s.disk), problem));
            else if (const auto to = at.constFind(s.disk); to != at.cend())
                facts[s.facts].links.push_back(*to);
        }
        m_subMenus.clear();
    }

    // What is wrong with a menu file that the directory holds under this
    // name and that is not a readable menu: the words after its quoted name.
    QString menuProblem(const QString &disk) const
    {
        const auto it = m_inis.constFind(disk);
        if (it == m_inis.cend()) {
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
        if (it == m_inis.cend() || !it->menu)
            return notAMenu();
        return QString();
    }

    const Bitmap &bitmap(const std::string &raw)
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
            // Decoded as the canvas decodes it, so that what passes here
            // shows there; only the verdict and the size are kept.
            b.probe = probeBitmap(m_dir + QLatin1Char('/') + b.disk);
            b.probe.image = QImage();
        }
        return m_bitmaps.emplace(raw, std::move(b)).first->second;
    }

    // A bitmap a menu names (the background for button -1), by its bytes
    // in the file; reports what is wrong with it. False when it cannot be
    // shown; *size is its size when it can.
    bool checkBitmap(const QString &file, int line, int button, const std::string &raw, QSize *size)
    {
        const auto what = [button] {
            return button < 0 ? QStringLiteral("background bitmap") : QStringLiteral("bitmap of button %1").arg(button);
        };
        if (raw.empty()) {
            error(file, line, QStringLiteral("no %1 is named").arg(what()));
            return false;
        }
        const auto name = [&raw] { return decode1252(QByteArray::fromStdString(raw)); };
        if (!core::isBareName(raw)) {
            error(file, line,
                  QStringLiteral("the %1 %2 must be a bare file name in the program directory, without a path")
                      .arg(what(), quoted(name())));
            return false;
        }
        const Bitmap &b = bitmap(raw);
        if (b.disk.isEmpty()) {
            error(file, line, QStringLiteral("the %1 %2 is not in the program directory").arg(what(), quoted(name())));
            return false;
        }
        if (!b.probe.ok()) {
            error(file, line, QStringLiteral("the %1 %2").arg(what(), b.probe.message(b.disk)));
            return false;
        }
        *size = b.probe.size;
        return true;
    }

    void explainStop(const QString &file, const QByteArray &data, const QList<QByteArray> &lines,
                     const ReadResult &res)
    {
        const Finding f = stopFinding(file, data, lines, res, m_loc);
        m_out.add(f.file, f.line, f.severity, f.text);
    }

    // Where a command on the CD leads: the path below the CD root (or the
    // program directory for "%file"). Returns true when it is there; *shown
    // is the path looked for, *problem what makes it unusable when it is.
    bool resolveOnCd(const QString &cmd, QString *shown, QString *problem)
    {
        const bool here = cmd.startsWith(QLatin1Char('%'));
        QString disk;
        const bool there = findBelow(m_dirs, here ? m_dir : m_cd, cmd.mid(1), shown, &disk);
        if (!disk.isEmpty()) {
            *problem = targetProblem(disk, here ? m_dirCanonical : m_cdCanonical, here);
            if (!problem->isEmpty())
                return true;
        }
        return there;
    }

    // A button's command, by its bytes in the file.
    void checkCommand(const QString &file, int line, int button, const std::string &raw)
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
            const QString disk = m_dirs.find(m_dir, cmd);
            if (disk.isEmpty()) {
                error(file, line,
                      QStringLiteral("button %1: the sub-menu %2 is not in the program directory")
                          .arg(button)
                          .arg(quoted(cmd)));
                return;
            }
            // Whether it is a menu is known once every menu file is.
            m_subMenus.append(SubMenu{file, line, button, disk, m_factsAt});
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
                      joined({u"button ", QString::number(button), u": the command \"", cmd, u"\" leads to ",
                              QDir::toNativeSeparators(shown), u", which ", problem}));
            } else if (!there) {
                // The most common finding of all: put together in one piece.
                const bool here = cmd.startsWith(QLatin1Char('%'));
                error(file, line,
                      joined({u"button ", QString::number(button), u": the command \"", cmd, u"\" leads nowhere: ",
                              QDir::toNativeSeparators(shown),
                              here ? u" is missing from the program directory" : u" is missing below the CD root"}));
            }
        }
    }

    // The canvas arithmetic: every button, the text area and the control
    // area have to lie on the background.
    void checkArea(const QString &file, int line, const QString &what, int l, int t, int r, int b, QSize bg)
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

    MenuFacts checkMenu(const QString &file, const IniFile &ini, std::string_view data)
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
        ReadResult res;
        res.complete = r.complete;
        res.stopLine = r.stopLine;
        res.buttonsRead = r.buttonsRead;
        if (!res.complete) {
            const QByteArray bytes(data.data(), qsizetype(data.size()));
            explainStop(file, bytes, splitLines(bytes), res);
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
        for (int i = 0; i < res.buttonsRead; ++i) {
            const core::Button &b = m.buttons[size_t(i)];
            const int first = kFirstRecordLine + kRecordLines * i;
            QSize size;
            const bool ok = checkBitmap(file, first, i, b.ButtImage, &size);
            sizes << (ok ? size : kDefaultPicture);
            checkCommand(file, first + 1, i, b.ButtCmd);
        }

        // Positions are only what the file says when it was read whole.
        if (res.complete && haveBg) {
            // The buttons stand where the canvas lays them out.
            QList<QSize> twips;
            for (const QSize &px : sizes)
                twips << px * kTw;
            const QList<QPoint> at =
                buttonPositions(QPoint(m.anchorLeft, m.anchorTop), twips, m.gap * kTw, m.AlignVal);
            for (int i = 0; i < at.size(); ++i) {
                const QRect r(at.at(i), twips.at(i));
                checkArea(file, kFirstRecordLine + kRecordLines * i, QStringLiteral("button %1").arg(i), r.left(),
                          r.top(), r.left() + r.width(), r.top() + r.height(), bg);
            }
            checkArea(file, 24, QStringLiteral("the text area"), m.FTX1, m.FTY1, m.FTX2, m.FTY2, bg);
            checkArea(file, 12, QStringLiteral("the control area"), m.MNX1, m.MNY1, m.MNX2, m.MNY2, bg);
        }
        return facts;
    }

    void checkReach(const QList<MenuFacts> &facts)
    {
        QString start;
        int startAt = -1;
        for (qsizetype i = 0; i < facts.size(); ++i) {
            if (facts.at(i).file.compare(kStartMenu, Qt::CaseInsensitive) == 0) {
                start = facts.at(i).file;
                startAt = int(i);
            }
        }
        if (start.isEmpty()) {
            // Without a start menu the CD shows nothing at all.
            const QString disk = m_dirs.find(m_dir, kStartMenu);
            error(disk.isEmpty() ? kStartMenu : disk, 1,
                  disk.isEmpty() ? QStringLiteral("the start menu is missing from the program directory")
                                 : QStringLiteral("the start menu %1 %2").arg(quoted(disk), menuProblem(disk)));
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

    QString m_dir;
    QString m_cd;
    QLocale m_loc;
    QByteArray m_cdCanonical, m_dirCanonical;
    QList<SubMenu> m_subMenus;
    qsizetype m_factsAt = 0;
    QHash<QString, IniFile> m_inis;
    Dirs m_dirs;
    std::unordered_map<std::string, Bitmap> m_bitmaps;
    int m_dirFd = -1;
    core::Menu m_menu;          // the menu being checked; its strings keep their room
    std::string m_name;         // the background's name being checked
    core::NumberFormat m_format; // the locale's numbers, as the editor reads them
    Findings m_out;
};

} // namespace

QList<Finding> checkMenus(const QString &programDir, const QString &cdRoot, const QLocale &loc)
{
    const Findings all = Doctor(programDir, cdRoot, loc).run();
    QList<Finding> out;
    out.reserve(all.size());
    for (qsizetype i = 0; i < all.size(); ++i) {
        const std::string_view t = all.text(i);
        out.append(Finding{all.file(i), all.line(i), all.severity(i),
                           QString::fromUtf8(t.data(), qsizetype(t.size()))});
    }
    return out;
}

bool printFindings(const QString &programDir, const QString &cdRoot,
                   const std::function<QString(const QString &)> &shownFile,
                   const std::function<void(std::string_view)> &out, const QLocale &loc)
{
    const Findings all = Doctor(programDir, cdRoot, loc).run();
    // Each file's path is worked out once; the lines go out in pieces of
    // a size that a write takes whole.
    std::vector<QByteArray> shown(size_t(all.fileCount()));
    std::vector<bool> known(size_t(all.fileCount()));
    std::string buf;
    constexpr size_t kPiece = 256 * 1024;
    buf.reserve(kPiece + 4096);
    bool errors = false;
    for (qsizetype i = 0; i < all.size(); ++i) {
        const qsizetype id = all.fileId(i);
        if (!known[size_t(id)]) {
            shown[size_t(id)] = shownFile(all.file(i)).toUtf8();
            known[size_t(id)] = true;
        }
        const QByteArray &name = shown[size_t(id)];
        buf.append(name.constData(), size_t(name.size()));
        buf += ':';
        buf += std::to_string(all.line(i));
        const bool error = all.severity(i) == Finding::Severity::Error;
        errors = errors || error;
        buf += error ? ": error: " : ": warning: ";
        buf += all.text(i);
        buf += '\n';
        if (buf.size() >= kPiece) {
            out(buf);
            buf.clear();
        }
    }
    if (!buf.empty())
        out(buf);
    return errors;
}

namespace {

bool looksLikeProgram(const QFileInfo &fi)
{
    return core::hasProgramExtension(encode1252(fi.fileName()).toStdString()) || fi.isExecutable();
}

QString withoutTrailingSlash(QString dir)
{
    while (dir.size() > 1 && dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    return dir;
}

} // namespace

std::optional<Finding> readProblem(const QString &file, const QByteArray &data, const QLocale &loc)
{
    Menu m;
    const ReadResult res = parseMenu(m, data, kTw, ReadHooks(), loc);
    if (res.complete)
        return std::nullopt;
    return stopFinding(file, data, splitLines(data), res, loc);
}

namespace {
// What menuFileProblem says, looked up in listings the caller may have
// read already; dir has no trailing separator.
QString menuFileProblemIn(Dirs &dirs, const QString &dir, const QString &name)
{
    if (!isBare(name))
        return QStringLiteral("must be a bare file name, without a path");
    const QString disk = dirs.find(dir, name);
    if (disk.isEmpty())
        return kMenuNotInProgramDir;
    SafeFile f;
    if (!f.open(dir + QLatin1Char('/') + disk))
        return SafeFile::reason(f.verdict());
    QByteArray head;
    if (!f.read(&head, 64) || !isMenuHeader(head))
        return notAMenu();
    return QString();
}
} // namespace

QString menuFileProblem(const QString &programDir, const QString &name)
{
    Dirs dirs;
    return menuFileProblemIn(dirs, withoutTrailingSlash(programDir), name);
}

CommandTarget resolveCommand(const QString &command, const QString &programDir, const QString &cdRoot)
{
    using K = CommandTarget::Kind;
    CommandTarget t;
    const QString dir = withoutTrailingSlash(programDir);
    const QString cd = cdRoot.isEmpty() ? dir : withoutTrailingSlash(cdRoot);
    Dirs dirs;
    // What the command stands for is the shared rule; where that is on this
    // machine is decided here.
    const core::CommandForm form = core::commandForm(encode1252(command).toStdString());
    using F = core::CommandForm::Kind;
    if (form.kind == F::Exit) {
        t.kind = K::Exit;
        return t;
    }
    if (form.kind == F::Address) {
        t.kind = K::Address;
        t.path = command;
        return t;
    }
    if (form.kind == F::SubMenu) {
        t.kind = K::SubMenu;
        if (!form.bare) {
            t.path = command;
            t.reason = QStringLiteral("must be a bare file name, without a path");
            return t;
        }
        const QString disk = dirs.find(dir, command);
        t.path = dir + QLatin1Char('/') + (disk.isEmpty() ? command : disk);
        t.reason = menuFileProblemIn(dirs, dir, disk.isEmpty() ? command : disk);
        t.found = t.reason.isEmpty();
        return t;
    }
    QString root;
    // The rest as the author wrote it (the prefixes are ASCII, so the
    // form's byte offset is the character offset).
    const QString rest = command.mid(qsizetype(form.restAt));
    switch (form.kind) {
    case F::OnCd:
        t.kind = K::OnCd;
        root = cd;
        break;
    case F::InProgramDir:
        t.kind = K::InProgramDir;
        root = dir;
        break;
    case F::FixedPath:
        t.kind = K::FixedPath;
        if (form.drive != 'C' && form.drive != 'c') {
            // Only the system drive has a counterpart here.
            t.path = command;
            return t;
        }
        root = QStringLiteral("/");
        break;
    case F::Network:
        // A share of the network: nothing here stands for it.
        t.kind = K::FixedPath;
        t.path = command;
        return t;
    default:
        t.kind = K::Plain;
        root = dir;
        break;
    }
    const QString fixedRest = form.kind == F::FixedPath ? command.mid(2) : rest;
    QString disk;
    t.found = findBelow(dirs, root, fixedRest, &t.path, &disk);
    if ((t.kind == K::OnCd || t.kind == K::InProgramDir) && !disk.isEmpty()) {
        // The check's rule for what is there: a pipe or a link that leads
        // away is not opened.
        t.reason = targetProblem(disk, canonical(root), t.kind == K::InProgramDir);
        if (!t.reason.isEmpty()) {
            t.found = false;
            t.path = disk;
            return t;
        }
    }
    if (t.found) {
        // What is there is named as it is on disk: that is what opens.
        t.path = disk;
        if (rest.endsWith(QLatin1Char('\\')) || rest.endsWith(QLatin1Char('/')))
            t.path.append(QLatin1Char('/'));
        const QFileInfo fi(disk);
        t.isDir = fi.isDir();
        t.program = !t.isDir && looksLikeProgram(fi);
    }
    return t;
}

QString argumentOnThisMachine(const QString &argument, const QString &cdRoot)
{
    const QString cd = withoutTrailingSlash(cdRoot);
    // The shared rule cuts the argument's bytes into pieces; each piece is
    // taken from the argument as written (a character outside the code page,
    // a surrogate pair among them, is one byte there).
    std::vector<qsizetype> at; // where the character of each byte begins
    at.reserve(size_t(argument.size()) + 1);
    for (qsizetype i = 0; i < argument.size(); ++i) {
        at.push_back(i);
        if (argument.at(i).isHighSurrogate() && i + 1 < argument.size() && argument.at(i + 1).isLowSurrogate())
            ++i;
    }
    at.push_back(argument.size());
    QString out;
    size_t byte = 0;
    const auto take = [&](size_t bytes) {
        const QString piece = argument.mid(at[byte], at[byte + bytes] - at[byte]);
        byte += bytes;
        return piece;
    };
    using P = core::ArgumentPart::Kind;
    for (const core::ArgumentPart &p : core::argumentParts(encode1252(argument).toStdString())) {
        if (p.kind == P::Text) {
            out += take(p.text.size());
        } else if (p.kind == P::CdDrive) {
            out += take(4); // a bare %CD% has no path here
        } else {
            take(5);
            QString path = take(p.text.size());
            path.replace(QLatin1Char('\\'), QLatin1Char('/'));
            if (!path.startsWith(QLatin1Char('/')) && !path.isEmpty())
                path.prepend(QLatin1Char('/'));
            out += (cd == QLatin1String("/") && path.startsWith(QLatin1Char('/'))) ? path : cd + path;
        }
    }
    return out;
}

bool hasErrors(const QList<Finding> &findings)
{
    return std::any_of(findings.begin(), findings.end(), [](const Finding &f) { return f.isError(); });
}

QString formatFinding(const Finding &f, const QString &fileShown)
{
    // Put together piece by piece: a file name may hold "%1" itself.
    return fileShown + QLatin1Char(':') + QString::number(f.line)
        + (f.isError() ? QLatin1String(": error: ") : QLatin1String(": warning: ")) + f.text;
}

} // namespace cv
