/*
 * Cuts a quoted or plain path down to its last part: "C:\m\a.ini" gives a.ini, and "m/" gives an
 * empty name.
 */
#include "core/menuname.h"

namespace cv::core {

std::string menuNameFromCommandLine(std::string_view commandLine)
{
    const std::size_t cut = commandLine.find_last_of("\\/:");
    std::string name(cut == std::string_view::npos ? commandLine : commandLine.substr(cut + 1));
    if (!name.empty() && name.back() == '"')
        name.pop_back();
    return name;
}

} // namespace cv::core
