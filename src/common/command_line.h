// A program's arguments as UTF-8, whatever the platform hands over: on
// Windows the C runtime would give them in the ANSI code page, losing every
// character outside it, so they come from the wide command line instead.
#pragma once

#include <string>
#include <vector>

namespace tarnwick {

// The arguments after the program's own name.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

}  // namespace tarnwick
