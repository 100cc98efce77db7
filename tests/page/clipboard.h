// Reads the system clipboard as the desktop sees it, to check what the page
// put there.
#pragma once

#include <gtk/gtk.h>

#include <string>

namespace tarnwick::page::testing {

// The clipboard's text, or "(no text)" when it holds none.
std::string readClipboard(GtkWidget* widget);

}  // namespace tarnwick::page::testing
