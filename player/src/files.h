#pragma once
// Files of the program directory and of the CD, read the way the player
// reads everything that comes from outside: a name is looked up in its
// directory regardless of letter case, only a plain file on a disk is
// opened, never more than a bound is read, and a failure is said with
// Windows' own reason. Paths, names and texts are UTF-8.

#include "core/bitmap.h"

#include <cstdint>
#include <string>

namespace corvplay {

// Windows' text for an error code, without the trailing line break.
std::string systemReason(unsigned long code);

// dir + "\" + name, with one backslash between them.
std::string joinPath(const std::string &dir, const std::string &name);

// The name of the entry of dir that name stands for by the shared rule
// (core/dirname.h: that very name, else the first by name of those that
// match it regardless of case), or empty when there is none.
std::string findInDirectory(const std::string &dir, const std::string &name);

// Whether path is there; when not, folder is the first folder of the path
// that is missing (empty when only the last name is).
bool existsOnDisc(const std::string &path, std::string *folder);

struct ReadOutcome {
    cv::core::FileProblem problem = cv::core::FileProblem::None;
    unsigned long code = 0;  // Windows' error code when the file is unreadable
    std::int64_t size = -1;  // the file's size when it was opened
    bool ok() const { return problem == cv::core::FileProblem::None; }
    // The words after the quoted file name, with Windows' reason for a
    // file that cannot be read.
    std::string reason(std::int64_t limit) const;
};

// Reads the file at path into out, at most limit bytes. A longer file is
// TooLarge unless truncate is set, which keeps its first limit bytes.
ReadOutcome readWholeFile(const std::string &path, std::int64_t limit, bool truncate, std::string &out);

} // namespace corvplay
