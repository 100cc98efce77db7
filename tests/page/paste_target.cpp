// Not a test: another GTK program that pastes, as an editor would, for the
// copy tests. "page_paste_target" reads the text of the desktop's clipboard
// as UTF-8 and writes it to its standard output, then ends with 0; it ends
// with 1 when the clipboard holds no text or the read fails, and with 2 when
// no answer came within a minute (the owner stopped serving it).
#include <gtk/gtk.h>

#include <cstdio>

namespace {

GMainLoop* loop = nullptr;
int status = 2;

void finish(int code, GError* error) {
    if (error != nullptr) std::fprintf(stderr, "page_paste_target: %s\n", error->message);
    g_clear_error(&error);
    status = code;
    g_main_loop_quit(loop);
}

void onPiece(GObject* source, GAsyncResult* result, gpointer) {
    GError* error = nullptr;
    GBytes* piece = g_input_stream_read_bytes_finish(G_INPUT_STREAM(source), result, &error);
    if (piece == nullptr) return finish(1, error);
    gsize size = 0;
    const void* data = g_bytes_get_data(piece, &size);
    if (size > 0) std::fwrite(data, 1, size, stdout);
    g_bytes_unref(piece);
    if (size == 0) return finish(0, nullptr);
    // GDK's X11 stream may answer a read from inside its handler of the next
    // piece and drop a read asked for during that answer: the next one is
    // asked for on the loop's next turn.
    g_idle_add([](gpointer stream) -> gboolean {
        g_input_stream_read_bytes_async(G_INPUT_STREAM(stream), 64 * 1024, G_PRIORITY_DEFAULT, nullptr, onPiece,
                                        nullptr);
        g_object_unref(stream);
        return G_SOURCE_REMOVE;
    }, g_object_ref(source));
}

void onOpened(GObject* clipboard, GAsyncResult* result, gpointer) {
    GError* error = nullptr;
    GInputStream* stream = gdk_clipboard_read_finish(GDK_CLIPBOARD(clipboard), result, nullptr, &error);
    if (stream == nullptr) return finish(1, error);
    // The read holds its own reference to the stream until it answers.
    g_input_stream_read_bytes_async(stream, 64 * 1024, G_PRIORITY_DEFAULT, nullptr, onPiece, nullptr);
    g_object_unref(stream);
}

}  // namespace

int main() {
    gtk_init();
    loop = g_main_loop_new(nullptr, FALSE);
    static const char* kMimeTypes[] = {"text/plain;charset=utf-8", nullptr};
    gdk_clipboard_read_async(gdk_display_get_clipboard(gdk_display_get_default()), kMimeTypes, G_PRIORITY_DEFAULT,
                             nullptr, onOpened, nullptr);
    g_timeout_add_seconds(60, [](gpointer) -> gboolean {
        finish(2, nullptr);
        return G_SOURCE_REMOVE;
    }, nullptr);
    g_main_loop_run(loop);
    std::fflush(stdout);
    return status;
}
