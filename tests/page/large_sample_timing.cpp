// Times a large sample through the real window: from the click on Generate
// to the code being on screen, with the time spent in the App alone beside
// it. A measurement to read, not a test: run it under xvfb-run (see
// time_large_sample.sh).
#include <gtk/gtk.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "page_session.h"
#include "window_environment.h"

namespace {

using Clock = std::chrono::steady_clock;
using tarnwick::page::testing::PageSession;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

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

}  // namespace

int main(int argc, char** argv) {
    size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 20;
    tarnwick::page::testing::WindowEnvironment environment;
    if (!environment.start()) return 1;
    std::string sample = sampleOf(megabytes * 1000 * 1000);
    std::printf("sample: %.1f MB\n", sample.size() / 1e6);

    auto start = Clock::now();
    tarnwick::app::App app = tarnwick::app::NewApp();
    auto direct = app.GenerateModels({sample, "Customer"});
    std::printf("App.GenerateModels alone: %.2f s (%s)\n", secondsSince(start), direct.Success ? "success" : "failed");

    auto page = PageSession::open();
    if (!page) return 1;
    // Handed over once as a page variable, so that the text area's own cost
    // is measured in the page, apart from the test's way of getting it there.
    page->js("window.sample = text; return ''", {{"text", sample}});
    std::printf("filling the text area: %s s\n", page->js(R"(
        const start = performance.now();
        document.getElementById('json-input').value = window.sample;
        delete window.sample;
        await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
        return ((performance.now() - start) / 1000).toFixed(2);)").c_str());

    start = Clock::now();
    page->click("#btn-generate");
    bool rendered = page->waitFor("document.getElementById('status-text').textContent.startsWith('Generated')");
    // Two frames later the code has been painted.
    page->js("await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))); return ''");
    std::printf("click on Generate to code on screen: %.2f s (%s)\n", secondsSince(start),
                page->js("return document.getElementById('status-text').textContent").c_str());

    start = Clock::now();
    page->click("#btn-validate");
    page->waitFor("document.getElementById('status-text').textContent.startsWith('Valid JSON')");
    std::printf("click on Validate to its status: %.2f s\n", secondsSince(start));

    page.reset();
    return rendered ? 0 : 1;
}
