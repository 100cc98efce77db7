// Native open and save dialogs for bridge tasks. A task asks and waits; the
// dialog itself is made and shown on the window's thread, as GTK requires.
// Closing the window answers every dialog still open as cancelled, so no
// task is left waiting for a user who can no longer answer.
//
// The GTK dialogs are kept and reused rather than freed: GTK 4.8 can leave a
// freed file chooser's window reachable from the display (after it opened a
// message box of its own, for one), which crashes the next time the display
// lays out its windows. Reuse keeps their number at the most ever open at once.
#pragma once

#include <gtk/gtk.h>

#include <memory>
#include <utility>
#include <vector>

#include "app_interface/app_interface.h"
#include "shell/dropped_files.h"
#include "shell/gtk/clipboard_reader.h"
#include "shell/gtk/ui_queue.h"
#include "shell/window_requests.h"

namespace tarnwick::shell::gtk {

class DialogBroker : public std::enable_shared_from_this<DialogBroker> {
public:
    DialogBroker(GtkWindow* parent, std::shared_ptr<UiQueue> ui);

    // Bridge task threads only (the window's thread would wait for itself).
    // The chosen paths: one at most unless several may be picked, none when
    // the user cancels. Fails with: io (a file not on a local disk),
    // internal (called on the window's thread).
    Result<std::vector<std::string>> ask(GtkFileChooserAction action, const DialogOptions& options,
                                         bool several = false);
    // Window thread: answers every open or queued dialog as cancelled, and
    // every later request at once.
    void close();

    // Window thread: the dialog shown last and still open, or nullptr.
    GtkNativeDialog* openDialog() const;
    // Window thread: answers an open dialog as the user would ("" cancels).
    void answer(GtkNativeDialog* dialog, Result<std::string> chosen);
    void answer(GtkNativeDialog* dialog, Result<std::vector<std::string>> chosen);

private:
    using Requests = WindowRequests<Result<std::vector<std::string>>>;
    struct Response;
    void show(Requests::Id id, GtkFileChooserAction action, const DialogOptions& options, bool several);
    static void onResponse(GtkNativeDialog* dialog, int response, gpointer target);
    void settle(Requests::Id id, Result<std::vector<std::string>> chosen);

    GtkWindow* parent_;
    std::shared_ptr<Requests> requests_;
    // The dialogs on screen, oldest first; window thread only.
    std::vector<std::pair<Requests::Id, GtkNativeDialog*>> shown_;
};

// The context handle the App keeps: its dialogs go through the broker, its
// clipboard reads through the reader.
class GtkContext : public Context {
public:
    GtkContext(std::shared_ptr<DialogBroker> broker, std::shared_ptr<ClipboardReader> clipboard,
               std::shared_ptr<DroppedFiles> dropped)
        : broker_(std::move(broker)), clipboard_(std::move(clipboard)), dropped_(std::move(dropped)) {}
    Result<std::string> OpenFileDialog(const DialogOptions& options) override;
    Result<std::string> SaveFileDialog(const DialogOptions& options) override;
    Result<std::vector<std::string>> OpenFilesDialog(const DialogOptions& options) override;
    Result<std::string> ReadClipboardText() override { return clipboard_->readText(); }
    Result<std::vector<std::string>> DroppedFilePaths(int64_t id) override { return dropped_->paths(id); }

private:
    std::shared_ptr<DialogBroker> broker_;
    std::shared_ptr<ClipboardReader> clipboard_;
    std::shared_ptr<DroppedFiles> dropped_;
};

// The GTK filter for a dialog filter: ';' separates patterns, and "*.*"
// matches every file as it does on other platforms, dot or no dot.
GtkFileFilter* makeFileFilter(const FileFilter& filter);

}  // namespace tarnwick::shell::gtk
