#pragma once

#include <string>

namespace tarnwick::shell::win32::testing {

int runBareWindow(const std::string& folder);

}  // namespace tarnwick::shell::win32::testing
