#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/result.h"

namespace tarnwick::cli {

// Writes content as dir/fileName. fileName is a generated type name plus an
// extension, never a path of the user's choosing.
std::optional<Error> writeOutput(const std::string& dir, const std::string& fileName, const std::string& content);

// Writes all of text to standard output and makes sure it got there; the
// error names the cause ("write standard output: No space left on device").
std::optional<Error> writeStandardOutput(std::string_view text);

}  // namespace tarnwick::cli
