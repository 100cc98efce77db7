// The page's way into the program. Each bound operation becomes a message
// channel of the web view and a promise-returning function on window.app.
// Calls run on a small set of workers started with the bridge; each answer
// goes back to the page on the window's thread.
//
// What a call shares with the window is only its own cancel flag and the
// bridge's shared state, both held by shared pointers, and the page's reply
// object never leaves the window's thread. So a worker may end before or
// after the bridge, in any order, and closing the window never waits for a
// call: it cancels them all and stops answering.
#pragma once

#include <webkit/webkit.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "shell/gtk/ui_queue.h"
#include "shell/shell.h"
#include "shell/worker_pool.h"

namespace tarnwick::shell::gtk {

class Bridge {
public:
    // Enough for a dialog left open, a validation and a generation at once,
    // with one to spare while a superseded call winds down; more calls wait.
    static constexpr size_t kWorkers = 4;

    Bridge(std::vector<Operation> operations, std::shared_ptr<UiQueue> ui);
    Bridge(const Bridge&) = delete;
    Bridge& operator=(const Bridge&) = delete;
    ~Bridge();

    // Opens the channels and adds the script that exposes them to the page.
    void attach(WebKitUserContentManager* manager);
    // Window thread: stops answering the page and cancels every call, at
    // once, without waiting for any of them.
    void close() noexcept;
    // Window thread, once the window is gone: closes, then runs the main loop
    // until the calls still running have returned (being cancelled, they
    // return soon), so that nothing they use has to outlive the run.
    void finish();

private:
    struct Shared;
    struct Channel;
    static gboolean onMessage(WebKitUserContentManager* manager, JSCValue* message, WebKitScriptMessageReply* reply,
                              gpointer data);
    void call(size_t index, JSCValue* message, WebKitScriptMessageReply* reply);

    std::shared_ptr<Shared> shared_;
    std::vector<std::unique_ptr<Channel>> channels_;
    WebKitUserContentManager* manager_ = nullptr;
    std::vector<gulong> handlerIds_;
    WorkerPool workers_;
};

}  // namespace tarnwick::shell::gtk
