// What assistive technology and keyboard users get from the page, in the
// real window: the text area's label, the status line as a live region, a
// divider that the keys move, and a focus ring on the text area that can be
// seen.
#include <gtest/gtest.h>

#include <string>

#include "page_session.h"

namespace tarnwick::page::testing {
namespace {

using shell::testing::iterateUntil;

class Accessibility : public ::testing::Test {
protected:
    void SetUp() override {
        page_ = PageSession::open();
        ASSERT_TRUE(page_) << "the page did not start";
    }
    double number(const std::string& expression) { return std::stod(page_->js("return String(" + expression + ")")); }
    std::unique_ptr<PageSession> page_;
};

TEST_F(Accessibility, TheTextAreaIsLabelledAndTheStatusLineIsALiveRegion) {
    EXPECT_EQ(page_->js(R"(
        const area = document.getElementById('json-input');
        const ids = (area.getAttribute('aria-labelledby') ?? '').split(' ').filter(Boolean);
        return ids.map((id) => document.getElementById(id)?.textContent ?? '(' + id + ' missing)').join(' ') ||
               area.getAttribute('aria-label') || '(no label)';)"),
              "JSON Input");
    // The live region holds the status text itself, so that each new status
    // is announced, whole.
    EXPECT_EQ(page_->js(R"(
        const text = document.getElementById('status-text');
        const region = text.closest('[aria-live], [role=status], [role=alert]');
        if (!region) return '(no live region)';
        return [region.getAttribute('role'), region.getAttribute('aria-live') ?? 'polite',
                region.getAttribute('aria-atomic')].join(' ');)"),
              "status polite true");
}

// Tab reaches the divider after the text area; the arrows move it (Shift
// for longer steps), Home and End to its limits, and its value follows.
TEST_F(Accessibility, TheDividerMovesWithTheKeys) {
    // The text area has the focus from the start.
    page_->input().key("Tab");
    ASSERT_TRUE(page_->waitFor("document.activeElement === document.getElementById('resizer')"))
        << "the focus is on " << page_->js("return document.activeElement.id || document.activeElement.tagName");
    EXPECT_EQ(page_->js("return document.activeElement.getAttribute('role') + ' ' + "
                        "document.activeElement.getAttribute('aria-orientation')"),
              "separator vertical");

    const std::string width = "Math.round(document.getElementById('pane-input').getBoundingClientRect().width)";
    const double row = number("document.querySelector('.panes').getBoundingClientRect().width");
    const double start = number(width);
    const struct {
        const char* key;
        bool shift;
        double expected;
    } moves[] = {
        {"Right", false, start + 16}, {"Right", true, start + 96}, {"Left", false, start + 80},
        {"Home", false, 240},         {"Left", false, 240},        {"End", false, row - 240},
        {"Right", true, row - 240},   {"Left", true, row - 320},
    };
    for (const auto& move : moves) {
        SCOPED_TRACE(std::string(move.shift ? "Shift+" : "") + move.key);
        page_->input().key(move.key, false, move.shift);
        EXPECT_TRUE(page_->waitFor(width + " === " + std::to_string(int(move.expected)))) << "at " << number(width);
        EXPECT_EQ(number("document.getElementById('resizer').getAttribute('aria-valuenow')"), move.expected);
    }
    EXPECT_EQ(page_->js("const r = document.getElementById('resizer');"
                        "return r.getAttribute('aria-valuemin') + '-' + r.getAttribute('aria-valuemax')"),
              "240-" + std::to_string(int(row - 240)));
}

TEST_F(Accessibility, TheTextAreaShowsAFocusRingOfAtLeastTwoPixels) {
    ASSERT_TRUE(page_->focus("#json-input"));
    const std::string style = "getComputedStyle(document.getElementById('json-input'))";
    EXPECT_EQ(page_->js("return " + style + ".outlineStyle"), "solid");
    EXPECT_GE(number("parseFloat(" + style + ".outlineWidth)"), 2);
    // Drawn inside the edge, where the pane does not clip it.
    EXPECT_LE(number("parseFloat(" + style + ".outlineOffset)"), -2);
}

}  // namespace
}  // namespace tarnwick::page::testing
