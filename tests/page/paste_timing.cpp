// Times a paste into the text area as a person makes it, by Ctrl+V and by
// right-click → Paste, each in a fresh window: from the key or the click on
// the menu item until the frame that shows the text is painted ("ready"),
// until the page is free again, the longest gap between two painted frames
// and the longest time the program's main loop went without a turn. A
// measurement to read, not a test: run it with time_paste.sh.
//
//   page_paste_timing [key|menu|both] KB...   sizes in kilobytes (7.6, 137, 20000)
#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "context_menu.h"
#include "page_session.h"
#include "window_environment.h"
#include "window_probe.h"

namespace {

using namespace tarnwick::page::testing;
using tarnwick::shell::testing::iterateFor;

constexpr int kCapSeconds = 150;

const char* const kFree =
    "!['btn-generate', 'btn-validate', 'btn-load'].some((id) => document.getElementById(id).disabled)";

// Records of a few shapes, about size bytes, printed with one member a line
// and indented, as samples copied from a program or a page usually are.
std::string sampleOf(size_t size) {
    std::string sample = "[";
    for (int i = 0; sample.size() < size; ++i) {
        if (i > 0) sample += ",";
        const std::string n = std::to_string(i);
        sample += "\n  {\n    \"id\": " + n + ",\n    \"name\": \"customer " + n + "\",\n    \"active\": " +
                  (i % 2 ? "true" : "false") + ",\n    \"address\": {\n      \"street\": \"" + n +
                  " Main Street\",\n      \"city\": \"Springfield\"\n    },\n    \"tags\": [\"a\", \"b\"]\n  }";
    }
    return sample + "\n]\n";
}

void timePaste(const std::string& way, double kilobytes) {
    const std::string sample = sampleOf(size_t(kilobytes * 1000));
    auto page = PageSession::open();
    if (!page || !installFrameProbe(*page)) {
        std::printf("%-5s %8.1f KB: the window did not open\n", way.c_str(), kilobytes);
        return;
    }
    setClipboard(*page, sample);
    page->focus("#json-input");
    iterateFor(200);
    if (way == "menu" && openContextMenu(*page, "#json-input").empty()) {
        std::printf("%-5s %8.1f KB: no context menu\n", way.c_str(), kilobytes);
        return;
    }
    MainLoopGaps loop;
    armWatch(*page, "now.input !== before.input", kFree);
    double start = epochMs();
    if (way == "menu") {
        // From the press on the item, as a key press counts from the key.
        if (!chooseContextMenuItem(*page, "Paste", [&] { start = epochMs(); })) {
            std::printf("%-5s %8.1f KB: the menu has no Paste\n", way.c_str(), kilobytes);
            return;
        }
    } else {
        page->input().key("v", /*withCtrl=*/true);
    }
    const Watch watch = awaitWatch(*page, kCapSeconds);
    std::printf("%-5s %8.1f KB: ready %s, free %s, longest frame gap %.0f ms, main-loop gap %.0f ms (%s)\n",
                way.c_str(), sample.size() / 1000.0, seconds(watch.readyAtMs ? *watch.readyAtMs - start : watch.readyAtMs).c_str(),
                seconds(watch.freeAtMs ? *watch.freeAtMs - start : watch.freeAtMs).c_str(), watch.longestFrameGapMs,
                loop.longestMs(),
                watch.freeAtMs ? page->js("return document.getElementById('json-input').classList.contains('preview') ? 'preview' : 'text'").c_str()
                               : "unfinished");
    std::fflush(stdout);
    if (!watch.freeAtMs) endWebProcesses();
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::vector<std::string> ways = {"key", "menu"};
    if (!args.empty() && (args[0] == "key" || args[0] == "menu" || args[0] == "both")) {
        if (args[0] != "both") ways = {args[0]};
        args.erase(args.begin());
    }
    if (args.empty()) {
        std::fprintf(stderr, "usage: page_paste_timing [key|menu|both] KB...\n");
        return 2;
    }
    WindowEnvironment environment;
    if (!environment.start()) return 1;
    for (const std::string& size : args) {
        for (const std::string& way : ways) timePaste(way, std::strtod(size.c_str(), nullptr));
    }
    return 0;
}
