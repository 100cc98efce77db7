#include "shell/gtk/clipboard_reader.h"

#include <algorithm>
#include <future>

namespace tarnwick::shell::gtk {
namespace {

const char* const kWindowClosed = "the window closed before the clipboard answered";

// Another program's UTF-8 text is read as it arrives: GDK's own text read
// gathers it in a buffer, converts it into a second one and duplicates that
// for the caller, three copies of a paste of many megabytes at once.
const char* const kUtf8Text = "text/plain;charset=utf-8";

// Large enough that a big paste takes few reads; X11 hands a large text
// over in pieces of its own size anyway.
constexpr gsize kPieceBytes = 1 << 20;

}  // namespace

struct ClipboardReader::Request {
    std::promise<Answer> answer;
    bool settled = false;                     // guarded by the reader's mutex
    GCancellable* cancellable = nullptr;      // window thread only, while reading
    std::shared_ptr<ClipboardReader> reader;  // while reading, so the answer can reach it
    std::vector<GBytes*> pieces;              // window thread only, while reading a stream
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
    return takeText(answer);
}

std::string ClipboardReader::takeText(Answer& answer) {
    std::string text;
    if (answer.text != nullptr) text = answer.text;
    size_t size = 0;
    for (GBytes* piece : answer.pieces) size += g_bytes_get_size(piece);
    text.reserve(size);
    // Each piece goes as soon as it is copied, so the text is in memory
    // about once, not twice.
    for (GBytes*& piece : answer.pieces) {
        gsize length = 0;
        const auto* data = static_cast<const char*>(g_bytes_get_data(piece, &length));
        text.append(data, length);
        g_clear_pointer(&piece, g_bytes_unref);
    }
    release(answer);
    return text;
}

void ClipboardReader::release(Answer& answer) {
    g_clear_pointer(&answer.text, g_free);
    for (GBytes* piece : answer.pieces) {
        if (piece != nullptr) g_bytes_unref(piece);
    }
    answer.pieces.clear();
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
    // Text this program put there itself is taken as it is, with no copies
    // on the way.
    if (!gdk_clipboard_is_local(clipboard_) &&
        gdk_content_formats_contain_mime_type(gdk_clipboard_get_formats(clipboard_), kUtf8Text)) {
        static const char* kMimeTypes[] = {kUtf8Text, nullptr};
        gdk_clipboard_read_async(clipboard_, kMimeTypes, G_PRIORITY_DEFAULT, request->cancellable, onStreamOpened,
                                 new std::shared_ptr<Request>(request));
        return;
    }
    gdk_clipboard_read_text_async(clipboard_, request->cancellable, onRead,
                                  new std::shared_ptr<Request>(request));
}

void ClipboardReader::onStreamOpened(GObject* clipboard, GAsyncResult* result, gpointer data) {
    std::unique_ptr<std::shared_ptr<Request>> owned(static_cast<std::shared_ptr<Request>*>(data));
    GError* error = nullptr;
    GInputStream* stream = gdk_clipboard_read_finish(GDK_CLIPBOARD(clipboard), result, nullptr, &error);
    if (stream == nullptr) {
        (*owned)->reader->failed(*owned, error);
        return;
    }
    readPiece(stream, *owned);
    g_object_unref(stream);
}

void ClipboardReader::readPiece(GInputStream* stream, std::shared_ptr<Request> request) {
    GCancellable* cancellable = request->cancellable;
    g_input_stream_read_bytes_async(stream, kPieceBytes, G_PRIORITY_DEFAULT, cancellable, onPiece,
                                    new std::shared_ptr<Request>(std::move(request)));
}

void ClipboardReader::readNextPieceSoon(GInputStream* stream, std::shared_ptr<Request> request) {
    // Not from inside the callback of the last read: GDK's X11 stream may
    // answer a read from within its own handler of the next piece and then
    // forget a read asked for during that answer, leaving the paste waiting
    // for good.
    struct Next {
        GInputStream* stream;
        std::shared_ptr<Request> request;
    };
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
            std::unique_ptr<Next> next(static_cast<Next*>(data));
            readPiece(next->stream, std::move(next->request));
            g_object_unref(next->stream);
            return G_SOURCE_REMOVE;
        },
        new Next{G_INPUT_STREAM(g_object_ref(stream)), std::move(request)}, nullptr);
}

void ClipboardReader::onPiece(GObject* stream, GAsyncResult* result, gpointer data) {
    std::unique_ptr<std::shared_ptr<Request>> owned(static_cast<std::shared_ptr<Request>*>(data));
    std::shared_ptr<Request> request = *owned;
    GError* error = nullptr;
    GBytes* piece = g_input_stream_read_bytes_finish(G_INPUT_STREAM(stream), result, &error);
    if (piece == nullptr) {
        request->reader->failed(request, error);
        return;
    }
    if (g_bytes_get_size(piece) > 0) {
        request->pieces.push_back(piece);
        readNextPieceSoon(G_INPUT_STREAM(stream), request);
        return;
    }
    g_bytes_unref(piece);
    Answer answer;
    answer.pieces = std::move(request->pieces);
    g_clear_object(&request->cancellable);
    std::shared_ptr<ClipboardReader> reader = std::move(request->reader);
    reader->settle(request, std::move(answer));
}

void ClipboardReader::failed(const std::shared_ptr<Request>& request, GError* error) {
    const bool cancelled = error != nullptr && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
    Answer answer;
    answer.error = Error(cancelled ? std::string(kWindowClosed)
                                   : std::string("the clipboard could not be read: ") +
                                         (error != nullptr ? error->message : "no answer"));
    g_clear_error(&error);
    for (GBytes* piece : request->pieces) g_bytes_unref(piece);
    request->pieces.clear();
    g_clear_object(&request->cancellable);
    std::shared_ptr<ClipboardReader> reader = std::move(request->reader);
    reader->settle(request, std::move(answer));
}

void ClipboardReader::onRead(GObject* clipboard, GAsyncResult* result, gpointer data) {
    std::unique_ptr<std::shared_ptr<Request>> owned(static_cast<std::shared_ptr<Request>*>(data));
    std::shared_ptr<Request> request = *owned;
    GError* error = nullptr;
    Answer answer;
    answer.text = gdk_clipboard_read_text_finish(GDK_CLIPBOARD(clipboard), result, &error);
    if (answer.text == nullptr) {
        request->reader->failed(request, error);
        return;
    }
    g_clear_object(&request->cancellable);
    std::shared_ptr<ClipboardReader> reader = std::move(request->reader);
    reader->settle(request, std::move(answer));
}

void ClipboardReader::settle(const std::shared_ptr<Request>& request, Answer answer) {
    {
        std::lock_guard lock(mutex_);
        if (request->settled) {
            release(answer);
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
        settle(request, Answer{nullptr, {}, Error(kWindowClosed)});
    }
}

}  // namespace tarnwick::shell::gtk
