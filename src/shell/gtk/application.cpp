/*
 * Registers a GtkApplication and hands it this start's files through GLib's open, or activate when
 * there are none. When this process owns the application, those calls emit the signals here, and
 * the handler creates the window on first need. When another process owns it, they travel over
 * D-Bus instead and no window is made here.
 */
#include "shell/gtk/application.h"

#include <string>
#include <vector>

namespace tarnwick::shell::gtk {
namespace {

// Waits until what this process asked of the running window has left for
// the bus: the process ends right after.
void flushSessionBus() {
    // The one shared connection, the one the application itself uses.
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (bus == nullptr) return;
    GError* error = nullptr;
    if (!g_dbus_connection_flush_sync(bus, nullptr, &error)) {
        g_warning("the files could not be handed to the running window: %s", error->message);
        g_error_free(error);
    }
    // Gives back only the reference g_bus_get_sync returned; the shared connection is not closed.
    g_object_unref(bus);
}

}  // namespace

Result<std::unique_ptr<Application>> Application::start(const Settings& settings) {
    std::unique_ptr<Application> self(new Application(settings));
    GApplicationFlags flags = G_APPLICATION_HANDLES_OPEN;
    if (settings.ApplicationId.empty()) flags = GApplicationFlags(flags | G_APPLICATION_NON_UNIQUE);
    Result<void> registered = self->registerAs(flags);
    // With an empty id the first attempt was already non-unique, so a failure there is final and
    // goes to the caller.
    if (!registered.ok() && !(flags & G_APPLICATION_NON_UNIQUE)) {
        // A bus that will not let us have the id still leaves the user a
        // window, one that does not take later starts' files.
        g_warning("%s; this window opens on its own", registered.error().text().c_str());
        registered = self->registerAs(GApplicationFlags(flags | G_APPLICATION_NON_UNIQUE));
    }
    if (!registered.ok()) return registered.error();

    GApplication* application = G_APPLICATION(self->application_);
    // Asked only after registration has succeeded, since GLib does not know before then whether
    // another process owns the id.
    self->forwarded_ = g_application_get_is_remote(application);
    // Relative paths are resolved here, against this process's working
    // folder, before they travel to another process.
    std::vector<GFile*> files;
    for (const std::string& file : settings.Files) files.push_back(g_file_new_for_commandline_arg(file.c_str()));
    if (files.empty()) {
        g_application_activate(application);
    } else {
        g_application_open(application, files.data(), gint(files.size()), "");
    }
    // The vector holds one reference to each file, kept until the open call has used them.
    for (GFile* file : files) g_object_unref(file);
    if (self->forwarded_) flushSessionBus();
    return self;
}

Application::~Application() {
    // The window was opened with the application, so it goes first. After finish() the application
    // is already null and clearing it again does nothing.
    window_.reset();
    handlers_.disconnectAll();
    g_clear_object(&application_);
}

Result<void> Application::registerAs(GApplicationFlags flags) {
    // start may call this twice: the failed application and its handlers are dropped so that the
    // second attempt begins with a fresh object and the new flags.
    handlers_.disconnectAll();
    g_clear_object(&application_);
    const bool unique = !(flags & G_APPLICATION_NON_UNIQUE);
    application_ = gtk_application_new(unique ? settings_.ApplicationId.c_str() : nullptr, flags);
    handlers_.connect(application_, "activate", G_CALLBACK(onActivate), this);
    handlers_.connect(application_, "open", G_CALLBACK(onOpen), this);
    GError* error = nullptr;
    if (g_application_register(G_APPLICATION(application_), nullptr, &error)) return {};
    Error failed = Error::io("the application could not register as " + settings_.ApplicationId + ": " +
                             (error != nullptr ? error->message : "no reason given"));
    g_clear_error(&error);
    return failed;
}

ShellWindow& Application::shownWindow() {
    if (!window_) window_ = ShellWindow::open(settings_, application_);
    return *window_;
}

Result<void> Application::finish() {
    // With the handlers gone, no request from a later start can reach the window during the wait
    // below.
    handlers_.disconnectAll();
    g_clear_object(&application_);
    if (!window_) return {};
    return window_->finish();
}

void Application::onActivate(GApplication*, gpointer data) { static_cast<Application*>(data)->shownWindow().present(); }

void Application::onOpen(GApplication*, GFile** files, gint count, const gchar*, gpointer data) {
    ShellWindow& window = static_cast<Application*>(data)->shownWindow();
    std::vector<std::string> paths;
    for (gint i = 0; i < count; ++i) {
        // Null for a file without a local path: given one local file and one web address, paths
        // ends up with one entry.
        char* path = g_file_get_path(files[i]);
        if (path != nullptr) {
            paths.emplace_back(path);
        } else {
            char* uri = g_file_get_uri(files[i]);
            g_message("not a file on this computer, left out: %s", uri);
            g_free(uri);
        }
        g_free(path);
    }
    window.openFiles(std::move(paths));
    window.present();
}

}  // namespace tarnwick::shell::gtk
