#include "shell/gtk/bridge.h"

#include "shell/bridge_protocol.h"

#include <functional>
#include <list>
#include <utility>

namespace tarnwick::shell::gtk {
namespace {

// The page's reply to one call. It is made, answered and released on the
// window's thread only, as WebKit requires.
class PendingReply {
public:
    explicit PendingReply(WebKitScriptMessageReply* reply) : reply_(webkit_script_message_reply_ref(reply)) {}
    PendingReply(const PendingReply&) = delete;
    PendingReply& operator=(const PendingReply&) = delete;
    ~PendingReply() { webkit_script_message_reply_unref(reply_); }

    void answer(const Result<std::string>& result, JSCContext* context) const {
        if (!result.ok()) {
            webkit_script_message_reply_return_error_message(reply_, result.error().text().c_str());
            return;
        }
        JSCValue* value = jsc_value_new_string(context, result.value().c_str());
        webkit_script_message_reply_return_value(reply_, value);
        g_object_unref(value);
    }

private:
    WebKitScriptMessageReply* reply_;
};

// The text of a call's arguments, as the web view handed it over: kept in
// the buffer it came in rather than copied, since it may hold a whole sample.
class ArgumentsText {
public:
    explicit ArgumentsText(char* text) : text_(text) {}
    ArgumentsText(ArgumentsText&& other) noexcept : text_(std::exchange(other.text_, nullptr)) {}
    ArgumentsText& operator=(ArgumentsText&&) = delete;
    ~ArgumentsText() { g_free(text_); }
    std::string_view view() const { return text_ != nullptr ? std::string_view(text_) : std::string_view(); }

private:
    char* text_;
};

// A call between its arrival and its answer. Window thread only.
struct InFlight {
    uint64_t id;
    size_t operation;
    std::shared_ptr<CancelFlag> cancel;
    PendingReply reply;
    JSCContext* context;  // a reference of its own
    bool superseded = false;

    InFlight(uint64_t i, size_t op, std::shared_ptr<CancelFlag> flag, WebKitScriptMessageReply* r, JSCContext* c)
        : id(i), operation(op), cancel(std::move(flag)), reply(r), context(JSC_CONTEXT(g_object_ref(c))) {}
    InFlight(const InFlight&) = delete;
    InFlight& operator=(const InFlight&) = delete;
    ~InFlight() { g_object_unref(context); }
};

}  // namespace

struct Bridge::Shared {
    const std::vector<Operation> operations;  // never changed, so workers read it freely
    const std::shared_ptr<UiQueue> ui;
    // Window thread only.
    bool closed = false;
    uint64_t lastId = 0;
    std::list<InFlight> inFlight;

    Shared(std::vector<Operation> ops, std::shared_ptr<UiQueue> queue) : operations(std::move(ops)), ui(std::move(queue)) {}

    // Window thread: gives a finished call its answer, unless the window has
    // closed or a newer call has taken its place.
    void settle(uint64_t id, const Result<std::string>& result) {
        for (auto it = inFlight.begin(); it != inFlight.end(); ++it) {
            if (it->id != id) continue;
            if (it->superseded) {
                it->reply.answer(Error(operations[it->operation].Name + ": superseded by a newer call"), it->context);
            } else {
                it->reply.answer(result, it->context);
            }
            inFlight.erase(it);
            return;
        }
    }
};

struct Bridge::Channel {
    Bridge* bridge;
    size_t index;
};

Bridge::Bridge(std::vector<Operation> operations, std::shared_ptr<UiQueue> ui)
    : shared_(std::make_shared<Shared>(std::move(operations), std::move(ui))),
      workers_(kWorkers, [] { g_main_context_wakeup(nullptr); }) {}

Bridge::~Bridge() { close(); }

void Bridge::attach(WebKitUserContentManager* manager) {
    manager_ = WEBKIT_USER_CONTENT_MANAGER(g_object_ref(manager));
    const std::vector<Operation>& operations = shared_->operations;
    for (size_t i = 0; i < operations.size(); ++i) {
        const std::string& name = operations[i].Name;
        webkit_user_content_manager_register_script_message_handler_with_reply(manager, name.c_str(), nullptr);
        channels_.push_back(std::make_unique<Channel>(Channel{this, i}));
        std::string signal = "script-message-with-reply-received::" + name;
        handlerIds_.push_back(g_signal_connect(manager, signal.c_str(), G_CALLBACK(onMessage), channels_.back().get()));
    }
    // Only pages of the program's own scheme get the functions.
    const char* const allowed[] = {"tarnwick://*/*", nullptr};
    std::string source = BridgeScript(operations, BridgeTransport::ReplyingChannels);
    WebKitUserScript* script = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allowed, nullptr);
    webkit_user_content_manager_add_script(manager, script);
    webkit_user_script_unref(script);
}

void Bridge::close() noexcept {
    if (manager_ != nullptr) {
        for (gulong id : handlerIds_) g_signal_handler_disconnect(manager_, id);
        g_object_unref(manager_);
        manager_ = nullptr;
    }
    shared_->closed = true;
    for (InFlight& call : shared_->inFlight) call.cancel->cancel();
    // The page goes with the window: its replies are released unanswered.
    shared_->inFlight.clear();
    workers_.stop();
}

void Bridge::finish() {
    close();
    while (workers_.busy()) g_main_context_iteration(nullptr, TRUE);
}

gboolean Bridge::onMessage(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                           gpointer data) {
    auto* channel = static_cast<Channel*>(data);
    // Nothing may be thrown into GLib; a call that cannot be taken is refused.
    try {
        channel->bridge->call(channel->index, message, reply);
    } catch (...) {
        webkit_script_message_reply_return_error_message(reply, "the bridge could not take the call");
    }
    return TRUE;
}

void Bridge::call(size_t index, JSCValue* message, WebKitScriptMessageReply* reply) {
    if (!jsc_value_is_string(message)) {
        webkit_script_message_reply_return_error_message(reply, "the bridge expects the arguments as JSON text");
        return;
    }
    const std::shared_ptr<Shared>& shared = shared_;
    ArgumentsText text(jsc_value_to_string(message));
    auto arguments = std::make_shared<ArgumentsText>(std::move(text));
    auto cancel = std::make_shared<CancelFlag>();
    const uint64_t id = shared->lastId + 1;
    // Everything that may fail is made before the call is registered, so a
    // failure leaves nothing behind.
    std::function<void()> task = [shared, id, index, cancel, arguments]() noexcept {
        const Operation& operation = shared->operations[index];
        Result<std::string> result =
            cancel->cancelled() ? Error::cancellation() : CallOperation(operation, arguments->view(), *cancel);
        shared->ui->post([shared, id, result = std::move(result)] { shared->settle(id, result); });
    };
    shared->inFlight.emplace_back(id, index, cancel, reply, jsc_value_get_context(message));
    shared->lastId = id;
    if (!workers_.post(std::move(task))) {
        shared->inFlight.pop_back();
        webkit_script_message_reply_return_error_message(reply, "the bridge could not take the call");
        return;
    }
    if (!shared->operations[index].Superseding) return;
    for (InFlight& older : shared->inFlight) {
        if (older.operation != index || older.id == id || older.superseded) continue;
        older.superseded = true;
        older.cancel->cancel();
    }
}

}  // namespace tarnwick::shell::gtk
