// Pasting into the text area in the real window, by Ctrl+V and by the web
// view's own context menu: the text lands whole where the selection was,
// the caret after it, and one Ctrl+Z takes it back. A sample just below the
// large-sample limit, of many short lines as samples usually come, lands as
// an ordinary one does: a way of inserting whose cost grows faster than the
// text held the window still for minutes there, well past every wait here.
#include <gtest/gtest.h>

#include <string>

#include "clipboard.h"
#include "context_menu.h"
#include "page_session.h"

// Last: Xlib's macros (None, Bool, Status) clash with names in the headers above.
#include <gdk/x11/gdkx.h>
#include <X11/extensions/XTest.h>

namespace tarnwick::page::testing {
namespace {

// Indented records, one member a line, of about size bytes.
std::string indentedSample(size_t size) {
    std::string sample = "[";
    for (int i = 0; sample.size() < size; ++i) {
        const std::string n = std::to_string(i);
        sample += std::string(i ? "," : "") + "\n  {\n    \"id\": " + n + ",\n    \"name\": \"customer " + n +
                  "\",\n    \"tags\": [\"a\", \"b\"]\n  }";
    }
    return sample + "\n]\n";
}

const char* const kArea = "document.getElementById('json-input')";

enum class Way { Key, Menu };

// Pastes the clipboard's text into the focused text area as a person would.
bool pasteBy(PageSession& page, Way way) {
    if (way == Way::Key) {
        page.input().key("v", /*withCtrl=*/true);
        return true;
    }
    return chooseFromContextMenu(page, "#json-input", "Paste");
}

// The text area's text and its selection, as "text|start|end".
std::string areaState(PageSession& page) {
    return page.js("const a = " + std::string(kArea) + "; return a.value + '|' + a.selectionStart + '|' + a.selectionEnd");
}

std::string stateOf(const std::string& text, size_t start, size_t end) {
    return text + "|" + std::to_string(start) + "|" + std::to_string(end);
}

bool waitForText(PageSession& page, const std::string& text) {
    return page.waitFor(std::string(kArea) + ".value === " + jsString(text));
}

struct Row {
    const char* name;
    Way way;
    std::string before;  // the text area's text, with a | at each end of the selection
    std::string pasted;
};

class Paste : public ::testing::TestWithParam<Row> {};

TEST_P(Paste, LandsAtTheSelectionAndIsUndoneInOneStep) {
    const Row& row = GetParam();
    auto page = PageSession::open();
    ASSERT_TRUE(page) << "the page did not start";
    const size_t start = row.before.find('|'), end = row.before.find('|', start + 1);
    const std::string text = row.before.substr(0, start) + row.before.substr(start + 1, end - start - 1) +
                             row.before.substr(end + 1);
    const size_t selectionEnd = end - 1;
    // A text area holds line feeds only, whatever line ends were pasted.
    std::string landed = row.pasted;
    for (size_t at; (at = landed.find("\r\n")) != std::string::npos;) landed.erase(at, 1);
    const std::string after = text.substr(0, start) + landed + text.substr(selectionEnd);
    writeClipboard(GTK_WIDGET(page->driver().view()), row.pasted);
    ASSERT_TRUE(page->focus("#json-input"));
    page->js(std::string(kArea) + ".value = text; return ''", {{"text", text}});
    // Set apart: the engine puts the caret at the end after the new text,
    // over a selection made in the same task.
    page->js(std::string(kArea) + ".setSelectionRange(Number(start), Number(end)); return ''",
             {{"start", std::to_string(start)}, {"end", std::to_string(selectionEnd)}});

    ASSERT_TRUE(pasteBy(*page, row.way)) << "no Paste in the context menu";
    ASSERT_TRUE(waitForText(*page, after)) << "the paste did not land whole";
    EXPECT_EQ(areaState(*page), stateOf(after, start + landed.size(), start + landed.size()));
    EXPECT_EQ(page->view()["inputMode"], "text");

    page->input().key("z", /*withCtrl=*/true);
    ASSERT_TRUE(waitForText(*page, text)) << "Ctrl+Z did not take the paste back";
    EXPECT_EQ(areaState(*page), stateOf(text, start, selectionEnd));
    page->input().key("y", /*withCtrl=*/true);
    ASSERT_TRUE(waitForText(*page, after)) << "Ctrl+Y did not paste again";
}

const std::string kNearLimit = indentedSample(250 * 1000);

INSTANTIATE_TEST_SUITE_P(Rows, Paste,
                         ::testing::Values(
                             Row{"CtrlVOfASampleJustBelowTheLimit", Way::Key, "||", kNearLimit},
                             Row{"CtrlVReplacesTheSelection", Way::Key, "[1, |2|, 3]", "\"two\""},
                             Row{"CtrlVAfterTextKeepsWhatFollows", Way::Key, "{\"a\": ||}\n", kNearLimit.substr(0, 9000)},
                             Row{"MenuPasteOfASampleJustBelowTheLimit", Way::Menu, "||", kNearLimit},
                             Row{"MenuPasteReplacesTheSelection", Way::Menu, "[1, |2|, 3]", "\"deux\""},
                             Row{"CtrlVOfWindowsLineEnds", Way::Key, "[|0|]", "1,\r\n2"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Typing and pasting in turn: each Ctrl+Z takes back one of them, the word
// typed as one step, and Ctrl+Y brings them back in order. A text the page
// sets as a whole (Clear) leaves nothing to undo.
TEST(PasteHistory, TypingAndPastesAreUndoneInTurn) {
    auto page = PageSession::open();
    ASSERT_TRUE(page) << "the page did not start";
    writeClipboard(GTK_WIDGET(page->driver().view()), "[1]");
    ASSERT_TRUE(page->focus("#json-input"));
    page->input().type("ab");
    ASSERT_TRUE(waitForText(*page, "ab"));
    page->input().key("v", /*withCtrl=*/true);
    ASSERT_TRUE(waitForText(*page, "ab[1]"));
    page->input().type("c");
    ASSERT_TRUE(waitForText(*page, "ab[1]c"));
    for (const char* expected : {"ab[1]", "ab", ""}) {
        page->input().key("z", /*withCtrl=*/true);
        ASSERT_TRUE(waitForText(*page, expected)) << "undo towards " << expected;
    }
    for (const char* expected : {"ab", "ab[1]", "ab[1]c"}) {
        page->input().key("y", /*withCtrl=*/true);
        ASSERT_TRUE(waitForText(*page, expected)) << "redo towards " << expected;
    }
    page->click("#btn-clear");
    ASSERT_TRUE(waitForText(*page, ""));
    ASSERT_TRUE(page->focus("#json-input"));
    page->input().key("z", /*withCtrl=*/true);
    page->input().type("d");
    ASSERT_TRUE(waitForText(*page, "d")) << "Ctrl+Z after Clear brought an old text back";
}

// A middle click pastes the primary selection, as everywhere on X11, though
// the paste event the engine sends with it carries the clipboard's text.
TEST(PasteHistory, AMiddleClickPastesThePrimarySelection) {
    auto page = PageSession::open();
    ASSERT_TRUE(page) << "the page did not start";
    GtkWidget* view = GTK_WIDGET(page->driver().view());
    writeClipboard(view, "[\"clipboard\"]");
    gdk_clipboard_set_text(gdk_display_get_primary_clipboard(gtk_widget_get_display(view)), "[\"selected\"]");
    ASSERT_TRUE(page->focus("#json-input"));
    Display* dpy = gdk_x11_display_get_xdisplay(gtk_widget_get_display(view));
    XTestFakeButtonEvent(dpy, 2, True, CurrentTime);
    XTestFakeButtonEvent(dpy, 2, False, CurrentTime);
    XFlush(dpy);
    EXPECT_TRUE(waitForText(*page, "[\"selected\"]")) << page->view()["input"];
}

// A preview of a large sample offers Paste in its context menu, which
// replaces the held sample; the menu's other edits leave the preview alone.
TEST(PasteHistory, TheContextMenuPastesOverAPreview) {
    auto page = PageSession::open();
    ASSERT_TRUE(page) << "the page did not start";
    page->js("window.tarnwickLargeSampleBytes = 1000; return ''");
    GtkWidget* view = GTK_WIDGET(page->driver().view());
    writeClipboard(view, indentedSample(3000));
    ASSERT_TRUE(page->focus("#json-input"));
    page->input().key("v", /*withCtrl=*/true);
    ASSERT_TRUE(page->waitFor(std::string(kArea) + ".classList.contains('preview') && "
                              "!document.getElementById('btn-generate').disabled"));
    const std::string preview = page->view()["input"];

    page->js(std::string(kArea) + ".setSelectionRange(0, 10); return ''");
    ASSERT_TRUE(chooseFromContextMenu(*page, "#json-input", "Delete")) << "no Delete over a selection";
    page->click("#btn-validate");
    ASSERT_TRUE(page->waitFor("document.getElementById('status-text').textContent.startsWith('Valid')"));
    EXPECT_EQ(page->view()["input"], preview) << "the menu's Delete edited the preview";
    EXPECT_EQ(page->view()["inputMode"], "preview");

    writeClipboard(view, "{\"small\": true}");
    ASSERT_TRUE(chooseFromContextMenu(*page, "#json-input", "Paste")) << "no Paste over the preview";
    ASSERT_TRUE(waitForText(*page, "{\"small\": true}"));
    EXPECT_EQ(page->view()["inputMode"], "text");
}

}  // namespace
}  // namespace tarnwick::page::testing
