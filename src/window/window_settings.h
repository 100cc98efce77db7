// The window the program opens: its fixed settings, the compiled-in page and
// the one App bound to it. The entry point and the window tests share this, so
// the tests open exactly the window a user gets.
#pragma once

#include "app/app.h"
#include "shell/shell.h"

namespace tarnwick {

// app must outlive the run: start-up stores the shell's context in it and the
// bound operations call it.
shell::Settings programSettings(app::App& app);

}  // namespace tarnwick
