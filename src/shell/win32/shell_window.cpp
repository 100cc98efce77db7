#include "shell/win32/shell_window.h"

#include <dwmapi.h>

#include <utility>
#include <vector>

#include "common/wide_text.h"
#include "shell/win32/single_instance.h"
#include "shell/win32/window_placement.h"
#include "shell/window_title.h"

namespace tarnwick::shell::win32 {
namespace {

constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW;
// DWMWA_USE_IMMERSIVE_DARK_MODE (Windows 10 20H1 and later; older systems
// refuse it and keep the light title bar).
constexpr DWORD kDarkTitleBar = 20;
// How often closing waits for an open dialog to end before it goes on.
constexpr int kDialogCloseAttempts = 100;

// The visible windows this window owns: the file dialogs and message boxes
// open over it.
std::vector<HWND> ownedWindows(HWND owner) {
    std::vector<HWND> owned;
    std::pair<HWND, std::vector<HWND>*> search{owner, &owned};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND candidate, LPARAM found) -> BOOL {
            auto* wanted = reinterpret_cast<std::pair<HWND, std::vector<HWND>*>*>(found);
            if (GetWindow(candidate, GW_OWNER) == wanted->first && IsWindowVisible(candidate)) {
                wanted->second->push_back(candidate);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return owned;
}

}  // namespace

Result<std::unique_ptr<ShellWindow>> ShellWindow::open(const Settings& settings, HMODULE loader) {
    std::unique_ptr<ShellWindow> self(new ShellWindow());
    self->ui_ = std::make_shared<UiQueue>();
    const Colour& c = settings.Background;
    self->background_ = CreateSolidBrush(RGB(c.Red, c.Green, c.Blue));
    self->minimumClient_ = {settings.MinWidth, settings.MinHeight};

    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = receive;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    // The program's own icon (resource 1), at the sizes the system asks for.
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    windowClass.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                                        GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON),
                                                        LR_DEFAULTCOLOR));
    windowClass.lpszClassName = kWindowClass;
    RegisterClassExW(&windowClass);  // fails harmlessly when already registered

    // Made hidden at the default place, then sized for the DPI and the work
    // area of the monitor it landed on.
    self->window_ = CreateWindowExW(0, kWindowClass, Widen(settings.Title).c_str(), kStyle, CW_USEDEFAULT,
                                    CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance,
                                    self.get());
    if (self->window_ == nullptr) return Error::io("the window could not be made");
    if (settings.DarkTheme) {
        BOOL dark = TRUE;
        DwmSetWindowAttribute(self->window_, kDarkTitleBar, &dark, sizeof dark);
    }
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(self->window_, MONITOR_DEFAULTTOPRIMARY), &monitor);
    Placement placement = initialPlacement(outerSizeFor(settings.Width, settings.Height, kStyle, dpiOf(self->window_)),
                                           monitor.rcWork);
    WINDOWPLACEMENT shown{};
    shown.length = sizeof shown;
    GetWindowPlacement(self->window_, &shown);
    // Workspace coordinates: the work area's own origin is (0, 0).
    shown.rcNormalPosition = placement.Bounds;
    OffsetRect(&shown.rcNormalPosition, monitor.rcMonitor.left - monitor.rcWork.left,
               monitor.rcMonitor.top - monitor.rcWork.top);
    shown.showCmd = SW_HIDE;
    SetWindowPlacement(self->window_, &shown);

    self->dialogs_ = std::make_shared<DialogBroker>(self->window_, self->ui_);
    ShellWindow* window = self.get();
    self->dialogs_->setAfterDialog([window] {
        if (window->webView_) window->webView_->focus();
    });
    self->context_ = std::make_unique<Win32Context>(self->dialogs_);
    // Before the page loads, so no call from the page can find the handle
    // missing.
    if (settings.OnStartup) settings.OnStartup(self->context_.get());

    ShowWindow(self->window_, placement.Maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
    UpdateWindow(self->window_);
    if (loader != nullptr) {
        self->webView_ = std::make_shared<WebView>(
            settings, self->ui_, [window](Error e) { window->fail(std::move(e)); }, [window] { window->files_.pageStarted(); },
            [window, programTitle = settings.Title](const std::string& title) {
                SetWindowTextW(window->window_, Widen(WindowTitle(title, programTitle)).c_str());
            });
        self->webView_->start(self->window_, loader);
    }
    return self;
}

// A window dropped without finish() (start-up failed part-way) has no one
// left to tell of a failure, so only its resources matter here.
ShellWindow::~ShellWindow() {
    if (!finished_) static_cast<void>(finish());
}

void ShellWindow::close() {
    if (window_ != nullptr) PostMessageW(window_, WM_CLOSE, 0, 0);
}

Result<void> ShellWindow::finish() {
    if (window_ != nullptr) DestroyWindow(window_);
    if (webView_) leftCallsRunning_ = !webView_->endCalls();
    ui_->drain();
    if (background_ != nullptr) DeleteObject(background_);
    background_ = nullptr;
    finished_ = true;
    if (failure_) return *failure_;
    return {};
}

// Only a page in a web view starts, so a bare window keeps what it is given.
void ShellWindow::openFiles(std::vector<std::string> paths) {
    if (window_ != nullptr) files_.give(std::move(paths));
}

void ShellWindow::announce(std::vector<std::string> paths) {
    const std::string& first = paths.front();
    const std::string name = first.substr(first.find_last_of("\\/") + 1);
    const size_t count = paths.size();
    const int64_t id = context_->dropped().add(std::move(paths));
    webView_->runScript(FileDropScript(id, name, count));
}

void ShellWindow::bringToFront() {
    if (IsIconic(window_)) ShowWindow(window_, SW_RESTORE);
    SetForegroundWindow(window_);
}

void ShellWindow::fail(Error error) {
    if (!failure_) failure_ = std::move(error);
    close();
}

SIZE ShellWindow::minimumTrackSize() const {
    if (minimumClient_.cx <= 0 && minimumClient_.cy <= 0) return {0, 0};
    return outerSizeFor(minimumClient_.cx, minimumClient_.cy, kStyle, dpiOf(window_));
}

void ShellWindow::closeInOrder() {
    // A dialog runs a loop of its own, below which this call may be running:
    // it is asked to close, and the window closes once that loop has ended.
    std::vector<HWND> dialogs = ownedWindows(window_);
    if (!dialogs.empty() && closeAttempts_++ < kDialogCloseAttempts) {
        for (HWND dialog : dialogs) PostMessageW(dialog, WM_CLOSE, 0, 0);
        PostMessageW(window_, WM_CLOSE, 0, 0);
        return;
    }
    // Dialogs first: a call waiting for one must be released before the
    // web view waits for the calls.
    dialogs_->close();
    if (webView_) webView_->close();
    DestroyWindow(window_);
}

LRESULT CALLBACK ShellWindow::receive(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<ShellWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr) return DefWindowProcW(window, message, wparam, lparam);
    switch (message) {
    case WM_GETMINMAXINFO: {
        auto* limits = reinterpret_cast<MINMAXINFO*>(lparam);
        SIZE minimum = self->minimumTrackSize();
        if (minimum.cx > 0) limits->ptMinTrackSize.x = minimum.cx;
        if (minimum.cy > 0) limits->ptMinTrackSize.y = minimum.cy;
        return 0;
    }
    case WM_DPICHANGED: {
        // Moved to a monitor of another scale: the system suggests the
        // rectangle that keeps the window's logical size.
        const auto* suggested = reinterpret_cast<const RECT*>(lparam);
        SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_ERASEBKGND: {
        RECT area;
        GetClientRect(window, &area);
        FillRect(reinterpret_cast<HDC>(wparam), &area, self->background_);
        return 1;
    }
    case WM_SIZE:
        if (self->webView_) {
            const bool minimized = wparam == SIZE_MINIMIZED;
            if (!minimized) {
                RECT area;
                GetClientRect(window, &area);
                self->webView_->resize(area);
            }
            self->webView_->setVisible(!minimized);
        }
        return 0;
    case WM_MOVE:
    case WM_MOVING:
        if (self->webView_) self->webView_->parentMoved();
        break;
    case WM_ACTIVATE:
        if (LOWORD(wparam) != WA_INACTIVE && self->webView_) self->webView_->focus();
        break;
    case WM_SETFOCUS:
        if (self->webView_) self->webView_->focus();
        return 0;
    case WM_CLOSE:
        self->closeInOrder();
        return 0;
    case WM_COPYDATA: {
        std::optional<std::vector<std::string>> files = handedOverFiles(wparam, lparam);
        if (!files) break;
        self->bringToFront();
        self->openFiles(std::move(*files));
        return TRUE;
    }
    case WM_DESTROY:
        self->closed_ = true;
        self->dialogs_->close();
        if (self->webView_) self->webView_->close();
        self->window_ = nullptr;
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        return 0;
    default: break;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace tarnwick::shell::win32
