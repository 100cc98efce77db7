// What the standard streams need from the platform: output that reaches a
// console, a pipe or a file as the same UTF-8 text, with no line ends
// rewritten. The arguments come as UTF-8 from common/command_line.h.
#pragma once

namespace tarnwick::cli {

// Call once, before anything is written.
void setUpStandardStreams();

}  // namespace tarnwick::cli
