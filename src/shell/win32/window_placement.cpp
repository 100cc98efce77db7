/*
 * Turns logical window sizes into pixels and chooses where a window first opens. dpiOf yields the
 * DPI that outerSizeFor scales by, and the outer size from there is the input of initialPlacement,
 * which is plain arithmetic. The per-window user32 functions are looked up once, kept in
 * function-local statics, and replaced by system-wide calls when missing.
 */
#include "shell/win32/window_placement.h"

namespace tarnwick::shell::win32 {
namespace {

// Both appeared in Windows 10 (1607); looked up at run time so that the
// program still starts where they are missing.
using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
using AdjustForDpiFunction = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);

template <typename Function>
Function user32Function(const char* name) {
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    return user32 != nullptr ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user32, name)))
                             : nullptr;
}

UINT systemDpi() {
    HDC screen = GetDC(nullptr);
    int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSX) : 96;
    if (screen != nullptr) ReleaseDC(nullptr, screen);
    return dpi > 0 ? UINT(dpi) : 96;
}

}  // namespace

UINT dpiOf(HWND window) {
    static const auto forWindow = user32Function<GetDpiForWindowFunction>("GetDpiForWindow");
    // Zero covers a missing function, a null window and a failed call alike; each falls back to
    // the system DPI.
    UINT dpi = forWindow != nullptr && window != nullptr ? forWindow(window) : 0;
    return dpi > 0 ? dpi : systemDpi();
}

SIZE outerSizeFor(int clientWidth, int clientHeight, DWORD style, UINT dpi) {
    static const auto adjustForDpi = user32Function<AdjustForDpiFunction>("AdjustWindowRectExForDpi");
    // MulDiv rounds to the nearest pixel: 1280 at 144 DPI becomes 1920.
    RECT rect{0, 0, MulDiv(clientWidth, int(dpi), 96), MulDiv(clientHeight, int(dpi), 96)};
    if (adjustForDpi != nullptr) {
        adjustForDpi(&rect, style, FALSE, 0, dpi);
    } else {
        AdjustWindowRectEx(&rect, style, FALSE, 0);
    }
    return {rect.right - rect.left, rect.bottom - rect.top};
}

Placement initialPlacement(SIZE outer, RECT workArea) {
    const LONG width = workArea.right - workArea.left;
    const LONG height = workArea.bottom - workArea.top;
    if (outer.cx > width || outer.cy > height) return {workArea, true};
    // Adding the work area's own corner keeps this right on a second monitor: between 1920 and
    // 3840, a width of 1280 gives left = 2240.
    const LONG left = workArea.left + (width - outer.cx) / 2;
    const LONG top = workArea.top + (height - outer.cy) / 2;
    return {{left, top, left + outer.cx, top + outer.cy}, false};
}

}  // namespace tarnwick::shell::win32
