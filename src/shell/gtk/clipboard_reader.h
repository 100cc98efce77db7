// Reads the clipboard's text for bridge tasks. GDK's clipboard belongs to the
// window's thread and answers asynchronously (another program may take its
// time handing a large text over), so a task asks, the read starts on the
// window's thread, and the task waits without holding that thread up.
// Closing the window answers every read still waiting, so no task is left
// waiting for a clipboard that will never answer.
#pragma once

#include <gtk/gtk.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "common/result.h"
#include "shell/gtk/ui_queue.h"

namespace tarnwick::shell::gtk {

class ClipboardReader : public std::enable_shared_from_this<ClipboardReader> {
public:
    ClipboardReader(GdkClipboard* clipboard, std::shared_ptr<UiQueue> ui);

    // Bridge task threads only: the text, "" when the clipboard holds none,
    // or an Error.
    Result<std::string> readText();
    // Window thread: cancels the reads in flight, answers every waiting one
    // and every later one with an error.
    void close();

private:
    struct Request;
    // What the window's thread hands the task: GDK's copy of the text, or
    // the pieces another program's text arrived in, so that putting
    // megabytes together happens on the task's thread.
    struct Answer {
        char* text = nullptr;          // g_free'd by whoever takes it
        std::vector<GBytes*> pieces;   // unref'd by whoever takes them
        std::optional<Error> error;
    };
    static std::string takeText(Answer& answer);
    static void release(Answer& answer);
    void start(const std::shared_ptr<Request>& request);
    void settle(const std::shared_ptr<Request>& request, Answer answer);
    static void onRead(GObject* clipboard, GAsyncResult* result, gpointer request);
    static void onStreamOpened(GObject* clipboard, GAsyncResult* result, gpointer request);
    static void readPiece(GInputStream* stream, std::shared_ptr<Request> request);
    static void readNextPieceSoon(GInputStream* stream, std::shared_ptr<Request> request);
    static void onPiece(GObject* stream, GAsyncResult* result, gpointer request);
    void failed(const std::shared_ptr<Request>& request, GError* error);

    GdkClipboard* clipboard_;  // the display's, which outlives every window
    std::shared_ptr<UiQueue> ui_;
    std::mutex mutex_;
    bool closed_ = false;
    std::vector<std::shared_ptr<Request>> pending_;
};

}  // namespace tarnwick::shell::gtk
