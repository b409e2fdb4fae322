/*
 * Puts into words why a menu file was not read to its end, or why a bitmap a menu names cannot be
 * used. The stop report combines the reader's result with a second reading of the same bytes, and
 * shows the offending line with its control characters escaped. The bitmap report works from a
 * check the caller has already made. Nothing here changes the caller's menu.
 */
#include "core/refusal.h"

#include "core/command.h"
#include "core/menufields.h"

#include <algorithm>

namespace cv::core {

namespace {

void appendHex(unsigned byte, std::string *out)
{
    static const char digits[] = "0123456789abcdef";
    *out += "\\x";
    *out += digits[(byte >> 4) & 15];
    *out += digits[byte & 15];
}

std::string quotedText(std::string_view s)
{
    return "\"" + std::string(s) + "\"";
}

} // namespace

// False means nothing was appended, so the caller must add the character itself. Other controls
// become two hex digits: 0x1B gives \x1b.
bool appendControlEscape(char32_t c, std::string *out)
{
    switch (c) {
    case '\n': *out += "\\n"; return true;
    case '\r': *out += "\\r"; return true;
    case '\t': *out += "\\t"; return true;
    default: break;
    }
    if (c < 0x20 || c == 0x7f || (c >= 0x80 && c <= 0x9f)) {
        appendHex(unsigned(c), out);
        return true;
    }
    return false;
}

std::string escaped1252(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (const char b : bytes) {
        // The test is on the character, not the byte: 0x80 is the euro sign and stays, while 0x81
        // maps to a C1 control and becomes \x81. Kept bytes remain Windows-1252.
        if (!appendControlEscape(charOf1252(static_cast<unsigned char>(b)), &out))
            out += b;
    }
    return out;
}

// Needs the same data, twipp and fmt as the reading that gave r, or the second reading could stop
// elsewhere.
ReadStop readStop(std::string_view data, const ReadResult &r, int twipp, const NumberFormat &fmt)
{
    std::vector<std::string_view> lines;
    std::size_t pos = 0;
    std::string_view one;
    while (nextLine(data, pos, &one))
        lines.push_back(one);
    const int total = int(lines.size());
    const int line = r.stopLine;
    bool endsEarly = false;
    if (line >= total) {
        // The reader stopped at the last line: because that line is wrong,
        // or because it needed one more. One more line that every value
        // accepts tells which.
        std::string more(data);
        // Without a break here the added 1 would join the last line instead of following it.
        if (!more.empty() && more.back() != '\n' && more.back() != '\r')
            more += "\r\n";
        more += "1\r\n";
        Menu scratch;
        const ReadResult again = readMenu(scratch, more, twipp, fmt);
        endsEarly = again.complete || again.stopLine != line;
    }
    ReadStop s;
    if (endsEarly) {
        s.line = std::max(1, total);
        s.words = "the file ends too early: line " + std::to_string(line + 1) + " (" + lineMeaning(line + 1)
            + ") is missing; the menu is read only up to here";
        return s;
    }
    s.line = std::max(1, line);
    const std::string_view text = line >= 1 && line <= total ? lines[size_t(line - 1)] : std::string_view();
    if (line == kFirstRecordLine && r.buttonsRead == 0 && text.empty()) {
        s.words = "the button list is empty: a menu needs at least one button record here";
    } else if (line == recordLine(kMaxButtons) && r.buttonsRead == kMaxButtons) {
        s.words = "a menu holds at most " + std::to_string(kMaxButtons)
            + " buttons; reading stops at this record and everything after it is not read";
    } else {
        s.words = "reading stops here: expected " + lineMeaning(line) + ", found " + quotedText(escaped1252(text))
            + "; this line and everything after it are not read";
    }
    return s;
}

std::string bitmapRole(int button)
{
    return button < 0 ? std::string("background bitmap") : "bitmap of button " + std::to_string(button);
}

// An empty result means no objection. The name is judged before the check result, so a path is
// refused even when c is ok.
std::string bitmapRefusal(int button, std::string_view name, const BitmapCheck &c, std::string_view shown)
{
    if (name.empty())
        return "no " + bitmapRole(button) + " is named";
    if (!isBareName(name))
        return "the " + bitmapRole(button) + " " + quotedText(name)
            + " must be a bare file name in the program directory, without a path";
    if (c.verdict == BitmapCheck::Verdict::NoFile && c.file == FileProblem::Missing)
        return "the " + bitmapRole(button) + " " + quotedText(name) + " is not in the program directory";
    if (c.ok())
        return std::string();
    return "the " + bitmapRole(button) + " " + c.message(shown.empty() ? name : shown);
}

} // namespace cv::core
