/*
 * Does nothing, since POSIX streams already pass bytes through without rewriting line ends.
 */
#include "cli/std_streams.h"

namespace tarnwick::cli {

void setUpStandardStreams() {}

}  // namespace tarnwick::cli
