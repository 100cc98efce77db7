// The web view shows one page, ours, and nothing of a browser: no inspector,
// no reloading or going back (which would lose the user's sample and code),
// and a context menu of editing items only.
#pragma once

#include <webkit/webkit.h>

namespace tarnwick::shell::gtk {

// Window thread, before the page loads.
void keepToThePage(WebKitWebView* view);

// Drops every item of the menu that is not about editing text (Back,
// Reload, Inspect Element, Open Link and the like), with the separators
// left dangling by that. Answers false when nothing is left to show.
bool keepEditingItems(WebKitContextMenu* menu);

// True for a navigation of our page that only a browser would make: a
// reload, or a move back or forward in its history.
bool isBrowserNavigation(WebKitNavigationType type);

}  // namespace tarnwick::shell::gtk
