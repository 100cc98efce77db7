/*
 * Builds the default English texts for a WebView2 runtime that is missing, fails to install or
 * crashes.
 */
#include "shell/shell.h"

#include <string>

namespace tarnwick::shell {

RuntimeMessages DefaultRuntimeMessages() {
    RuntimeMessages m;
    // Ends in a colon and a space, so the sentence is complete only once a version number follows
    // it.
    m.DownloadPrompt =
        "This program needs the WebView2 runtime. Press OK to open its download page, or Cancel to "
        "exit. Minimum version required: ";
    m.ContactAdmin = std::string("This program needs the WebView2 runtime. Install it from ") +
                     std::string(WindowsRuntimeDownloadPage) + " and start the program again.";
    m.MissingRequirements = "Missing Requirements";
    m.ErrorCaption = "Error";
    m.FailedToInstall = "The runtime failed to install correctly. Please try again.";
    m.WebviewProcessCrashed =
        "The WebView2 process crashed and the application needs to be restarted.";
    return m;
}

}  // namespace tarnwick::shell
