/*
 * Finds directory entries by name regardless of letter case and follows whole paths below a root
 * that way. A DirListing reads its directory once, in the constructor: add() collects the names in
 * shared buffers, and index() then builds the hash table over their folded forms that the lookups
 * depend on. An entry spelled exactly as asked wins over one that differs in case only.
 * DirListings keeps one listing per directory path, and findBelow() asks it for one path part
 * after another.
 */
#include "dirlisting.h"

#include "core/dirname.h"

#include <QFile>
#include <QFileInfo>
#include <QVarLengthArray>

#include <algorithm>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cv {

namespace {

// The buffer for one read call. A longer directory takes several calls, so this does not limit the
// number of entries.
constexpr size_t kListingChunk = 128 * 1024;

bool hasControlChar(const QString &name)
{
    return std::any_of(name.cbegin(), name.cend(), isControlChar);
}

// A name with every unit folded as the shared rule folds it.
QString foldedName(QStringView name)
{
    // Folding goes unit by unit and keeps the length, so sameKey() can reject a name by its size
    // before it compares any unit.
    QString out(name.size(), Qt::Uninitialized);
    for (qsizetype k = 0; k < name.size(); ++k)
        out[k] = QChar(core::foldNameUnit(name[k].unicode()));
    return out;
}

} // namespace


bool isBareName(QStringView name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    // A separator would lead the lookup into another directory, and a zero unit would cut the name
    // short in a system call.
    for (QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() == 0)
            return false;
    }
    return true;
}

QString findInDir(const QString &dir, const QString &name)
{
    if (!isBareName(name))
        return QString();
    // The exact spelling needs no listing. lstat looks at the entry itself, so a link that leads
    // nowhere still counts as an entry of the directory.
    struct stat st;
    if (::lstat(QFile::encodeName(dir + QLatin1Char('/') + name).constData(), &st) == 0)
        return name;
    return DirListing(dir).find(name);
}

DirListing::DirListing(const QString &dir)
{
    // The entries themselves, without a look at each: nothing is opened
    // or followed here.
    const int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
    // A directory that can't be opened leaves the table empty, which findIndex() takes as "not
    // found" for whatever name is asked.
    if (fd < 0)
        return;
    std::unique_ptr<char[]> buf(new char[kListingChunk]);
    for (;;) {
        const ssize_t n = ::getdents64(fd, buf.get(), kListingChunk);
        // Zero is the end of the directory. An error ends the loop as well, and the entries read
        // so far are still indexed.
        if (n <= 0)
            break;
        for (ssize_t at = 0; at < n;) {
            // Records differ in length, so each one's d_reclen leads to the next. The step is
            // taken before "." and ".." are skipped, or the loop would stay on them.
            const auto *e = reinterpret_cast<const struct dirent64 *>(buf.get() + at);
            at += e->d_reclen;
            const char *nm = e->d_name;
            if (nm[0] == '.' && (nm[1] == 0 || (nm[1] == '.' && nm[2] == 0)))
                continue;
            add(nm, std::strlen(nm), e->d_type);
        }
    }
    ::close(fd);
    index();
}

QString DirListing::name(qsizetype i) const
{
    const Entry &e = m_entries[size_t(i)];
    // Entries without a wide form are pure ASCII, so reading their bytes as Latin-1 gives the name
    // exactly.
    if (e.wide < 0)
        return QString::fromLatin1(m_bytes.data() + e.at, qsizetype(e.len));
    return m_wide[size_t(e.wide)].name;
}

bool DirListing::endsWithNoCase(qsizetype i, std::string_view suffix) const
{
    const Entry &e = m_entries[size_t(i)];
    // A wide name leaves the case comparison to Qt; an ASCII name is compared byte by byte from
    // its end, without building a QString.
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

QString DirListing::find(const QString &name) const
{
    if (!isBareName(name))
        return QString();
    bool exact = false;
    const int i = findIndex(name, &exact);
    // On an exact match the caller's own string is returned, which saves building the same name
    // again from the bytes.
    return i < 0 ? QString() : exact ? name : this->name(i);
}

QString DirListing::find(QStringView name) const
{
    if (!isBareName(name))
        return QString();
    bool exact = false;
    const int i = findIndex(name, &exact);
    return i < 0 ? QString() : exact ? name.toString() : this->name(i);
}

qsizetype DirListing::indexOf(QStringView name) const
{
    if (!isBareName(name))
        return -1;
    bool exact = false;
    // Without an exact match this is still the index of an entry that differs in case only; the
    // exact flag is dropped here.
    return findIndex(name, &exact);
}

int DirListing::findIndex(QStringView name, bool *exact) const
{
    if (m_table.empty())
        return -1;
    const bool ascii = isAscii(name);
    // findAscii() copies the name into arrays of kShortName bytes, so longer names must not reach
    // it.
    if (ascii && name.size() <= kShortName)
        return findAscii(name, exact);
    // The key may be a view into this string, which therefore has to live as long as the search.
    // An ASCII name is not copied: hashOf() and sameKey() fold it as they go.
    const QString folded = ascii ? QString() : foldedName(name);
    const QStringView key = ascii ? QStringView(name) : QStringView(folded);
    const size_t mask = m_table.size() - 1;
    const quint32 hash = quint32(hashOf(key, ascii));
    // The probe ends at a free slot, and there is one because index() fills at most half of the
    // table.
    for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const Slot s = m_table[slot];
        if (s.entry < 0)
            return -1;
        const int i = s.entry;
        if (s.hash != hash || !sameKey(m_entries[size_t(i)], key, ascii))
            continue;
        // The slot holds the first of all entries with the same folded name. With "A.TXT" and
        // "a.txt" listed, "a.txt" is found exactly further down the chain, while "A.Txt" matches
        // neither and gets the head, "A.TXT".
        for (int j = i; j >= 0; j = m_entries[size_t(j)].nextSame) {
            if (equals(j, name)) {
                *exact = true;
                return j;
            }
        }
        return i;
    }
}

int DirListing::findAscii(QStringView name, bool *exact) const
{
    // The name's bytes and their small letters, made once: every entry
    // that is ASCII is compared with them as bytes.
    const size_t n = size_t(name.size());
    // The small letters find the group of names that are equal but for case; the raw bytes then
    // pick the exact spelling within it.
    char raw[kShortName], low[kShortName];
    for (size_t k = 0; k < n; ++k) {
        raw[k] = char(name[qsizetype(k)].unicode());
        low[k] = char(lower(char16_t(raw[k])));
    }
    // The bytes are folded already, so no folding is asked for. The result must equal what
    // hashOf() gave the entry, or the probe would start at the wrong slot.
    const quint32 hash = quint32(hashUnits([&low](qsizetype k) { return uchar(low[k]); }, qsizetype(n), false));
    const size_t mask = m_table.size() - 1;
    for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const Slot s = m_table[slot];
        if (s.entry < 0)
            return -1;
        if (s.hash != hash)
            continue;
        const Entry &e = m_entries[size_t(s.entry)];
        // m_lower runs parallel to m_bytes, so one offset serves both. A wide entry is compared
        // through its folded form instead.
        const bool same = e.wide < 0 ? e.len == n && std::memcmp(m_lower.data() + e.at, low, n) == 0
                                     : sameKey(e, name, true);
        if (!same)
            continue;
        for (int j = s.entry; j >= 0; j = m_entries[size_t(j)].nextSame) {
            const Entry &f = m_entries[size_t(j)];
            if (f.wide < 0 ? f.len == n && std::memcmp(m_bytes.data() + f.at, raw, n) == 0 : equals(j, name)) {
                *exact = true;
                return j;
            }
        }
        return s.entry;
    }
}

bool DirListing::isAscii(QStringView s)
{
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// Of the folded name: an ASCII key is folded here, unit by unit.
template <class Units>
quint64 DirListing::hashUnits(const Units &units, qsizetype n, bool fold)
{
    quint64 h = 1469598103934665603ull;
    for (qsizetype k = 0; k < n; ++k) {
        const char16_t c = fold ? lower(char16_t(units(k))) : char16_t(units(k));
        h = (h ^ c) * 1099511628211ull;
    }
    // The low bits of a product depend on low bits only. Callers keep 32 bits or fewer, so the
    // high bits are mixed in before they are cut off.
    return h ^ (h >> 29);
}

quint64 DirListing::hashOf(QStringView key, bool fold)
{
    return hashUnits([key](qsizetype k) { return key[k].unicode(); }, key.size(), fold);
}

// A wide entry is hashed from its stored folded form, an ASCII one is folded on the way; equal
// folded names get equal hashes whichever way they are stored.
quint64 DirListing::hashOf(const Entry &e) const
{
    if (e.wide >= 0)
        return hashOf(m_wide[size_t(e.wide)].folded, false);
    const char *p = m_bytes.data() + e.at;
    return hashUnits([p](qsizetype k) { return uchar(p[k]); }, qsizetype(e.len), true);
}

bool DirListing::sameKey(const Entry &e, QStringView key, bool fold) const
{
    // The stored side is folded in both branches. The fold flag concerns the key alone: true for a
    // raw ASCII key, false for one that is folded already.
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

bool DirListing::sameKey(const Entry &a, const Entry &b) const
{
    if (a.hash != b.hash)
        return false;
    // If either entry is wide, its folded form serves as the key for the other; only two ASCII
    // entries are compared byte by byte.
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

bool DirListing::equals(int i, QStringView name) const
{
    const Entry &e = m_entries[size_t(i)];
    if (e.wide >= 0)
        return m_wide[size_t(e.wide)].name == name;
    return QLatin1String(m_bytes.data() + e.at, qsizetype(e.len)) == name;
}

void DirListing::add(const char *nm, size_t len, unsigned char type)
{
    Entry e;
    e.type = type;
    // An offset, not a pointer: m_bytes may move in memory as later names are appended.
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
        // One byte is added here for each byte of the name, even for names that turn out to be
        // wide, so that offsets into both buffers stay the same.
        m_lower += char(lower(c));
    }
    if (!ascii) {
        Wide w;
        w.name = QFile::decodeName(QByteArray(nm, qsizetype(len)));
        // A name that is not UTF-8 text does not come back from its
        // decoded form: its own bytes are what the finding shows.
        if (QFile::encodeName(w.name) != QByteArray(nm, qsizetype(len)))
            e.flags |= kNotText;
        // For a wide name the decoded characters decide on the control flag, replacing what the
        // single bytes suggested.
        e.flags = quint8((e.flags & ~kControl) | (hasControlChar(w.name) ? kControl : 0));
        w.folded = foldedName(w.name);
        e.wide = qint32(m_wide.size());
        m_wide.push_back(std::move(w));
    }
    // The hash and the place among names of equal fold are still open; index() sets them once all
    // entries are in.
    m_entries.push_back(e);
}

void DirListing::index()
{
    // The size stays a power of two so that a mask can replace the remainder, and at least twice
    // the entry count: 8 entries fit in 16 slots, 9 need 32.
    size_t cap = 16;
    while (cap < m_entries.size() * 2)
        cap *= 2;
    m_table.assign(cap, Slot{-1, 0});
    const size_t mask = cap - 1;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        Entry &e = m_entries[i];
        e.hash = quint32(hashOf(e));
        for (size_t slot = e.hash & mask;; slot = (slot + 1) & mask) {
            Slot &s = m_table[slot];
            if (s.entry < 0) {
                s = Slot{int(i), e.hash};
                break;
            }
            const int head = s.entry;
            // Another name holds this slot, so the probe moves on to the next one.
            if (s.hash != e.hash || !sameKey(m_entries[size_t(head)], e))
                continue;
            // The smallest name of a group stays at its head, so a match by case alone does not
            // depend on the order in which the system lists entries. If "a.txt" comes first and
            // "A.TXT" second, the second takes over the slot and points to the first. A name that
            // is not smaller goes in right behind the head; the rest of the chain is unsorted.
            if (name(qsizetype(i)) < name(head)) {
                e.nextSame = head;
                s.entry = int(i);
            } else {
                e.nextSame = m_entries[size_t(head)].nextSame;
                m_entries[size_t(head)].nextSame = int(i);
            }
            break;
        }
    }
}

QString DirListings::find(const QString &dir, const QString &name)
{
    if (name.isEmpty())
        return QString();
    return listing(dir).find(name);
}

QString DirListings::find(const QString &dir, QStringView name)
{
    if (name.isEmpty())
        return QString();
    return listing(dir).find(name);
}

QString DirListings::find(const QString &dir, QStringView name, unsigned char *type)
{
    *type = DT_UNKNOWN;
    // findIndex() does not test the name itself, so it is done here, before a directory is read
    // for a name that can't match.
    if (name.isEmpty() || !isBareName(name))
        return QString();
    const DirListing &l = listing(dir);
    bool exact = false;
    const int i = l.findIndex(name, &exact);
    if (i < 0)
        return QString();
    *type = l.type(i);
    return exact ? name.toString() : l.name(i);
}

// A listing is read on the first request and then kept, even an empty one from a directory that
// could not be opened. Later changes on disk are not seen through the same DirListings.
const DirListing &DirListings::listing(const QString &dir)
{
    // Most lookups in a row are in one of a few directories.
    for (const Recent &r : m_recent) {
        if (r.listing && r.dir == dir)
            return *r.listing;
    }
    auto it = m_lists.find(dir);
    if (it == m_lists.end())
        it = m_lists.insert(dir, std::make_shared<const DirListing>(dir));
    // The plain pointer stays good when the map grows, because the listing itself is held by the
    // map's shared pointer. The slots are refilled in turn, so the one filled longest ago is
    // replaced.
    m_recent[m_nextRecent] = Recent{dir, it->get()};
    m_nextRecent = (m_nextRecent + 1) % kRecent;
    return **it;
}

bool findBelow(DirListings &dirs, const QString &root, const QString &rest, QString *shown, QString *onDisk,
               PathKinds *kinds)
{
    const bool wantDir = rest.endsWith(QLatin1Char('\\')) || rest.endsWith(QLatin1Char('/'));
    // These are views into rest, not copies; the parts found on disk are strings of their own
    // because their spelling may differ.
    QVarLengthArray<QStringView, 8> asWritten;
    QVarLengthArray<QString, 8> asOnDisk;
    QVarLengthArray<unsigned char, 8> types; // of asOnDisk, as listed
    const auto join = [](const auto &parts, QString *to) {
        for (qsizetype k = 0; k < parts.size(); ++k) {
            if (k > 0)
                to->append(QLatin1Char('/'));
            to->append(parts[k]);
        }
    };
    bool found = true;
    qsizetype from = 0;
    // The loop runs one step past the end so that a last part without a separator behind it is
    // handled too.
    for (qsizetype i = 0; i <= rest.size(); ++i) {
        if (i < rest.size() && rest.at(i) != QLatin1Char('\\') && rest.at(i) != QLatin1Char('/'))
            continue;
        const QStringView p = QStringView(rest).mid(from, i - from);
        from = i + 1;
        if (p.isEmpty() || p == QLatin1String("."))
            continue;
        // At the top there is nothing to remove, so ".." can't climb above root: "..\..\a" becomes
        // root/a. The part is taken off the text; links are not considered.
        if (p == QLatin1String("..")) {
            if (!asOnDisk.isEmpty()) {
                asOnDisk.removeLast();
                types.removeLast();
            }
            if (!asWritten.isEmpty())
                asWritten.removeLast();
            continue;
        }
        asWritten.append(p);
        // After a missing part only the written path grows. "missing\..\a" is shown as root/a but
        // counts as not found, since found is not set back.
        if (!found)
            continue;
        QString base = root;
        if (!asOnDisk.isEmpty()) {
            base += QLatin1Char('/');
            join(asOnDisk, &base);
        }
        unsigned char type = DT_UNKNOWN;
        QString e = dirs.find(base, p, &type);
        if (e.isEmpty()) {
            found = false;
        } else {
            asOnDisk.append(std::move(e));
            types.append(type);
        }
    }
    const auto joined = [&root, &join](const auto &l) {
        if (l.isEmpty())
            return root;
        QString out = root;
        // A root of "/" already ends in the separator: "/" and "a" give "/a", not "//a".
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
    // Set as soon as every part is listed, even if the final test below fails, as for a link that
    // leads nowhere. resolveCommand() needs this path to say why such a target can't be used. When
    // a part is missing, onDisk and kinds stay untouched.
    if (onDisk)
        *onDisk = disk;
    if (kinds) {
        // A link or an entry of unknown type needs a look at the disk, and so does the root
        // itself, which has no listed type. Otherwise the listed types answer without another
        // system call.
        kinds->plain = !types.isEmpty() && std::none_of(types.cbegin(), types.cend(), [](unsigned char t) {
            return t == DT_LNK || t == DT_UNKNOWN;
        });
        kinds->last = types.isEmpty() ? static_cast<unsigned char>(DT_UNKNOWN) : types.back();
        // Nothing on the way is a link: what the listings said is what is there.
        if (kinds->plain)
            return !wantDir || kinds->last == DT_DIR;
    }
    // QFileInfo follows links here, so a link that leads nowhere counts as not found, and a link
    // to a directory satisfies a trailing separator.
    const QFileInfo fi(disk);
    return wantDir ? fi.isDir() : fi.exists();
}

} // namespace cv
