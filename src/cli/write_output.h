#pragma once

#include <optional>
#include <string>

#include "common/result.h"

namespace tarnwick::cli {

// Writes content as dir/fileName. fileName is a generated type name plus an
// extension, never a path of the user's choosing.
std::optional<Error> writeOutput(const std::string& dir, const std::string& fileName, const std::string& content);

}  // namespace tarnwick::cli
