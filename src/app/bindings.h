// The App's page operations as the shell's bridge sees them: each
// decodes its JSON argument list, calls the App, and encodes the result
// record. startup is deliberately absent: the page must not call it.
#pragma once

#include <vector>

#include "app/app.h"
#include "app_interface/app_interface.h"

namespace tarnwick::app {

// The operations refer to app, which must outlive the shell's run.
std::vector<shell::Operation> BoundOperations(const App& app);

}  // namespace tarnwick::app
