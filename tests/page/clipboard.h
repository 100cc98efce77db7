// The system clipboard as the desktop sees it: read, to check what the page
// put there; written, to paste into the page as a person would.
#pragma once

#include <gtk/gtk.h>

#include <string>

namespace tarnwick::page::testing {

// The clipboard's text, or "(no text)" when it holds none.
std::string readClipboard(GtkWidget* widget);
// Puts text on the clipboard, as another program's copy would.
void writeClipboard(GtkWidget* widget, const std::string& text);

}  // namespace tarnwick::page::testing
