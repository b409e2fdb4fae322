#pragma once
// The menu a command line names: only its bare name counts, looked up in
// the program directory. The editor and the player both take it so.

#include <string>
#include <string_view>

namespace cv::core {

// The text after the last "\", "/" or ":" of the command line, with one
// trailing double quote removed.
std::string menuNameFromCommandLine(std::string_view commandLine);

} // namespace cv::core
