// The keyboard shortcuts in the real window, pressed for real: each does what
// its control does, from anywhere in the page (the text area included, where
// it types nothing), each control's tooltip names its key, and Ctrl+Q and
// Ctrl+W close the window the way its close button does.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/temp_folder.h"
#include "clipboard.h"
#include "page_session.h"

namespace tarnwick::page::testing {
namespace {

using shell::testing::iterateUntil;

const std::string kSample = R"({"id": 1})";

// Each test starts with a window of its own in which a generation has already finished, so the
// language tabs exist and there is code to copy and save.
class Shortcuts : public ::testing::Test {
protected:
    void SetUp() override {
        page_ = PageSession::open();
        ASSERT_TRUE(page_) << "the page did not start";
        page_->js("document.getElementById('json-input').value = text; return ''", {{"text", kSample}});
        page_->click("#btn-generate");
        ASSERT_TRUE(page_->waitFor("document.getElementById('status-text').textContent.startsWith('Generated')"));
    }

    std::string status() { return page_->view()["status"]; }
    std::string title(const std::string& selector) {
        // The selector travels as a script argument, not pasted into the source, so its quotes or
        // brackets need no escaping.
        return page_->js("return document.querySelector(selector).title", {{"selector", selector}});
    }

    // Declared before page_ and so destroyed after it: the files outlive the page that loads and
    // saves them.
    app::testing::TempFolder folder_;
    std::unique_ptr<PageSession> page_;
};

// The cases share one page and their order matters. Ctrl+5 leaves Go chosen, which is why the copy
// reports Go code; Ctrl+1 then goes back to C#, so the save writes C# into Root.cs. Loading comes
// last because it replaces the text the others worked from.
TEST_F(Shortcuts, EachKeyDoesWhatItsControlDoesFromTheTextAreaToo) {
    std::ofstream(folder_.file("order.json"), std::ios::binary) << R"({"order": 7})";
    const struct {
        const char* name;
        const char* key;
        bool shift;
        // Runs just before the key is pressed; the save and load cases use it to set the path
        // their file dialog answers with.
        std::function<void()> before;
        std::string expected;  // the status, or the tabs
        // The entry of view() that expected is compared with: "tabs", where brackets mark the
        // chosen tab, or "status".
        const char* shown;
    } cases[] = {
        {"Ctrl+2 chooses the second tab", "2", false, [] {}, "C# [TypeScript] Kotlin Python Go", "tabs"},
        {"Ctrl+5 the fifth", "5", false, [] {}, "C# TypeScript Kotlin Python [Go]", "tabs"},
        {"Ctrl+Shift+C copies the chosen tab's code", "c", true, [] {}, "success: Copied Go code to clipboard.",
         "status"},
        {"Ctrl+1 chooses the first tab", "1", false, [] {}, "[C#] TypeScript Kotlin Python Go", "tabs"},
        {"Ctrl+S saves", "s", false, [&] { page_->dialogs().answer = folder_.file("Root.cs"); },
         "success: Saved to " + folder_.file("Root.cs") + ".", "status"},
        {"Ctrl+O loads a file", "o", false, [&] { page_->dialogs().answer = folder_.file("order.json"); },
         "success: Loaded order.json.", "status"},
    };
    ASSERT_TRUE(page_->focus("#json-input"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        // Emptied so that a message left by the case before cannot pass for this one's.
        page_->js("document.getElementById('status-text').textContent = ''; return ''");
        page_->input().key(c.key, true, c.shift);
        // The key is handled while the main loop runs, so the view is read again and again until
        // it matches or the wait runs out.
        EXPECT_TRUE(iterateUntil([&] { return page_->view()[c.shown] == c.expected; }, 10))
            << "the page shows " << page_->view()[c.shown];
    }
    // The status only claims a copy; this looks at the clipboard itself. No case after the copy
    // writes to it, so it still holds the Go code, whose first 14 characters are "package models".
    EXPECT_EQ(readClipboard(GTK_WIDGET(page_->driver().view())).substr(0, 14), "package models");
    // Nine characters, the length of "#nullable", with which the C# output begins.
    EXPECT_EQ(app::testing::TempFolder::read(folder_.file("Root.cs")).substr(0, 9), "#nullable");
    EXPECT_EQ(page_->view()["input"], R"({"order": 7})") << "a key typed into the text area";
}

TEST_F(Shortcuts, TheTooltipsNameTheKeys) {
    const struct {
        const char* selector;
        const char* title;
    } controls[] = {
        {"#btn-load", "Load File (Ctrl+O)"},
        {"#btn-save", "Save (Ctrl+S)"},
        {"#btn-copy", "Copy (Ctrl+Shift+C)"},
        {"#btn-generate", "Generate (Ctrl+Enter)"},
        {"#language-tabs .tab:nth-child(1)", "C# (Ctrl+1)"},
        {"#language-tabs .tab:nth-child(5)", "Go (Ctrl+5)"},
    };
    // nth-child counts from 1, as the shortcuts do, so tab 5 goes with Ctrl+5. A mismatch prints
    // its selector and the remaining controls are still checked.
    for (const auto& control : controls) EXPECT_EQ(title(control.selector), control.title) << control.selector;
    // Tabs made again, for another generation, name their keys as well.
    page_->click("#btn-generate");
    ASSERT_TRUE(page_->waitFor("document.getElementById('status-text').textContent.startsWith('Generated')"));
    EXPECT_TRUE(page_->waitFor("document.querySelector('#language-tabs .tab:nth-child(3)').title === 'Kotlin (Ctrl+3)'"));
}

// Closing by key takes the window's own way: the close request that the
// close button sends, after which the window is gone.
TEST(ShortcutsThatClose, CtrlQAndCtrlWCloseTheWindow) {
    // A closed window cannot take the second key, so each key gets a new one.
    for (const char* key : {"q", "w"}) {
        SCOPED_TRACE(key);
        auto page = PageSession::open();
        ASSERT_TRUE(page) << "the page did not start";
        bool asked = false;
        // The swapped form hands the handler &asked as its first argument, so the lambda can do
        // without a capture, and the plus sign makes it the plain function pointer that G_CALLBACK
        // needs.
        g_signal_connect_swapped(gtk_widget_get_root(GTK_WIDGET(page->driver().view())), "close-request",
                                 G_CALLBACK(+[](bool* flag) {
                                     *flag = true;
                                     // FALSE lets the close go on; TRUE would stop the signal here
                                     // and keep the window open.
                                     return FALSE;
                                 }),
                                 &asked);
        ASSERT_TRUE(page->focus("#json-input"));
        page->input().key(key, true);
        EXPECT_TRUE(iterateUntil([&] { return page->driver().shell().closed(); }, 10)) << "the window is still open";
        // Being closed does not show how it happened; the flag is set only if the close request
        // was sent.
        EXPECT_TRUE(asked) << "closed without the close request";
    }
}

}  // namespace
}  // namespace tarnwick::page::testing
