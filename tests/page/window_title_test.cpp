// The window's title names the file the sample came from, and Load File's
// dialog starts where the last one left off: the real window, the real App
// and the page, driven with real clicks and keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/temp_folder.h"
#include "clipboard.h"
#include "page_session.h"

namespace tarnwick::page::testing {
namespace {

using shell::testing::iterateUntil;

// Each test gets its own page and its own folder of samples. Tests call load with names relative
// to that folder, then compare the window title or the folder the dialog was asked to start in.
class WindowTitle : public ::testing::Test {
protected:
    void SetUp() override {
        page_ = PageSession::open();
        ASSERT_TRUE(page_) << "the page did not start";
        // Two folders, so that a test can tell the folder used last from the one before it.
        std::filesystem::create_directory(folder_.path() / "orders");
        std::filesystem::create_directory(folder_.path() / "more");
        folder_.write("orders/orders.json", R"({"id": 1})");
        folder_.write("more/a.json", R"({"a": 1})");
        folder_.write("more/b.json", R"({"b": 1})");
    }

    std::string title() {
        GtkRoot* root = gtk_widget_get_root(GTK_WIDGET(page_->driver().view()));
        const char* text = gtk_window_get_title(GTK_WINDOW(root));
        return text != nullptr ? text : "(none)";
    }

    // Waits until the window shows the title, or answers the one it shows.
    std::string titleOnceItIs(const std::string& expected) {
        // The result is dropped on purpose: after a timeout the caller's EXPECT_EQ fails and
        // prints the title that was really there.
        iterateUntil([&] { return title() == expected; }, 10);
        return title();
    }

    void load(const std::vector<std::string>& files) {
        std::vector<std::string> paths;
        for (const std::string& file : files) paths.push_back(folder_.file(file));
        // The dialog's answer and the answer count must both be set before the click, or the load
        // could run without its files or be counted too late.
        page_->dialogs().answers = paths;
        const int before = page_->answers();
        page_->click("#btn-load");
        ASSERT_TRUE(page_->waitForAnswers(before + 1) && page_->waitForEveryAnswer());
        // Checked after the answers, since "Loaded" may still stand there from the load before.
        ASSERT_TRUE(page_->waitFor("document.getElementById('status-text').textContent.startsWith('Loaded')"));
    }

    // Declared before page_, so it is destroyed after it and the files outlast the page that
    // loaded them.
    app::testing::TempFolder folder_;
    std::unique_ptr<PageSession> page_;
};

TEST_F(WindowTitle, NamesTheLoadedFileUntilThePasteOrClearThatReplacesIt) {
    EXPECT_EQ(titleOnceItIs("Tarnwick"), "Tarnwick");
    load({"orders/orders.json"});
    EXPECT_EQ(titleOnceItIs("orders.json \u2014 Tarnwick"), "orders.json \u2014 Tarnwick");
    load({"more/a.json", "more/b.json"});
    EXPECT_EQ(titleOnceItIs("2 files \u2014 Tarnwick"), "2 files \u2014 Tarnwick");

    page_->click("#btn-clear");
    EXPECT_EQ(titleOnceItIs("Tarnwick"), "Tarnwick");

    // Clear has removed the name, so a file is loaded again to give the paste one to replace.
    load({"orders/orders.json"});
    ASSERT_EQ(titleOnceItIs("orders.json \u2014 Tarnwick"), "orders.json \u2014 Tarnwick");
    writeClipboard(GTK_WIDGET(page_->driver().view()), R"({"pasted": true})");
    ASSERT_TRUE(page_->focus("#json-input"));
    page_->input().key("a", true);
    page_->input().key("v", true);
    // The paste must have reached the page before the title is judged.
    ASSERT_TRUE(page_->waitFor("document.getElementById('json-input').value.includes('pasted')"));
    EXPECT_EQ(titleOnceItIs("Tarnwick"), "Tarnwick");
}

// Each check trails by one load, because the dialog is asked before its files are chosen: the
// second load starts in "orders", left by the first, and the third in "more", left by the second.
TEST_F(WindowTitle, LoadFileStartsInTheFolderOfTheFilesLoadedLast) {
    load({"orders/orders.json"});
    EXPECT_EQ(page_->dialogs().openAsked->DefaultDirectory, "");
    load({"more/a.json", "more/b.json"});
    EXPECT_EQ(page_->dialogs().openAsked->DefaultDirectory, folder_.file("orders"));
    load({"orders/orders.json"});
    EXPECT_EQ(page_->dialogs().openAsked->DefaultDirectory, folder_.file("more"));
}

}  // namespace
}  // namespace tarnwick::page::testing
