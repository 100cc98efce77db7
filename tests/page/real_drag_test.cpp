// A file dragged from another program with a real mouse, over X's drag and
// drop protocol: the GTK web view alone would hand the page only the file's
// address, so this is the one check that the window takes the file itself.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "app/temp_folder.h"
#include "page_session.h"

namespace tarnwick::page::testing {
namespace {

using shell::testing::iterateFor;
using shell::testing::iterateUntil;

// The other program: its window at (kSourceX, kSourceY), right of the test
// window, 200 pixels square.
constexpr int kSourceX = 1500;
constexpr int kSourceY = 100;

class DragSource {
public:
    explicit DragSource(const std::vector<std::string>& files) {
        const std::string x = std::to_string(kSourceX), y = std::to_string(kSourceY);
        std::vector<const char*> argv = {TARNWICK_DRAG_SOURCE, x.c_str(), y.c_str()};
        for (const std::string& file : files) argv.push_back(file.c_str());
        argv.push_back(nullptr);
        GError* error = nullptr;
        started_ = g_spawn_async_with_pipes(nullptr, const_cast<char**>(argv.data()), nullptr, G_SPAWN_DO_NOT_REAP_CHILD,
                                            nullptr, nullptr, &pid_, nullptr, &output_, nullptr, &error);
        g_clear_error(&error);
    }
    ~DragSource() {
        if (!started_) return;
        ::kill(pid_, SIGTERM);
        g_spawn_close_pid(pid_);
        ::close(output_);
    }
    // Runs the test's main loop until the program says its window stands
    // where it was asked to.
    bool ready() {
        std::string said;
        return started_ && iterateUntil([&] {
                   pollfd readable{output_, POLLIN, 0};
                   char buffer[64];
                   if (::poll(&readable, 1, 0) == 1) {
                       const ssize_t n = ::read(output_, buffer, sizeof buffer);
                       if (n > 0) said.append(buffer, size_t(n));
                   }
                   return said.find("ready") != std::string::npos;
               }, 30);
    }

private:
    bool started_ = false;
    GPid pid_ = 0;
    int output_ = -1;
};

// Presses on the other program's window and moves far enough to start a
// drag, then over the element in steps, as a hand would, and lets go.
// overTarget runs while the pointer rests over the element, before it lets go.
void dragOnto(PageSession& page, const std::string& selector, const std::function<void()>& overTarget = [] {}) {
    RealInput& hand = page.input();
    const int startX = kSourceX + 100, startY = kSourceY + 100;
    hand.moveToScreen(startX, startY);
    iterateFor(100);
    hand.press();
    iterateFor(100);
    for (int step = 1; step <= 4; ++step) {
        hand.moveToScreen(startX - 10 * step, startY + 5 * step);
        iterateFor(50);
    }
    const auto [targetX, targetY] = page.centreOf(selector);
    for (int step = 1; step <= 10; ++step) {
        hand.moveTo(targetX + (10 - step) * 40, targetY);
        iterateFor(50);
    }
    iterateFor(200);
    overTarget();
    hand.release();
}

void dragIntoTheTextArea(PageSession& page) { dragOnto(page, "#json-input"); }

TEST(RealDrag, AFileDraggedFromAnotherProgramOpensAsLoadFileWould) {
    auto page = PageSession::open();
    ASSERT_TRUE(page);
    app::testing::TempFolder folder;
    folder.write("dragged orders.json", "{\"id\": 1, \"customer\": {\"name\": \"x\"}}");
    DragSource source({folder.file("dragged orders.json")});
    ASSERT_TRUE(source.ready()) << "the program to drag from did not come up";
    dragIntoTheTextArea(*page);

    ASSERT_TRUE(page->waitFor("document.getElementById('status-text').textContent.startsWith('Loaded')"))
        << page->view()["status"];
    EXPECT_EQ(page->view()["status"], "success: Loaded dragged orders.json.");
    EXPECT_EQ(page->view()["input"], "{\"id\": 1, \"customer\": {\"name\": \"x\"}}")
        << "the file's text, not its path or address";
}

// Files dragged together open together, as several files picked in Load
// File do, and generate one model from all of them.
TEST(RealDrag, FilesDraggedTogetherOpenTogether) {
    auto page = PageSession::open();
    ASSERT_TRUE(page);
    app::testing::TempFolder folder;
    folder.write("a.json", "{\"id\": 1}");
    folder.write("b.json", "{\"id\": 2, \"customer\": {\"name\": \"x\"}}");
    DragSource source({folder.file("a.json"), folder.file("b.json")});
    ASSERT_TRUE(source.ready()) << "the program to drag from did not come up";
    dragIntoTheTextArea(*page);

    ASSERT_TRUE(page->waitFor("document.getElementById('status-text').textContent.startsWith('Loaded')"))
        << page->view()["status"];
    EXPECT_EQ(page->view()["status"], "success: Loaded 2 files.");
    EXPECT_EQ(page->view()["input"].rfind("\u2014 2 files, 0.0 KB: a preview of each one's beginning", 0), 0u)
        << page->view()["input"];
    page->click("#btn-generate");
    ASSERT_TRUE(page->waitFor("document.getElementById('status-text').textContent.startsWith('Generated')"))
        << page->view()["status"];
    EXPECT_EQ(page->view()["status"], "success: Generated 5 language outputs \u2014 2 models.");
}

// A drop the window takes but cannot open says why, and changes nothing.
TEST(RealDrag, AnAddressOfAnotherComputerIsRefusedWithAMessage) {
    auto page = PageSession::open();
    ASSERT_TRUE(page);
    page->js(R"(document.getElementById("json-input").value = "{}"; return "")");
    DragSource source({"https://example.com/orders.json"});
    ASSERT_TRUE(source.ready()) << "the program to drag from did not come up";
    dragOnto(*page, "#code-panel");
    ASSERT_TRUE(page->waitFor("document.getElementById('status-text').textContent.startsWith('Could not')"))
        << page->view()["status"];
    EXPECT_EQ(page->view()["status"], "error: Could not open the drop: only files on this computer can be opened.");
    EXPECT_EQ(page->view()["input"], "{}");
    EXPECT_EQ(page->js("return String(document.getElementById('app').classList.contains('file-drag'))"), "false");
}

// A file opens wherever on the window it is dropped, and with generated
// output on show, over every part of it: the code, the tabs, the divider,
// the toolbar's buttons and field, and the status bar.
TEST(RealDrag, AFileDroppedAnywhereOnTheWindowOpens) {
    auto page = PageSession::open();
    ASSERT_TRUE(page);
    page->js(R"(document.getElementById("json-input").value = "{\"a\": 1}"; return "set")");
    page->click("#btn-generate");
    ASSERT_TRUE(page->waitFor("document.getElementById('status-text').textContent.startsWith('Generated')"));
    app::testing::TempFolder folder;
    const std::vector<std::pair<std::string, std::string>> regions = {
        {"text area", "#json-input"},
        {"code view", "#code-panel"},
        {"chosen tab", "#language-tabs .tab:nth-child(1)"},
        {"other tab", "#language-tabs .tab:nth-child(3)"},
        {"tab strip", "#language-tabs"},
        {"model count", "#model-count"},
        {"Copy", "#btn-copy"},
        {"input header", "#pane-input .pane-header"},
        {"divider", "#resizer"},
        {"brand", ".brand"},
        {"Validate", "#btn-validate"},
        {"root name", "#root-name"},
        {"Generate", "#btn-generate"},
        {"status bar", ".status-bar"},
    };
    const std::string status = "document.getElementById('status-text').textContent";
    const std::string highlighted = "document.getElementById('app').classList.contains('file-drag')";
    for (const auto& [region, selector] : regions) {
        SCOPED_TRACE(region);
        const std::string name = region + ".json";
        const std::string content = "{\"region\": \"" + region + "\"}";
        folder.write(name, content);
        page->js(status + " = 'Dragging'; return 'ok'");
        DragSource source({folder.file(name)});
        ASSERT_TRUE(source.ready()) << "the program to drag from did not come up";
        std::string whileOver;
        dragOnto(*page, selector, [&] {
            // A person rests a moment before letting go: long enough for the
            // engine to answer the last dragover.
            iterateFor(500);
            whileOver = page->js("return String(" + highlighted + ")");
        });
        iterateUntil([&] { return page->js("return " + status) != "Dragging"; }, 10);
        ASSERT_TRUE(page->waitForEveryAnswer());
        EXPECT_EQ(page->view()["status"], "success: Loaded " + name + ".");
        EXPECT_EQ(page->view()["input"], content);
        EXPECT_EQ(whileOver, "true") << "the highlight while the file is over the window";
        EXPECT_EQ(page->js("return String(" + highlighted + ")"), "false") << "the highlight after the drop";
    }
}

}  // namespace
}  // namespace tarnwick::page::testing
