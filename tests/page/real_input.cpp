/*
 * Turns a test's calls into XTEST events on the X display that the view's widget belongs to. The
 * constructor finds out whether that can work, and available() has to be true before the other
 * methods run, since they use the display unchecked. Pointer and button events are flushed one by
 * one, while key events are queued by keyCode and flushed once per key or text. Nothing here waits
 * for the page to react; the caller runs the main loop for that.
 */
#include "real_input.h"

#include <gdk/x11/gdkx.h>

// Last: Xlib's macros (None, Bool, Status) clash with names in the headers above.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace tarnwick::page::testing {
namespace {

Display* xDisplayOf(GtkWidget* widget) {
    GdkDisplay* display = gtk_widget_get_display(widget);
    // On Wayland, for one, there is no X display to return; null leaves available_ false.
    if (!GDK_IS_X11_DISPLAY(display)) return nullptr;
    return gdk_x11_display_get_xdisplay(display);
}

}  // namespace

RealInput::RealInput(GtkWidget* view) : view_(view) {
    Display* dpy = xDisplayOf(view_);
    int event, error, major, minor;
    available_ = dpy != nullptr && XTestQueryExtension(dpy, &event, &error, &major, &minor);
}

void RealInput::flush() { XFlush(xDisplayOf(view_)); }

void RealInput::moveTo(double x, double y) {
    // Page (= widget) coordinates to the toplevel surface, then to the screen.
    GtkNative* native = gtk_widget_get_native(view_);
    graphene_point_t inView = GRAPHENE_POINT_INIT(float(x), float(y));
    graphene_point_t inNative;
    if (!gtk_widget_compute_point(view_, GTK_WIDGET(native), &inView, &inNative)) return;
    // X counts device pixels from the surface's corner, shadow included; GTK's point has neither.
    // A point of (100, 50) with a shadow of 12 each way and a scale of 2 becomes (224, 124).
    double shadowX = 0, shadowY = 0;
    gtk_native_get_surface_transform(native, &shadowX, &shadowY);
    GdkSurface* surface = gtk_native_get_surface(native);
    int scale = gdk_surface_get_scale_factor(surface);
    Display* dpy = xDisplayOf(view_);
    Window child;
    int rootX = 0, rootY = 0;
    XTranslateCoordinates(dpy, gdk_x11_surface_get_xid(surface), DefaultRootWindow(dpy),
                          int((inNative.x + shadowX) * scale), int((inNative.y + shadowY) * scale), &rootX, &rootY,
                          &child);
    XTestFakeMotionEvent(dpy, -1, rootX, rootY, CurrentTime);
    flush();
}

void RealInput::moveToScreen(int x, int y) {
    XTestFakeMotionEvent(xDisplayOf(view_), -1, x, y, CurrentTime);
    flush();
}

void RealInput::press() {
    XTestFakeButtonEvent(xDisplayOf(view_), 1, True, CurrentTime);
    flush();
}

void RealInput::release() {
    XTestFakeButtonEvent(xDisplayOf(view_), 1, False, CurrentTime);
    flush();
}

void RealInput::click(double x, double y) {
    moveTo(x, y);
    press();
    release();
}

void RealInput::keyCode(unsigned keycode, bool down) {
    XTestFakeKeyEvent(xDisplayOf(view_), keycode, down ? True : False, CurrentTime);
}

void RealInput::key(const std::string& keysymName, bool withCtrl, bool withShift) {
    Display* dpy = xDisplayOf(view_);
    unsigned ctrl = XKeysymToKeycode(dpy, XK_Control_L);
    unsigned shift = XKeysymToKeycode(dpy, XK_Shift_L);
    unsigned code = XKeysymToKeycode(dpy, XStringToKeysym(keysymName.c_str()));
    // The modifiers go down before the key and come up after it in reverse order, so none stays
    // held for the next call.
    if (withCtrl) keyCode(ctrl, true);
    if (withShift) keyCode(shift, true);
    keyCode(code, true);
    keyCode(code, false);
    if (withShift) keyCode(shift, false);
    if (withCtrl) keyCode(ctrl, false);
    flush();
}

void RealInput::type(const std::string& text) {
    Display* dpy = xDisplayOf(view_);
    unsigned shift = XKeysymToKeycode(dpy, XK_Shift_L);
    for (unsigned char c : text) {
        KeySym sym = c;  // printable ASCII keysyms are the characters themselves
        KeyCode code = XKeysymToKeycode(dpy, sym);
        // The keycode's unshifted symbol decides: "A" shares its key with "a", which differs from
        // "A", so Shift is held; for "a" the two are equal and it is not.
        bool shifted = XkbKeycodeToKeysym(dpy, code, 0, 0) != sym;
        if (shifted) keyCode(shift, true);
        keyCode(code, true);
        keyCode(code, false);
        if (shifted) keyCode(shift, false);
    }
    flush();
}

}  // namespace tarnwick::page::testing
