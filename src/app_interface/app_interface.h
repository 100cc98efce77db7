// What the app layer sees of the desktop shell: the native file dialogs, and
// the shape of an operation the page may call. Nothing here names a toolkit
// or a window, so the app layer and its tests depend on neither; the window
// settings that the entry point hands to a backend are in shell/shell.h.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/cancel.h"
#include "common/result.h"

namespace tarnwick::shell {

// One filter of a file dialog. Pattern uses the '*' wildcard; several
// patterns are separated by ';'. "*.*" means every file, as users of file
// dialogs expect, even for names without a dot.
struct FileFilter {
    std::string DisplayName;
    std::string Pattern;
};

struct DialogOptions {
    std::string Title;
    std::string DefaultDirectory;  // empty: the platform's choice
    std::string DefaultFilename;   // the save dialog's suggested name; empty: none
    std::vector<FileFilter> Filters;  // in the order offered; the first is selected
    bool CanCreateDirectories = false;
    // Save only: the extension (without its dot) a name typed without one
    // gets, so that "Order" is saved as "Order.cs"; empty: none.
    std::string DefaultExtension{};
};

// The handle that start-up receives and that the dialogs need. A backend
// derives its own; tests derive a double from it.
class Context {
public:
    virtual ~Context() = default;
    // Both answer the chosen path, "" when the user cancels (or the window
    // closes while the dialog is open), or an Error. They block until the
    // user has answered, so they are called from a bridge task, never from
    // the thread that runs the window. Fails with: io (the dialog failed, or
    // the chosen file is not on a local disk), internal (called on the
    // window's thread).
    virtual Result<std::string> OpenFileDialog(const DialogOptions& options) = 0;
    virtual Result<std::string> SaveFileDialog(const DialogOptions& options) = 0;
    // The open dialog where the user may pick several files: their paths in
    // the order the dialog gives them, none when the user cancels. Fails as
    // OpenFileDialog does.
    virtual Result<std::vector<std::string>> OpenFilesDialog(const DialogOptions& options) = 0;
    // The text on the system clipboard, "" when it holds none, or an Error.
    // The system may take a while to hand it over (another program owns
    // it), so this too blocks and is called from a bridge task. Fails with:
    // io, cancelled (the window closed before the clipboard answered),
    // internal (called on the window's thread).
    virtual Result<std::string> ReadClipboardText() = 0;
    // The paths of the files the user dropped on the window together, under
    // this number (the shell tells the page the number when they are
    // dropped), or an Error. Fails with: refused (a number never given).
    virtual Result<std::vector<std::string>> DroppedFilePaths(int64_t id) = 0;
};

// The same through a context that may be missing (no window, as in the
// command line); each then fails with: internal.
inline Result<std::string> OpenFileDialog(Context* ctx, const DialogOptions& options) {
    if (ctx == nullptr) return Error::internal("no window to show the open dialog in");
    return ctx->OpenFileDialog(options);
}

inline Result<std::vector<std::string>> OpenFilesDialog(Context* ctx, const DialogOptions& options) {
    if (ctx == nullptr) return Error::internal("no window to show the open dialog in");
    return ctx->OpenFilesDialog(options);
}

inline Result<std::string> SaveFileDialog(Context* ctx, const DialogOptions& options) {
    if (ctx == nullptr) return Error::internal("no window to show the save dialog in");
    return ctx->SaveFileDialog(options);
}

inline Result<std::string> ReadClipboardText(Context* ctx) {
    if (ctx == nullptr) return Error::internal("no window whose clipboard to read");
    return ctx->ReadClipboardText();
}

inline Result<std::vector<std::string>> DroppedFilePaths(Context* ctx, int64_t id) {
    if (ctx == nullptr) return Error::internal("no window a file was dropped on");
    return ctx->DroppedFilePaths(id);
}

// An operation the page may call. It receives the call's arguments as the
// text of one JSON array and answers the JSON text of its result; an Error
// means the call itself could not be made (or its work was cancelled), and
// the page's promise is rejected with its text and kind. Operations run on
// the window's workers, possibly several at once, so a handler must be safe
// to run concurrently. The flag
// is set when the answer is no longer wanted (the call was superseded, or
// the window closed); a handler may then stop early. What the page gets in
// each case is the bridge's one rule, in shell/bridge_core.h.
using Handler = std::function<Result<std::string>(std::string_view argumentsJson, const CancelFlag& cancel)>;

struct Operation {
    std::string Name;
    Handler Call;
    // A newer call of this operation cancels the earlier ones still running
    // or waiting, whose promises are then rejected with "superseded by a
    // newer call". Only for an operation whose caller drops every answer but
    // the newest one's.
    bool Superseding = false;
    // When set, a call of this operation runs no handler: the bridge answers
    // it at once, on the window's thread, and cancels every call of the
    // operation of this name still running or waiting, whose promises are
    // then rejected with "cancelled". For a Cancel button, which must not
    // wait for a free worker.
    std::string Cancels{};
};

}  // namespace tarnwick::shell
