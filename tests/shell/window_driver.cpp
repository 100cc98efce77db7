/*
 * Turns GTK and WebKit callbacks into waits a test can write in straight-line code, by pumping the
 * default GLib main context by hand. Page loads and scripts both wait through iterateUntil. A
 * script's outcome travels in a shared RunningScript: startScript gives one reference to the
 * WebKit callback and returns another, scriptFinished fills in the result, and waitForScript reads
 * it once done is set.
 */
#include "window_driver.h"

#include "app/bindings.h"
#include "shell/compiled_page.h"
#include "window/window_settings.h"

namespace tarnwick::shell::testing {

bool iterateUntil(const std::function<bool()>& done, int guardSeconds) {
    bool expired = false;
    // The timeout also wakes the blocking iteration below, so an otherwise idle loop cannot sleep
    // past the limit.
    guint guard = g_timeout_add_seconds(
        guint(guardSeconds),
        [](gpointer flag) -> gboolean {
            *static_cast<bool*>(flag) = true;
            return G_SOURCE_REMOVE;
        },
        &expired);
    while (!done() && !expired) g_main_context_iteration(nullptr, TRUE);
    // A guard that fired has already removed its own source. One still pending must go, because it
    // holds a pointer to the local expired.
    if (!expired) g_source_remove(guard);
    // Asked afresh, so a condition met in the same iteration as the expiry still counts as
    // success.
    return done();
}

GtkWindow* dialogWindowOf(GtkWindow* parent) {
    GListModel* windows = gtk_window_get_toplevels();
    GtkWindow* found = nullptr;
    for (guint i = 0; i < g_list_model_get_n_items(windows); ++i) {
        auto* window = GTK_WINDOW(g_list_model_get_item(windows, i));
        if (gtk_window_get_transient_for(window) == parent && gtk_widget_get_mapped(GTK_WIDGET(window))) found = window;
        // The list model hands out a new reference per item. After this, found is only borrowed
        // and stays valid only as long as GTK keeps the window.
        g_object_unref(window);
    }
    return found;
}

void iterateFor(int milliseconds) {
    bool over = false;
    g_timeout_add(
        guint(milliseconds),
        [](gpointer flag) -> gboolean {
            *static_cast<bool*>(flag) = true;
            return G_SOURCE_REMOVE;
        },
        &over);
    while (!over) g_main_context_iteration(nullptr, TRUE);
}

Settings programSettings(app::App& app) { return tarnwick::programSettings(app); }

WindowDriver::WindowDriver(const Settings& settings) : window_(gtk::ShellWindow::open(settings)) {}

std::unique_ptr<WindowDriver> WindowDriver::loaded(const Settings& settings) {
    auto driver = std::make_unique<WindowDriver>(settings);
    if (!driver->waitForLoad()) return nullptr;
    return driver;
}

bool WindowDriver::waitForLoad() {
    // A view that has not begun loading is not loading either, hence the URI check. Closing the
    // window ends the wait early, and the second check turns that into false.
    return iterateUntil([this] {
        return window_->closed() || (!webkit_web_view_is_loading(view()) && webkit_web_view_get_uri(view()) != nullptr);
    }) && !window_->closed();
}

namespace {

void scriptFinished(GObject* source, GAsyncResult* res, gpointer data) {
    auto* holder = static_cast<std::shared_ptr<RunningScript>*>(data);
    RunningScript& script = **holder;
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), res, &error);
    if (error != nullptr) {
        script.result = Error::internal(error->message);
        g_error_free(error);
    } else if (!jsc_value_is_string(value)) {
        char* json = jsc_value_to_json(value, 0);
        script.result = Error::internal(std::string("the script answered a non-string: ") + (json ? json : "undefined"));
        g_free(json);
    } else {
        char* text = jsc_value_to_string(value);
        script.result = std::string(text);
        g_free(text);
    }
    if (value != nullptr) g_object_unref(value);
    script.done = true;
    delete holder;
}

}  // namespace

std::shared_ptr<RunningScript> WindowDriver::start(const std::string& body,
                                                   const std::vector<std::pair<std::string, std::string>>& args) {
    return startScript(view(), body, args);
}

std::shared_ptr<RunningScript> startScript(WebKitWebView* view, const std::string& body,
                                           const std::vector<std::pair<std::string, std::string>>& args) {
    auto script = std::make_shared<RunningScript>();
    GVariantBuilder builder;
    g_variant_builder_init(&builder, G_VARIANT_TYPE("a{sv}"));
    for (const auto& [name, value] : args) {
        g_variant_builder_add(&builder, "{sv}", name.c_str(), g_variant_new_string(value.c_str()));
    }
    // The callback owns a heap-allocated shared_ptr, which scriptFinished deletes. It keeps the
    // RunningScript alive even if the caller has stopped waiting and dropped its own.
    webkit_web_view_call_async_javascript_function(view, body.c_str(), gssize(body.size()),
                                                   g_variant_builder_end(&builder), nullptr, nullptr, nullptr,
                                                   scriptFinished, new std::shared_ptr<RunningScript>(script));
    return script;
}

Result<std::string> waitForScript(const std::shared_ptr<RunningScript>& script) {
    // Expiry does not cancel the script, so a later wait on the same object can still get its
    // result.
    if (!iterateUntil([&] { return script->done; })) return Error::internal("the script did not finish");
    return script->result;
}

Result<std::string> WindowDriver::wait(const std::shared_ptr<RunningScript>& script) { return waitForScript(script); }

}  // namespace tarnwick::shell::testing
