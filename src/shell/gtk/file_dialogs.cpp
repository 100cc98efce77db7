#include "shell/gtk/file_dialogs.h"

#include "shell/file_filters.h"

#include <algorithm>
#include <utility>

namespace tarnwick::shell::gtk {
namespace {

// A GTK file chooser kept for reuse, with the GTK window behind it when GTK
// shows its own dialog rather than a desktop portal's. Filters are fixed at
// creation: GTK 4.8 miscounts references when filters are removed again, so
// a chooser is only reused for the same action and filters.
struct PooledChooser {
    GtkFileChooserNative* native;
    GtkWindow* fallback;
    GtkFileChooserAction action;
    std::string filterKey;
};

std::string filterKeyOf(const std::vector<FileFilter>& filters) {
    std::string key;
    for (const FileFilter& f : filters) key += f.DisplayName + '\n' + f.Pattern + '\n';
    return key;
}

// Idle choosers; window thread only. Never freed (see the header).
std::vector<PooledChooser>& idleChoosers() {
    static std::vector<PooledChooser> idle;
    return idle;
}

std::vector<GtkWindow*> toplevels() {
    std::vector<GtkWindow*> all;
    GListModel* list = gtk_window_get_toplevels();
    for (guint i = 0; i < g_list_model_get_n_items(list); ++i) {
        auto* window = GTK_WINDOW(g_list_model_get_item(list, i));
        all.push_back(window);
        g_object_unref(window);  // GTK keeps its own reference to every toplevel
    }
    return all;
}

PooledChooser takeChooser(GtkFileChooserAction action, const std::vector<FileFilter>& filters) {
    std::string key = filterKeyOf(filters);
    std::vector<PooledChooser>& idle = idleChoosers();
    for (auto it = idle.begin(); it != idle.end(); ++it) {
        if (it->action == action && it->filterKey == key) {
            PooledChooser chooser = *it;
            idle.erase(it);
            return chooser;
        }
    }
    std::vector<GtkWindow*> before = toplevels();
    const bool saving = action == GTK_FILE_CHOOSER_ACTION_SAVE;
    PooledChooser made{gtk_file_chooser_native_new("", nullptr, action, saving ? "_Save" : "_Open", "_Cancel"),
                       nullptr, action, key};
    for (GtkWindow* window : toplevels()) {
        if (std::find(before.begin(), before.end(), window) == before.end()) made.fallback = window;
    }
    for (const FileFilter& f : filters) {
        GtkFileFilter* filter = makeFileFilter(f);
        gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(made.native), filter);
        g_object_unref(filter);
    }
    return made;
}

void configure(GtkFileChooserNative* native, GtkWindow* parent, const DialogOptions& options) {
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(native);
    gtk_native_dialog_set_title(GTK_NATIVE_DIALOG(native), options.Title.c_str());
    gtk_native_dialog_set_transient_for(GTK_NATIVE_DIALOG(native), parent);
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(native), TRUE);
    if (!options.DefaultDirectory.empty()) {
        GFile* folder = g_file_new_for_path(options.DefaultDirectory.c_str());
        gtk_file_chooser_set_current_folder(chooser, folder, nullptr);  // a missing folder is not fatal
        g_object_unref(folder);
    }
    if (gtk_file_chooser_get_action(chooser) == GTK_FILE_CHOOSER_ACTION_SAVE) {
        gtk_file_chooser_set_current_name(chooser, options.DefaultFilename.c_str());
    }
    gtk_file_chooser_set_create_folders(chooser, options.CanCreateDirectories);
}

// A name typed without an extension gets the selected type's (GTK has no
// default extension of its own). GTK confirmed replacing a file only for the
// name as typed, so when the completed name is taken, the dialog is shown
// again with it, and GTK asks before the user replaces that file. Answers
// true when the dialog is shown again; otherwise path is the one to save.
bool completeTypedName(GtkNativeDialog* dialog, const DialogOptions& options, std::string& path) {
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    GtkFileFilter* filter = gtk_file_chooser_get_filter(chooser);
    const char* filterName = filter != nullptr ? gtk_file_filter_get_name(filter) : nullptr;
    const FileFilter* selected = nullptr;
    for (const FileFilter& f : options.Filters) {
        if (filterName != nullptr && f.DisplayName == filterName) selected = &f;
    }
    std::string completed = WithDefaultExtension(path, selected, options.DefaultExtension);
    if (completed == path) return false;
    if (!g_file_test(completed.c_str(), G_FILE_TEST_EXISTS)) {
        path = std::move(completed);
        return false;
    }
    gtk_file_chooser_set_current_name(chooser, completed.substr(completed.find_last_of('/') + 1).c_str());
    gtk_native_dialog_show(dialog);
    return true;
}

// GTK's own dialog may have opened message boxes of its own (a folder it
// could not list, say); they go with it rather than stay behind.
void closeChildrenOf(GtkWindow* parent) {
    if (parent == nullptr) return;
    for (GtkWindow* window : toplevels()) {
        if (gtk_window_get_transient_for(window) == parent) gtk_window_destroy(window);
    }
}

}  // namespace

struct DialogBroker::Request {
    GtkFileChooserAction action;
    DialogOptions options;
    std::promise<Result<std::string>> answer;
    bool settled = false;                      // guarded by the broker's mutex
    std::optional<PooledChooser> chooser;      // window thread only, while shown
    gulong responseHandler = 0;
    std::shared_ptr<DialogBroker> broker;      // while shown, so a response can reach it
};

DialogBroker::DialogBroker(GtkWindow* parent, std::shared_ptr<UiQueue> ui) : parent_(parent), ui_(std::move(ui)) {}

Result<std::string> DialogBroker::ask(GtkFileChooserAction action, const DialogOptions& options) {
    if (onUiThread()) return Error("a file dialog cannot wait on the window's own thread");
    auto request = std::make_shared<Request>();
    request->action = action;
    request->options = options;
    std::future<Result<std::string>> answer = request->answer.get_future();
    {
        std::lock_guard lock(mutex_);
        if (closed_) return std::string();
        pending_.push_back(request);
    }
    ui_->post([self = shared_from_this(), request] { self->show(request); });
    return answer.get();
}

void DialogBroker::show(const std::shared_ptr<Request>& request) {
    {
        std::lock_guard lock(mutex_);
        if (request->settled) return;
    }
    PooledChooser chooser = takeChooser(request->action, request->options.Filters);
    configure(chooser.native, parent_, request->options);
    request->chooser = chooser;
    request->broker = shared_from_this();
    request->responseHandler = g_signal_connect(chooser.native, "response", G_CALLBACK(onResponse), request.get());
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(chooser.native));
}

void DialogBroker::onResponse(GtkNativeDialog* dialog, int response, gpointer data) {
    auto* request = static_cast<Request*>(data);
    Result<std::string> chosen = std::string();
    if (response == GTK_RESPONSE_ACCEPT) {
        GFile* file = gtk_file_chooser_get_file(GTK_FILE_CHOOSER(dialog));
        char* path = file != nullptr ? g_file_get_path(file) : nullptr;
        chosen = path != nullptr ? Result<std::string>(std::string(path))
                                 : Result<std::string>(Error("the chosen file is not on a local disk"));
        g_free(path);
        if (file != nullptr) g_object_unref(file);
        if (chosen.ok() && request->action == GTK_FILE_CHOOSER_ACTION_SAVE &&
            completeTypedName(dialog, request->options, chosen.value())) {
            return;  // shown again: its next response settles the request
        }
    }
    std::shared_ptr<DialogBroker> broker = request->broker;
    std::shared_ptr<Request> owned;
    {
        std::lock_guard lock(broker->mutex_);
        for (const auto& r : broker->pending_) {
            if (r.get() == request) owned = r;
        }
    }
    if (owned) broker->settle(owned, std::move(chosen));
}

void DialogBroker::settle(const std::shared_ptr<Request>& request, Result<std::string> chosen) {
    {
        std::lock_guard lock(mutex_);
        if (request->settled) return;
        request->settled = true;
        pending_.erase(std::remove(pending_.begin(), pending_.end(), request), pending_.end());
    }
    if (std::optional<PooledChooser> chooser = std::exchange(request->chooser, std::nullopt)) {
        g_signal_handler_disconnect(chooser->native, request->responseHandler);
        gtk_native_dialog_hide(GTK_NATIVE_DIALOG(chooser->native));
        closeChildrenOf(chooser->fallback);
        gtk_native_dialog_set_transient_for(GTK_NATIVE_DIALOG(chooser->native), nullptr);
        idleChoosers().push_back(*chooser);
    }
    request->broker.reset();
    request->answer.set_value(std::move(chosen));
}

void DialogBroker::close() {
    std::vector<std::shared_ptr<Request>> open;
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
        open = pending_;
    }
    for (const auto& request : open) settle(request, std::string());
}

GtkNativeDialog* DialogBroker::openDialog() const {
    std::lock_guard lock(mutex_);
    for (auto it = pending_.rbegin(); it != pending_.rend(); ++it) {
        if ((*it)->chooser) return GTK_NATIVE_DIALOG((*it)->chooser->native);
    }
    return nullptr;
}

void DialogBroker::answer(GtkNativeDialog* dialog, Result<std::string> chosen) {
    std::shared_ptr<Request> request;
    {
        std::lock_guard lock(mutex_);
        for (const auto& r : pending_) {
            if (r->chooser && GTK_NATIVE_DIALOG(r->chooser->native) == dialog) request = r;
        }
    }
    if (request) settle(request, std::move(chosen));
}

Result<std::string> GtkContext::OpenFileDialog(const DialogOptions& options) {
    return broker_->ask(GTK_FILE_CHOOSER_ACTION_OPEN, options);
}

Result<std::string> GtkContext::SaveFileDialog(const DialogOptions& options) {
    return broker_->ask(GTK_FILE_CHOOSER_ACTION_SAVE, options);
}

GtkFileFilter* makeFileFilter(const FileFilter& filter) {
    GtkFileFilter* gtkFilter = gtk_file_filter_new();
    gtk_file_filter_set_name(gtkFilter, filter.DisplayName.c_str());
    for (const std::string& pattern : FilterPatterns(filter)) {
        gtk_file_filter_add_pattern(gtkFilter, MatchesEveryFile(pattern) ? "*" : pattern.c_str());
    }
    return gtkFilter;
}

}  // namespace tarnwick::shell::gtk
