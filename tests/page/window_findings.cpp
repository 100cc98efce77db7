// Where the window's time goes with a large sample in the text area: a real
// paste, broken into its parts, against setting the text from script, its
// variants (no wrapping, not focused, hidden, a plain <pre>), and a call
// through the bridge against the App alone. Each row runs in a fresh window;
// a row that does not finish within its cap is skipped at larger sizes. A
// measurement to read, not a test: run it under xvfb-run
// (scripts/bench-window.sh --findings).
//
// Usage: page_window_findings SAMPLE_FILE (an array of records of at least
// 20 MB; the samples of 10 KB to 20 MB are its first records)
#include <gtk/gtk.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "page_session.h"
#include "window_environment.h"
#include "window_probe.h"

namespace {

using namespace tarnwick::page::testing;
using tarnwick::shell::testing::iterateFor;

constexpr int kCapSeconds = 60;

// The first records of the array, closed again: about size bytes of valid JSON.
std::string firstRecords(const std::string& sample, size_t size) {
    if (sample.size() <= size) return sample;
    const size_t cut = sample.rfind(",\n", size);
    return sample.substr(0, cut) + "]\n";
}

std::string ms(double value) {
    char text[32];
    std::snprintf(text, sizeof text, value >= 10000 ? "%.0f s" : value >= 1000 ? "%.1f s" : "%.0f ms",
                  value >= 1000 ? value / 1000 : value);
    return text;
}

std::string fieldOf(const std::string& reply, int index) {
    double values[4] = {};
    std::sscanf(reply.c_str(), "%lf %lf %lf %lf", &values[0], &values[1], &values[2], &values[3]);
    return ms(values[index]);
}

// A real Ctrl+V into the text area, with the times of the paste event (the
// clipboard has been read) and of the input event (the text is inserted)
// noted on the way. setup runs in the page first.
std::string realPaste(PageSession& page, const std::string& sample, const std::string& setup) {
    setClipboard(page, sample);
    if (!page.focus("#json-input")) return "the text area took no focus";
    page.js(setup + R"(
        probe.marks = {};
        document.addEventListener("paste", () => { probe.marks.paste = Date.now(); }, true);
        document.addEventListener("input", () => { probe.marks.input = Date.now(); }, true);
        return "";)");
    iterateFor(200);
    armWatch(page, "now.input !== before.input");
    const double start = epochMs();
    page.input().key("v", true);
    const Watch watch = awaitWatch(page, kCapSeconds);
    if (!watch.readyAtMs) return "did not finish";
    double paste = 0, input = 0;
    std::sscanf(page.js("return probe.marks.paste + ' ' + probe.marks.input").c_str(), "%lf %lf", &paste, &input);
    return "ready " + ms(*watch.readyAtMs - start) + ": key to paste event " + ms(paste - start) +
           ", inserting " + ms(input - paste) + ", layout and paint " + ms(*watch.readyAtMs - input);
}

// A paste the page takes itself: the text is read with getData and held, and
// nothing is inserted.
std::string heldPaste(PageSession& page, const std::string& sample) {
    setClipboard(page, sample);
    if (!page.focus("#json-input")) return "the text area took no focus";
    page.js(R"(
        document.addEventListener("paste", (event) => {
          const start = performance.now();
          probe.held = event.clipboardData.getData("text/plain");
          probe.getData = performance.now() - start;
          event.preventDefault();
        }, true);
        return "";)");
    iterateFor(200);
    armWatch(page, "probe.held !== undefined");
    const double start = epochMs();
    page.input().key("v", true);
    const Watch watch = awaitWatch(page, kCapSeconds);
    if (!watch.readyAtMs) return "did not finish";
    return "ready " + ms(*watch.readyAtMs - start) + ": getData " + ms(std::atof(page.js("return String(probe.getData)").c_str())) +
           " for " + page.js("return String(probe.held.length)") + " characters";
}

// Sets the text from script after setup; the time of the assignment itself
// and until the next frame is painted.
std::string setByScript(PageSession& page, const std::string& sample, const std::string& setup) {
    page.js("window.sample = text; return ''", {{"text", sample}});
    iterateFor(200);
    const std::string reply = page.js(setup + R"(
        const frame = () => new Promise((done) => requestAnimationFrame(done));
        const start = performance.now();
        target.value = window.sample;
        const assigned = performance.now();
        await frame();
        await frame();
        return (assigned - start) + " " + (performance.now() - assigned);)");
    if (reply.rfind("script failed", 0) == 0) return "did not finish";
    return "assignment " + fieldOf(reply, 0) + ", then until painted " + fieldOf(reply, 1);
}

// A hidden text area filled, then shown.
std::string hiddenThenShown(PageSession& page, const std::string& sample) {
    page.js("window.sample = text; return ''", {{"text", sample}});
    iterateFor(200);
    const std::string reply = page.js(R"(
        const frame = () => new Promise((done) => requestAnimationFrame(done));
        const area = document.getElementById("json-input");
        area.style.display = "none";
        await frame();
        let start = performance.now();
        area.value = window.sample;
        await frame();
        await frame();
        const hidden = performance.now() - start;
        start = performance.now();
        area.style.display = "";
        await frame();
        await frame();
        return hidden + " " + (performance.now() - start);)");
    if (reply.rfind("script failed", 0) == 0) return "did not finish";
    return "filled while hidden " + fieldOf(reply, 0) + ", shown " + fieldOf(reply, 1);
}

// A call of ValidateJSON through the bridge, against the App alone.
std::string bridgeCall(PageSession& page, const std::string& sample) {
    // Wall and CPU time: on a busy machine the wall time is mostly waiting.
    timespec cpuStart{}, cpuEnd{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpuStart);
    const auto start = std::chrono::steady_clock::now();
    tarnwick::app::NewApp().ValidateJSON(sample);
    const double alone = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpuEnd);
    const double aloneCpu = (cpuEnd.tv_sec - cpuStart.tv_sec) * 1e3 + (cpuEnd.tv_nsec - cpuStart.tv_nsec) / 1e6;
    page.js("window.sample = text; return ''", {{"text", sample}});
    iterateFor(200);
    const std::string reply = page.js(R"(
        let start = performance.now();
        const payload = JSON.stringify([window.sample]);
        const stringify = performance.now() - start;
        start = performance.now();
        const answer = await window.app.ValidateJSON(window.sample);
        return stringify + " " + (performance.now() - start) + " " + payload.length + " " + (answer.valid ? 1 : 0);)");
    if (reply.rfind("script failed", 0) == 0) return "did not finish";
    double values[4] = {};
    std::sscanf(reply.c_str(), "%lf %lf %lf %lf", &values[0], &values[1], &values[2], &values[3]);
    return "call from the page " + ms(values[1]) + " (" + (values[3] == 1 ? "valid" : "not valid") + "), App alone " +
           ms(alone) + " (CPU " + ms(aloneCpu) + "), JSON.stringify of the arguments " + ms(values[0]);
}

const char* const kTextArea = "const target = document.getElementById('json-input');";

// A <pre> in the text area's place, showing the text, wrapped or not.
std::string preIn(const std::string& whiteSpace) {
    return R"(
        const area = document.getElementById('json-input');
        const pre = document.createElement('pre');
        pre.className = area.className;
        pre.style.whiteSpace = ')" + whiteSpace + R"(';
        pre.style.overflow = 'auto';
        area.replaceWith(pre);
        const target = { set value(text) { pre.textContent = text; } };)";
}

struct Row {
    std::string what;
    std::function<std::string(PageSession&, const std::string&)> run;
};

std::vector<Row> rows() {
    const std::string area = kTextArea;
    return {
        // The floor: two frames with nothing to show, on this machine now.
        {"nothing set (two frames)",
         [](PageSession& p, const std::string& s) { return setByScript(p, s, "const target = {};"); }},
        {"paste (real Ctrl+V)", [](PageSession& p, const std::string& s) { return realPaste(p, s, ""); }},
        {"paste, wrap=off",
         [](PageSession& p, const std::string& s) {
             return realPaste(p, s, "document.getElementById('json-input').wrap = 'off';");
         }},
        {"paste taken by the page (getData, preventDefault)", heldPaste},
        {".value from script", [=](PageSession& p, const std::string& s) { return setByScript(p, s, area); }},
        {".value, wrap=off",
         [=](PageSession& p, const std::string& s) { return setByScript(p, s, area + "target.wrap = 'off';"); }},
        {".value, spellcheck=true",
         [=](PageSession& p, const std::string& s) { return setByScript(p, s, area + "target.spellcheck = true;"); }},
        {".value, not focused",
         [=](PageSession& p, const std::string& s) { return setByScript(p, s, area + "target.blur();"); }},
        {".value, hidden text area", hiddenThenShown},
        {"<pre> textContent, white-space: pre",
         [](PageSession& p, const std::string& s) { return setByScript(p, s, preIn("pre")); }},
        {"<pre> textContent, white-space: pre-wrap",
         [](PageSession& p, const std::string& s) { return setByScript(p, s, preIn("pre-wrap")); }},
        {"bridge: ValidateJSON", bridgeCall},
    };
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: page_window_findings SAMPLE_FILE\n");
        return 2;
    }
    WindowEnvironment environment;
    if (!environment.start()) return 1;
    const auto whole = readFile(argv[1]);
    if (!whole) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    std::printf("Each row in a fresh window; a row not done within %d s did not finish and is skipped above.\n",
                kCapSeconds);
    std::set<std::string> unfinished;
    for (size_t size : {size_t(10'000), size_t(30'000), size_t(100'000), size_t(1'000'000), size_t(5'000'000),
                        size_t(20'000'000)}) {
        const std::string sample = firstRecords(*whole, size);
        std::printf("\n%.2f MB\n", sample.size() / 1e6);
        for (const Row& row : rows()) {
            std::printf("  %-48s ", row.what.c_str());
            std::fflush(stdout);
            if (unfinished.count(row.what)) {
                std::printf("skipped (did not finish at a smaller size)\n");
                continue;
            }
            auto page = PageSession::open();
            if (!page || !installFrameProbe(*page)) {
                std::printf("the window did not open\n");
                continue;
            }
            const std::string result = row.run(*page, sample);
            if (result.find("did not finish") != std::string::npos) {
                unfinished.insert(row.what);
                endWebProcesses();
            }
            std::printf("%s\n", result.c_str());
            std::fflush(stdout);
        }
    }
    return 0;
}
