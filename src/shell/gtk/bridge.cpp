#include "shell/gtk/bridge.h"

#include "shell/bridge_protocol.h"

namespace tarnwick::shell::gtk {
namespace {

// Keeps what an answer needs alive until the answer has been given.
struct PendingReply {
    WebKitScriptMessageReply* reply;
    JSCContext* context;
    PendingReply(WebKitScriptMessageReply* r, JSCContext* c)
        : reply(webkit_script_message_reply_ref(r)), context(JSC_CONTEXT(g_object_ref(c))) {}
    PendingReply(const PendingReply&) = delete;
    PendingReply& operator=(const PendingReply&) = delete;
    ~PendingReply() {
        webkit_script_message_reply_unref(reply);
        g_object_unref(context);
    }
};

void answer(const PendingReply& pending, const Result<std::string>& result) {
    if (!result.ok()) {
        webkit_script_message_reply_return_error_message(pending.reply, result.error().text().c_str());
        return;
    }
    JSCValue* value = jsc_value_new_string(pending.context, result.value().c_str());
    webkit_script_message_reply_return_value(pending.reply, value);
    g_object_unref(value);
}

}  // namespace

struct Bridge::Channel {
    Bridge* bridge;
    size_t index;
};

Bridge::Bridge(std::vector<Operation> operations, std::shared_ptr<UiQueue> ui)
    : operations_(std::move(operations)), ui_(std::move(ui)) {}

Bridge::~Bridge() { close(); }

void Bridge::attach(WebKitUserContentManager* manager) {
    manager_ = WEBKIT_USER_CONTENT_MANAGER(g_object_ref(manager));
    for (size_t i = 0; i < operations_.size(); ++i) {
        const std::string& name = operations_[i].Name;
        webkit_user_content_manager_register_script_message_handler_with_reply(manager, name.c_str(), nullptr);
        channels_.push_back(std::make_unique<Channel>(Channel{this, i}));
        std::string signal = "script-message-with-reply-received::" + name;
        handlerIds_.push_back(g_signal_connect(manager, signal.c_str(), G_CALLBACK(onMessage), channels_.back().get()));
    }
    // Only pages of the program's own scheme get the functions.
    const char* const allowed[] = {"tarnwick://*/*", nullptr};
    std::string source = BridgeScript(operations_, BridgeTransport::ReplyingChannels);
    WebKitUserScript* script = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allowed, nullptr);
    webkit_user_content_manager_add_script(manager, script);
    webkit_user_script_unref(script);
}

void Bridge::close() {
    if (closed_.exchange(true)) return;
    if (manager_ != nullptr) {
        for (gulong id : handlerIds_) g_signal_handler_disconnect(manager_, id);
        g_object_unref(manager_);
        manager_ = nullptr;
    }
    tasks_.joinAll();
}

gboolean Bridge::onMessage(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                           gpointer data) {
    auto* channel = static_cast<Channel*>(data);
    if (!jsc_value_is_string(message)) {
        webkit_script_message_reply_return_error_message(reply, "the bridge expects the arguments as JSON text");
        return TRUE;
    }
    char* text = jsc_value_to_string(message);
    std::string arguments(text);
    g_free(text);
    channel->bridge->call(channel->index, std::move(arguments), reply, jsc_value_get_context(message));
    return TRUE;
}

void Bridge::call(size_t index, std::string arguments, WebKitScriptMessageReply* reply, JSCContext* context) {
    auto pending = std::make_shared<PendingReply>(reply, context);
    tasks_.start([self = shared_from_this(), index, arguments = std::move(arguments), pending]() mutable {
        Result<std::string> result = CallOperation(self->operations_[index], arguments);
        // The reply is handed over, not shared: WebKit's objects must be
        // released on the window's thread, never on this one.
        self->ui_->post([self, pending = std::move(pending), result = std::move(result)] {
            if (!self->closed_) answer(*pending, result);
        });
    });
}

}  // namespace tarnwick::shell::gtk
