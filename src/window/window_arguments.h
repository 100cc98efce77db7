// The window program's command line: files to open, or a question about the
// program itself. Files given while a window of the program is already open
// go to that window.
#pragma once

#include <string>
#include <vector>

#include "common/result.h"

namespace tarnwick {

extern const char* const kWindowUsage;

struct WindowArguments {
    enum class Action { Open, Help, Version };
    Action action = Action::Open;
    // As given (relative to the working folder, or absolute); opened
    // together, as files dropped on the window together are.
    std::vector<std::string> files;
};

// An Error is a wrong command line (an unknown option): its text says what.
// "--" ends the options, so a file whose name starts with '-' can be given.
// Fails with: refused.
Result<WindowArguments> ParseWindowArguments(const std::vector<std::string>& args);

}  // namespace tarnwick
