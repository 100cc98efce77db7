// The page's geometry and styling as the real web view lays it out: the pane
// split, the divider's limits under a real mouse drag, what the pointer does
// to enabled and disabled buttons, and what scrolls.
#include <gtest/gtest.h>

#include <string>

#include "page_session.h"

namespace tarnwick::page::testing {
namespace {


class PageLayout : public ::testing::Test {
protected:
    void SetUp() override {
        page_ = PageSession::open();
        ASSERT_TRUE(page_) << "the page did not start";
    }

    double number(const std::string& body) { return std::stod(page_->js("return String(" + body + ")")); }
    std::string computed(const std::string& selector, const std::string& property) {
        return page_->js("return getComputedStyle(document.querySelector(selector))[property]",
                         {{"selector", selector}, {"property", property}});
    }
    double width(const std::string& selector) {
        return number("document.querySelector('" + selector + "').getBoundingClientRect().width");
    }
    void generate(const std::string& sample) {
        page_->js("document.getElementById('json-input').value = text; return ''", {{"text", sample}});
        page_->click("#btn-generate");
        ASSERT_TRUE(page_->waitFor("document.getElementById('status-text').textContent.startsWith('Generated')"));
    }

    std::unique_ptr<PageSession> page_;
};

TEST_F(PageLayout, StartsWithTheInputPaneAt45PercentAndTheHeadersAsDescribed) {
    double row = width(".panes");
    EXPECT_EQ(row, 1280);
    EXPECT_NEAR(width("#pane-input"), row * 0.45, 0.5);
    EXPECT_EQ(width("#resizer"), 5);
    EXPECT_NEAR(width("#pane-output"), row * 0.55 - 5, 0.5);
    EXPECT_EQ(computed("#pane-input .pane-header", "textTransform"), "uppercase");
    EXPECT_EQ(computed(".pane-header-output", "textTransform"), "none");
    // The grey dot beside "Ready.", and the dimmed Copy and Save.
    EXPECT_EQ(computed("#status-icon", "backgroundColor"), "rgb(139, 147, 167)");
    EXPECT_EQ(computed("#btn-copy", "opacity"), "0.45");
    EXPECT_EQ(computed("#btn-save", "opacity"), "0.45");
    EXPECT_EQ(computed("#btn-copy", "cursor"), "not-allowed");
}

TEST_F(PageLayout, TheStatusColoursFollowTheState) {
    generate(R"({"id": 1})");
    EXPECT_EQ(computed(".status-bar", "color"), "rgb(76, 175, 125)");
    EXPECT_EQ(computed("#status-icon", "backgroundColor"), "rgb(76, 175, 125)");
    page_->click("#btn-clear");
    page_->click("#btn-validate");
    ASSERT_TRUE(page_->waitFor("document.getElementById('status-text').textContent.startsWith('Enter')"));
    EXPECT_EQ(computed(".status-bar", "color"), "rgb(229, 99, 111)");
    EXPECT_EQ(computed("#status-icon", "backgroundColor"), "rgb(229, 99, 111)");
}

TEST_F(PageLayout, OnlyAnEnabledButtonChangesUnderThePointer) {
    auto [copyX, copyY] = page_->centreOf("#btn-copy");
    page_->input().moveTo(copyX, copyY);
    ASSERT_TRUE(page_->waitFor("document.querySelector('#btn-copy:hover') !== null")) << "Copy is not hovered";
    // Had a colour started to change, its transition would be running now.
    EXPECT_EQ(page_->js("return String(document.getAnimations().length)"), "0");
    EXPECT_EQ(computed("#btn-copy", "backgroundColor"), "rgb(24, 28, 36)");
    EXPECT_EQ(computed("#btn-copy", "borderTopColor"), "rgb(58, 65, 81)");

    auto [validateX, validateY] = page_->centreOf("#btn-validate");
    page_->input().moveTo(validateX, validateY);
    EXPECT_TRUE(page_->waitFor("getComputedStyle(document.getElementById('btn-validate')).backgroundColor === "
                               "'rgb(38, 44, 56)' && getComputedStyle(document.getElementById('btn-validate'))"
                               ".borderTopColor === 'rgb(91, 140, 255)'"))
        << computed("#btn-validate", "backgroundColor") << " " << computed("#btn-validate", "borderTopColor");
}

TEST_F(PageLayout, LongCodeScrollsInsideTheCodeViewAndThePageNeverScrolls) {
    const std::string longName = "a_member_name_long_enough_to_run_past_the_right_edge_of_the_code_view_";
    std::string sample = "[";
    for (int i = 0; i < 150; ++i) sample += (i > 0 ? ", {\"" : "{\"") + longName + std::to_string(i) + "\": 1}";
    generate(sample + "]");
    EXPECT_GT(number("document.querySelector('.code-view').scrollWidth"),
              number("document.querySelector('.code-view').clientWidth"));
    EXPECT_GT(number("document.querySelector('.code-view').scrollHeight"),
              number("document.querySelector('.code-view').clientHeight"));
    EXPECT_EQ(number("document.scrollingElement.scrollHeight"), number("document.scrollingElement.clientHeight"));
    EXPECT_EQ(number("document.scrollingElement.scrollWidth"), number("document.scrollingElement.clientWidth"));
    // The text area scrolls too, and its long content does not widen its pane.
    EXPECT_NEAR(width("#pane-input"), 1280 * 0.45, 0.5);
}

TEST_F(PageLayout, TheDividerFollowsARealDragWithin240PixelsOfEitherEdge) {
    auto [x, y] = page_->centreOf("#resizer");
    double row = width(".panes");
    page_->input().moveTo(x, y);
    page_->input().press();
    ASSERT_TRUE(page_->waitFor("document.getElementById('resizer').classList.contains('active')"));
    EXPECT_EQ(page_->js("return document.body.style.userSelect || document.body.style.webkitUserSelect"), "none");

    struct Drag {
        double to;
        double width;
    };
    for (Drag drag : {Drag{50, 240}, Drag{700, 700}, Drag{row - 30, row - 240}, Drag{239, 240}, Drag{241, 241}}) {
        page_->input().moveTo(drag.to, y);
        EXPECT_TRUE(page_->waitFor("document.getElementById('pane-input').getBoundingClientRect().width === " +
                                   std::to_string(int(drag.width))))
            << "dragged to " << drag.to << ", the input pane is " << width("#pane-input") << " wide";
        EXPECT_EQ(page_->js("return document.getElementById('pane-input').style.flex"),
                  "0 0 " + std::to_string(int(drag.width)) + "px");
    }

    page_->input().release();
    ASSERT_TRUE(page_->waitFor("!document.getElementById('resizer').classList.contains('active')"));
    EXPECT_EQ(page_->js("return document.body.style.userSelect + document.body.style.webkitUserSelect"), "");
    // Once released, the pointer no longer moves the divider.
    int events = page_->inputEvents();
    page_->input().moveTo(600, y);
    ASSERT_TRUE(page_->waitForInputEvents(events + 1)) << "the page saw no pointer move";
    EXPECT_EQ(width("#pane-input"), 241);
}

}  // namespace
}  // namespace tarnwick::page::testing
