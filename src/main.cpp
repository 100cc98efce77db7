// The window program: one App bound to one window that shows the page.
#include <cstdio>
#include <string>

#include "app/app.h"
#include "app/bindings.h"
#include "shell/compiled_page.h"
#include "shell/shell.h"

namespace {

constexpr const char* kWebViewDownloadPage = "https://developer.microsoft.com/en-us/microsoft-edge/webview2/";

tarnwick::shell::RuntimeMessages runtimeMessages() {
    tarnwick::shell::RuntimeMessages messages = tarnwick::shell::DefaultRuntimeMessages();
    messages.DownloadPrompt =
        "Tarnwick requires Microsoft Edge WebView2 Runtime. Press OK to open Microsoft's official download page, or "
        "Cancel to exit. Nothing will be installed automatically. Minimum version required: ";
    messages.ContactAdmin = std::string("Tarnwick requires Microsoft Edge WebView2 Runtime. Install it from ") +
                            kWebViewDownloadPage + " and restart the application.";
    return messages;
}

}  // namespace

int main() {
    tarnwick::app::App app = tarnwick::app::NewApp();

    tarnwick::shell::Settings settings;
    settings.Title = "Tarnwick";
    settings.Width = 1280;
    settings.Height = 820;
    settings.MinWidth = 860;
    settings.MinHeight = 560;
    settings.Background = {27, 31, 39, 255};
    settings.Assets = tarnwick::shell::CompiledPage();
    settings.OnStartup = [&app](tarnwick::shell::Context* ctx) { app.startup(ctx); };
    settings.Bound = tarnwick::app::BoundOperations(app);
    settings.Windows.Messages = runtimeMessages();

    tarnwick::Result<std::monostate> run = tarnwick::shell::Run(settings);
    if (!run.ok()) {
        std::fprintf(stderr, "Error: %s\n", run.error().text().c_str());
        return 1;
    }
    return 0;
}
