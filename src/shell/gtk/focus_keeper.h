// The page is the window's only content, so the keyboard focus belongs to
// the web view. WebKitGTK keeps a zero-size text view of its own as a child
// of the view (it translates key bindings into editing commands); GTK counts
// it as focusable, so when the engine hands the focus back at the end of the
// page's Tab order, GTK's focus chain puts it there, where Tab and Shift+Tab
// only type tab characters that nobody sees. The keeper takes the focus back
// to the view whenever it lands on anything else in the window.
#pragma once

#include <webkit/webkit.h>

namespace tarnwick::shell::gtk {

// Window thread. Lasts as long as the window; nothing to undo.
void keepFocusOnTheView(GtkWindow* window, WebKitWebView* view);

// Window thread: makes the window the active one again, so that the key
// presses go back to the page (a closed dialog does not always hand the
// focus back, for instance on a display without a window manager).
void returnFocusTo(GtkWindow* window);

}  // namespace tarnwick::shell::gtk
