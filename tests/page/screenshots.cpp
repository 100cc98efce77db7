// Takes pictures of the page in the real window, as a person would see it:
// at start, after a generation, with the previous sample's code and with a
// file dragged over it, after a parse error, and at the smallest window size. Run it under xvfb-run with the folder for the PNG files (see
// scripts/screenshots.sh).
#include <gtk/gtk.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "page_session.h"
#include "window_environment.h"

namespace {

using tarnwick::page::testing::PageSession;
using tarnwick::shell::testing::iterateFor;
using tarnwick::shell::testing::iterateUntil;

const char* const kSample = R"({
  "orderId": 1042,
  "placedAt": "2024-03-01T10:15:00Z",
  "customer": {
    "id": 7,
    "name": "Ann Example",
    "email": "ann@example.com"
  },
  "items": [
    {"sku": "A-1", "quantity": 2, "price": 9.5},
    {"sku": "B-7", "quantity": 1, "price": 24.0, "giftWrap": true}
  ],
  "notes": null
})";

// Eleven types, for a model count of two digits.
const char* const kTenParts = R"({"engine": {"id": 1}, "wheel": {"id": 1}, "door": {"id": 1}, "seat": {"id": 1},
  "mirror": {"id": 1}, "light": {"id": 1}, "brake": {"id": 1}, "pedal": {"id": 1}, "radio": {"id": 1},
  "trunk": {"id": 1}})";

// The same order with the comma after "placedAt" missing.
const char* const kBroken = R"({
  "orderId": 1042,
  "placedAt": "2024-03-01T10:15:00Z"
  "customer": {"id": 7}
})";

struct Snapshot {
    bool done = false;
    std::string error;
};

void snapshotTaken(GObject* view, GAsyncResult* result, gpointer data) {
    auto* pending = static_cast<std::pair<std::shared_ptr<Snapshot>, std::string>*>(data);
    GError* error = nullptr;
    GdkTexture* texture = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(view), result, &error);
    if (texture == nullptr) {
        pending->first->error = error->message;
        g_error_free(error);
    } else {
        if (!gdk_texture_save_to_png(texture, pending->second.c_str())) pending->first->error = "could not write";
        g_object_unref(texture);
    }
    pending->first->done = true;
    delete pending;
}

bool saveScreenshot(PageSession& page, const std::string& path) {
    // Let transitions and the caret settle, and the last frame be painted.
    iterateFor(400);
    page.js("await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))); return ''");
    auto snapshot = std::make_shared<Snapshot>();
    auto* pending = new std::pair<std::shared_ptr<Snapshot>, std::string>(snapshot, path);
    webkit_web_view_get_snapshot(page.driver().view(), WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE,
                                 nullptr, snapshotTaken, pending);
    if (!iterateUntil([&] { return snapshot->done; }) || !snapshot->error.empty()) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), snapshot->error.empty() ? "no snapshot" : snapshot->error.c_str());
        return false;
    }
    std::printf("%s\n", path.c_str());
    return true;
}

bool generateFrom(PageSession& page, const char* sample, const char* expectedStatus) {
    page.js("document.getElementById('json-input').value = text; return ''", {{"text", sample}});
    page.click("#btn-generate");
    return page.waitFor(std::string("document.getElementById('status-text').textContent.startsWith('") +
                        expectedStatus + "')");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: page_screenshots FOLDER\n");
        return 2;
    }
    std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    tarnwick::page::testing::WindowEnvironment environment;
    if (!environment.start()) return 1;

    auto page = PageSession::open();
    if (!page) return 1;
    bool ok = saveScreenshot(*page, (folder / "start.png").string());
    ok &= generateFrom(*page, kSample, "Generated");
    ok &= saveScreenshot(*page, (folder / "generated.png").string());
    page->clickTab("Kotlin");
    auto [x, y] = page->centreOf("#btn-validate");
    page->input().moveTo(x, y);  // shows a button under the pointer too
    ok &= saveScreenshot(*page, (folder / "generated-kotlin.png").string());
    // The code of the previous sample once the text has changed, and the
    // highlight of a file dragged over the window.
    ok &= page->focus("#json-input");
    page->input().key("End", true);
    page->input().type(" ");
    ok &= page->waitFor("document.getElementById('pane-output').classList.contains('stale')");
    ok &= saveScreenshot(*page, (folder / "stale.png").string());
    page->js("document.getElementById('app').classList.add('file-drag'); return ''");
    ok &= saveScreenshot(*page, (folder / "drop-highlight.png").string());
    page->js("document.getElementById('app').classList.remove('file-drag'); return ''");
    ok &= generateFrom(*page, kBroken, "Invalid JSON");
    ok &= saveScreenshot(*page, (folder / "error.png").string());
    // The Options menu open, with Recommended chosen and a namespace typed.
    page->click("#btn-options");
    ok &= page->waitFor("!document.getElementById('options-list').hidden");
    page->click("#opt-recommended");
    ok &= page->retype("#opt-namespace", "Acme.Models");
    ok &= saveScreenshot(*page, (folder / "options.png").string());
    page.reset();  // the window goes before its environment

    // The smallest window, with a longer root name and a focus ring on Copy.
    page = PageSession::open(860, 560);
    if (!page) return 1;
    page->js("document.getElementById('root-name').value = 'users response'; return ''");
    ok &= generateFrom(*page, kTenParts, "Generated");
    page->clickTab("Python");
    ok &= page->focus("#json-input");
    page->input().key("Tab");  // to the divider
    page->input().key("Tab");  // to the chosen tab
    page->input().key("Tab");  // to Copy
    ok &= page->waitFor("document.activeElement === document.getElementById('btn-copy')");
    ok &= saveScreenshot(*page, (folder / "smallest.png").string());
    page->js("document.getElementById('json-input').value += ' '; return ''");
    ok &= saveScreenshot(*page, (folder / "smallest-stale.png").string());
    page.reset();
    return ok ? 0 : 1;
}
