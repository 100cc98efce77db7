#include "shell/gtk/file_drop.h"

namespace tarnwick::shell::gtk {
namespace {

void runScript(WebKitWebView* view, const std::string& script) {
    webkit_web_view_evaluate_javascript(view, script.c_str(), gssize(script.size()), nullptr, nullptr, nullptr,
                                        nullptr, nullptr);
}

struct DropSite {
    WebKitWebView* view;  // the window's child, alive as long as the window's controllers
    std::shared_ptr<DroppedFiles> dropped;
};

gboolean onDrop(GtkDropTarget*, const GValue* value, double, double, gpointer data) {
    auto* site = static_cast<DropSite*>(data);
    auto* files = static_cast<GdkFileList*>(g_value_get_boxed(value));
    GSList* list = files != nullptr ? gdk_file_list_get_files(files) : nullptr;
    // Every dropped file that is on this computer, opened together as one
    // sample; files only reachable through an address are left out.
    std::vector<std::string> paths;
    for (GSList* item = list; item != nullptr; item = item->next) {
        char* path = g_file_get_path(G_FILE(item->data));
        if (path != nullptr) paths.emplace_back(path);
        g_free(path);
    }
    g_slist_free(list);
    if (paths.empty()) {
        // Said, not silently ignored: the user let go over the window and
        // expects it to open what they dropped.
        runScript(site->view, FileDropRefusedScript("only files on this computer can be opened"));
        return false;
    }
    announceDroppedFiles(site->view, *site->dropped, std::move(paths));
    return true;
}

}  // namespace

void takeFileDrops(GtkWindow* window, WebKitWebView* view, std::shared_ptr<DroppedFiles> dropped) {
    GtkDropTarget* target = gtk_drop_target_new(GDK_TYPE_FILE_LIST, GDK_ACTION_COPY);
    // The capture phase runs before the web view's own drop handling.
    gtk_event_controller_set_propagation_phase(GTK_EVENT_CONTROLLER(target), GTK_PHASE_CAPTURE);
    // The signal connection owns site and deletes it when the handler goes; the window takes over
    // target below.
    auto* site = new DropSite{view, std::move(dropped)};
    g_signal_connect_data(target, "drop", G_CALLBACK(onDrop), site,
                          [](gpointer data, GClosure*) { delete static_cast<DropSite*>(data); }, GConnectFlags(0));
    gtk_widget_add_controller(GTK_WIDGET(window), GTK_EVENT_CONTROLLER(target));
}

void announceDroppedFiles(WebKitWebView* view, DroppedFiles& dropped, std::vector<std::string> paths) {
    char* name = g_filename_display_basename(paths.front().c_str());
    const size_t count = paths.size();
    const int64_t id = dropped.add(std::move(paths));
    const std::string script = FileDropScript(id, name, count);
    g_free(name);
    runScript(view, script);
}

}  // namespace tarnwick::shell::gtk
