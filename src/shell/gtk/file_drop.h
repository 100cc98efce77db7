// Files dropped on the window from another program. The GTK web view hands
// such a file to the page as a bare address, which the page cannot open, so
// the window takes file drops before the web view sees them: it keeps the
// paths of a drop (DroppedFiles) and tells the page the drop's number, the
// first file's name and how many there are. Every other drop (text, a link)
// still goes to the web view.
#pragma once

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <memory>
#include <string>
#include <vector>

#include "shell/dropped_files.h"

namespace tarnwick::shell::gtk {

// Window thread. Makes window take the drops of files for view.
void takeFileDrops(GtkWindow* window, WebKitWebView* view, std::shared_ptr<DroppedFiles> dropped);

// Window thread. What the files of one drop (at least one) come to: kept
// together under a new number, and announced to the page.
void announceDroppedFiles(WebKitWebView* view, DroppedFiles& dropped, std::vector<std::string> paths);

}  // namespace tarnwick::shell::gtk
