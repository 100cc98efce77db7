#include "shell/gtk/focus_keeper.h"

namespace tarnwick::shell::gtk {
namespace {

void onFocusWidget(GtkWindow* window, GParamSpec*, gpointer data) {
    GtkWidget* view = GTK_WIDGET(data);
    GtkWidget* focus = gtk_window_get_focus(window);
    // No focus at all is a step inside GTK's own focus moves; the window
    // then focuses its first focusable child, which is the view again.
    if (focus == nullptr || focus == view) return;
    // A popover of the view's own (the context menu, the emoji chooser)
    // keeps the focus it takes.
    if (gtk_widget_get_native(focus) != GTK_NATIVE(window)) return;
    gtk_widget_grab_focus(view);
}

}  // namespace

void keepFocusOnTheView(GtkWindow* window, WebKitWebView* view) {
    // The view is the window's child for the window's whole life.
    g_signal_connect_object(window, "notify::focus-widget", G_CALLBACK(onFocusWidget), view, G_CONNECT_DEFAULT);
}

void returnFocusTo(GtkWindow* window) {
    if (gtk_widget_get_mapped(GTK_WIDGET(window))) gtk_window_present(window);
}

}  // namespace tarnwick::shell::gtk
