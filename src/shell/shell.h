// The desktop shell as the entry point and a backend see it: one window
// hosting a web page that is compiled into the program, the operations the
// page may call through the bridge, and the texts for problems with the
// web-view runtime. Nothing here names a toolkit; each platform supplies its
// own backend behind Run. The app layer sees only app_interface/app_interface.h.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app_interface/app_interface.h"
#include "common/result.h"

namespace tarnwick::shell {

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
// The backend never installs the runtime itself and never names a runtime of
// its own: when the installed one is missing or too old, it offers the
// download page in the user's browser.
struct RuntimeMessages {
    // The prompt, under MissingRequirements; the backend appends
    // WindowsMinimumRuntimeVersion.
    std::string DownloadPrompt;
    std::string MissingRequirements;
    // Shown under ErrorCaption when the user chose to open the download page
    // but the browser could not be started.
    std::string ContactAdmin;
    // The run's failure after the prompt, whichever button was pressed.
    std::string FailedToInstall;
    // The caption of a failure shown after start.
    std::string ErrorCaption;
    // The run's failure when the web view's own processes end for good.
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
    // The program's id with the desktop (reverse DNS, as its desktop entry
    // is named). While a window of the program runs, a second start with
    // the same id hands its files to that window, which comes to the front,
    // and ends. Empty: every start opens a window of its own.
    std::string ApplicationId;
    // Files to open in the page as it starts, together, as files dropped on
    // the window together are; relative paths are taken from the working
    // folder. One that cannot be read gives the page's error, as a dropped
    // one does.
    std::vector<std::string> Files;
    std::string Title;
    int Width = 0;
    int Height = 0;
    int MinWidth = 0;   // 0: no minimum
    int MinHeight = 0;
    Colour Background;  // shown until the page paints, and behind it
    // The page is drawn dark: the platform's own dialogs are asked to match.
    bool DarkTheme = false;
    std::span<const Asset> Assets;
    // Called once, before the page can call anything, with the handle the
    // dialogs need; the handle stays valid until Run returns.
    std::function<void(Context*)> OnStartup;
    std::vector<Operation> Bound;
    WindowsOptions Windows;
};

// Opens the window and runs it until the user closes it; or, when the
// program's window is open already (ApplicationId), hands it Files and
// returns at once. Fails when the window or the web view cannot start, or
// when the web view stops on an error; every call the page started has
// finished when it returns. Fails with: internal (settings no window can
// have), io (no display, the web view or its runtime failed).
Result<void> Run(const Settings& settings);

}  // namespace tarnwick::shell
