// Reads the clipboard's text for bridge tasks. GDK's clipboard belongs to the
// window's thread and answers asynchronously (another program may take its
// time handing a large text over), so a task asks, the read starts on the
// window's thread, and the task waits without holding that thread up.
// Closing the window answers every read still waiting, so no task is left
// waiting for a clipboard that will never answer.
#pragma once

#include <gtk/gtk.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/result.h"
#include "shell/gtk/ui_queue.h"
#include "shell/window_requests.h"

namespace tarnwick::shell::gtk {

class ClipboardReader : public std::enable_shared_from_this<ClipboardReader> {
public:
    ClipboardReader(GdkClipboard* clipboard, std::shared_ptr<UiQueue> ui);

    // Bridge task threads only: the text, "" when the clipboard holds none,
    // or an Error. Fails with: io, cancelled (the window closed first),
    // internal (called on the window's thread).
    Result<std::string> readText();
    // Window thread: cancels the reads in flight, answers every waiting one
    // and every later one as cancelled.
    void close();

private:
    // What the window's thread hands the task: GDK's copy of the text, or
    // the pieces another program's text arrived in, so that putting
    // megabytes together happens on the task's thread. An answer nobody
    // takes frees what it holds.
    class Answer {
    public:
        Answer() = default;
        explicit Answer(Error error) : error_(std::move(error)) {}
        Answer(Answer&& other) noexcept;
        Answer& operator=(Answer&& other) noexcept;
        ~Answer();
        static Answer ofText(char* text);
        static Answer ofPieces(std::vector<GBytes*> pieces);
        Result<std::string> take();

    private:
        void release();
        char* text_ = nullptr;         // g_free'd
        std::vector<GBytes*> pieces_;  // unref'd
        std::optional<Error> error_;
    };
    using Requests = WindowRequests<Answer>;
    struct Read;
    void start(Requests::Id id);
    static void onRead(GObject* clipboard, GAsyncResult* result, gpointer read);
    static void onStreamOpened(GObject* clipboard, GAsyncResult* result, gpointer read);
    static void readPiece(GInputStream* stream, std::shared_ptr<Read> read);
    static void readNextPieceSoon(GInputStream* stream, std::shared_ptr<Read> read);
    static void onPiece(GObject* stream, GAsyncResult* result, gpointer read);
    static void failed(const std::shared_ptr<Read>& read, GError* error);
    static void finished(const std::shared_ptr<Read>& read, Answer answer);

    GdkClipboard* clipboard_;  // the display's, which outlives every window
    std::shared_ptr<Requests> requests_;
};

}  // namespace tarnwick::shell::gtk
