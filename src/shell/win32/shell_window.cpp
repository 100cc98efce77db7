#include "shell/win32/shell_window.h"

#include "common/wide_text.h"

namespace tarnwick::shell::win32 {
namespace {

constexpr wchar_t kWindowClass[] = L"TarnwickWindow";
constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW;

int scaled(int logical) {
    HDC screen = GetDC(nullptr);
    int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSX) : 96;
    if (screen != nullptr) ReleaseDC(nullptr, screen);
    return MulDiv(logical, dpi > 0 ? dpi : 96, 96);
}

}  // namespace

SIZE outerSizeFor(int clientWidth, int clientHeight, DWORD style) {
    RECT rect{0, 0, scaled(clientWidth), scaled(clientHeight)};
    AdjustWindowRectEx(&rect, style, FALSE, 0);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

Result<std::unique_ptr<ShellWindow>> ShellWindow::open(const Settings& settings, HMODULE loader) {
    std::unique_ptr<ShellWindow> self(new ShellWindow());
    self->ui_ = std::make_shared<UiQueue>();
    const Colour& c = settings.Background;
    self->background_ = CreateSolidBrush(RGB(c.Red, c.Green, c.Blue));

    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = receive;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));          // the program's own icon, if any
    windowClass.lpszClassName = kWindowClass;
    RegisterClassExW(&windowClass);  // fails harmlessly when already registered

    if (settings.MinWidth > 0 || settings.MinHeight > 0) {
        self->minimumTrackSize_ = outerSizeFor(settings.MinWidth, settings.MinHeight, kStyle);
    }
    SIZE outer = outerSizeFor(settings.Width, settings.Height, kStyle);
    self->window_ = CreateWindowExW(0, kWindowClass, Widen(settings.Title).c_str(), kStyle, CW_USEDEFAULT,
                                    CW_USEDEFAULT, outer.cx, outer.cy, nullptr, nullptr, instance, self.get());
    if (self->window_ == nullptr) return Error("the window could not be made");

    self->dialogs_ = std::make_shared<DialogBroker>(self->window_, self->ui_);
    self->context_ = std::make_unique<Win32Context>(self->dialogs_);
    // Before the page loads, so no call from the page can find the handle
    // missing.
    if (settings.OnStartup) settings.OnStartup(self->context_.get());

    ShowWindow(self->window_, SW_SHOWNORMAL);
    UpdateWindow(self->window_);
    if (loader != nullptr) {
        ShellWindow* window = self.get();
        self->webView_ = std::make_shared<WebView>(settings, self->ui_, [window](Error e) { window->fail(std::move(e)); });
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

Result<std::monostate> ShellWindow::finish() {
    if (window_ != nullptr) DestroyWindow(window_);
    ui_->drain();
    if (background_ != nullptr) DeleteObject(background_);
    background_ = nullptr;
    finished_ = true;
    if (failure_) return *failure_;
    return std::monostate{};
}

void ShellWindow::fail(Error error) {
    if (!failure_) failure_ = std::move(error);
    close();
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
        if (self->minimumTrackSize_.cx > 0) limits->ptMinTrackSize.x = self->minimumTrackSize_.cx;
        if (self->minimumTrackSize_.cy > 0) limits->ptMinTrackSize.y = self->minimumTrackSize_.cy;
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
            RECT area;
            GetClientRect(window, &area);
            self->webView_->resize(area);
        }
        return 0;
    case WM_DESTROY:
        self->closed_ = true;
        // Dialogs first: a call waiting for one must be released before the
        // web view waits for the calls.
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
