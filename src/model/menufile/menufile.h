#pragma once
// Reading and writing menu definition files: one value per line,
// Windows-1252, CR LF; 31 fixed lines, five lines per button, an empty line.

#include "core/menufile.h"
#include "model/menu.h"

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <functional>

namespace cv {

// The shared menu with the numbers of m (every button's exit flag among
// them) and no texts: what the layout and the shown menu are made from.
core::Menu numbersOf(const Menu &m);

struct ReadHooks {
    // Case-insensitive lookup of a bare name in the program directory:
    // the name on disk, or empty.
    std::function<QString(const QString &)> lookup;
    // The background list entry that matches a name regardless of case, or
    // empty when none does (the background is then the name as read).
    std::function<QString(const QString &)> findBackground;
    // Load the bitmap (name as on disk) into button picture n.
    std::function<void(int n, const QString &diskName)> loadButtonImage;
    // Optional: for a button image the lookup did not find, what keeps a
    // file of that name from being used (a named pipe, a link that leads
    // out of the directory or nowhere), in the bitmap check's words; empty
    // when nothing of that name is there.
    std::function<QString(const QString &)> refusedImage;
    // A message (OK button, application title).
    std::function<void(const QString &)> message;
};

struct ReadResult {
    bool complete = true; // false: reading stopped early at stopLine
    int stopLine = 0;     // 1-based line number where reading stopped
    int buttonsRead = 0;  // records taken in
};

// The header line's text.
QString menuHeaderLine();
// What the first line of every menu definition file begins with.
using core::kMenuHeaderMark;
// True when a file whose first bytes are HEAD (its first line, or any
// longer or shorter start of it) is a menu definition file.
bool isMenuHeader(const QByteArray &head);

// Splits file bytes into lines; accepts CR LF, LF alone and CR alone.
QList<QByteArray> splitLines(const QByteArray &data);

QString decode1252(const QByteArray &bytes);
QByteArray encode1252(const QString &text);

// Whether the file can hold a character: Windows-1252, as encode1252
// writes it without a "?".
bool holds1252(char32_t c);

// Text the file cannot hold, taken out of what an author typed or pasted.
struct TextRefusal {
    QString clean;        // the text without it
    int cursor = 0;       // where the cursor goes in the clean text
    QString refused;      // the first character refused (a whole surrogate pair)
    bool lineBreak = false; // the first refused was a line break
    // Where each refused character was in the text, in order: what a box
    // that keeps its own undo takes out one piece at a time.
    struct Cut {
        int start = 0;
        int length = 0;
    };
    QList<Cut> cuts;
};
// Characters outside the code page, and in a single-line field CR and LF,
// are removed. False when nothing had to be.
bool refuseUnstorable(const QString &text, bool singleLine, int cursor, TextRefusal *out);
// The message for a refusal: it names the character and says what the
// file holds.
QString refusalMessage(const TextRefusal &r);
// The message for a bitmap whose name the file cannot hold, or empty when
// it can.
QString unstorableBitmapName(const QString &name);

// Every field of the menu (menu-wide values, records 0 to buttonCount - 1)
// whose text the file cannot hold as it is, one line each naming the field
// and what it holds; empty when the whole menu can be written.
QStringList unstorableFields(const Menu &m);

// Paragraph-mark coding of multi-line texts.
QString encodeMultiline(const QString &text); // CR -> "¶", LF dropped
QString decodeMultiline(const QString &text); // "¶" -> CR LF

// Number conversion as the reader does it: the whole line must be a
// number in the locale's format, blanks around it allowed.
bool parseNumber(const QString &line, const QLocale &loc, double *out);
// Shortest decimal form, no group separators, no fraction for whole values.
QString formatNumber(double v, const QLocale &loc);
// The locale as the shared reader's number format: its decimal separator,
// and parseNumber above for what is not a plain whole number.
core::NumberFormat numberFormatOf(const QLocale &loc);

// Reads the bytes of a menu file into m in place, after clearing all 21
// button records. Values taken before a
// stop keep their new values; everything after keeps its old value.
ReadResult parseMenu(Menu &m, const QByteArray &data, int twipp, const ReadHooks &hooks,
                     const QLocale &loc = QLocale());

// The whole file text of a menu, ending with the empty line and one
// further CR LF.
QByteArray buildMenuText(const Menu &m, int twipp, const QLocale &loc = QLocale());

} // namespace cv
