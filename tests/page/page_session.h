// The real program's page in the real window, for a test: the real App behind
// the real bridge (through a CallGate), the file dialogs behind a double that
// answers what the test chose, and a person's mouse and keyboard.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/app.h"
#include "app/fake_dialogs.h"
#include "app/temp_folder.h"
#include "call_gate.h"
#include "real_input.h"
#include "window_driver.h"

namespace tarnwick::page::testing {

// The text as a JavaScript string literal, for building scripts.
std::string jsString(const std::string& text);

// What a person sees of the page, as text (see view() for the keys).
using PageView = std::map<std::string, std::string>;

class PageSession {
public:
    // Opens the window (at the program's own size, or at width x height)
    // and waits until the page has started; nullptr when the window or the
    // page does not come up.
    // The page's choices last in a scratch folder of the session's own.
    static std::unique_ptr<PageSession> open(int width = 0, int height = 0);
    // The same, with the choices kept in this settings folder, so that a
    // later session over it sees what this one saved, as the next run of
    // the program would.
    static std::unique_ptr<PageSession> openWithSettings(const std::string& settingsFolder);
    ~PageSession();

    app::testing::FakeDialogs& dialogs() { return dialogs_; }
    CallGate& calls() { return *gate_; }
    RealInput& input() { return *input_; }
    shell::testing::WindowDriver& driver() { return *driver_; }

    // Runs an async function body in the page; its string result, or
    // "script failed: ..." so that a broken script fails the comparison.
    std::string js(const std::string& body, const std::vector<std::pair<std::string, std::string>>& args = {});
    // Runs the main loop until the JavaScript expression is true (guarded).
    bool waitFor(const std::string& expression);

    // How many answers to bridge calls the page has received, and how many
    // real key releases, mouse releases and mouse moves it has seen. When a
    // wait for these returns, the page has also finished handling them, so
    // a check that nothing (else) happened can follow at once.
    int answers();
    int inputEvents();
    bool waitForAnswers(int atLeast);
    // Until every call the page made but the given number of calls still held
    // back has been answered, and the page has handled the answers.
    bool waitForEveryAnswer(int stillHeld = 0);
    bool waitForInputEvents(int atLeast);

    // A real click at the centre of the element that the selector finds.
    void click(const std::string& selector);
    // A real click into the element, then waits until it has the focus.
    bool focus(const std::string& selector);
    // Replaces a field's text by typing, one real key press at a time, each
    // waited for: a burst of key events can outrun a busy web view.
    bool retype(const std::string& selector, const std::string& text);
    // A real click at the centre of the tab whose label is given.
    void clickTab(const std::string& label);
    // The element's centre in page coordinates.
    std::pair<double, double> centreOf(const std::string& selector);

    // status: "<state>: <text>" (state from the bar's and the icon's classes,
    // "idle", "success" or "error"; both are shown when they disagree);
    // tabs: labels in order, the active one in brackets; count; code;
    // codeElements: elements inside the code element; copy, save, clear,
    // rootField: "on" or "off"; busy: "busy", "free" or the three disabled
    // flags of Generate, Validate and Load; input; inputMode: "text", or
    // "preview" while the text area shows a held sample's beginning;
    // selected: the text area's selected text; root; output: "stale" while
    // the code is dimmed and marked as the previous sample's, else "current".
    PageView view();

private:
    PageSession() = default;
    static std::unique_ptr<PageSession> openIn(int width, int height, const std::string& settingsFolder);

    std::unique_ptr<app::testing::TempFolder> scratchSettings_;
    app::App app_ = app::NewApp();
    app::testing::FakeDialogs dialogs_;
    std::shared_ptr<CallGate> gate_ = std::make_shared<CallGate>();
    std::unique_ptr<shell::testing::WindowDriver> driver_;
    std::unique_ptr<RealInput> input_;
};

}  // namespace tarnwick::page::testing
