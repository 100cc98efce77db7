// The desktop shell as the rest of the program sees it: one window hosting a
// web page that is compiled into the program, a bridge through which the page
// calls named operations, and the native file dialogs. Nothing here names a
// toolkit, so the app layer and its tests never depend on one; each platform
// supplies its own backend behind Run.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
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
};

// The handle that start-up receives and that the dialogs need. A backend
// derives its own; tests derive a double from it.
class Context {
public:
    virtual ~Context() = default;
    // Both answer the chosen path, "" when the user cancels (or the window
    // closes while the dialog is open), or an Error. They block until the
    // user has answered, so they are called from a bridge task, never from
    // the thread that runs the window.
    virtual Result<std::string> OpenFileDialog(const DialogOptions& options) = 0;
    virtual Result<std::string> SaveFileDialog(const DialogOptions& options) = 0;
};

inline Result<std::string> OpenFileDialog(Context* ctx, const DialogOptions& options) {
    if (ctx == nullptr) return Error("no window to show the open dialog in");
    return ctx->OpenFileDialog(options);
}

inline Result<std::string> SaveFileDialog(Context* ctx, const DialogOptions& options) {
    if (ctx == nullptr) return Error("no window to show the save dialog in");
    return ctx->SaveFileDialog(options);
}

// An operation the page may call. It receives the call's arguments as the
// text of one JSON array and answers the JSON text of its result; an Error
// means the call itself could not be made, and the page's promise is
// rejected with its text. Operations run on the window's workers, possibly
// several at once, so a handler must be safe to run concurrently. The flag
// is set when the answer is no longer wanted (the call was superseded, or
// the window closed); a handler may then stop early.
using Handler = std::function<Result<std::string>(std::string_view argumentsJson, const CancelFlag& cancel)>;

struct Operation {
    std::string Name;
    Handler Call;
    // A newer call of this operation cancels the earlier ones still running
    // or waiting, whose promises are then rejected with "superseded by a
    // newer call". Only for an operation whose caller drops every answer but
    // the newest one's.
    bool Superseding = false;
};

// One file of the compiled-in page. Path is relative to the build's output
// tree (for example "frontend/dist/assets/app-0a1b2c3d.js"); the folder
// holding index.html is served as the page's root.
struct Asset {
    std::string_view Path;
    std::string_view MimeType;
    std::string_view Bytes;
};

struct Colour {
    uint8_t Red = 0;
    uint8_t Green = 0;
    uint8_t Blue = 0;
    uint8_t Alpha = 255;
};

// Texts for problems with the web-view runtime. Only a backend whose web view
// is installed separately from the program (Windows) shows them; where the web
// view is a package dependency, a web view that cannot start is a failed run.
struct RuntimeMessages {
    std::string DownloadPrompt;  // the backend appends WindowsMinimumRuntimeVersion
    std::string ContactAdmin;
    std::string InstallationRequired;
    std::string UpdateRequired;
    std::string MissingRequirements;
    std::string RuntimeNotInstalled;
    std::string ErrorCaption;
    std::string FailedToInstall;
    std::string PressOKToInstall;
    std::string InvalidFixedRuntime;
    std::string WebviewProcessCrashed;
};

inline constexpr std::string_view WindowsMinimumRuntimeVersion = "94.0.992.31";
// Where a user gets the runtime: Microsoft's download page, opened in the
// user's browser when the runtime is missing.
inline constexpr std::string_view WindowsRuntimeDownloadPage =
    "https://developer.microsoft.com/en-us/microsoft-edge/webview2/";

// The shell's own texts, which a program may replace one by one.
RuntimeMessages DefaultRuntimeMessages();

struct WindowsOptions {
    RuntimeMessages Messages;
};

struct Settings {
    std::string Title;
    int Width = 0;
    int Height = 0;
    int MinWidth = 0;   // 0: no minimum
    int MinHeight = 0;
    Colour Background;  // shown until the page paints, and behind it
    std::span<const Asset> Assets;
    // Called once, before the page can call anything, with the handle the
    // dialogs need; the handle stays valid until Run returns.
    std::function<void(Context*)> OnStartup;
    std::vector<Operation> Bound;
    WindowsOptions Windows;
};

// Opens the window and runs it until the user closes it. Fails when the
// window or the web view cannot start, or when the web view stops on an
// error; every call the page started has finished when it returns.
Result<std::monostate> Run(const Settings& settings);

}  // namespace tarnwick::shell
