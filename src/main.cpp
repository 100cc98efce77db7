// The window program: one App bound to one window that shows the page. It
// takes no arguments; a run that fails says why on standard error and exits 1.
// The page's choices last between runs in this user's settings folder.
#include <cstdio>

#include "app/app.h"
#include "window_settings.h"

int main() {
    tarnwick::app::App app = tarnwick::app::NewApp();
    app.useSettingsFolder(tarnwick::app::UserSettingsFolder());
    tarnwick::Result<std::monostate> run = tarnwick::shell::Run(tarnwick::programSettings(app));
    if (!run.ok()) {
        std::fprintf(stderr, "Error: %s\n", run.error().text().c_str());
        return 1;
    }
    return 0;
}
