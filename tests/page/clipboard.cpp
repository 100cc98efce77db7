#include "clipboard.h"

#include <memory>

#include "window_driver.h"

namespace tarnwick::page::testing {
namespace {

struct Reading {
    bool done = false;
    std::string text = "(no text)";
};

// The reading is shared so that an answer after the test gave up lands
// nowhere harmful.
void textRead(GObject* source, GAsyncResult* result, gpointer data) {
    auto* reading = static_cast<std::shared_ptr<Reading>*>(data);
    char* text = gdk_clipboard_read_text_finish(GDK_CLIPBOARD(source), result, nullptr);
    // Null means no text could be read, so the default "(no text)" stays.
    if (text != nullptr) (*reading)->text = text;
    g_free(text);
    (*reading)->done = true;
    delete reading;
}

}  // namespace

std::string readClipboard(GtkWidget* widget) {
    auto reading = std::make_shared<Reading>();
    // The callback gets a shared_ptr of its own on the heap, which textRead deletes.
    gdk_clipboard_read_text_async(gtk_widget_get_clipboard(widget), nullptr, textRead,
                                  new std::shared_ptr<Reading>(reading));
    if (!shell::testing::iterateUntil([&] { return reading->done; })) return "(the clipboard did not answer)";
    return reading->text;
}

void writeClipboard(GtkWidget* widget, const std::string& text) {
    gdk_clipboard_set_text(gtk_widget_get_clipboard(widget), text.c_str());
}

std::string copiedByKeys(GtkWidget* widget, RealInput& input) {
    const std::string none = "(nothing copied)";
    writeClipboard(widget, none);
    input.key("c", /*withCtrl=*/true);
    std::string text = none;
    // Read until the copy has landed: the clipboard is empty for a moment
    // while its owner changes.
    shell::testing::iterateUntil([&] {
        text = readClipboard(widget);
        return text != none && text != "(no text)";
    }, 10);
    return text;
}

}  // namespace tarnwick::page::testing
