/*
 * Supplies the built-in English texts for web-view runtime problems. Each call builds a fresh
 * copy, so a caller can replace single texts without touching anyone else's.
 */
#include "shell/shell.h"

namespace tarnwick::shell {

RuntimeMessages DefaultRuntimeMessages() {
    RuntimeMessages m;
    m.DownloadPrompt =
        "This program needs the WebView2 runtime. Press OK to open its download page, or Cancel to "
        "exit. Minimum version required: ";
    m.ContactAdmin = "This program needs the WebView2 runtime. Please contact your administrator.";
    m.InstallationRequired =
        "The WebView2 runtime is required. Press Ok to download and install. Note: The installer "
        "will download silently so please wait.";
    m.UpdateRequired =
        "The WebView2 runtime needs updating. Press Ok to download and install. Note: The installer "
        "will download silently so please wait.";
    m.MissingRequirements = "Missing Requirements";
    m.RuntimeNotInstalled = "WebView2 runtime not installed";
    // Used by the Windows backend's reportFailure as the caption above any failure text, so it
    // stays general.
    m.ErrorCaption = "Error";
    m.FailedToInstall = "The runtime failed to install correctly. Please try again.";
    m.PressOKToInstall = "Press Ok to install.";
    m.InvalidFixedRuntime =
        "The WebView2 runtime is manually specified, but It is not valid. Check minimum required "
        "version and webview2 path.";
    m.WebviewProcessCrashed =
        "The WebView2 process crashed and the application needs to be restarted.";
    return m;
}

}  // namespace tarnwick::shell
