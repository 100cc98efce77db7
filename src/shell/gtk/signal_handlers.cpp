/*
 * Ties each handler to a weak reference on its instance, so disconnecting can skip instances that
 * are already finalized.
 */
#include "shell/gtk/signal_handlers.h"

namespace tarnwick::shell::gtk {

void SignalHandlers::connect(gpointer instance, const char* signal, GCallback handler, gpointer data) {
    Connection& connection = connections_.emplace_back();
    g_weak_ref_init(&connection.instance, instance);
    connection.id = g_signal_connect(instance, signal, handler, data);
}

void SignalHandlers::disconnectAll() {
    for (Connection& connection : connections_) {
        // g_weak_ref_get answers a strong reference or null, so the instance outlives the
        // disconnect until the unref.
        if (gpointer instance = g_weak_ref_get(&connection.instance)) {
            g_signal_handler_disconnect(instance, connection.id);
            g_object_unref(instance);
        }
        g_weak_ref_clear(&connection.instance);
    }
    connections_.clear();
}

}  // namespace tarnwick::shell::gtk
