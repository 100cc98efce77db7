// Text the window puts on the clipboard, served to other programs without
// ever waiting inside the main loop.
//
// GTK 4.8 serves a text value (what gdk_clipboard_set_text and the web view's
// copy set) through its string serializer, which closes the output stream
// synchronously. Above about 256 KB, X11 hands a selection over in
// increments that need the main loop to go on; the close waits for them on
// the main loop's own thread, so the window stops for good and the other
// program receives nothing. A text provider writes the text in pieces with
// asynchronous writes and leaves the close to its caller, which closes
// asynchronously.
#pragma once

#include <gdk/gdk.h>

#include <string>

namespace tarnwick::shell::gtk {

// A provider of the UTF-8 text as a string value and as text/plain, in UTF-8
// or in ASCII with each other byte written as \XX (as GTK writes plain text).
GdkContentProvider* newTextProvider(std::string text);

// From now on, whenever this program puts text on the display's clipboard or
// its primary selection, the text is served by a text provider, ahead of
// whatever else the content offers (a copy from the page also offers HTML).
// Once per display; later calls do nothing.
void serveClipboardTextFromTheLoop(GdkDisplay* display);

}  // namespace tarnwick::shell::gtk
