// The web-view runtime is installed apart from the program. Before any window
// opens, the backend finds the runtime's version; when it is missing or too
// old, the user is asked whether to open the download page, and the run fails.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

#include "common/result.h"
#include "shell/runtime_requirement.h"
#include "shell/shell.h"

namespace tarnwick::shell::win32 {

// WebView2Loader.dll from the program's own folder (never from the search
// path), or an Error when it is not there. Fails with: io.
Result<HMODULE> loadWebViewLoader();

// The installed runtime's version: what the loader reports, or else what the
// runtime's installer wrote in the registry; "" when there is none.
std::string installedRuntimeVersion(HMODULE loader);

// How the prompt and the failure message reach the user. Tests replace them
// to read the texts back and to answer without a screen.
struct RuntimePromptHooks {
    // Shows the prompt; true when the user chose OK.
    std::function<bool(const RuntimePrompt&)> ask;
    // Opens an address in the user's browser; false when no browser started.
    std::function<bool(std::string_view address)> openInBrowser;
    // Shows a failure that ends the run, under a caption (a message box:
    // a program of the graphical subsystem has no console to write to).
    std::function<void(const std::string& caption, const std::string& text)> showFailure;
};

void setRuntimePromptHooks(RuntimePromptHooks hooks);

// Asks, opens the download page on OK (or, when the browser cannot be
// started, shows where to get the runtime), and answers the failure that ends
// the run, whichever button was pressed.
Error promptForRuntime(const RuntimeMessages& messages);

// Shows a failure after start under the program's error caption; answers it
// again, for standard error and the exit status.
Error reportFailure(const RuntimeMessages& messages, Error failure);

}  // namespace tarnwick::shell::win32
