// The patterns of a dialog filter, read the same way by every backend:
// ';' separates patterns, blanks around them do not count, and "*.*" stands
// for every file, dot or no dot, as users of file dialogs expect.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app_interface/app_interface.h"

namespace tarnwick::shell {

std::vector<std::string> FilterPatterns(const FileFilter& filter);

bool MatchesEveryFile(std::string_view pattern);

// The path a save dialog answers for a name typed without an extension: the
// selected filter's own extension is added when it has exactly one ("*.cs"
// gives "Order.cs"), the dialog's default extension otherwise (a filter for
// every file, or none selected). A name with a dot keeps what was typed.
std::string WithDefaultExtension(std::string_view path, const FileFilter* selected, std::string_view defaultExtension);

}  // namespace tarnwick::shell
