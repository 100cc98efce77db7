// The system's open and save dialogs (IFileOpenDialog, IFileSaveDialog) for
// bridge tasks. A task asks and waits; the dialog is shown on the window's
// thread, owned by the window. Closing the window answers every dialog still
// open as cancelled, and every later request at once.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app_interface/app_interface.h"
#include "shell/dropped_files.h"
#include "shell/win32/ui_queue.h"
#include "shell/window_requests.h"

namespace tarnwick::shell::win32 {

// Which of the system's dialogs: open one file, open one or more, or save.
enum class DialogKind { Open, OpenSeveral, Save };

class DialogBroker : public std::enable_shared_from_this<DialogBroker> {
public:
    DialogBroker(HWND owner, std::shared_ptr<UiQueue> ui);

    // Bridge task threads only (the window's thread would wait for itself).
    // Both fail with: io (the dialog failed, or the chosen file is not on a
    // local disk), internal (called on the window's thread).
    Result<std::string> ask(bool save, const DialogOptions& options);
    // The chosen paths (one at most but for OpenSeveral), none on cancel.
    Result<std::vector<std::string>> ask(DialogKind kind, const DialogOptions& options);
    // Window thread: answers every dialog asked for and still open as
    // cancelled, and every later request at once.
    void close();
    // Window thread: runs after each dialog the user answered, once it is
    // gone, for the window to take over again (the keyboard focus, say).
    void setAfterDialog(std::function<void()> hook);

private:
    using Requests = WindowRequests<Result<std::vector<std::string>>>;

    HWND owner_;
    std::shared_ptr<Requests> requests_;
};

class Win32Context : public Context {
public:
    explicit Win32Context(std::shared_ptr<DialogBroker> broker) : broker_(std::move(broker)) {}
    Result<std::string> OpenFileDialog(const DialogOptions& options) override;
    Result<std::string> SaveFileDialog(const DialogOptions& options) override;
    Result<std::vector<std::string>> OpenFilesDialog(const DialogOptions& options) override;
    Result<std::string> ReadClipboardText() override;
    // WebView2 hands the page a dropped file as a File itself, so the shell
    // keeps only the files given on the command line, as if dropped.
    Result<std::vector<std::string>> DroppedFilePaths(int64_t id) override { return dropped_.paths(id); }
    DroppedFiles& dropped() { return dropped_; }

private:
    std::shared_ptr<DialogBroker> broker_;
    DroppedFiles dropped_;
};

// The dialog's file types for the filters, in order: display name and the
// patterns joined with ';'.
std::vector<std::pair<std::wstring, std::wstring>> dialogFileTypes(const std::vector<FileFilter>& filters);

// Shows one dialog on the calling thread and answers the chosen path, "" on
// cancel, or an Error. Both fail with: io.
Result<std::string> showFileDialog(HWND owner, bool save, const DialogOptions& options);
// The same for any kind: the chosen paths in the dialog's order, none on
// cancel.
Result<std::vector<std::string>> showFileDialog(HWND owner, DialogKind kind, const DialogOptions& options);

}  // namespace tarnwick::shell::win32
