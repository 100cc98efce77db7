/*
 * Passes on the arguments after argv[0] unchanged; the streams need no setup.
 */
#include "cli/std_streams.h"

namespace tarnwick::cli {

std::vector<std::string> commandLineArguments(int argc, char** argv) {
    return std::vector<std::string>(argv + 1, argv + argc);
}

void setUpStandardStreams() {}

}  // namespace tarnwick::cli
