// Times what a person waits for with a large sample in the real window: a
// real paste (the clipboard and Ctrl+V) until the window answers again, and
// Load File until the text area shows the file, each followed by Generate
// until the code is on screen. Beside each time it prints the longest gap
// between two animation frames (how long the window stood still) and the
// peak memory of the program and its web processes. A measurement to read,
// not a test: run it under xvfb-run (see time_large_mode.sh).
//
//   page_large_mode_timing paste KB...   one fresh window per size
//   page_large_mode_timing load MB       a file of about MB megabytes
// --no-large-mode first makes the page put every sample into the text area,
// which is how the threshold between the two was chosen; --soft-wrap then
// also lets the text area wrap long lines again, to compare.
#include <dirent.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "clipboard.h"
#include "page_session.h"
#include "window_environment.h"

namespace {

using Clock = std::chrono::steady_clock;
using tarnwick::page::testing::PageSession;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Records of a few shapes, so that merging has work to do; about size bytes.
std::string sampleOf(size_t size) {
    std::string sample = "[";
    for (int i = 0; sample.size() < size; ++i) {
        if (i > 0) sample += ",\n";
        sample += R"({"id": )" + std::to_string(i) + R"(, "name": "customer )" + std::to_string(i) +
                  R"(", "active": )" + (i % 2 ? "true" : "false") + R"(, "score": )" + std::to_string(i % 97) +
                  ".5, \"address\": {\"street\": \"" + std::to_string(i) + " Main Street\", \"city\": \"Springfield\"" +
                  (i % 3 ? ", \"zip\": \"12345\"" : "") + R"(}, "tags": ["a", "b"], "manager": )" +
                  (i % 5 ? "null" : R"({"id": 1, "name": "boss"})") + "}";
    }
    return sample + "]";
}

long statusField(const std::string& statusFile, const char* field) {
    std::ifstream in(statusFile);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
    }
    return 0;
}

// Peak resident memory in MB of this process, and of its children (the web
// engine's processes) together.
std::pair<long, long> peakMegabytes() {
    long self = statusField("/proc/self/status", "VmHWM:") / 1024;
    long children = 0;
    const std::string me = std::to_string(::getpid());
    if (DIR* proc = ::opendir("/proc")) {
        while (dirent* entry = ::readdir(proc)) {
            std::string dir = std::string("/proc/") + entry->d_name;
            if (statusField(dir + "/status", "PPid:") == std::atol(me.c_str()) && entry->d_name[0] != 's') {
                children += statusField(dir + "/status", "VmHWM:") / 1024;
            }
        }
        ::closedir(proc);
    }
    return {self, children};
}

const char* const kWatchFrames = R"(
    window.frames_ = { max: 0, last: performance.now() };
    const tick = (now) => {
      window.frames_.max = Math.max(window.frames_.max, now - window.frames_.last);
      window.frames_.last = now;
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
    return "";)";

// The longest gap between frames since the last call, in seconds; restarts.
std::string longestGap(PageSession& page) {
    return page.js(R"(
        const max = Math.max(window.frames_.max, performance.now() - window.frames_.last);
        window.frames_.max = 0;
        return (max / 1000).toFixed(2);)");
}

const char* const kReady =
    "document.getElementById('json-input').value.length > 0 && !document.getElementById('btn-generate').disabled";

void afterTwoFrames(PageSession& page) {
    page.js("await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))); return ''");
}

void printPeak() {
    auto [self, children] = peakMegabytes();
    std::printf("  peak RSS: program %ld MB, web processes %ld MB\n", self, children);
}

bool generate(PageSession& page) {
    page.js("window.frames_.max = 0; return ''");
    auto start = Clock::now();
    page.click("#btn-generate");
    bool shown = page.waitFor("document.getElementById('status-text').textContent.startsWith('Generated')");
    afterTwoFrames(page);
    std::printf("  Generate to code on screen: %.2f s, longest frame gap %s s (%s)\n", secondsSince(start),
                longestGap(page).c_str(), page.js("return document.getElementById('status-text').textContent").c_str());
    start = Clock::now();
    page.click("#btn-validate");
    page.waitFor("document.getElementById('status-text').textContent.startsWith('Valid JSON')");
    std::printf("  Validate to its status: %.2f s, longest frame gap %s s\n", secondsSince(start),
                longestGap(page).c_str());
    return shown;
}

bool softWrap = false;

std::unique_ptr<PageSession> openPage(bool largeMode) {
    auto page = PageSession::open();
    if (!page) return nullptr;
    if (!largeMode) page->js("window.tarnwickLargeSampleBytes = Infinity; return ''");
    if (softWrap) page->js("document.getElementById('json-input').wrap = 'soft'; return ''");
    page->js(kWatchFrames);
    return page;
}

bool timePaste(size_t kilobytes, bool largeMode) {
    std::string sample = sampleOf(kilobytes * 1000);
    auto page = openPage(largeMode);
    if (!page) return false;
    GtkWidget* view = GTK_WIDGET(page->driver().view());
    tarnwick::page::testing::writeClipboard(view, sample);
    if (!page->focus("#json-input")) return false;
    // Inside the page: from the paste event to the first frame after the
    // text area is ready (the paste's own cost, without the way of the key
    // from the X server to the page).
    page->js(R"(
        window.frames_.max = 0;
        window.pasteTimes = {};
        const input = document.getElementById("json-input");
        document.addEventListener("paste", () => { window.pasteTimes.key = performance.now(); },
                                  { capture: true, once: true });
        const ready = () => requestAnimationFrame(() => { window.pasteTimes.frame = performance.now(); });
        const poll = () => (input.value.length > 0 && !document.getElementById("btn-generate").disabled
            ? ready() : setTimeout(poll, 1));
        input.addEventListener("input", ready, { once: true });
        setTimeout(poll, 1);
        return "";)");
    auto start = Clock::now();
    page->input().key("v", true);
    bool ready = page->waitFor(kReady) && page->waitFor("window.pasteTimes.frame !== undefined");
    afterTwoFrames(*page);
    std::printf("%.2f MB paste until the window answers: %.2f s (in the page: %s s), longest frame gap %s s\n",
                sample.size() / 1e6, secondsSince(start),
                page->js("return ((window.pasteTimes.frame - window.pasteTimes.key) / 1000).toFixed(2)").c_str(),
                longestGap(*page).c_str());
    bool shown = ready && generate(*page);
    printPeak();
    return shown;
}

bool timeLoad(size_t megabytes) {
    std::string sample = sampleOf(megabytes * 1000 * 1000);
    auto folder = std::filesystem::temp_directory_path() / ("tarnwick-timing-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto file = folder / "customers.json";
    std::ofstream(file, std::ios::binary) << sample;
    sample = std::string();
    {
        tarnwick::app::testing::FakeDialogs dialogs;
        dialogs.answer = file.string();
        tarnwick::app::App app = tarnwick::app::NewApp();
        app.startup(&dialogs);
        auto start = Clock::now();
        auto opened = app.OpenJSONFile(int64_t(256 * 1024));
        std::printf("App.OpenJSONFile alone (held): %.2f s (%s)\n", secondsSince(start),
                    opened.Held ? "held" : "not held");
    }
    auto page = openPage(true);
    if (!page) return false;
    page->dialogs().answer = file.string();
    page->js("window.frames_.max = 0; return ''");
    auto start = Clock::now();
    page->click("#btn-load");
    bool loaded = page->waitFor("document.getElementById('status-text').textContent.startsWith('Loaded')");
    afterTwoFrames(*page);
    std::printf("%zu MB Load File until the text area shows it: %.2f s, longest frame gap %s s\n", megabytes,
                secondsSince(start), longestGap(*page).c_str());
    bool shown = loaded && generate(*page);
    printPeak();
    page.reset();
    std::filesystem::remove_all(folder);
    return shown;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    bool largeMode = true;
    while (!args.empty() && args[0].starts_with("--")) {
        if (args[0] == "--no-large-mode") largeMode = false;
        if (args[0] == "--soft-wrap") softWrap = true;
        args.erase(args.begin());
    }
    if (args.size() < 2 || (args[0] != "paste" && args[0] != "load")) {
        std::fprintf(stderr, "usage: page_large_mode_timing [--no-large-mode] [--soft-wrap] paste KB... | load MB\n");
        return 2;
    }
    tarnwick::page::testing::WindowEnvironment environment;
    if (!environment.start()) return 1;
    bool ok = true;
    for (size_t i = 1; i < args.size(); ++i) {
        size_t size = std::strtoul(args[i].c_str(), nullptr, 10);
        ok = (args[0] == "paste" ? timePaste(size, largeMode) : timeLoad(size)) && ok;
    }
    return ok ? 0 : 1;
}
