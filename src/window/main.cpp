// The window program: one App bound to one window that shows the page. Files
// named on the command line open in the page; when the program's window is
// open already, they open in that one instead and this process ends. A run
// that fails says why on standard error and exits 1; a wrong command line
// exits 2. The page's choices last between runs in this user's settings
// folder.
#include <cstdio>

#include "app/app.h"
#include "common/command_line.h"
#include "window/window_arguments.h"
#include "window/window_settings.h"

int main(int argc, char** argv) {
    using namespace tarnwick;
    Result<WindowArguments> args = ParseWindowArguments(CommandLineArguments(argc, argv));
    if (!args.ok()) {
        std::fprintf(stderr, "tarnwick: %s\n%s", args.error().text().c_str(), kWindowUsage);
        return 2;
    }
    if (args->action == WindowArguments::Action::Help) {
        std::fputs(kWindowUsage, stdout);
        return 0;
    }
    if (args->action == WindowArguments::Action::Version) {
        std::fputs("tarnwick " TARNWICK_VERSION "\n", stdout);
        return 0;
    }
    app::App app = app::NewApp();
    app.useSettingsFolder(app::UserSettingsFolder());
    shell::Settings settings = programSettings(app);
    settings.Files = args->files;
    Result<void> run = shell::Run(settings);
    if (!run.ok()) {
        std::fprintf(stderr, "Error: %s\n", run.error().text().c_str());
        return 1;
    }
    return 0;
}
