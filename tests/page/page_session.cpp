/*
 * Runs the page in a real window, works it with real pointer and key input, and reads its state
 * back by running scripts in it. Opening a session loads the window, waits until keyboard input
 * can reach the page, and then installs counters of bridge calls, answers and input events. The
 * wait methods poll those counters or another page expression while the main loop keeps turning,
 * so a test acts first and then waits for the effect. Failures come back as null, false or a text
 * in place of the expected result.
 */
#include "page_session.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "schema/jsonvalue.h"

namespace tarnwick::page::testing {
namespace {

using shell::testing::iterateFor;
using shell::testing::iterateUntil;

// Every value is a string, which lets view() copy them without looking at types. Indicators that
// should agree are merged, and a disagreement stays visible: a green bar with a neutral icon gives
// "success/idle: ...", and three buttons of which only the middle one is enabled give "101" rather
// than "busy" or "free".
const char* const kViewScript = R"(
    const $ = (id) => document.getElementById(id);
    const bar = document.querySelector(".status-bar");
    const barState = bar.classList.contains("success-state") ? "success"
        : bar.classList.contains("error-state") ? "error" : "idle";
    const icon = $("status-icon");
    const iconState = icon.classList.contains("success") ? "success"
        : icon.classList.contains("error") ? "error" : "idle";
    const busyFlags = ["btn-generate", "btn-validate", "btn-load"].map((id) => $(id).disabled ? "1" : "0").join("");
    return JSON.stringify({
        status: (barState === iconState ? barState : barState + "/" + iconState) + ": " + $("status-text").textContent,
        tabs: [...$("language-tabs").children]
            .map((tab) => tab.classList.contains("active") ? "[" + tab.textContent + "]" : tab.textContent).join(" "),
        count: $("model-count").textContent,
        code: $("code-output").textContent,
        codeElements: String($("code-output").childElementCount),
        copy: $("btn-copy").disabled ? "off" : "on",
        save: $("btn-save").disabled ? "off" : "on",
        busy: busyFlags === "111" ? "busy" : busyFlags === "000" ? "free" : busyFlags,
        clear: $("btn-clear").disabled ? "off" : "on",
        rootField: $("root-name").disabled ? "off" : "on",
        input: $("json-input").value,
        inputMode: $("json-input").classList.contains("preview") ? "preview" : "text",
        selected: $("json-input").value.slice($("json-input").selectionStart, $("json-input").selectionEnd),
        root: $("root-name").value,
        output: $("pane-output").classList.contains("stale") && !$("output-note").hidden &&
            Number(getComputedStyle($("code-panel")).opacity) < 1 ? "stale" : "current",
    });)";

}  // namespace

// Makes a double-quoted script literal for splicing into an expression, so a"b becomes "a\"b".
// Quote, backslash and newline are escaped; other bytes are copied as they are.
std::string jsString(const std::string& text) {
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') quoted += '\\';
        if (c == '\n') {
            quoted += "\\n";
            continue;
        }
        quoted += c;
    }
    return quoted + "\"";
}


std::unique_ptr<PageSession> PageSession::open(int width, int height) {
    auto scratch = std::make_unique<app::testing::TempFolder>();
    std::unique_ptr<PageSession> session = openIn(width, height, scratch->text());
    // The session takes over the folder, so it lasts as long as the window that uses it. If
    // opening failed, the folder goes when this function returns.
    if (session) session->scratchSettings_ = std::move(scratch);
    return session;
}

std::unique_ptr<PageSession> PageSession::openWithSettings(const std::string& settingsFolder) {
    // Zero for width and height keeps the program's own window size.
    return openIn(0, 0, settingsFolder);
}

std::unique_ptr<PageSession> PageSession::openIn(int width, int height, const std::string& settingsFolder) {
    std::unique_ptr<PageSession> session(new PageSession());
    // The startup handler captures this raw pointer. It stays valid when the unique_ptr is
    // returned, because only the pointer moves and not the session.
    PageSession* self = session.get();
    self->app_.useSettingsFolder(settingsFolder);
    shell::Settings settings = shell::testing::programSettings(self->app_);
    if (width > 0) settings.Width = width;
    if (height > 0) settings.Height = height;
    // The dialogs are the test's; the clipboard is the window's own, which
    // the tests fill for real.
    settings.OnStartup = [self](shell::Context* window) {
        self->dialogs_.realWindow = window;
        self->app_.startup(&self->dialogs_);
    };
    // The wrapping must come before the window is loaded from these settings, so that the page's
    // calls pass through the gate.
    settings.Bound = self->gate_->wrap(settings.Bound);
    self->driver_ = shell::testing::WindowDriver::loaded(settings);
    if (!self->driver_) return nullptr;

    GtkWidget* view = GTK_WIDGET(self->driver_->view());
    self->input_ = std::make_unique<RealInput>(view);
    if (!self->input_->available()) {
        std::fprintf(stderr, "the display has no XTEST extension for real input\n");
        return nullptr;
    }
    // The window must be on screen, with the pointer over it, before real
    // key presses can reach it: without a window manager the keyboard
    // follows the pointer.
    if (!iterateUntil([view] { return gtk_widget_get_mapped(view) && gtk_widget_get_width(view) > 0; })) return nullptr;
    gtk_widget_grab_focus(view);
    // Near the bottom edge, halfway across: a view of 800 by 600 puts the pointer at (400, 596).
    self->input_->moveTo(gtk_widget_get_width(view) / 2.0, gtk_widget_get_height(view) - 4.0);
    iterateFor(50);
    if (!self->waitFor("document.activeElement === document.getElementById('json-input')")) return nullptr;
    // Sequence numbers for the tests to wait on, rather than a fixed time,
    // before they check that something did not happen. An answer is counted
    // before the page's own handling of it, which finishes in the same task.
    if (self->js(R"(
        window.testCalls = 0;
        window.testAnswers = 0;
        // Kept referenced: the engine may otherwise collect a handler's
        // script object, and the next lookup (the bridge's, at each call)
        // then finds a fresh one without the counting postMessage.
        window.testChannels = [];
        for (const name of Object.keys(window.app)) {
          const channel = window.webkit.messageHandlers[name];
          window.testChannels.push(channel);
          const post = channel.postMessage.bind(channel);
          channel.postMessage = (payload) => {
            window.testCalls++;
            return post(payload).finally(() => { window.testAnswers++; });
          };
        }
        window.testInputEvents = 0;
        for (const type of ["keyup", "mouseup", "mousemove"]) {
          window.addEventListener(type, () => { window.testInputEvents++; }, true);
        }
        return "counting";)") != "counting") {
        // A script that throws makes js() return a "script failed" text, so only a run that
        // reached its last line passes.
        return nullptr;
    }
    return session;
}

// Also runs when openIn gives up early, so the driver may still be null here.
PageSession::~PageSession() {
    // A held call must go before the window waits for its calls to end.
    gate_->release();
    // Done by hand so that the window ends while the members its startup handler refers to, such
    // as app_ and dialogs_, still exist.
    driver_.reset();
}

// The entries of args are visible to the body as variables under their names, which spares the
// caller any quoting. An error is returned as text, so it simply fails to match what the caller
// compares with.
std::string PageSession::js(const std::string& body, const std::vector<std::pair<std::string, std::string>>& args) {
    Result<std::string> result = driver_->run(body, args);
    return result.ok() ? result.value() : "script failed: " + result.error().text();
}

// A failed script reads as 0, since atoi finds no digits at the start of its text.
int PageSession::answers() { return std::atoi(js("return String(window.testAnswers)").c_str()); }

int PageSession::inputEvents() { return std::atoi(js("return String(window.testInputEvents)").c_str()); }

bool PageSession::waitForAnswers(int atLeast) { return waitFor("window.testAnswers >= " + std::to_string(atLeast)); }

// With five calls made and one held by the gate, this waits for exactly four answers. It is true
// at once when nothing has been called yet, so the action under test must have reached the bridge
// first.
bool PageSession::waitForEveryAnswer(int stillHeld) {
    return waitFor("window.testAnswers === window.testCalls - " + std::to_string(stillHeld));
}

bool PageSession::waitForInputEvents(int atLeast) {
    return waitFor("window.testInputEvents >= " + std::to_string(atLeast));
}

// Takes a single expression without a semicolon, as it is placed inside Boolean(). One that
// throws, for instance because an element does not exist yet, counts as not true and is tried
// again until the deadline.
bool PageSession::waitFor(const std::string& expression) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        if (js("return String(Boolean(" + expression + "))") == "true") return true;
        // Turns the main loop between polls, so the window can go on working.
        iterateFor(10);
    }
    return false;
}

std::pair<double, double> PageSession::centreOf(const std::string& selector) {
    std::string at = js(R"(
        const box = document.querySelector(selector).getBoundingClientRect();
        return (box.left + box.width / 2) + " " + (box.top + box.height / 2);)",
                        {{"selector", selector}});
    // These stay at -1 when no element matches, because the error text holds no numbers to scan.
    double x = -1, y = -1;
    std::sscanf(at.c_str(), "%lf %lf", &x, &y);
    return {x, y};
}

void PageSession::click(const std::string& selector) {
    auto [x, y] = centreOf(selector);
    input_->click(x, y);
}

// The click is real input that the page handles later, hence the wait before any key is sent.
bool PageSession::focus(const std::string& selector) {
    click(selector);
    return waitFor("document.activeElement === document.querySelector(" + jsString(selector) + ")");
}

bool PageSession::retype(const std::string& selector, const std::string& text) {
    if (!focus(selector)) return false;
    const std::string field = "document.querySelector(" + jsString(selector) + ")";
    input_->key("a", true);  // selects what is there, so that typing replaces it
    // Typing before the selection covers the whole field would add to the old text instead of
    // replacing it.
    if (!waitFor(field + ".selectionStart === 0 && " + field + ".selectionEnd === " + field + ".value.length")) {
        return false;
    }
    // Each key must show up before the next is sent: for "ab" the field has to read "a", then
    // "ab". Text goes one byte at a time, so it should be plain ASCII.
    for (size_t typed = 1; typed <= text.size(); ++typed) {
        input_->type(text.substr(typed - 1, 1));
        if (!waitFor(field + ".value === " + jsString(text.substr(0, typed)))) return false;
    }
    return true;
}

void PageSession::clickTab(const std::string& label) {
    // nth-child counts from 1, hence the added one. An unknown label gives 0, which matches no
    // element.
    std::string index = js(R"(
        const tabs = [...document.querySelectorAll("#language-tabs .tab")];
        return String(tabs.findIndex((tab) => tab.textContent === label) + 1);)",
                           {{"label", label}});
    click("#language-tabs .tab:nth-child(" + index + ")");
}

PageView PageSession::view() {
    std::string json = js(kViewScript);
    Result<schema::DecodedDocument> doc = schema::decodeJSON(json);
    // The raw text goes into the view, so a failed comparison in a test shows what went wrong.
    if (!doc.ok()) return {{"error", json}};
    PageView view;
    const schema::DecodedValue& object = doc->values[doc->root];
    // Keys and items run in parallel, and each item is an index into doc->values, not the value
    // itself.
    for (size_t i = 0; i < object.keys.size(); ++i) view[object.keys[i]] = doc->values[object.items[i]].text;
    return view;
}

}  // namespace tarnwick::page::testing
