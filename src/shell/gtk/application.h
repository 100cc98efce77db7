// The program as a GtkApplication: one per user session under its id, which
// D-Bus carries. The first start owns the id and shows the window; a later
// start hands its files (or a bare "come to the front") to that one over
// D-Bus and ends. Without a session bus, or without an id, every start is
// an application of its own.
#pragma once

#include <gtk/gtk.h>

#include <memory>

#include "common/result.h"
#include "shell/gtk/shell_window.h"
#include "shell/gtk/signal_handlers.h"
#include "shell/shell.h"

namespace tarnwick::shell::gtk {

class Application {
public:
    // Needs GTK initialised. Registers under settings.ApplicationId, then
    // opens settings.Files, or shows the window when none are given: here,
    // or in the program's window that runs already, when another process
    // owns the id. Fails with: io.
    static Result<std::unique_ptr<Application>> start(const Settings& settings);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // True when another process runs the window: it has the files, and this
    // one has nothing more to do.
    bool forwarded() const { return forwarded_; }
    // The window, once shown; null when forwarded.
    ShellWindow* window() const { return window_.get(); }

    // After the window has closed: gives up the id at once, so that the next
    // start opens a window of its own instead of handing its files to one
    // that is going, then waits for the page's calls as ShellWindow::finish.
    // Fails as ShellWindow::finish does.
    Result<void> finish();

private:
    explicit Application(const Settings& settings) : settings_(settings) {}
    Result<void> registerAs(GApplicationFlags flags);
    ShellWindow& shownWindow();
    static void onActivate(GApplication* application, gpointer self);
    static void onOpen(GApplication* application, GFile** files, gint count, const gchar* hint, gpointer self);

    const Settings& settings_;
    GtkApplication* application_ = nullptr;
    SignalHandlers handlers_;
    std::unique_ptr<ShellWindow> window_;
    bool forwarded_ = false;
};

}  // namespace tarnwick::shell::gtk
