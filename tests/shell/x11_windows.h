// Another program's window on the X display, as a window manager meets it.
// Include last: Xlib's macros (None, Bool, Status) clash with names in other
// headers.
#pragma once

#include <X11/Xlib.h>

namespace tarnwick::shell::testing {

// The first window at or below under whose title is exactly title; 0 if none.
Window findWindowNamed(Display* display, Window under, const char* title);

// What a window manager sends when the user clicks the close button.
void askToClose(Display* display, Window window);

}  // namespace tarnwick::shell::testing
