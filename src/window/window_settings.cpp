#include "window/window_settings.h"

#include <string>

#include "app/bindings.h"
#include "shell/compiled_page.h"

namespace tarnwick {

namespace {

// Only a backend whose web view is installed apart from the program shows
// these; two of the shell's defaults are replaced with the program's own.
shell::RuntimeMessages runtimeMessages() {
    shell::RuntimeMessages messages = shell::DefaultRuntimeMessages();
    messages.DownloadPrompt =
        "Tarnwick requires Microsoft Edge WebView2 Runtime. Press OK to open Microsoft's official download page, or "
        "Cancel to exit. Nothing will be installed automatically. Minimum version required: ";
    messages.ContactAdmin = std::string("Tarnwick requires Microsoft Edge WebView2 Runtime. Install it from ") +
                            std::string(shell::WindowsRuntimeDownloadPage) + " and restart the application.";
    return messages;
}

}  // namespace

shell::Settings programSettings(app::App& app) {
    shell::Settings settings;
    settings.ApplicationId = "io.tarnwick.Tarnwick";
    settings.Title = "Tarnwick";
    settings.Width = 1280;
    settings.Height = 820;
    settings.MinWidth = 860;
    settings.MinHeight = 560;
    settings.Background = {27, 31, 39, 255};
    settings.DarkTheme = true;
    settings.Assets = shell::CompiledPage();
    settings.OnStartup = [&app](shell::Context* ctx) { app.startup(ctx); };
    settings.Bound = app::BoundOperations(app);
    settings.Windows.Messages = runtimeMessages();
    return settings;
}

}  // namespace tarnwick
