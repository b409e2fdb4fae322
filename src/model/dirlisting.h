#pragma once
// The program directory as the player's file system sees it: names matched
// regardless of case. Every lookup of a name in a directory goes through
// here, so that all of them find the same entry.
//
// The rule is the shared one (core/dirname.h), which the player follows
// too: a bare name (see isBareName) stands for the entry of that very name
// when there is one, else for the first by name (UTF-16 order) of the
// entries whose names match it regardless of case, as core::foldNameUnit
// folds them; the answer is that entry's name as it is on disk. Any kind
// of entry is found (a file, a directory, a link, a pipe): whether it can
// be used is the caller's question. A name that is not bare is never found.
// What is kept here is the listing and its index, for speed.

#include "core/dirname.h"

#include <QString>
#include <QStringView>
#include <QHash>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace cv {

// Control characters: C0, DEL and C1 (a terminal acts on each of them).
inline bool isControlChar(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x20 || u == 0x7f || (u >= 0x80 && u <= 0x9f);
}

// Whether name is a bare file name: not empty, not "." or "..", and
// without "/", "\\", ":" or NUL.
bool isBareName(QStringView name);

// The entry of dir that name stands for, by the rule above, or empty. The
// name as given is tried first; dir is listed only when it is not there.
// For many lookups in one directory, list it once with DirListing.
QString findInDir(const QString &dir, const QString &name);

// Case-insensitive view of a directory, listed once: a lookup is one hash
// lookup, whatever the number of files. The names are kept as the
// directory gives them, in one block of bytes; a name that is not plain
// ASCII also keeps its decoded and case-folded forms.
class DirListing {
public:
    // The entries themselves, without a look at each: nothing is opened or
    // followed. A directory that cannot be listed has no entries.
    explicit DirListing(const QString &dir);

    qsizetype size() const { return qsizetype(m_entries.size()); }
    std::string_view raw(qsizetype i) const
    {
        const Entry &e = m_entries[size_t(i)];
        return std::string_view(m_bytes.data() + e.at, e.len);
    }
    // The name decoded; its bytes are not UTF-8 text when !isText.
    QString name(qsizetype i) const;
    bool isText(qsizetype i) const { return !(m_entries[size_t(i)].flags & kNotText); }
    // Whether the name ends with the ASCII suffix, regardless of case.
    bool endsWithNoCase(qsizetype i, std::string_view suffix) const;
    bool hasControl(qsizetype i) const { return m_entries[size_t(i)].flags & kControl; }
    // The entry's type as the directory gave it (DT_REG, DT_DIR, DT_LNK...;
    // DT_UNKNOWN where the file system does not say).
    unsigned char type(qsizetype i) const { return m_entries[size_t(i)].type; }

    // The entry that name stands for, by the rule above; empty when none
    // does or the name is not bare.
    QString find(const QString &name) const;
    QString find(QStringView name) const;
    // The place of that entry, or -1.
    qsizetype indexOf(QStringView name) const;

private:
    friend class DirListings;
    // The entry to use for name, or -1; *exact when it has that very name.
    int findIndex(QStringView name, bool *exact) const;
    // The same for a short ASCII name.
    int findAscii(QStringView name, bool *exact) const;
    static constexpr qsizetype kShortName = 256;

    enum : quint8 { kNotText = 1, kControl = 2 };
    struct Entry {
        quint32 at = 0;
        quint32 len = 0;
        qint32 wide = -1;     // index into m_wide for a name that is not ASCII
        qint32 nextSame = -1; // the next entry with the same folded name
        quint32 hash = 0;     // of the folded name
        quint8 flags = 0;
        quint8 type = 0;      // d_type
    };
    struct Wide {
        QString name;
        QString folded;
    };

    static bool isAscii(QStringView s);
    // ASCII's part of the shared fold, over bytes of any name.
    static char16_t lower(char16_t c) { return c < 0x80 ? core::foldNameUnit(c) : c; }
    template <class Units>
    static quint64 hashUnits(const Units &units, qsizetype n, bool fold);
    static quint64 hashOf(QStringView key, bool fold);
    quint64 hashOf(const Entry &e) const;
    bool sameKey(const Entry &e, QStringView key, bool fold) const;
    bool sameKey(const Entry &a, const Entry &b) const;
    bool equals(int i, QStringView name) const;
    void add(const char *nm, size_t len, unsigned char type);
    void index();

    std::string m_bytes;
    std::string m_lower; // m_bytes with ASCII letters made small
    std::vector<Entry> m_entries;
    std::vector<Wide> m_wide;
    // One slot for every folded name: the first by name of the entries
    // with that name (the others are chained after it), and its hash.
    struct Slot {
        qint32 entry;
        quint32 hash;
    };
    std::vector<Slot> m_table;
};

// Directories, each listed once when first asked about.
class DirListings {
public:
    // The entry of dir that name stands for, or empty. Every kind of entry
    // is found (a pipe, a directory, a broken link), so that what is wrong
    // with it can be said rather than "missing".
    QString find(const QString &dir, const QString &name);
    QString find(const QString &dir, QStringView name);
    // The same, with the entry's type as the directory gave it in *type.
    QString find(const QString &dir, QStringView name, unsigned char *type);

    // Every entry of dir, in the order the directory gives them.
    const DirListing &listing(const QString &dir);

private:
    QHash<QString, std::shared_ptr<const DirListing>> m_lists;
    struct Recent {
        QString dir;
        const DirListing *listing = nullptr;
    };
    static constexpr int kRecent = 4;
    Recent m_recent[kRecent];
    int m_nextRecent = 0;
};

// What findBelow found on its way, as the directory listings gave it.
struct PathKinds {
    bool plain = false;     // at least one part, none of them a link, every type known
    unsigned char last = 0; // the type of the last part (DT_REG, DT_DIR...)
};

// Looks a path written with "\" (or "/") between its parts up below root,
// each part matched regardless of case; a trailing separator asks for a
// directory. True when it is there; *shown is the path looked for, with
// "/" separators, and *onDisk the path as it is on disk. With kinds, a path
// without links is taken as the listings give it, without looking again.
bool findBelow(DirListings &dirs, const QString &root, const QString &rest, QString *shown, QString *onDisk = nullptr,
               PathKinds *kinds = nullptr);

} // namespace cv
