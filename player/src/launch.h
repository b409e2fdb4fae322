#pragma once
// Starting what a button's command stands for.

#include "rules.h"

#include <string>

namespace corvplay {

struct LaunchResult {
    bool started = false;
    std::string error; // Windows' reason when not started
};

// A program starts with its argument, in its own directory; anything else
// (a document, a directory, an address) opens with the system's default
// program. The path and the argument are UTF-8.
LaunchResult launch(const Target &target, const std::string &argument);

} // namespace corvplay
