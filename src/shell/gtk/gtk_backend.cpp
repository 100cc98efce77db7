#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>

#include "common/diagnostics.h"
#include "shell/backend.h"
#include "shell/gtk/application.h"

namespace tarnwick::shell::backend {

Result<void> run(const Settings& settings) {
    RouteDiagnostics([](std::string_view line) { g_warning("%.*s", int(line.size()), line.data()); });
    if (!gtk_init_check()) return Error::io("cannot open a display: no graphical session is available");
    Result<std::unique_ptr<gtk::Application>> application = gtk::Application::start(settings);
    if (!application.ok()) return application.error();
    if (application.value()->forwarded()) return {};
    const gtk::ShellWindow* window = application.value()->window();
    while (window != nullptr && !window->closed()) g_main_context_iteration(nullptr, TRUE);
    Result<void> finished = application.value()->finish();
    if (window != nullptr && window->leftCallsRunning()) {
        // The call still uses the App, which the entry point destroys on
        // return: the process ends here, as the user asked, without it.
        if (!finished.ok()) std::fprintf(stderr, "Error: %s\n", finished.error().text().c_str());
        std::fflush(nullptr);
        std::_Exit(finished.ok() ? 0 : 1);
    }
    return finished;
}

}  // namespace tarnwick::shell::backend
