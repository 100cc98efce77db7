#include "shell/gtk/bridge.h"

#include "shell/bridge_protocol.h"
#include "shell/gtk/page_scheme.h"

#include <utility>

namespace tarnwick::shell::gtk {
namespace {

// A failure answers a value, not WebKit's error message, so that the page
// receives its kind beside its text (see BridgeScript).
void answerFailure(WebKitScriptMessageReply* reply, JSCContext* context, const Error& error) {
    JSCValue* value = jsc_value_new_from_json(context, EncodeBridgeFailure(error).c_str());
    webkit_script_message_reply_return_value(reply, value);
    g_object_unref(value);
}

// The page's reply to one call. It is made, answered and released on the
// window's thread only, as WebKit requires.
class PendingReply {
public:
    // Takes its own references to the reply and the context, because the answer may come after the
    // signal handler has returned.
    PendingReply(WebKitScriptMessageReply* reply, JSCContext* context)
        : reply_(webkit_script_message_reply_ref(reply)), context_(JSC_CONTEXT(g_object_ref(context))) {}
    PendingReply(const PendingReply&) = delete;
    PendingReply& operator=(const PendingReply&) = delete;
    ~PendingReply() {
        webkit_script_message_reply_unref(reply_);
        g_object_unref(context_);
    }

    void answer(const Result<std::string>& result) const {
        if (!result.ok()) {
            answerFailure(reply_, context_, result.error());
            return;
        }
        JSCValue* value = jsc_value_new_string(context_, result.value().c_str());
        webkit_script_message_reply_return_value(reply_, value);
        g_object_unref(value);
    }

private:
    WebKitScriptMessageReply* reply_;
    JSCContext* context_;
};

// The colon is part of the comparison, so a longer scheme that merely begins with the same letters
// does not match.
bool isOwnPage(std::string_view address) {
    const std::string scheme = std::string(kPageScheme) + ":";
    return address.starts_with(scheme);
}

}  // namespace

Bridge::Bridge(std::vector<Operation> operations, std::shared_ptr<UiQueue> ui)
    : core_(std::move(operations), postingTo(std::move(ui)),
            isOwnPage) {}

Bridge::~Bridge() { close(); }

void Bridge::attach(WebKitUserContentManager* manager, WebKitWebView* view) {
    manager_ = WEBKIT_USER_CONTENT_MANAGER(g_object_ref(manager));
    view_ = view;
    // GLib sets view_ to nullptr when the view is destroyed; onMessage and close() rely on that.
    g_object_add_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
    const std::vector<Operation>& operations = core_.operations();
    for (const Operation& operation : operations) {
        const std::string& name = operation.Name;
        webkit_user_content_manager_register_script_message_handler_with_reply(manager, name.c_str(), nullptr);
        // The signal handler keeps this raw pointer, so each Channel is allocated on its own: its
        // address stays the same when the vector grows.
        channels_.push_back(std::make_unique<Channel>(Channel{this, name}));
        std::string signal = "script-message-with-reply-received::" + name;
        // The signal's detail is the channel's name, so a handler hears only its own operation.
        handlerIds_.push_back(g_signal_connect(manager, signal.c_str(), G_CALLBACK(onMessage), channels_.back().get()));
    }
    // Only pages of the program's own scheme get the functions.
    const std::string pattern = std::string(kPageScheme) + "://*/*";
    const char* const allowed[] = {pattern.c_str(), nullptr};
    std::string source = BridgeScript(operations, BridgeTransport::ReplyingChannels);
    // Injected at document start, so that window.app exists before the page's own scripts run, and
    // in the top frame only, so embedded frames do not get it.
    WebKitUserScript* script = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allowed, nullptr);
    webkit_user_content_manager_add_script(manager, script);
    webkit_user_script_unref(script);
}

// Runs again from the destructor after finish(), so whatever is released here is also cleared.
void Bridge::close() noexcept {
    if (manager_ != nullptr) {
        // The handlers hold pointers to the channels and go first, while the reference taken in
        // attach() still keeps the manager alive.
        for (gulong id : handlerIds_) g_signal_handler_disconnect(manager_, id);
        handlerIds_.clear();
        g_clear_object(&manager_);
    }
    if (view_ != nullptr) {
        g_object_remove_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
        view_ = nullptr;
    }
    core_.close();
}

bool Bridge::finish() {
    close();
    // Wakes the loop when the grace is over, should no call end before; kept
    // until removed here.
    const guint deadline = g_timeout_add(guint(BridgeCore::kCloseGrace.count()),
                                         [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
    const bool ended = core_.finish([] { g_main_context_iteration(nullptr, TRUE); });
    g_source_remove(deadline);
    return ended;
}

gboolean Bridge::onMessage(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                           gpointer data) {
    auto* channel = static_cast<Channel*>(data);
    // Nothing may be thrown into GLib; a call that cannot be taken is refused.
    try {
        if (!jsc_value_is_string(message)) {
            answerFailure(reply, jsc_value_get_context(message),
                          Error::internal("the bridge expects the arguments as JSON text"));
            return TRUE;
        }
        auto pending = std::make_shared<PendingReply>(reply, jsc_value_get_context(message));
        // The arguments stay in the buffer the web view handed them over in,
        // since they may hold a whole sample.
        std::shared_ptr<char> text(jsc_value_to_string(message), g_free);
        WebKitWebView* view = channel->bridge->view_;
        const char* origin = view != nullptr ? webkit_web_view_get_uri(view) : nullptr;
        channel->bridge->core_.call(origin != nullptr ? origin : "", channel->name,
                                    CallArguments{text ? text.get() : "", text},
                                    [pending](const Result<std::string>& answer) { pending->answer(answer); });
    } catch (...) {
        // Out of memory on the way: WebKit's own error needs no allocation here.
        webkit_script_message_reply_return_error_message(reply, "the bridge could not take the call");
    }
    return TRUE;
}

}  // namespace tarnwick::shell::gtk
