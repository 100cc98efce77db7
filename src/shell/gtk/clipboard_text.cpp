#include "shell/gtk/clipboard_text.h"

#include <algorithm>
#include <utility>

namespace tarnwick::shell::gtk {
namespace {

constexpr const char* kUtf8Text = "text/plain;charset=utf-8";
constexpr const char* kPlainText = "text/plain";
// Each write hands the stream this much; the X11 stream passes it on in
// increments of its own.
constexpr size_t kPieceBytes = 64 * 1024;

struct TextProvider {
    GdkContentProvider parent;
    GBytes* utf8;
    GBytes* ascii;  // made on the first request for plain text
};

struct TextProviderClass {
    GdkContentProviderClass parent;
};

G_DEFINE_TYPE(TextProvider, text_provider, GDK_TYPE_CONTENT_PROVIDER)

// The bytes of the text, without a copy.
GBytes* bytesOwning(std::string text) {
    const size_t length = text.size();
    auto* kept = new std::string(std::move(text));
    return g_bytes_new_with_free_func(kept->data(), length, [](gpointer s) { delete static_cast<std::string*>(s); },
                                      kept);
}

TextProvider* asTextProvider(gpointer object) {
    return G_TYPE_CHECK_INSTANCE_CAST(object, text_provider_get_type(), TextProvider);
}

// The text in ASCII, as GTK's own plain-text serializer writes it: every byte
// outside ASCII as a backslash and two upper-case hex digits.
GBytes* asciiOf(GBytes* utf8) {
    gsize size = 0;
    const auto* text = static_cast<const unsigned char*>(g_bytes_get_data(utf8, &size));
    std::string ascii;
    ascii.reserve(size);
    static const char kHex[] = "0123456789ABCDEF";
    for (gsize i = 0; i < size; ++i) {
        const unsigned char c = text[i];
        if (c < 0x80) {
            ascii += char(c);
        } else {
            ascii += '\\';
            ascii += kHex[c >> 4];
            ascii += kHex[c & 0xF];
        }
    }
    return bytesOwning(std::move(ascii));
}

GBytes* bytesFor(TextProvider* self, const char* mimeType) {
    if (g_str_equal(mimeType, kUtf8Text)) return g_bytes_ref(self->utf8);
    if (!g_str_equal(mimeType, kPlainText)) return nullptr;
    if (self->ascii == nullptr) self->ascii = asciiOf(self->utf8);
    return g_bytes_ref(self->ascii);
}

// One serving of the text to a stream.
struct Serving {
    GBytes* bytes;
    GOutputStream* stream;
    gsize written = 0;
};

void endServing(gpointer data) {
    auto* serving = static_cast<Serving*>(data);
    g_bytes_unref(serving->bytes);
    g_object_unref(serving->stream);
    delete serving;
}

void writeNextPiece(GTask* task);

gboolean writeNextPieceSoon(gpointer task) {
    writeNextPiece(G_TASK(task));
    return G_SOURCE_REMOVE;
}

void onPieceWritten(GObject* stream, GAsyncResult* result, gpointer data) {
    GTask* task = G_TASK(data);
    GError* error = nullptr;
    const gssize written = g_output_stream_write_finish(G_OUTPUT_STREAM(stream), result, &error);
    if (written < 0) {
        g_task_return_error(task, error);
        g_object_unref(task);
        return;
    }
    static_cast<Serving*>(g_task_get_task_data(task))->written += gsize(written);
    // The X11 stream may answer a write from inside its own flush, before it
    // has forgotten that write: another write, or the caller's close, started
    // from here would find it still pending (and GDK aborts). So the next
    // step waits for the loop's next turn.
    g_idle_add_full(g_task_get_priority(task), writeNextPieceSoon, task, nullptr);
}

// Each piece is written once the last one has been taken, so the main loop
// runs between pieces and the reader's increments can be answered.
void writeNextPiece(GTask* task) {
    auto* serving = static_cast<Serving*>(g_task_get_task_data(task));
    gsize size = 0;
    const auto* text = static_cast<const char*>(g_bytes_get_data(serving->bytes, &size));
    if (serving->written == size) {
        g_task_return_boolean(task, TRUE);
        g_object_unref(task);
        return;
    }
    const gsize piece = std::min<gsize>(kPieceBytes, size - serving->written);
    g_output_stream_write_async(serving->stream, text + serving->written, piece, g_task_get_priority(task),
                                g_task_get_cancellable(task), onPieceWritten, task);
}

GdkContentFormats* refFormats(GdkContentProvider*) {
    GdkContentFormatsBuilder* builder = gdk_content_formats_builder_new();
    gdk_content_formats_builder_add_gtype(builder, G_TYPE_STRING);
    gdk_content_formats_builder_add_mime_type(builder, kUtf8Text);
    gdk_content_formats_builder_add_mime_type(builder, kPlainText);
    return gdk_content_formats_builder_free_to_formats(builder);
}

// The caller closes the stream, as the provider's contract says.
void writeMimeTypeAsync(GdkContentProvider* provider, const char* mimeType, GOutputStream* stream, int priority,
                        GCancellable* cancellable, GAsyncReadyCallback callback, gpointer data) {
    GTask* task = g_task_new(provider, cancellable, callback, data);
    g_task_set_priority(task, priority);
    GBytes* bytes = bytesFor(asTextProvider(provider), mimeType);
    if (bytes == nullptr) {
        g_task_return_new_error(task, G_IO_ERROR, G_IO_ERROR_NOT_SUPPORTED, "the text cannot be given as %s",
                                mimeType);
        g_object_unref(task);
        return;
    }
    g_task_set_task_data(task, new Serving{bytes, G_OUTPUT_STREAM(g_object_ref(stream))}, endServing);
    writeNextPiece(task);
}

gboolean writeMimeTypeFinish(GdkContentProvider*, GAsyncResult* result, GError** error) {
    return g_task_propagate_boolean(G_TASK(result), error);
}

gboolean getValue(GdkContentProvider* provider, GValue* value, GError** error) {
    if (G_VALUE_HOLDS(value, G_TYPE_STRING)) {
        gsize size = 0;
        const auto* text = static_cast<const char*>(g_bytes_get_data(asTextProvider(provider)->utf8, &size));
        g_value_take_string(value, g_strndup(text, size));
        return TRUE;
    }
    return GDK_CONTENT_PROVIDER_CLASS(text_provider_parent_class)->get_value(provider, value, error);
}

void finalize(GObject* object) {
    TextProvider* self = asTextProvider(object);
    g_bytes_unref(self->utf8);
    if (self->ascii != nullptr) g_bytes_unref(self->ascii);
    G_OBJECT_CLASS(text_provider_parent_class)->finalize(object);
}

void text_provider_class_init(TextProviderClass* type) {
    G_OBJECT_CLASS(type)->finalize = finalize;
    GdkContentProviderClass* provider = GDK_CONTENT_PROVIDER_CLASS(type);
    provider->ref_formats = refFormats;
    provider->write_mime_type_async = writeMimeTypeAsync;
    provider->write_mime_type_finish = writeMimeTypeFinish;
    provider->get_value = getValue;
}

void text_provider_init(TextProvider* self) {
    self->utf8 = nullptr;
    self->ascii = nullptr;
}

// Marks the content this program put on a clipboard to serve its text.
GQuark servedQuark() {
    static const GQuark quark = g_quark_from_static_string("tarnwick-served-text");
    return quark;
}

bool servedByATextProvider(GdkContentProvider* content) {
    return G_TYPE_CHECK_INSTANCE_TYPE(content, text_provider_get_type()) ||
           g_object_get_qdata(G_OBJECT(content), servedQuark()) != nullptr;
}

// Runs as the content is claimed, before the main loop turns again, so no
// other program's request can meet the text served the blocking way.
void onClipboardChanged(GdkClipboard* clipboard, gpointer) {
    if (!gdk_clipboard_is_local(clipboard)) return;
    GdkContentProvider* content = gdk_clipboard_get_content(clipboard);
    if (content == nullptr || servedByATextProvider(content)) return;
    GdkContentFormats* formats = gdk_content_provider_ref_formats(content);
    const bool text = gdk_content_formats_contain_gtype(formats, G_TYPE_STRING);
    gdk_content_formats_unref(formats);
    if (!text) return;
    GValue value = G_VALUE_INIT;
    g_value_init(&value, G_TYPE_STRING);
    if (gdk_content_provider_get_value(content, &value, nullptr) && g_value_get_string(&value) != nullptr) {
        // The union asks its providers in order: the text provider answers
        // for text, the content itself for everything else it offers.
        GdkContentProvider* parts[] = {newTextProvider(g_value_get_string(&value)),
                                       GDK_CONTENT_PROVIDER(g_object_ref(content))};
        GdkContentProvider* served = gdk_content_provider_new_union(parts, G_N_ELEMENTS(parts));
        g_object_set_qdata(G_OBJECT(served), servedQuark(), GINT_TO_POINTER(1));
        gdk_clipboard_set_content(clipboard, served);
        g_object_unref(served);
    }
    g_value_unset(&value);
}

}  // namespace

GdkContentProvider* newTextProvider(std::string text) {
    TextProvider* self = asTextProvider(g_object_new(text_provider_get_type(), nullptr));
    self->utf8 = bytesOwning(std::move(text));
    return GDK_CONTENT_PROVIDER(self);
}

void serveClipboardTextFromTheLoop(GdkDisplay* display) {
    static const GQuark watched = g_quark_from_static_string("tarnwick-clipboard-text-watched");
    if (g_object_get_qdata(G_OBJECT(display), watched) != nullptr) return;
    g_object_set_qdata(G_OBJECT(display), watched, GINT_TO_POINTER(1));
    for (GdkClipboard* clipboard : {gdk_display_get_clipboard(display), gdk_display_get_primary_clipboard(display)}) {
        g_signal_connect(clipboard, "changed", G_CALLBACK(onClipboardChanged), nullptr);
    }
}

}  // namespace tarnwick::shell::gtk
