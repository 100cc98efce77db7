#include "shell/gtk/shell_window.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <utility>

#include "shell/gtk/clipboard_text.h"
#include "shell/gtk/file_drop.h"
#include "shell/gtk/focus_keeper.h"
#include "shell/gtk/page_only.h"
#include "shell/gtk/page_scheme.h"
#include "shell/gtk/rendering.h"
#include "shell/window_title.h"

namespace tarnwick::shell::gtk {
namespace {

constexpr const char* kWindowClass = "tarnwick-shell";

// One network session for the process, keeping the web view's data and cache
// in folders named after the program under the user's XDG folders rather than
// in the engine's shared default.
WebKitNetworkSession* programSession() {
    static WebKitNetworkSession* session = [] {
        char* data = g_build_filename(g_get_user_data_dir(), program_invocation_short_name, nullptr);
        char* cache = g_build_filename(g_get_user_cache_dir(), program_invocation_short_name, nullptr);
        WebKitNetworkSession* made = webkit_network_session_new(data, cache);
        g_free(data);
        g_free(cache);
        return made;
    }();
    return session;
}

std::string cssColour(const Colour& c) {
    char alpha[32];
    auto end = std::to_chars(alpha, alpha + sizeof alpha, c.Alpha / 255.0).ptr;
    return "rgba(" + std::to_string(c.Red) + ", " + std::to_string(c.Green) + ", " + std::to_string(c.Blue) +
           ", " + std::string(alpha, end) + ")";
}

// The window's own background shows until the web view has painted; the
// provider is per display, so it is removed again with the window.
GtkCssProvider* paintWindowBackground(GtkWindow* window, const Colour& colour) {
    std::string rule = std::string("window.") + kWindowClass + " { background-color: " + cssColour(colour) + "; }";
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, rule.c_str(), gssize(rule.size()));
    gtk_style_context_add_provider_for_display(gtk_widget_get_display(GTK_WIDGET(window)), GTK_STYLE_PROVIDER(provider),
                                               GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    gtk_widget_add_css_class(GTK_WIDGET(window), kWindowClass);
    return provider;
}

// GTK's file chooser and message boxes take their colours from the display's
// settings, not from our window: without this they open light over a dark page.
void preferDarkTheme(GtkWindow* window) {
    GtkSettings* settings = gtk_settings_get_for_display(gtk_widget_get_display(GTK_WIDGET(window)));
    g_object_set(settings, "gtk-application-prefer-dark-theme", TRUE, nullptr);
}

std::string terminationText(WebKitWebProcessTerminationReason reason) {
    switch (reason) {
    case WEBKIT_WEB_PROCESS_CRASHED: return "the web view's process crashed";
    case WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT: return "the web view's process ran out of memory";
    case WEBKIT_WEB_PROCESS_TERMINATED_BY_API: break;
    }
    return "the web view's process was stopped";
}

bool isOwnAddress(const char* uri) {
    const char* scheme = uri != nullptr ? g_uri_peek_scheme(uri) : nullptr;
    // about: covers the blank documents the engine itself creates.
    return scheme != nullptr && (std::strcmp(scheme, kPageScheme) == 0 || std::strcmp(scheme, "about") == 0);
}

// The page asks to close (window.close(), for Ctrl+Q and Ctrl+W): the window
// closes as its close button would close it.
void onPageAsksToClose(WebKitWebView*, gpointer data) { static_cast<ShellWindow*>(data)->close(); }

}  // namespace

std::unique_ptr<ShellWindow> ShellWindow::open(const Settings& settings, GtkApplication* application) {
    markUiThread();
    std::unique_ptr<ShellWindow> self(new ShellWindow());
    self->ui_ = std::make_shared<UiQueue>();

    const Rendering rendering = chooseRendering(gdk_display_get_default());
    self->window_ = GTK_WINDOW(gtk_window_new());
    // The application's window carries its id, by which the desktop matches
    // it to the program's launcher.
    if (application != nullptr) gtk_window_set_application(self->window_, application);
    self->programTitle_ = settings.Title;
    gtk_window_set_title(self->window_, settings.Title.c_str());
    gtk_window_set_default_size(self->window_, settings.Width, settings.Height);
    if (settings.MinWidth > 0 || settings.MinHeight > 0) {
        gtk_widget_set_size_request(GTK_WIDGET(self->window_), settings.MinWidth > 0 ? settings.MinWidth : -1,
                                    settings.MinHeight > 0 ? settings.MinHeight : -1);
    }
    self->css_ = paintWindowBackground(self->window_, settings.Background);
    if (settings.DarkTheme) preferDarkTheme(self->window_);
    self->handlers_.connect(self->window_, "close-request", G_CALLBACK(onCloseRequest), self.get());
    self->handlers_.connect(self->window_, "destroy", G_CALLBACK(onDestroy), self.get());

    WebKitWebContext* webContext = webkit_web_context_new();
    registerPageScheme(webContext, settings.Assets);
    WebKitUserContentManager* content = webkit_user_content_manager_new();
    self->view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", webContext, "network-session",
                                               programSession(), "user-content-manager", content, nullptr));
    // Before the bridge's handlers, which end the signal's emission.
    self->handlers_.connect(content, "script-message-with-reply-received", G_CALLBACK(onPageMessage), self.get());
    self->bridge_ = std::make_unique<Bridge>(settings.Bound, self->ui_);
    self->bridge_->attach(content, self->view_);
    g_object_unref(webContext);
    g_object_unref(content);
    if (rendering == Rendering::Software) {
        webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(self->view_),
                                                         WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    }
    const Colour& c = settings.Background;
    GdkRGBA background{c.Red / 255.0f, c.Green / 255.0f, c.Blue / 255.0f, c.Alpha / 255.0f};
    webkit_web_view_set_background_color(self->view_, &background);
    keepToThePage(self->view_);
    self->handlers_.connect(self->view_, "decide-policy", G_CALLBACK(onDecidePolicy), self.get());
    self->handlers_.connect(self->view_, "web-process-terminated", G_CALLBACK(onWebProcessTerminated), self.get());
    self->handlers_.connect(self->view_, "load-changed", G_CALLBACK(onLoadChanged), self.get());
    self->handlers_.connect(self->view_, "notify::title", G_CALLBACK(onTitleChanged), self.get());
    self->handlers_.connect(self->view_, "close", G_CALLBACK(onPageAsksToClose), self.get());
    gtk_window_set_child(self->window_, GTK_WIDGET(self->view_));
    keepFocusOnTheView(self->window_, self->view_);

    self->dialogs_ = std::make_shared<DialogBroker>(self->window_, self->ui_);
    self->clipboard_ = std::make_shared<ClipboardReader>(gtk_widget_get_clipboard(GTK_WIDGET(self->window_)), self->ui_);
    serveClipboardTextFromTheLoop(gtk_widget_get_display(GTK_WIDGET(self->window_)));
    self->dropped_ = std::make_shared<DroppedFiles>();
    takeFileDrops(self->window_, self->view_, self->dropped_);
    self->context_ = std::make_unique<GtkContext>(self->dialogs_, self->clipboard_, self->dropped_);
    // Before the page loads, so no call from the page can find the handle
    // missing.
    if (settings.OnStartup) settings.OnStartup(self->context_.get());

    webkit_web_view_load_uri(self->view_, kPageAddress);
    gtk_window_present(self->window_);
    return self;
}

ShellWindow::~ShellWindow() {
    if (finished_) return;
    windDown();
    // An owner that never asked how the window ended still must not lose a
    // failure without a trace.
    if (failure_) g_warning("the window closed on an error: %s", failure_->text().c_str());
}

void ShellWindow::present() {
    if (window_ != nullptr) gtk_window_present(window_);
}

void ShellWindow::openFiles(std::vector<std::string> paths) {
    if (window_ != nullptr) files_.give(std::move(paths));
}

void ShellWindow::announce(std::vector<std::string> paths) { announceDroppedFiles(view_, *dropped_, std::move(paths)); }

void ShellWindow::close() {
    if (window_ != nullptr) gtk_window_close(window_);
}

Result<void> ShellWindow::finish() {
    windDown();
    finished_ = true;
    if (failure_) return *failure_;
    return {};
}

void ShellWindow::windDown() {
    if (window_ != nullptr) {
        dialogs_->close();
        clipboard_->close();
        gtk_window_destroy(window_);
    }
    handlers_.disconnectAll();
    leftCallsRunning_ = !bridge_->finish();
    // A call left running may still post its answer; the queue stays open.
    if (!leftCallsRunning_) ui_->drain();
}

void ShellWindow::fail(Error error) {
    if (!failure_) failure_ = std::move(error);
    close();
}

// Dialogs go while their parent window is still whole; taking them down from
// inside the parent's destruction leaves GTK with dangling parent pointers.
gboolean ShellWindow::onCloseRequest(GtkWindow*, gpointer data) {
    static_cast<ShellWindow*>(data)->dialogs_->close();
    return FALSE;
}

void ShellWindow::onDestroy(GtkWidget* window, gpointer data) {
    auto* self = static_cast<ShellWindow*>(data);
    self->closed_ = true;
    self->window_ = nullptr;
    self->view_ = nullptr;
    gtk_style_context_remove_provider_for_display(gtk_widget_get_display(window), GTK_STYLE_PROVIDER(self->css_));
    g_clear_object(&self->css_);
    // Dialogs first (already gone unless the window went another way), so a
    // call waiting for one returns; the bridge cancels the rest and waits for
    // none of them.
    self->dialogs_->close();
    self->clipboard_->close();
    self->bridge_->close();
}

gboolean ShellWindow::onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                     gpointer) {
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    if (isOwnAddress(webkit_uri_request_get_uri(webkit_navigation_action_get_request(action)))) return FALSE;
    // The bridge must never be reachable from someone else's page.
    webkit_policy_decision_ignore(decision);
    return TRUE;
}

void ShellWindow::onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
    if (event == WEBKIT_LOAD_STARTED) static_cast<ShellWindow*>(data)->files_.pageLoading();
}

void ShellWindow::onTitleChanged(WebKitWebView* view, GParamSpec*, gpointer data) {
    auto* self = static_cast<ShellWindow*>(data);
    const char* title = webkit_web_view_get_title(view);
    gtk_window_set_title(self->window_, WindowTitle(title != nullptr ? title : "", self->programTitle_).c_str());
}

gboolean ShellWindow::onPageMessage(WebKitUserContentManager*, JSCValue*, WebKitScriptMessageReply*, gpointer data) {
    // The page's script calls the program only once it listens for files
    // (the engine may report the page loaded before its script has run), so
    // the files given before could go to it now.
    static_cast<ShellWindow*>(data)->files_.pageStarted();
    return FALSE;  // the bridge answers the call
}

void ShellWindow::onWebProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer data) {
    auto* self = static_cast<ShellWindow*>(data);
    if (!self->closed_) self->fail(Error::io(terminationText(reason)));
}

}  // namespace tarnwick::shell::gtk
