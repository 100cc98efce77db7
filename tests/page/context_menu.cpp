#include "context_menu.h"

#include <gdk/x11/gdkx.h>
#include <gtk/gtk.h>

#include <cstdio>
#include <vector>

#include "window_driver.h"

// Last: Xlib's macros (None, Bool, Status) clash with names in the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace tarnwick::page::testing {
namespace {

using shell::testing::iterateUntil;

constexpr unsigned kRightButton = 3;

// The widget and every widget below it, without recursion.
std::vector<GtkWidget*> widgetsBelow(GtkWidget* top) {
    std::vector<GtkWidget*> found, todo{top};
    while (!todo.empty()) {
        GtkWidget* widget = todo.back();
        todo.pop_back();
        found.push_back(widget);
        // Last child first onto the stack, so that widgets come in order.
        for (GtkWidget* child = gtk_widget_get_last_child(widget); child; child = gtk_widget_get_prev_sibling(child)) {
            todo.push_back(child);
        }
    }
    return found;
}

// The web view's menu while it is shown: a popover parented to the view.
GtkWidget* shownMenu(PageSession& page) {
    for (GtkWidget* widget : widgetsBelow(GTK_WIDGET(page.driver().view()))) {
        if (GTK_IS_POPOVER_MENU(widget) && gtk_widget_get_mapped(widget)) return widget;
    }
    return nullptr;
}

// A menu item's label without its mnemonic mark ("_Paste" is "Paste").
std::string labelOf(GtkWidget* item) {
    if (!g_object_class_find_property(G_OBJECT_GET_CLASS(item), "text")) return "";
    char* text = nullptr;
    g_object_get(item, "text", &text, nullptr);
    std::string label;
    for (const char* c = text ? text : ""; *c; ++c) {
        if (*c != '_') label += *c;
    }
    g_free(text);
    return label;
}

// The items that can be chosen, each with its label.
std::vector<std::pair<GtkWidget*, std::string>> itemsOf(GtkWidget* menu) {
    std::vector<std::pair<GtkWidget*, std::string>> items;
    for (GtkWidget* widget : widgetsBelow(menu)) {
        std::string label = labelOf(widget);
        if (!label.empty() && gtk_widget_is_sensitive(widget) && gtk_widget_get_mapped(widget) &&
            gtk_widget_get_height(widget) > 0) {
            items.emplace_back(widget, std::move(label));
        }
    }
    return items;
}

// The middle of the field's selection in page coordinates, measured on a
// hidden copy of the field's content box holding the text up to it.
const char* const kSelectionCentre = R"(
    const area = document.querySelector(selector);
    const style = getComputedStyle(area);
    const mirror = document.createElement("div");
    for (const property of ["paddingTop", "paddingLeft", "paddingRight", "fontFamily", "fontSize", "fontWeight",
      "lineHeight", "letterSpacing", "tabSize", "whiteSpace", "overflowWrap", "wordBreak"]) {
      mirror.style[property] = style[property];
    }
    Object.assign(mirror.style, { position: "absolute", top: "0", left: "0", visibility: "hidden",
      boxSizing: "border-box", width: `${area.clientWidth}px`, border: "0", margin: "0" });
    mirror.textContent = area.value.slice(0, area.selectionStart);
    const marker = document.createElement("span");
    marker.textContent = area.value.slice(area.selectionStart, area.selectionEnd) || "\u200b";
    mirror.append(marker);
    document.body.append(mirror);
    const box = area.getBoundingClientRect();
    const x = box.left + area.clientLeft + marker.offsetLeft + Math.min(marker.offsetWidth / 2, 20) - area.scrollLeft;
    const y = box.top + area.clientTop + marker.offsetTop + Math.min(marker.offsetHeight / 2, 8) - area.scrollTop;
    mirror.remove();
    return x + " " + y;)";

Display* xDisplayOf(GtkWidget* widget) { return gdk_x11_display_get_xdisplay(gtk_widget_get_display(widget)); }

// The centre of a widget of any surface (the menu has its own) on the
// screen; false when it has none.
bool screenCentre(GtkWidget* widget, int& x, int& y) {
    GtkNative* native = gtk_widget_get_native(widget);
    graphene_rect_t bounds;
    if (!native || !gtk_widget_compute_bounds(widget, GTK_WIDGET(native), &bounds)) return false;
    double shadowX = 0, shadowY = 0;
    gtk_native_get_surface_transform(native, &shadowX, &shadowY);
    GdkSurface* surface = gtk_native_get_surface(native);
    const int scale = gdk_surface_get_scale_factor(surface);
    Display* dpy = xDisplayOf(widget);
    Window child;
    return XTranslateCoordinates(dpy, gdk_x11_surface_get_xid(surface), DefaultRootWindow(dpy),
                                 int((bounds.origin.x + bounds.size.width / 2 + shadowX) * scale),
                                 int((bounds.origin.y + bounds.size.height / 2 + shadowY) * scale), &x, &y, &child);
}

// A real click at the widget's centre, once the menu's window has kept its
// place for a moment: a busy display may move it after it first maps.
bool clickWidget(GtkWidget* widget, const std::function<void()>& beforePress) {
    int x = 0, y = 0, lastX = -1, lastY = -1;
    for (int look = 0; look < 40 && (x != lastX || y != lastY); ++look) {
        lastX = x;
        lastY = y;
        if (!screenCentre(widget, x, y)) return false;
        shell::testing::iterateFor(25);
    }
    Display* dpy = xDisplayOf(widget);
    XTestFakeMotionEvent(dpy, -1, x, y, CurrentTime);
    XFlush(dpy);
    // The menu follows the pointer: the item is under it before the press.
    shell::testing::iterateFor(50);
    if (beforePress) beforePress();
    XTestFakeButtonEvent(dpy, 1, True, CurrentTime);
    XTestFakeButtonEvent(dpy, 1, False, CurrentTime);
    XFlush(dpy);
    return true;
}

}  // namespace

std::vector<std::string> openContextMenu(PageSession& page, const std::string& selector) {
    double x = -1, y = -1;
    std::sscanf(page.js(kSelectionCentre, {{"selector", selector}}).c_str(), "%lf %lf", &x, &y);
    page.input().moveTo(x, y);
    Display* dpy = xDisplayOf(GTK_WIDGET(page.driver().view()));
    XTestFakeButtonEvent(dpy, kRightButton, True, CurrentTime);
    XTestFakeButtonEvent(dpy, kRightButton, False, CurrentTime);
    XFlush(dpy);
    std::vector<std::string> labels;
    // The menu's items are laid out a moment after it maps; only items laid
    // out count.
    if (!iterateUntil([&] { return shownMenu(page) != nullptr && !itemsOf(shownMenu(page)).empty(); }, 10)) {
        return labels;
    }
    for (const auto& [item, label] : itemsOf(shownMenu(page))) labels.push_back(label);
    return labels;
}

bool chooseContextMenuItem(PageSession& page, const std::string& label, const std::function<void()>& beforePress) {
    GtkWidget* menu = shownMenu(page);
    if (!menu) return false;
    for (const auto& [item, itemLabel] : itemsOf(menu)) {
        if (itemLabel == label) return clickWidget(item, beforePress);
    }
    // No such item: the menu is closed as a person would close it.
    gtk_popover_popdown(GTK_POPOVER(menu));
    return false;
}

bool chooseFromContextMenu(PageSession& page, const std::string& selector, const std::string& label) {
    openContextMenu(page, selector);
    return chooseContextMenuItem(page, label);
}

}  // namespace tarnwick::page::testing
