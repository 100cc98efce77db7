// The page's way into the program. Each bound operation becomes a message
// channel of the web view and a promise-returning function on window.app;
// a call runs on a task of its own and its answer goes back to the page on
// the window's thread.
#pragma once

#include <webkit/webkit.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "shell/gtk/ui_queue.h"
#include "shell/shell.h"
#include "shell/task_set.h"

namespace tarnwick::shell::gtk {

class Bridge : public std::enable_shared_from_this<Bridge> {
public:
    Bridge(std::vector<Operation> operations, std::shared_ptr<UiQueue> ui);
    ~Bridge();

    // Opens the channels and adds the script that exposes them to the page.
    void attach(WebKitUserContentManager* manager);
    // Window thread: stops answering the page and waits for running calls.
    // Whatever they post back is left for the UiQueue to drain.
    void close();

private:
    struct Channel;
    static gboolean onMessage(WebKitUserContentManager* manager, JSCValue* message, WebKitScriptMessageReply* reply,
                              gpointer data);
    void call(size_t index, std::string arguments, WebKitScriptMessageReply* reply, JSCContext* context);

    std::vector<Operation> operations_;
    std::shared_ptr<UiQueue> ui_;
    std::vector<std::unique_ptr<Channel>> channels_;
    WebKitUserContentManager* manager_ = nullptr;
    std::vector<gulong> handlerIds_;
    std::atomic<bool> closed_{false};
    TaskSet tasks_;
};

}  // namespace tarnwick::shell::gtk
