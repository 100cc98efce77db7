// Sizes for a per-monitor DPI aware window: the logical sizes of the
// settings in the pixels of the window's own monitor, and where the window
// first opens on that monitor.
#pragma once

#include <windows.h>

namespace tarnwick::shell::win32 {

// The DPI of the window's monitor, or the system's where the system has no
// per-window DPI (before Windows 10).
UINT dpiOf(HWND window);

// The window's outer size for a client area of the given logical size at
// that DPI (96 is 100 %).
SIZE outerSizeFor(int clientWidth, int clientHeight, DWORD style, UINT dpi);

struct Placement {
    RECT Bounds;     // the window's outer rectangle when not maximized
    bool Maximized;  // the wanted size does not fit: open maximized
};

// The first placement of a window of that outer size in a monitor's work
// area: centred when it fits; otherwise maximized, with the work area as the
// size it restores to.
Placement initialPlacement(SIZE outer, RECT workArea);

}  // namespace tarnwick::shell::win32
