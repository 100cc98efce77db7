/*
 * Opens the window and runs the main loop on the calling thread until it is closed, then returns
 * what finish() reports, a failure included.
 */
#include <gtk/gtk.h>

#include "shell/backend.h"
#include "shell/gtk/shell_window.h"

namespace tarnwick::shell::backend {

Result<std::monostate> run(const Settings& settings) {
    if (!gtk_init_check()) return Error("cannot open a display: no graphical session is available");
    std::unique_ptr<gtk::ShellWindow> window = gtk::ShellWindow::open(settings);
    while (!window->closed()) g_main_context_iteration(nullptr, TRUE);
    return window->finish();
}

}  // namespace tarnwick::shell::backend
