#pragma once
// The player's texts on their way to and from Windows. The menu file's
// texts are Windows-1252 bytes, whatever the machine's own code page is;
// paths, names found on the disc and messages are held as UTF-8 inside the
// player; Windows is only ever called with UTF-16, so that a menu reads and
// runs the same on every language of Windows.

#include <string>
#include <string_view>

namespace corvplay {

// A text of the menu file, as Windows-1252 defines its bytes.
std::wstring wideOf1252(std::string_view bytes);
// The same text as UTF-8.
std::string utf8Of1252(std::string_view bytes);

std::wstring wideOf(std::string_view utf8);
std::string utf8Of(std::wstring_view wide);

} // namespace corvplay
