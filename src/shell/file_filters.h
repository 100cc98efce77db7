// The patterns of a dialog filter, read the same way by every backend:
// ';' separates patterns, blanks around them do not count, and "*.*" stands
// for every file, dot or no dot, as users of file dialogs expect.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "shell/app_interface.h"

namespace tarnwick::shell {

std::vector<std::string> FilterPatterns(const FileFilter& filter);

bool MatchesEveryFile(std::string_view pattern);

}  // namespace tarnwick::shell
