#pragma once
// The fields of the menu definition file, once: for each of the 31 fixed
// lines and the five lines of a button record, the line, the member of the
// menu that holds it, how it is read and written, the values it allows and
// the words used for it. The reader and the writer go through this table
// line by line, and so does every other place that needs the list of a
// menu's fields (the editor's copy of the values, undo, the dump, the
// check's words for a line), so that a field is added or changed here only.
//
// Standard C++ alone: the player builds it with the Windows cross compiler.

#include <climits>
#include <string>

namespace cv::core {

// How a line is read and written.
enum class FieldKind {
    Header,        // the file's first line: written, not read
    Reserved,      // kept for later use: read past, written as "Reserved"
    Text,          // one line of text as it stands
    MultiText,     // a text of several lines, its line breaks written as paragraph marks
    Whole,         // the whole part of a number, within the range
    Rounded,       // a number rounded half to even, within the range
    PixelsWhole,   // the whole part of a number of pixels, held in twips; written exactly
    PixelsRounded, // a number of pixels rounded to twips; written as its whole pixels
    Points,        // a real number above lo and at most hi
    Flag,          // True, False or a number (anything but 0 is true)
};

// True for the kinds read as numbers against a range.
constexpr bool hasRange(FieldKind k)
{
    return k == FieldKind::Whole || k == FieldKind::Rounded || k == FieldKind::PixelsWhole
        || k == FieldKind::PixelsRounded || k == FieldKind::Points;
}
// True for the kinds held in twips (the range is in twips too).
constexpr bool inTwips(FieldKind k) { return k == FieldKind::PixelsWhole || k == FieldKind::PixelsRounded; }
constexpr bool isText(FieldKind k) { return k == FieldKind::Text || k == FieldKind::MultiText; }

struct FieldRule {
    int line;           // 1-based, in the fixed block or in a button record
    const char *name;   // the member of the menu (and of a button record) that holds it; "" for none
    FieldKind kind;
    double lo, hi;      // the values allowed (Points: lo itself is not); twips for the pixel kinds
    const char *meaning; // what the line holds, as a stopped read says it; "%1" is the button's number
    const char *label;   // a text's name where it cannot be written ("" for numbers)
    const char *dumpKey; // its name in the dump
    int dumpIndex;       // its place in the dump's array of that name, or -1 for a value of its own

    constexpr int low() const { return int(lo); }
    constexpr int high() const { return int(hi); }
};

inline constexpr double kInt16Lo = -32768, kInt16Hi = 32767;
inline constexpr double kTwipsLo = INT_MIN, kTwipsHi = INT_MAX;

inline constexpr int kFixedLines = 31;
inline constexpr int kRecordLines = 5;
inline constexpr int kFirstRecordLine = kFixedLines + 1; // the image line of button record 0

// The 1-based line of field (1..5) of button record n (from 0).
constexpr int recordLine(int n, int field = 1) { return kFirstRecordLine + kRecordLines * n + field - 1; }

// clang-format off
inline constexpr FieldRule kFixedFields[kFixedLines] = {
    {1, "", FieldKind::Header, 0, 0, "the header line", "", "", -1},
    {2, "", FieldKind::Reserved, 0, 0, "a reserved line", "", "", -1},
    {3, "caption", FieldKind::Text, 0, 0, "the window caption", "The menu caption", "caption", -1},
    {4, "background", FieldKind::Text, 0, 0, "the background bitmap", "The background image name", "background", -1},
    {5, "position", FieldKind::Whole, 0, 4, "the screen position, a whole number from 0 to 4", "", "position", -1},
    {6, "gap", FieldKind::Whole, 0, 100, "the gap between buttons, a number of pixels from 0 to 100", "", "gap", -1},
    {7, "anchorTop", FieldKind::PixelsWhole, kTwipsLo, kTwipsHi, "the anchor top, a number of pixels", "", "anchor", 1},
    {8, "anchorLeft", FieldKind::PixelsWhole, kTwipsLo, kTwipsHi, "the anchor left, a number of pixels", "", "anchor", 0},
    {9, "AlignVal", FieldKind::Whole, kInt16Lo, kInt16Hi, "the orientation, 0 (vertical) or 1 (horizontal)", "", "orientation", -1},
    {10, "", FieldKind::Reserved, 0, 0, "a reserved line", "", "", -1},
    {11, "", FieldKind::Reserved, 0, 0, "a reserved line", "", "", -1},
    {12, "MNX1", FieldKind::PixelsRounded, kTwipsLo, kTwipsHi, "the left edge of the control area, a number of pixels", "", "controlArea", 0},
    {13, "MNY1", FieldKind::PixelsRounded, kTwipsLo, kTwipsHi, "the top edge of the control area, a number of pixels", "", "controlArea", 1},
    {14, "MNX2", FieldKind::PixelsRounded, kTwipsLo, kTwipsHi, "the right edge of the control area, a number of pixels", "", "controlArea", 2},
    {15, "MNY2", FieldKind::PixelsRounded, kTwipsLo, kTwipsHi, "the bottom edge of the control area, a number of pixels", "", "controlArea", 3},
    {16, "DefTextStr", FieldKind::MultiText, 0, 0, "the default text", "The default text", "defaultText", -1},
    {17, "fontSize", FieldKind::Points, 0, 2160, "the text size, a number of points above 0", "", "fontSize", -1},
    {18, "bold", FieldKind::Flag, 0, 0, "bold: True, False or a number", "", "bold", -1},
    {19, "italic", FieldKind::Flag, 0, 0, "italic: True, False or a number", "", "italic", -1},
    {20, "underline", FieldKind::Flag, 0, 0, "underline: True, False or a number", "", "underline", -1},
    {21, "MsgC_R", FieldKind::Rounded, kInt16Lo, kInt16Hi, "the red part of the text colour, a number", "", "color", 0},
    {22, "MsgC_G", FieldKind::Rounded, kInt16Lo, kInt16Hi, "the green part of the text colour, a number", "", "color", 1},
    {23, "MsgC_B", FieldKind::Rounded, kInt16Lo, kInt16Hi, "the blue part of the text colour, a number", "", "color", 2},
    {24, "FTX1", FieldKind::PixelsRounded, kTwipsLo, kTwipsHi, "the left edge of the text area, a number of pixels", "", "textArea", 0},
    {25, "FTY1", FieldKind::PixelsRounded, kTwipsLo, kTwipsHi, "the top edge of the text area, a number of pixels", "", "textArea", 1},
    {26, "FTX2", FieldKind::PixelsRounded, kTwipsLo, kTwipsHi, "the right edge of the text area, a number of pixels", "", "textArea", 2},
    {27, "FTY2", FieldKind::PixelsRounded, kTwipsLo, kTwipsHi, "the bottom edge of the text area, a number of pixels", "", "textArea", 3},
    {28, "entryAnim", FieldKind::Rounded, 0, 14, "the button entry animation, a whole number from 0 to 14", "", "entryAnimation", -1},
    {29, "imageAnim", FieldKind::Rounded, 0, 5, "the button image animation, a whole number from 0 to 5", "", "imageAnimation", -1},
    {30, "rate", FieldKind::Text, 0, 0, "the image animation rate", "The rate", "rate", -1},
    {31, "animateCaption", FieldKind::Rounded, 0, 1, "animate caption, 0 or 1", "", "animateCaption", -1},
};

inline constexpr FieldRule kRecordFields[kRecordLines] = {
    {1, "ButtImage", FieldKind::Text, 0, 0, "the image name of button %1", "image name", "image", -1},
    {2, "ButtCmd", FieldKind::Text, 0, 0, "the command of button %1", "command", "command", -1},
    {3, "ButtExit", FieldKind::Rounded, kInt16Lo, kInt16Hi, "the exit flag of button %1, 0 or 1", "", "exit", -1},
    {4, "ButtArg", FieldKind::Text, 0, 0, "the command-line argument of button %1", "argument", "argument", -1},
    {5, "ButtDesc", FieldKind::MultiText, 0, 0, "the descriptive text of button %1", "descriptive text", "description", -1},
};
// clang-format on

// The rule of a fixed line (1..31).
constexpr const FieldRule &fixedField(int line) { return kFixedFields[line - 1]; }

// The lines of the fixed block that hold texts, and those whose values
// the editor's windows keep within their controls' ranges.
inline constexpr int kLineCaption = 3;
inline constexpr int kLineBackground = 4;
inline constexpr int kLinePosition = 5;
inline constexpr int kLineGap = 6;
inline constexpr int kLineDefaultText = 16;
inline constexpr int kLineEntryAnim = 28;
inline constexpr int kLineImageAnim = 29;
inline constexpr int kLineRate = 30;

// What a line of a menu file holds (a line beyond the fixed block belongs
// to a button record), in the words a stopped read is explained with.
std::string lineMeaning(int line);

// What stands in for a line that no member holds (the header and the
// reserved lines).
struct NoValue {
    bool operator==(const NoValue &) const = default;
};

// Calls f(rule, value...) for each line of the fixed block in order, value
// being that line's member of each menu given (NoValue for a line without
// one), until f returns false; false when it did. The menus may be of
// different types with the same member names (the editor's menu holds its
// texts as QString).
template <class F, class... M>
bool visitFixedFields(F &&f, M &...m)
{
    const FieldRule *k = kFixedFields;
    NoValue none;
    return f(k[0], ((void)m, none)...) && f(k[1], ((void)m, none)...) && f(k[2], m.caption...)
        && f(k[3], m.background...) && f(k[4], m.position...) && f(k[5], m.gap...) && f(k[6], m.anchorTop...)
        && f(k[7], m.anchorLeft...) && f(k[8], m.AlignVal...) && f(k[9], ((void)m, none)...)
        && f(k[10], ((void)m, none)...) && f(k[11], m.MNX1...) && f(k[12], m.MNY1...) && f(k[13], m.MNX2...)
        && f(k[14], m.MNY2...) && f(k[15], m.DefTextStr...) && f(k[16], m.fontSize...) && f(k[17], m.bold...)
        && f(k[18], m.italic...) && f(k[19], m.underline...) && f(k[20], m.MsgC_R...) && f(k[21], m.MsgC_G...)
        && f(k[22], m.MsgC_B...) && f(k[23], m.FTX1...) && f(k[24], m.FTY1...) && f(k[25], m.FTX2...)
        && f(k[26], m.FTY2...) && f(k[27], m.entryAnim...) && f(k[28], m.imageAnim...) && f(k[29], m.rate...)
        && f(k[30], m.animateCaption...);
}

// The same for the five lines of a button record.
template <class F, class... B>
bool visitRecordFields(F &&f, B &...b)
{
    const FieldRule *k = kRecordFields;
    return f(k[0], b.ButtImage...) && f(k[1], b.ButtCmd...) && f(k[2], b.ButtExit...) && f(k[3], b.ButtArg...)
        && f(k[4], b.ButtDesc...);
}

} // namespace cv::core
