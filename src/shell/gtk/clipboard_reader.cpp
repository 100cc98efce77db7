#include "shell/gtk/clipboard_reader.h"

#include <algorithm>
#include <future>

namespace tarnwick::shell::gtk {
namespace {

const char* const kWindowClosed = "the window closed before the clipboard answered";

}  // namespace

struct ClipboardReader::Request {
    std::promise<Answer> answer;
    bool settled = false;                     // guarded by the reader's mutex
    GCancellable* cancellable = nullptr;      // window thread only, while reading
    std::shared_ptr<ClipboardReader> reader;  // while reading, so the answer can reach it
};

ClipboardReader::ClipboardReader(GdkClipboard* clipboard, std::shared_ptr<UiQueue> ui)
    : clipboard_(clipboard), ui_(std::move(ui)) {}

Result<std::string> ClipboardReader::readText() {
    if (onUiThread()) return Error("the clipboard cannot be waited for on the window's own thread");
    auto request = std::make_shared<Request>();
    std::future<Answer> answered = request->answer.get_future();
    {
        std::lock_guard lock(mutex_);
        if (closed_) return Error(kWindowClosed);
        pending_.push_back(request);
    }
    ui_->post([self = shared_from_this(), request] { self->start(request); });
    Answer answer = answered.get();
    if (answer.error) return *answer.error;
    std::string text = answer.text != nullptr ? answer.text : "";
    g_free(answer.text);
    return text;
}

void ClipboardReader::start(const std::shared_ptr<Request>& request) {
    {
        std::lock_guard lock(mutex_);
        if (request->settled) return;
    }
    // An empty clipboard, or one holding only an image, pastes nothing.
    if (!gdk_content_formats_contain_gtype(gdk_clipboard_get_formats(clipboard_), G_TYPE_STRING)) {
        settle(request, Answer{});
        return;
    }
    request->cancellable = g_cancellable_new();
    request->reader = shared_from_this();
    gdk_clipboard_read_text_async(clipboard_, request->cancellable, onRead,
                                  new std::shared_ptr<Request>(request));
}

void ClipboardReader::onRead(GObject* clipboard, GAsyncResult* result, gpointer data) {
    std::unique_ptr<std::shared_ptr<Request>> owned(static_cast<std::shared_ptr<Request>*>(data));
    std::shared_ptr<Request> request = *owned;
    GError* error = nullptr;
    Answer answer;
    answer.text = gdk_clipboard_read_text_finish(GDK_CLIPBOARD(clipboard), result, &error);
    if (answer.text == nullptr) {
        const bool cancelled = error != nullptr && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
        answer.error = Error(cancelled ? std::string(kWindowClosed)
                                       : std::string("the clipboard could not be read: ") +
                                             (error != nullptr ? error->message : "no answer"));
    }
    g_clear_error(&error);
    g_clear_object(&request->cancellable);
    std::shared_ptr<ClipboardReader> reader = std::move(request->reader);
    reader->settle(request, std::move(answer));
}

void ClipboardReader::settle(const std::shared_ptr<Request>& request, Answer answer) {
    {
        std::lock_guard lock(mutex_);
        if (request->settled) {
            g_free(answer.text);
            return;
        }
        request->settled = true;
        pending_.erase(std::remove(pending_.begin(), pending_.end(), request), pending_.end());
    }
    request->answer.set_value(std::move(answer));
}

void ClipboardReader::close() {
    std::vector<std::shared_ptr<Request>> waiting;
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
        waiting = pending_;
    }
    for (const auto& request : waiting) {
        if (request->cancellable != nullptr) g_cancellable_cancel(request->cancellable);
        settle(request, Answer{nullptr, Error(kWindowClosed)});
    }
}

}  // namespace tarnwick::shell::gtk
