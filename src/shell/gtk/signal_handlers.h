// Signal handlers whose data is a C++ object rather than a GObject: each is
// disconnected when the object goes (or earlier, on disconnectAll), so no
// handler runs against an owner that is gone, whichever of the two is
// destroyed first. An instance that is finalized first takes its handlers
// with it.
#pragma once

#include <glib-object.h>

#include <list>

namespace tarnwick::shell::gtk {

class SignalHandlers {
public:
    SignalHandlers() = default;
    SignalHandlers(const SignalHandlers&) = delete;
    SignalHandlers& operator=(const SignalHandlers&) = delete;
    ~SignalHandlers() { disconnectAll(); }

    void connect(gpointer instance, const char* signal, GCallback handler, gpointer data);
    void disconnectAll();

private:
    struct Connection {
        GWeakRef instance;  // cleared by GObject when the instance is finalized
        gulong id;
    };
    std::list<Connection> connections_;  // a GWeakRef must stay where it was made
};

}  // namespace tarnwick::shell::gtk
