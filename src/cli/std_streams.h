// What the command line and the standard streams need from the platform: the
// arguments as UTF-8, and output that reaches a console, a pipe or a file as
// the same UTF-8 text, with no line ends rewritten.
#pragma once

#include <string>
#include <vector>

namespace tarnwick::cli {

std::vector<std::string> commandLineArguments(int argc, char** argv);

// Call once, before anything is written.
void setUpStandardStreams();

}  // namespace tarnwick::cli
