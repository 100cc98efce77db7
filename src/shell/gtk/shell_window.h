// The one window: a GTK window holding the web view that shows the page,
// with the bridge and the dialogs attached. Run drives it; tests drive it
// directly to reach the web view.
#pragma once

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <memory>
#include <optional>

#include "shell/gtk/bridge.h"
#include "shell/gtk/file_dialogs.h"
#include "shell/gtk/ui_queue.h"
#include "shell/shell.h"

namespace tarnwick::shell::gtk {

class ShellWindow {
public:
    // Needs GTK initialised. Calls the start-up callback, then starts loading
    // the page and shows the window.
    static std::unique_ptr<ShellWindow> open(const Settings& settings);
    ~ShellWindow();
    ShellWindow(const ShellWindow&) = delete;
    ShellWindow& operator=(const ShellWindow&) = delete;

    GtkWindow* window() const { return window_; }
    WebKitWebView* view() const { return view_; }
    DialogBroker& dialogs() const { return *dialogs_; }
    Context* context() const { return context_.get(); }
    DroppedFiles& droppedFiles() const { return *dropped_; }

    // True once the window is gone, closed by the user or by a failure.
    bool closed() const { return closed_; }
    // Closes the window as the user's close button does.
    void close();
    // After closed(): waits for the page's calls to return (closing cancelled
    // them, so they return soon) while the main loop goes on, and answers
    // the failure that closed the window, if any.
    Result<std::monostate> finish();

private:
    ShellWindow() = default;
    void windDown();
    void fail(Error error);
    static gboolean onCloseRequest(GtkWindow* window, gpointer self);
    static void onDestroy(GtkWidget* window, gpointer self);
    static gboolean onDecidePolicy(WebKitWebView* view, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer self);
    static void onWebProcessTerminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason,
                                       gpointer self);

    GtkWindow* window_ = nullptr;
    WebKitWebView* view_ = nullptr;
    GtkCssProvider* css_ = nullptr;
    std::shared_ptr<UiQueue> ui_;
    std::unique_ptr<Bridge> bridge_;
    std::shared_ptr<DialogBroker> dialogs_;
    std::shared_ptr<ClipboardReader> clipboard_;
    std::shared_ptr<DroppedFiles> dropped_;
    std::unique_ptr<GtkContext> context_;
    bool closed_ = false;
    bool finished_ = false;
    std::optional<Error> failure_;
};

}  // namespace tarnwick::shell::gtk
