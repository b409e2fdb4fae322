#pragma once
// The words a menu that cannot be shown is refused with. The check prints
// them as its errors ("FILE:LINE: error: WORDS"); --render, the test run
// and the player refuse the same menu with the same words after a lead-in
// of their own, so an author who reads one of them has read them all.
//
// Words are built from the file's own bytes (Windows-1252, as in the
// menu file) and from names as the caller holds them; everything else in
// them is ASCII, so they can be taken into any encoding the caller
// converts the names from.

#include "core/bitmap.h"
#include "core/menufile.h"

#include <string>
#include <string_view>

namespace cv::core {

// A text as one line that a terminal or a message box shows as it is: a
// tab, a line break and every other control character written as an
// escape (\t, \n, \r, \xhh); a byte of the code page that stands for a C1
// control (0x81, 0x8D, 0x8F, 0x90, 0x9D) is written as that byte. The
// backslash stays as it is: paths of the CD hold it. One character at a
// time (c as Unicode; a byte of the menu file is the character it stands
// for): false when c is written as it is.
bool appendControlEscape(char32_t c, std::string *out);
// The same over Windows-1252 bytes: the result is Windows-1252 still.
std::string escaped1252(std::string_view bytes);

// Where the read of a menu file's bytes stopped before the end of the
// menu, and why.
struct ReadStop {
    int line = 1;      // the line the words are about (1-based)
    std::string words; // Windows-1252, control characters escaped
};
// r is what readMenu(…, data, twipp, fmt) said of data, not complete.
ReadStop readStop(std::string_view data, const ReadResult &r, int twipp, const NumberFormat &fmt);

// "background bitmap" (button < 0) or "bitmap of button N".
std::string bitmapRole(int button);
// Why a menu's bitmap cannot be shown, name as written in the menu (in
// the caller's encoding) and c what became of the file of that name
// (NoFile with Missing: nothing of that name is in the program directory):
// "no background bitmap is named", "the background bitmap "NAME" must be
// a bare file name ...", "... is not in the program directory", or the
// role followed by c.message(shown). shown is the name as the caller found
// it on disk (empty: name). Empty when c is Ok and the name is sound.
std::string bitmapRefusal(int button, std::string_view name, const BitmapCheck &c, std::string_view shown = {});

} // namespace cv::core
