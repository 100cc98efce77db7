#pragma once

#include <string>

#include "common/result.h"

namespace tarnwick::cli {

// The whole content of a file, or of standard input for "" or "-", byte for
// byte. A regular file is read into a buffer of its exact size, so a large
// sample costs its own size in memory and no more.
Result<std::string> readInput(const std::string& path);

}  // namespace tarnwick::cli
