// The decision a backend with a separately installed web view makes before
// it opens a window: is the installed runtime new enough, and if not, what
// does the prompt say.
#pragma once

#include <string>
#include <string_view>

#include "shell/shell.h"

namespace tarnwick::shell {

// Versions are dot-separated numbers ("120.0.2210.91"), compared number by
// number; a missing number counts as 0. An empty or malformed version (the
// registry's "0.0.0.0" included) is no runtime at all.
bool RuntimeVersionAtLeast(std::string_view installed, std::string_view minimum);

// The download prompt and its caption, as the user reads them.
struct RuntimePrompt {
    std::string Caption;
    std::string Text;
};

RuntimePrompt RuntimeDownloadPrompt(const RuntimeMessages& messages);

}  // namespace tarnwick::shell
