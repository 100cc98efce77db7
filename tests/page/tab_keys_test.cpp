// The language tabs from the keyboard, in the real web view with real key
// presses: one stop in the Tab order, arrows, Home and End to move along the
// strip, Enter or Space to choose, and a focus ring where the focus is.
#include <gtest/gtest.h>

#include <string>

#include "page_session.h"

namespace tarnwick::page::testing {
namespace {

class TabKeys : public ::testing::Test {
protected:
    void SetUp() override {
        page_ = PageSession::open();
        ASSERT_TRUE(page_) << "the page did not start";
        page_->js("document.getElementById('json-input').value = text; return ''", {{"text", R"({"id": 1})"}});
        page_->click("#btn-generate");
        ASSERT_TRUE(page_->waitFor("document.getElementById('status-text').textContent.startsWith('Generated')"));
    }

    std::string state() { return page_->js(stateScript()); }

    // Presses the key and waits until the page shows the expected state.
    void press(const std::string& key, const std::string& expected) {
        SCOPED_TRACE("after " + key);
        page_->input().key(key);
        EXPECT_TRUE(page_->waitFor("(() => {" + stateScript() + "})() === " + jsString(expected)))
            << "expected " << expected << ", the page shows " << state();
    }

    // "<focused tab>/<chosen tab>/<first word of the code>", or what has the
    // focus when it is not a tab.
    static std::string stateScript() {
        return R"(
            const focused = document.activeElement;
            if (focused?.getAttribute("role") !== "tab") return "focus on " + (focused?.id || focused?.tagName);
            const chosen = [...document.querySelectorAll("#language-tabs [role=tab][aria-selected=true]")];
            const code = document.getElementById("code-output").textContent;
            return focused.textContent + "/" + chosen.map((tab) => tab.textContent).join("+") + "/" +
                   code.trim().split(/\s+/)[0];)";
    }

    std::unique_ptr<PageSession> page_;
};

TEST_F(TabKeys, AreOneTabStopThatArrowsMoveAlongAndEnterOrSpaceChoose) {
    EXPECT_EQ(page_->js("return document.getElementById('language-tabs').getAttribute('role')"), "tablist");
    EXPECT_EQ(page_->js("return [...document.querySelectorAll('#language-tabs > *')]"
                        ".map((tab) => tab.getAttribute('role') + ':' + tab.tabIndex).join(' ')"),
              "tab:0 tab:-1 tab:-1 tab:-1 tab:-1");

    ASSERT_TRUE(page_->focus("#json-input"));
    press("Tab", "focus on resizer");
    press("Tab", "C#/C#/#nullable");  // from the divider straight to the chosen tab
    EXPECT_EQ(page_->js("return getComputedStyle(document.activeElement).outlineStyle"), "solid")
        << "no focus ring on the focused tab";

    press("Right", "TypeScript/C#/#nullable");  // moving the focus chooses nothing
    press("Return", "TypeScript/TypeScript/export");
    press("End", "Go/TypeScript/export");
    press("space", "Go/Go/package");
    press("Right", "C#/Go/package");  // the strip wraps round at both ends
    press("Left", "Go/Go/package");
    press("Home", "C#/Go/package");
    press("Left", "Go/Go/package");
    press("Left", "Python/Go/package");
    press("Return", "Python/Python/from");

    // Leaving the strip takes one Tab whichever tab is chosen.
    press("Tab", "focus on btn-copy");
    EXPECT_EQ(page_->js("return document.querySelector('#language-tabs [aria-selected=true]').tabIndex === 0 "
                        "? 'in the Tab order' : 'not in the Tab order'"),
              "in the Tab order");
}

}  // namespace
}  // namespace tarnwick::page::testing
