// The one window: a GTK window holding the web view that shows the page,
// with the bridge and the dialogs attached. Run drives it; tests drive it
// directly to reach the web view.
#pragma once

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/gtk/bridge.h"
#include "shell/gtk/file_dialogs.h"
#include "shell/gtk/signal_handlers.h"
#include "shell/gtk/ui_queue.h"
#include "shell/page_files.h"
#include "shell/shell.h"

namespace tarnwick::shell::gtk {

class ShellWindow {
public:
    // Needs GTK initialised. Calls the start-up callback, then starts loading
    // the page and shows the window; the window belongs to the application
    // when one is given.
    static std::unique_ptr<ShellWindow> open(const Settings& settings, GtkApplication* application = nullptr);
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
    // Brings the window to the front.
    void present();
    // Opens the files (paths on this computer) in the page together, as if
    // dropped on the window together: at once when the page has started,
    // else as soon as it has.
    void openFiles(std::vector<std::string> paths);
    // After closed(): waits for the page's calls to return (closing cancelled
    // them, so they return soon) while the main loop goes on, and answers
    // the failure that closed the window, if any. Fails with: io (the web
    // view's process ended).
    Result<void> finish();
    // After finish(): a call was still running when the grace was over (see
    // BridgeCore::finish); the process must end without waiting for it.
    bool leftCallsRunning() const { return leftCallsRunning_; }

private:
    ShellWindow() = default;
    void windDown();
    void fail(Error error);
    // Tells the page of files as if they were dropped on it together.
    void announce(std::vector<std::string> paths);
    static gboolean onCloseRequest(GtkWindow* window, gpointer self);
    static void onDestroy(GtkWidget* window, gpointer self);
    static gboolean onDecidePolicy(WebKitWebView* view, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer self);
    static void onLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self);
    static void onTitleChanged(WebKitWebView* view, GParamSpec* title, gpointer self);
    static gboolean onPageMessage(WebKitUserContentManager* manager, JSCValue* message, WebKitScriptMessageReply* reply,
                                  gpointer self);
    static void onWebProcessTerminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason,
                                       gpointer self);

    GtkWindow* window_ = nullptr;
    std::string programTitle_;
    WebKitWebView* view_ = nullptr;
    GtkCssProvider* css_ = nullptr;
    std::shared_ptr<UiQueue> ui_;
    std::unique_ptr<Bridge> bridge_;
    std::shared_ptr<DialogBroker> dialogs_;
    std::shared_ptr<ClipboardReader> clipboard_;
    std::shared_ptr<DroppedFiles> dropped_;
    std::unique_ptr<GtkContext> context_;
    SignalHandlers handlers_;
    PageFiles files_{[this](std::vector<std::string> paths) { announce(std::move(paths)); }};
    bool closed_ = false;
    bool finished_ = false;
    bool leftCallsRunning_ = false;
    std::optional<Error> failure_;
};

}  // namespace tarnwick::shell::gtk
