// The one window: a Win32 window with the program's title, size, minimum
// size and background colour, sized for its monitor's DPI and work area,
// filled by the web view, which it keeps informed (size, visibility,
// position, keyboard focus). Run drives it; the
// window tests open it without a web view to check the window alone.
#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/page_files.h"
#include "shell/shell.h"
#include "shell/win32/file_dialogs.h"
#include "shell/win32/ui_queue.h"
#include "shell/win32/web_view.h"

namespace tarnwick::shell::win32 {

// The class of the program's window, by which a second start finds it.
inline constexpr wchar_t kWindowClass[] = L"TarnwickWindow";

class ShellWindow {
public:
    // On a thread with COM initialised as a single-threaded apartment. Calls
    // the start-up callback, shows the window and, given the loader, starts
    // the web view in it; without one the window stays bare. Fails with: io.
    static Result<std::unique_ptr<ShellWindow>> open(const Settings& settings, HMODULE loader);
    ~ShellWindow();
    ShellWindow(const ShellWindow&) = delete;
    ShellWindow& operator=(const ShellWindow&) = delete;

    HWND handle() const { return window_; }
    // True once the window is gone, closed by the user or by a failure.
    bool closed() const { return closed_; }
    // Closes the window as the user's close button does.
    void close();
    // Opens the files (absolute paths) in the page together, as files
    // dropped on the window together open: at once when the page has
    // started (its script has called the program), else as soon as it has.
    void openFiles(std::vector<std::string> paths);
    // After closed(): waits for the calls still running, and answers the
    // failure that closed the window, if any. Fails with: io (the web view
    // could not start, or its processes ended).
    Result<void> finish();
    // After finish(): a call was still running when the grace was over; the
    // process must end without waiting for it.
    bool leftCallsRunning() const { return leftCallsRunning_; }

private:
    ShellWindow() = default;
    void fail(Error error);
    // The outer size of the minimum client area at the window's own DPI.
    SIZE minimumTrackSize() const;
    // Open dialogs, then the web view, then the window.
    void closeInOrder();
    // Tells the page of files as if they were dropped on it together.
    void announce(std::vector<std::string> paths);
    void bringToFront();
    static LRESULT CALLBACK receive(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

    HWND window_ = nullptr;
    HBRUSH background_ = nullptr;
    SIZE minimumClient_{0, 0};  // logical pixels
    int closeAttempts_ = 0;
    std::shared_ptr<UiQueue> ui_;
    std::shared_ptr<DialogBroker> dialogs_;
    std::unique_ptr<Win32Context> context_;
    std::shared_ptr<WebView> webView_;
    PageFiles files_{[this](std::vector<std::string> paths) { announce(std::move(paths)); }};
    bool closed_ = false;
    bool finished_ = false;
    bool leftCallsRunning_ = false;
    std::optional<Error> failure_;
};

}  // namespace tarnwick::shell::win32
