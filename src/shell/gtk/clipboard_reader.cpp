#include "shell/gtk/clipboard_reader.h"

#include <utility>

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

ClipboardReader::Answer::Answer(Answer&& other) noexcept
    : text_(std::exchange(other.text_, nullptr)), pieces_(std::move(other.pieces_)), error_(std::move(other.error_)) {
    other.pieces_.clear();
}

ClipboardReader::Answer& ClipboardReader::Answer::operator=(Answer&& other) noexcept {
    if (this != &other) {
        release();
        text_ = std::exchange(other.text_, nullptr);
        pieces_ = std::move(other.pieces_);
        other.pieces_.clear();
        error_ = std::move(other.error_);
    }
    return *this;
}

ClipboardReader::Answer::~Answer() { release(); }

ClipboardReader::Answer ClipboardReader::Answer::ofText(char* text) {
    Answer answer;
    answer.text_ = text;
    return answer;
}

ClipboardReader::Answer ClipboardReader::Answer::ofPieces(std::vector<GBytes*> pieces) {
    Answer answer;
    answer.pieces_ = std::move(pieces);
    return answer;
}

Result<std::string> ClipboardReader::Answer::take() {
    if (error_) return *error_;
    std::string text;
    if (text_ != nullptr) text = text_;
    size_t size = 0;
    for (GBytes* piece : pieces_) size += g_bytes_get_size(piece);
    text.reserve(size);
    // Each piece goes as soon as it is copied, so the text is in memory
    // about once, not twice.
    for (GBytes*& piece : pieces_) {
        gsize length = 0;
        const auto* data = static_cast<const char*>(g_bytes_get_data(piece, &length));
        text.append(data, length);
        g_clear_pointer(&piece, g_bytes_unref);
    }
    release();
    return text;
}

void ClipboardReader::Answer::release() {
    g_clear_pointer(&text_, g_free);
    for (GBytes* piece : pieces_) {
        if (piece != nullptr) g_bytes_unref(piece);
    }
    pieces_.clear();
}

// One read in progress on the window's thread; its callbacks hold it.
struct ClipboardReader::Read {
    std::shared_ptr<ClipboardReader> reader;
    Requests::Id id;
    GCancellable* cancellable = g_cancellable_new();
    std::vector<GBytes*> pieces;  // of a stream read so far

    Read(std::shared_ptr<ClipboardReader> r, Requests::Id i) : reader(std::move(r)), id(i) {}
    Read(const Read&) = delete;
    Read& operator=(const Read&) = delete;
    ~Read() {
        g_object_unref(cancellable);
        for (GBytes* piece : pieces) g_bytes_unref(piece);
    }
};

ClipboardReader::ClipboardReader(GdkClipboard* clipboard, std::shared_ptr<UiQueue> ui)
    : clipboard_(clipboard),
      requests_(std::make_shared<Requests>(postingTo(std::move(ui)),
                                           [] { return Answer(Error(ErrorKind::Cancelled, kWindowClosed)); })) {}

Result<std::string> ClipboardReader::readText() {
    if (onUiThread()) return Error::internal("the clipboard cannot be waited for on the window's own thread");
    return requests_->ask([self = shared_from_this()](Requests::Id id) { self->start(id); }).take();
}

void ClipboardReader::start(Requests::Id id) {
    // An empty clipboard, or one holding only an image, pastes nothing.
    if (!gdk_content_formats_contain_gtype(gdk_clipboard_get_formats(clipboard_), G_TYPE_STRING)) {
        requests_->settle(id, Answer());
        return;
    }
    auto read = std::make_shared<Read>(shared_from_this(), id);
    // Closing the window stops the read.
    requests_->onSettle(id, [weak = std::weak_ptr<Read>(read)] {
        if (std::shared_ptr<Read> running = weak.lock()) g_cancellable_cancel(running->cancellable);
    });
    // Text this program put there itself is taken as it is, with no copies
    // on the way.
    if (!gdk_clipboard_is_local(clipboard_) &&
        gdk_content_formats_contain_mime_type(gdk_clipboard_get_formats(clipboard_), kUtf8Text)) {
        static const char* kMimeTypes[] = {kUtf8Text, nullptr};
        gdk_clipboard_read_async(clipboard_, kMimeTypes, G_PRIORITY_DEFAULT, read->cancellable, onStreamOpened,
                                 new std::shared_ptr<Read>(read));
        return;
    }
    gdk_clipboard_read_text_async(clipboard_, read->cancellable, onRead, new std::shared_ptr<Read>(read));
}

void ClipboardReader::onStreamOpened(GObject* clipboard, GAsyncResult* result, gpointer data) {
    std::unique_ptr<std::shared_ptr<Read>> owned(static_cast<std::shared_ptr<Read>*>(data));
    GError* error = nullptr;
    GInputStream* stream = gdk_clipboard_read_finish(GDK_CLIPBOARD(clipboard), result, nullptr, &error);
    if (stream == nullptr) {
        failed(*owned, error);
        return;
    }
    readPiece(stream, *owned);
    g_object_unref(stream);
}

void ClipboardReader::readPiece(GInputStream* stream, std::shared_ptr<Read> read) {
    GCancellable* cancellable = read->cancellable;
    g_input_stream_read_bytes_async(stream, kPieceBytes, G_PRIORITY_DEFAULT, cancellable, onPiece,
                                    new std::shared_ptr<Read>(std::move(read)));
}

void ClipboardReader::readNextPieceSoon(GInputStream* stream, std::shared_ptr<Read> read) {
    // Not from inside the callback of the last read: GDK's X11 stream may
    // answer a read from within its own handler of the next piece and then
    // forget a read asked for during that answer, leaving the paste waiting
    // for good.
    struct Next {
        GInputStream* stream;
        std::shared_ptr<Read> read;
    };
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
            std::unique_ptr<Next> next(static_cast<Next*>(data));
            readPiece(next->stream, std::move(next->read));
            g_object_unref(next->stream);
            return G_SOURCE_REMOVE;
        },
        new Next{G_INPUT_STREAM(g_object_ref(stream)), std::move(read)}, nullptr);
}

void ClipboardReader::onPiece(GObject* stream, GAsyncResult* result, gpointer data) {
    std::unique_ptr<std::shared_ptr<Read>> owned(static_cast<std::shared_ptr<Read>*>(data));
    std::shared_ptr<Read> read = *owned;
    GError* error = nullptr;
    GBytes* piece = g_input_stream_read_bytes_finish(G_INPUT_STREAM(stream), result, &error);
    if (piece == nullptr) {
        failed(read, error);
        return;
    }
    if (g_bytes_get_size(piece) > 0) {
        read->pieces.push_back(piece);
        readNextPieceSoon(G_INPUT_STREAM(stream), read);
        return;
    }
    g_bytes_unref(piece);
    finished(read, Answer::ofPieces(std::exchange(read->pieces, {})));
}

void ClipboardReader::failed(const std::shared_ptr<Read>& read, GError* error) {
    const bool cancelled = error != nullptr && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
    Answer answer(cancelled ? Error(ErrorKind::Cancelled, kWindowClosed)
                            : Error::io(std::string("the clipboard could not be read: ") +
                                        (error != nullptr ? error->message : "no answer")));
    g_clear_error(&error);
    finished(read, std::move(answer));
}

void ClipboardReader::onRead(GObject* clipboard, GAsyncResult* result, gpointer data) {
    std::unique_ptr<std::shared_ptr<Read>> owned(static_cast<std::shared_ptr<Read>*>(data));
    GError* error = nullptr;
    char* text = gdk_clipboard_read_text_finish(GDK_CLIPBOARD(clipboard), result, &error);
    if (text == nullptr) {
        failed(*owned, error);
        return;
    }
    finished(*owned, Answer::ofText(text));
}

void ClipboardReader::finished(const std::shared_ptr<Read>& read, Answer answer) {
    // Dropped, and freed, when closing answered the request first.
    read->reader->requests_->settle(read->id, std::move(answer));
}

void ClipboardReader::close() { requests_->close(); }

}  // namespace tarnwick::shell::gtk
