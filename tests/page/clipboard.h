// The system clipboard as the desktop sees it: read, to check what the page
// put there; written, to paste into the page as a person would.
#pragma once

#include <gtk/gtk.h>

#include <string>

#include "real_input.h"

namespace tarnwick::page::testing {

// The clipboard's text, or "(no text)" when it holds none.
std::string readClipboard(GtkWidget* widget);
// Puts text on the clipboard, as another program's copy would.
void writeClipboard(GtkWidget* widget, const std::string& text);
// What a real Ctrl+C in the page puts on the clipboard, or "(nothing
// copied)".
std::string copiedByKeys(GtkWidget* widget, RealInput& input);

}  // namespace tarnwick::page::testing
