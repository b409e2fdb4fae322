#pragma once
// The rules of the settings window that need no widget: the rate check,
// the nudge directions, the off-form pull-in, the anchor caption and the
// cache of menu-file header verdicts used by the file-list refresh.

#include <QHash>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <functional>

namespace cv {

// What leaving the rate box does to its text.
struct RateCheck {
    QString text;     // the text the box holds afterwards
    bool notNumeric;  // true: the "must be numeric" message is due
};
// Not numeric: "30" and the message. Rounded to a whole number (halves to
// even) and greater than 6500, or beyond the 16-bit range above: "6500".
// Anything else, negative values included, stays as typed.
RateCheck checkRate(const QString &text);
// Whether the text reads as a number: an optional sign, digits with an
// optional decimal part (point or the locale's separator), an optional
// exponent, and blanks around it.
bool isNumericText(const QString &text, double *value = nullptr);

// The step of nudge cell 0..8 in pixels (cell 4, the centre, does not move).
QPoint nudgeStep(int cell);

// The repeat rule of a held cell: whether tick number l (1, 2, ...) moves.
// The first tick moves, ticks 2 to 9 pause, every tick from 10 on moves.
inline bool nudgeTickMoves(int l) { return !(l > 1 && l < 10); }

// "Button Anchor: x, y" for an anchor in twips, pixels written without
// decimals when whole.
QString anchorCaption(int leftTwips, int topTwips, int twipp);
// A pixel value as the anchor caption writes it.
QString plainNumber(double v);

// The off-form pull-in: while the left exceeds width or the top exceeds
// height, both are divided by 15 (rounded, halves to even). Returns true
// when the anchor was off the canvas and has been moved.
bool pullAnchorIn(int *left, int *top, int width, int height);

// Remembers, per menu-list candidate, whether its first line marks a menu,
// keyed by name, size and modification time, so that a refresh of an
// unchanged directory opens no file. A file whose stamp changes is read
// again; a file that cannot be read is not remembered and is tried again
// at the next refresh.
class HeaderCache {
public:
    // What tells one version of a file from the next: its size, its times
    // of change to the nanosecond and its file number (a file put in place
    // by a rename has a new one).
    struct Stamp {
        qint64 size = -1;
        qint64 modifiedNs = 0;
        qint64 changedNs = 0;
        quint64 fileId = 0;
        bool operator==(const Stamp &o) const
        {
            return size == o.size && modifiedNs == o.modifiedNs && changedNs == o.changedNs && fileId == o.fileId;
        }
    };
    // The stamp of a regular file; false when there is none (gone, or not
    // a plain file).
    static bool stampOf(const QString &path, Stamp *s);
    // The same for a directory: its times change whenever a name in it is
    // added, removed or renamed.
    static bool dirStampOf(const QString &path, Stamp *s);
    // stamp(name, &s): false when the file is gone.
    using StampFn = std::function<bool(const QString &, Stamp *)>;
    // readHead(name, &bytes): false when the file cannot be read.
    using ReadFn = std::function<bool(const QString &, QByteArray *)>;

    // The names of `candidates` (in their order) whose first line begins
    // with the menu header. Forgets names no longer among the candidates.
    QStringList menus(const QStringList &candidates, const StampFn &stamp, const ReadFn &readHead);

    int size() const { return int(m_known.size()); }
    void clear() { m_known.clear(); }

private:
    struct Entry {
        Stamp stamp;
        bool isMenu = false;
    };
    QHash<QString, Entry> m_known;
};

} // namespace cv
