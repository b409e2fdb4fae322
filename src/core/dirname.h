#pragma once
// Which entry of a directory a name stands for, on every system alike: the
// rule the editor's lookups and the player's share. Listing a directory is
// each platform's own; matching the names it gives is decided here.
//
// The rule: a bare name (isBareName) stands for the entry of that very
// name when there is one, else for the first by name (UTF-16 order) of the
// entries whose names match it regardless of case. Names match regardless
// of case when they have the same number of UTF-16 units and each pair of
// units folds to the same unit (foldNameUnit). Any kind of entry is found
// (a file, a directory, a link, a pipe): whether it can be used is the
// caller's question. "." and ".." are never found.

#include <string_view>

namespace cv::core {

// A unit of a name, its capital letters made small: the letters of
// Windows-1252 (ASCII; the Latin-1 letters; Š, Œ, Ž, Ÿ) and of the other
// Latin, Greek and Cyrillic alphabets a name on a Western disc may hold
// (Latin Extended-A, basic Greek and Cyrillic). Every other unit, and a
// letter without one small form (ß, the dotted capital I), stands for
// itself.
char16_t foldNameUnit(char16_t c);

// Whether two names match regardless of case.
bool namesMatch(std::u16string_view a, std::u16string_view b);

// Of two entries that match wanted, whether candidate stands for it
// rather than best: the entry of that very name, else the first by name.
bool betterMatch(std::u16string_view wanted, std::u16string_view candidate, std::u16string_view best);

} // namespace cv::core
