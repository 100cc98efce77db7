// The page's files, built from frontend/src at build time (content-hashed
// asset names) and compiled into the program.
#pragma once

#include <span>

#include "shell/shell.h"

namespace tarnwick::shell {

std::span<const Asset> CompiledPage();

}  // namespace tarnwick::shell
