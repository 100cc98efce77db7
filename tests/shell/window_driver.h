// Drives a real shell window from a test: opens it with the compiled-in page
// and the real App, runs the main loop until something has happened, and
// runs JavaScript in the page. Every wait has a generous guard so that a
// broken window fails the test instead of hanging it; no test measures time.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/app.h"
#include "shell/gtk/shell_window.h"
#include "shell/shell.h"

namespace tarnwick::shell::testing {

// Runs the main loop until done() holds or the guard expires; answers done().
bool iterateUntil(const std::function<bool()>& done, int guardSeconds = 60);

// Runs the main loop for a while, for checks that something does NOT happen.
void iterateFor(int milliseconds);

// The dialog window GTK shows over parent, when it shows its own; nullptr
// when none is on screen.
GtkWindow* dialogWindowOf(GtkWindow* parent);

// The program's own settings, with the real App bound.
Settings programSettings(app::App& app);

// A script started in the page that has not necessarily finished.
struct RunningScript {
    bool done = false;
    Result<std::string> result = Error::internal("not finished");
};

// Starts an async function body in the page of the view, and waits for it
// (guarded): WindowDriver's start and wait, for a window the test did not
// open itself.
std::shared_ptr<RunningScript> startScript(WebKitWebView* view, const std::string& body,
                                           const std::vector<std::pair<std::string, std::string>>& args = {});
Result<std::string> waitForScript(const std::shared_ptr<RunningScript>& script);

class WindowDriver {
public:
    explicit WindowDriver(const Settings& settings);
    // Also waits until the page has loaded.
    static std::unique_ptr<WindowDriver> loaded(const Settings& settings);

    gtk::ShellWindow& shell() { return *window_; }
    WebKitWebView* view() { return window_->view(); }
    bool waitForLoad();

    // Starts an async function body in the page; its return value must be a
    // string. Each argument is passed as a string variable of that name.
    std::shared_ptr<RunningScript> start(const std::string& body,
                                         const std::vector<std::pair<std::string, std::string>>& args = {});
    Result<std::string> wait(const std::shared_ptr<RunningScript>& script);
    Result<std::string> run(const std::string& body,
                            const std::vector<std::pair<std::string, std::string>>& args = {}) {
        return wait(start(body, args));
    }

private:
    std::unique_ptr<gtk::ShellWindow> window_;
};

}  // namespace tarnwick::shell::testing
