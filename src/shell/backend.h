// The one entry point each platform's backend provides. Run checks the
// settings that every platform needs, then hands over to it. Fails as Run
// does.
#pragma once

#include "shell/shell.h"

namespace tarnwick::shell::backend {

Result<void> run(const Settings& settings);

}  // namespace tarnwick::shell::backend
