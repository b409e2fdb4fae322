#pragma once
// The menu definition file in standard C++: its fields and their numbers,
// the code page, the line cutting, the number format, and the reader and
// writer over bytes. The editor and the player both read menus through
// this, so both take the same values from the same file.
//
// Texts are std::string holding Windows-1252 bytes as they are in the file
// (multi-line texts with their line breaks as CR LF). Positions and sizes
// are in twips: pixels of the file times the twips per pixel given to the
// reader (a reader that wants pixels passes 1).

#include "core/layout.h"
#include "core/menufields.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace cv::core {

inline constexpr char kAppTitle[] = "Corvela Graphic Menu Editor";
inline constexpr int kVerMajor = 5;
inline constexpr int kVerMinor = 0;
inline constexpr int kVerRevision = 0;

inline constexpr int kMinButtons = 1;     // buttons a menu shows at least
inline constexpr int kMaxButtons = 20;    // buttons a menu can show
inline constexpr int kButtonRecords = 21; // records 0..20; record 20 is cleared but never shown

// The text size of a new menu, and the one shown for a size the menu cannot
// show.
inline constexpr double kDefaultFontSize = 8.25;

// The default (start) menu of a program directory.
inline constexpr char kStartMenu[] = "CorvMn.ini";
// Largest menu file that is read: of a longer one only this much is read.
inline constexpr std::int64_t kMaxMenuFileBytes = 64 * 1024 * 1024;

// What a reader says when the menu file is not there, and when a button's
// bitmap is not (n counts from 0).
inline constexpr char kMenuNotFound[] = "INI File not found.";
std::string buttonImageNotFound(int n);
// What the player and the test run say when a menu they are to show is not
// there: kMenuNotFound, then the menu named.
inline constexpr char kNotInProgramDir[] = "is not in the program directory";
std::string menuNotFound(std::string_view name);
// ...and when a button's file is not there, by its path on the disc:
// missingFolder is the first folder of the path that is missing, empty when
// only the file itself is.
std::string targetNotFound(std::string_view path, std::string_view missingFolder);

struct Button {
    std::string ButtImage; // bare bitmap name in the program directory
    std::string ButtCmd;   // what the player opens; empty: the button only closes the menu
    int ButtExit = 0;      // 1: the player exits after the click
    std::string ButtArg;   // command-line argument
    std::string ButtDesc;  // descriptive text, may hold CR LF
};

struct Menu {
    std::string caption;          // window caption
    std::string background;       // bare bitmap name
    int position = 0;             // 0 centre, 1 top left, 2 top right, 3 bottom left, 4 bottom right
    int gap = 0;                  // pixels 0..100
    int anchorTop = 0;            // top of button 0, twips
    int anchorLeft = 0;           // left of button 0, twips
    int AlignVal = 0;             // 0 vertical, otherwise horizontal
    int MNX1 = 0, MNY1 = 0, MNX2 = 0, MNY2 = 0; // minimise/exit area, twips
    std::string DefTextStr;       // default text of the text area (CR LF line breaks)
    double fontSize = kDefaultFontSize; // Arial, points
    bool bold = false, italic = false, underline = false;
    int MsgC_R = 0, MsgC_G = 0, MsgC_B = 0; // text colour
    int FTX1 = 0, FTY1 = 0, FTX2 = 0, FTY2 = 0; // text area, twips
    int entryAnim = 0;            // entry animation list index 0..14
    int imageAnim = 0;            // image animation list index 0..5
    std::string rate;             // frames per second as typed
    int animateCaption = 0;       // 0 or 1
    int buttonCount = kMinButtons; // 1..20
    std::array<Button, kButtonRecords> buttons;

    void clearRecords() { buttons.fill(Button()); }
};

// Entry animation kind (0..7) and order (0 top down, 1 bottom up) of an
// entry animation list index.
inline int animrOf(int entryAnim) { return entryAnim <= 0 ? 0 : (entryAnim <= 7 ? entryAnim : entryAnim - 7); }
inline int loadOrdOf(int entryAnim) { return entryAnim >= 8 ? 1 : 0; }

// ---- the code page ----------------------------------------------------------

// Windows-1252 bytes 0x80 to 0x9F. The five that the code page leaves
// undefined stand for the C1 control of the same number, so that they come
// back out as the bytes they were.
inline constexpr char16_t k1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The character a byte of the file stands for.
inline char16_t charOf1252(unsigned char b) { return (b >= 0x80 && b < 0xA0) ? k1252High[b - 0x80] : char16_t(b); }
// The byte that stands for a character, or -1 when the code page has none.
int byteOf1252(char32_t c);

// The paragraph mark that stands for a line break in a multi-line text.
inline constexpr char kParagraphMark = '\xB6';
// CR becomes the paragraph mark, LF is dropped.
std::string encodeMultiline(std::string_view text);
// Every paragraph mark becomes CR LF.
std::string decodeMultiline(std::string_view text);
// The same into *out, whose room is used again.
void decodeMultiline(std::string_view text, std::string *out);

// ---- lines ------------------------------------------------------------------

// The line that starts at pos (without its break), and pos moved past its
// break: CR LF, LF alone or CR alone. False at the end of the data.
bool nextLine(std::string_view data, std::size_t &pos, std::string_view *line);

// The header line's text, and what the first line of every menu file
// begins with.
std::string menuHeaderLine();
inline constexpr char kMenuHeaderMark[] = "Corvela Graphic";
// True when a file whose first bytes are head (its first line, or any
// longer or shorter start of it) is a menu definition file.
bool isMenuHeader(std::string_view head);

// ---- numbers ----------------------------------------------------------------

// The user's number format. A number line is read as a whole: blanks
// around it are allowed, anything else that is not part of the number
// makes it fail, and so does an empty line.
struct NumberFormat {
    // The decimal separator, as the file writes it.
    std::string decimalPoint = ".";
    // Plain whole numbers (digits 0 to 9, a leading "-") read as such
    // before the rest of the format is asked: true for every format that
    // writes its digits and minus that way.
    bool plainIntegers = true;
    // When set, reads a number line in the host's own format (true and the
    // value on success); otherwise the line is read here: an optional sign,
    // digits with at most one decimal separator, an optional exponent.
    std::function<bool(std::string_view line, double &out)> parse;
};

// A number line as the reader reads it.
bool parseNumber(std::string_view line, const NumberFormat &fmt, double *out);
// Shortest decimal form, no group separators, no fraction for whole
// values; digits 0 to 9 and "-" whatever the format, only the decimal
// separator is the user's.
std::string formatNumber(double v, const NumberFormat &fmt);

// ---- reading and writing ----------------------------------------------------

struct ReadResult {
    bool complete = true; // false: reading stopped early at stopLine
    int stopLine = 0;     // 1-based line number where reading stopped
    int buttonsRead = 0;  // records taken in
    int fixedTaken = 0;   // lines of the fixed block (1..31) whose values were taken
    // Whether the value of the 1-based fixed line was taken (a stop keeps
    // the old values of the line it stopped at and of every line after it).
    bool took(int line) const { return line <= fixedTaken; }
};

// Reads the bytes of a menu file into m in place, after clearing all 21
// button records. Values taken before a stop keep their new values;
// everything after keeps its old value, and the button count changes only
// when the list of records is complete and not empty. Texts are taken as
// they are (the background name too: finding it in a directory is the
// caller's). A record is begun when its image line is read: every record
// with an image name was begun, in order.
ReadResult readMenu(Menu &m, std::string_view data, int twipp, const NumberFormat &fmt = NumberFormat());

// The whole file text of a menu, ending with the empty line and one
// further CR LF. A value's line breaks are dropped (multi-line texts are
// coded with the paragraph mark first).
std::string buildMenuText(const Menu &m, int twipp, const NumberFormat &fmt = NumberFormat());

} // namespace cv::core
