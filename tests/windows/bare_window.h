/*
 * Declares the two script modes that main picks by argument.
 */
#pragma once

#include <string>

namespace tarnwick::shell::win32::testing {

int runBareWindow(const std::string& folder);
int printBridgeAnswer(const std::string& file);

}  // namespace tarnwick::shell::win32::testing
