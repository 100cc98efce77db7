/*
 * Finds an X11 window by its exact title in a depth-first search of the window tree, and asks a
 * window to close through the window manager protocol rather than destroying it.
 */
#include "x11_windows.h"

#include <cstring>

namespace tarnwick::shell::testing {

Window findWindowNamed(Display* display, Window under, const char* title) {
    char* name = nullptr;
    if (XFetchName(display, under, &name) && name != nullptr) {
        const bool match = std::strcmp(name, title) == 0;
        XFree(name);
        if (match) return under;
    }
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, under, &root, &parent, &children, &count)) return 0;
    Window found = 0;
    // The first match stops the search at every level; 0 means no match in this subtree.
    for (unsigned i = 0; i < count && found == 0; ++i) found = findWindowNamed(display, children[i], title);
    if (children != nullptr) XFree(children);
    return found;
}

void askToClose(Display* display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    // Format 32 means the payload is read from data.l, whose elements are longs.
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    // Without the flush the event could stay in Xlib's output buffer.
    XFlush(display);
}

}  // namespace tarnwick::shell::testing
