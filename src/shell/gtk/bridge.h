// The page's way into the program on WebKitGTK. Each bound operation becomes
// a message channel of the web view and a promise-returning function on
// window.app; the shared BridgeCore runs the calls and decides what each one
// answers. This backend adds the window's thread (the UiQueue), the page's
// address as the call's origin, and the page's reply object per call, which
// never leaves the window's thread.
#pragma once

#include <webkit/webkit.h>

#include <memory>
#include <string>
#include <vector>

#include "shell/bridge_core.h"
#include "shell/gtk/ui_queue.h"

namespace tarnwick::shell::gtk {

class Bridge {
public:
    Bridge(std::vector<Operation> operations, std::shared_ptr<UiQueue> ui);
    Bridge(const Bridge&) = delete;
    Bridge& operator=(const Bridge&) = delete;
    ~Bridge();

    // Opens the channels of the view's content manager and adds the script
    // that exposes them to the page. Only the program's own page may call.
    void attach(WebKitUserContentManager* manager, WebKitWebView* view);
    // Window thread: stops answering the page and cancels every call, at
    // once, without waiting for any of them.
    void close() noexcept;
    // Window thread, once the window is gone: closes, then runs the main loop
    // until the calls still running have returned (being cancelled, they
    // return soon), so that nothing they use has to outlive the run. False
    // when one was still running after the grace (see BridgeCore::finish).
    bool finish();

private:
    struct Channel {
        Bridge* bridge;
        std::string name;
    };
    static gboolean onMessage(WebKitUserContentManager* manager, JSCValue* message, WebKitScriptMessageReply* reply,
                              gpointer data);

    BridgeCore core_;
    std::vector<std::unique_ptr<Channel>> channels_;
    WebKitUserContentManager* manager_ = nullptr;
    std::vector<gulong> handlerIds_;
    WebKitWebView* view_ = nullptr;  // a weak pointer: nullptr once the view is gone
};

}  // namespace tarnwick::shell::gtk
