#include "shell/gtk/file_dialogs.h"

#include <algorithm>
#include <utility>

namespace tarnwick::shell::gtk {

struct DialogBroker::Request {
    GtkFileChooserAction action;
    DialogOptions options;
    std::promise<Result<std::string>> answer;
    bool settled = false;                // guarded by the broker's mutex
    GtkNativeDialog* dialog = nullptr;  // window thread only
};

struct DialogBroker::ResponseBinding {
    std::shared_ptr<DialogBroker> broker;
    std::shared_ptr<Request> request;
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
    const bool saving = request->action == GTK_FILE_CHOOSER_ACTION_SAVE;
    GtkFileChooserNative* native = gtk_file_chooser_native_new(
        request->options.Title.c_str(), parent_, request->action, saving ? "_Save" : "_Open", "_Cancel");
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(native);
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(native), TRUE);
    for (const FileFilter& f : request->options.Filters) {
        GtkFileFilter* filter = makeFileFilter(f);
        gtk_file_chooser_add_filter(chooser, filter);
        g_object_unref(filter);
    }
    if (!request->options.DefaultDirectory.empty()) {
        GFile* folder = g_file_new_for_path(request->options.DefaultDirectory.c_str());
        gtk_file_chooser_set_current_folder(chooser, folder, nullptr);  // a missing folder is not fatal
        g_object_unref(folder);
    }
    if (saving && !request->options.DefaultFilename.empty()) {
        gtk_file_chooser_set_current_name(chooser, request->options.DefaultFilename.c_str());
    }
    gtk_file_chooser_set_create_folders(chooser, request->options.CanCreateDirectories);

    request->dialog = GTK_NATIVE_DIALOG(native);
    g_signal_connect_data(
        native, "response", G_CALLBACK(onResponse), new ResponseBinding{shared_from_this(), request},
        [](gpointer data, GClosure*) { delete static_cast<ResponseBinding*>(data); }, GConnectFlags(0));
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(native));
}

void DialogBroker::onResponse(GtkNativeDialog* dialog, int response, gpointer data) {
    auto* binding = static_cast<ResponseBinding*>(data);
    if (response != GTK_RESPONSE_ACCEPT) {
        binding->broker->settle(binding->request, std::string());
        return;
    }
    GFile* file = gtk_file_chooser_get_file(GTK_FILE_CHOOSER(dialog));
    char* path = file != nullptr ? g_file_get_path(file) : nullptr;
    Result<std::string> chosen = path != nullptr ? Result<std::string>(std::string(path))
                                                 : Result<std::string>(Error("the chosen file is not on a local disk"));
    g_free(path);
    if (file != nullptr) g_object_unref(file);
    binding->broker->settle(binding->request, std::move(chosen));
}

void DialogBroker::settle(const std::shared_ptr<Request>& request, Result<std::string> chosen) {
    {
        std::lock_guard lock(mutex_);
        if (request->settled) return;
        request->settled = true;
        pending_.erase(std::remove(pending_.begin(), pending_.end(), request), pending_.end());
    }
    if (GtkNativeDialog* dialog = std::exchange(request->dialog, nullptr)) {
        gtk_native_dialog_hide(dialog);
        // Released later: this may run inside the dialog's own response signal.
        ui_->post([dialog] { fprintf(stderr, "XX unref %p\n", (void*)dialog); g_object_unref(dialog); fprintf(stderr, "XX unref done\n"); });
    }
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
        if ((*it)->dialog != nullptr) return (*it)->dialog;
    }
    return nullptr;
}

void DialogBroker::answer(GtkNativeDialog* dialog, Result<std::string> chosen) {
    std::shared_ptr<Request> request;
    {
        std::lock_guard lock(mutex_);
        for (const auto& r : pending_) {
            if (r->dialog == dialog) request = r;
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
    std::string_view patterns = filter.Pattern;
    while (!patterns.empty()) {
        size_t end = std::min(patterns.find(';'), patterns.size());
        std::string pattern(patterns.substr(0, end));
        patterns.remove_prefix(std::min(end + 1, patterns.size()));
        pattern.erase(0, pattern.find_first_not_of(' '));
        pattern.erase(pattern.find_last_not_of(' ') + 1);
        if (pattern.empty()) continue;
        gtk_file_filter_add_pattern(gtkFilter, pattern == "*.*" ? "*" : pattern.c_str());
    }
    return gtkFilter;
}

}  // namespace tarnwick::shell::gtk
