// Not a test: another program that offers files for dragging, as a file
// manager does, for the real drag test. "page_drag_source X Y FILE..." (a FILE
// may be an address such as https://host/a.json) opens
// a small window at X,Y of the screen that drags all the files together, and
// prints "ready" once it stands there.
#include <gdk/x11/gdkx.h>
#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::vector<std::string> files;
int atX = 0;
int atY = 0;

GdkContentProvider* offerFile(GtkDragSource*, double, double, gpointer) {
    std::vector<GFile*> dragged;
    for (const std::string& file : files) {
        // An address of another computer is offered as it is, as a browser offers a link.
        const bool address = file.find("://") != std::string::npos;
        dragged.push_back(address ? g_file_new_for_uri(file.c_str()) : g_file_new_for_path(file.c_str()));
    }
    GdkFileList* list = gdk_file_list_new_from_array(dragged.data(), gsize(dragged.size()));
    GdkContentProvider* provider = gdk_content_provider_new_typed(GDK_TYPE_FILE_LIST, list);
    g_boxed_free(GDK_TYPE_FILE_LIST, list);  // the provider keeps a copy
    for (GFile* file : dragged) g_object_unref(file);
    return provider;
}

void placeWindow(GtkWidget* window, gpointer) {
    // No window manager places it under Xvfb, so it moves itself.
    GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(window));
    Display* display = gdk_x11_display_get_xdisplay(gdk_surface_get_display(surface));
    XMoveWindow(display, gdk_x11_surface_get_xid(surface), atX, atY);
    XSync(display, False);
    g_timeout_add(300, [](gpointer) -> gboolean {
        std::puts("ready");
        std::fflush(stdout);
        return G_SOURCE_REMOVE;
    }, nullptr);
}

void activate(GtkApplication* application, gpointer) {
    GtkWidget* window = gtk_application_window_new(application);
    gtk_window_set_title(GTK_WINDOW(window), "drag source");
    gtk_window_set_default_size(GTK_WINDOW(window), 200, 200);
    GtkWidget* label = gtk_label_new(files.front().c_str());
    GtkDragSource* source = gtk_drag_source_new();
    gtk_drag_source_set_actions(source, GDK_ACTION_COPY);
    g_signal_connect(source, "prepare", G_CALLBACK(offerFile), nullptr);
    gtk_widget_add_controller(label, GTK_EVENT_CONTROLLER(source));
    gtk_window_set_child(GTK_WINDOW(window), label);
    g_signal_connect(window, "map", G_CALLBACK(placeWindow), nullptr);
    gtk_window_present(GTK_WINDOW(window));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: page_drag_source X Y FILE...\n");
        return 2;
    }
    atX = std::atoi(argv[1]);
    atY = std::atoi(argv[2]);
    files.assign(argv + 3, argv + argc);
    gdk_set_allowed_backends("x11");
    GtkApplication* application = gtk_application_new(nullptr, G_APPLICATION_NON_UNIQUE);
    g_signal_connect(application, "activate", G_CALLBACK(activate), nullptr);
    char* args[] = {argv[0], nullptr};
    const int status = g_application_run(G_APPLICATION(application), 1, args);
    g_object_unref(application);
    return status;
}
