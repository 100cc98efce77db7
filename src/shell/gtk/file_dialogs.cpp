#include "shell/gtk/file_dialogs.h"

#include "shell/file_filters.h"
#include "shell/gtk/focus_keeper.h"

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

void configure(GtkFileChooserNative* native, GtkWindow* parent, const DialogOptions& options, bool several) {
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(native);
    // Set on every use: a pooled chooser may have been shown the other way.
    gtk_file_chooser_set_select_multiple(chooser, several);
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

// The local paths of the chosen files, in the dialog's order; a chosen file
// that is not on a local disk fails the answer rather than go missing.
Result<std::vector<std::string>> chosenPaths(GtkFileChooser* chooser) {
    std::vector<std::string> paths;
    GListModel* files = gtk_file_chooser_get_files(chooser);
    bool remote = false;
    for (guint i = 0; i < g_list_model_get_n_items(files); ++i) {
        auto* file = G_FILE(g_list_model_get_item(files, i));
        char* path = g_file_get_path(file);
        if (path != nullptr) paths.emplace_back(path);
        remote = remote || path == nullptr;
        g_free(path);
        g_object_unref(file);
    }
    g_object_unref(files);
    if (remote || paths.empty()) return Error::io("the chosen file is not on a local disk");
    return paths;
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

// What a shown dialog's response handler needs to find its request.
struct DialogBroker::Response {
    std::weak_ptr<DialogBroker> broker;
    Requests::Id id;
    GtkFileChooserAction action;
    DialogOptions options;
};

namespace {

// The one path of a dialog where only one may be chosen; "" for none.
Result<std::string> onePath(Result<std::vector<std::string>> chosen) {
    if (!chosen.ok()) return chosen.error();
    return chosen->empty() ? std::string() : std::move(chosen->front());
}

}  // namespace

DialogBroker::DialogBroker(GtkWindow* parent, std::shared_ptr<UiQueue> ui)
    : parent_(parent),
      requests_(std::make_shared<Requests>(postingTo(std::move(ui)),
                                           [] { return Result<std::vector<std::string>>(std::vector<std::string>()); })) {}

Result<std::vector<std::string>> DialogBroker::ask(GtkFileChooserAction action, const DialogOptions& options,
                                                   bool several) {
    if (onUiThread()) return Error::internal("a file dialog cannot wait on the window's own thread");
    return requests_->ask([self = shared_from_this(), action, options, several](Requests::Id id) {
        self->show(id, action, options, several);
    });
}

void DialogBroker::show(Requests::Id id, GtkFileChooserAction action, const DialogOptions& options, bool several) {
    PooledChooser chooser = takeChooser(action, options.Filters);
    configure(chooser.native, parent_, options, several);
    GtkNativeDialog* dialog = GTK_NATIVE_DIALOG(chooser.native);
    gulong handler = g_signal_connect_data(
        chooser.native, "response", G_CALLBACK(onResponse), new Response{weak_from_this(), id, action, options},
        [](gpointer data, GClosure*) { delete static_cast<Response*>(data); }, GConnectFlags(0));
    gtk_native_dialog_show(dialog);
    shown_.emplace_back(id, dialog);
    // Whichever way the request settles, the dialog goes back to the pool.
    requests_->onSettle(id, [self = shared_from_this(), id, chooser, handler] {
        std::erase_if(self->shown_, [id](const auto& entry) { return entry.first == id; });
        g_signal_handler_disconnect(chooser.native, handler);
        gtk_native_dialog_hide(GTK_NATIVE_DIALOG(chooser.native));
        closeChildrenOf(chooser.fallback);
        gtk_native_dialog_set_transient_for(GTK_NATIVE_DIALOG(chooser.native), nullptr);
        idleChoosers().push_back(chooser);
    });
}

void DialogBroker::onResponse(GtkNativeDialog* dialog, int response, gpointer data) {
    // Copied first: settling disconnects this handler and frees data.
    const Response target = *static_cast<Response*>(data);
    Result<std::vector<std::string>> chosen = std::vector<std::string>();
    if (response == GTK_RESPONSE_ACCEPT) {
        chosen = chosenPaths(GTK_FILE_CHOOSER(dialog));
        if (chosen.ok() && target.action == GTK_FILE_CHOOSER_ACTION_SAVE &&
            completeTypedName(dialog, target.options, chosen->front())) {
            return;  // shown again: its next response settles the request
        }
    }
    if (std::shared_ptr<DialogBroker> broker = target.broker.lock()) broker->settle(target.id, std::move(chosen));
}

// An answered dialog gives the keyboard back to the window, and so to the
// page, once no other dialog is left open over it.
void DialogBroker::settle(Requests::Id id, Result<std::vector<std::string>> chosen) {
    if (requests_->settle(id, std::move(chosen)) && shown_.empty()) returnFocusTo(parent_);
}

void DialogBroker::close() { requests_->close(); }

GtkNativeDialog* DialogBroker::openDialog() const { return shown_.empty() ? nullptr : shown_.back().second; }

void DialogBroker::answer(GtkNativeDialog* dialog, Result<std::string> chosen) {
    if (!chosen.ok()) return answer(dialog, Result<std::vector<std::string>>(chosen.error()));
    std::vector<std::string> paths;
    if (!chosen->empty()) paths.push_back(std::move(chosen.value()));
    answer(dialog, std::move(paths));
}

void DialogBroker::answer(GtkNativeDialog* dialog, Result<std::vector<std::string>> chosen) {
    for (const auto& [id, shown] : shown_) {
        if (shown == dialog) {
            settle(id, std::move(chosen));
            return;
        }
    }
}

Result<std::string> GtkContext::OpenFileDialog(const DialogOptions& options) {
    return onePath(broker_->ask(GTK_FILE_CHOOSER_ACTION_OPEN, options));
}

Result<std::string> GtkContext::SaveFileDialog(const DialogOptions& options) {
    return onePath(broker_->ask(GTK_FILE_CHOOSER_ACTION_SAVE, options));
}

Result<std::vector<std::string>> GtkContext::OpenFilesDialog(const DialogOptions& options) {
    return broker_->ask(GTK_FILE_CHOOSER_ACTION_OPEN, options, /*several=*/true);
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
