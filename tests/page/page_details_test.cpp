// Small things a person notices in the real window: the preview's first line
// read whole in a narrow window, model counts with their thousands grouped,
// and Ctrl+A outside a text field leaving the page's own labels unselected.
#include <gtest/gtest.h>

#include <string>

#include "clipboard.h"
#include "page_session.h"

namespace tarnwick::page::testing {
namespace {

bool waitForStatus(PageSession& page, const std::string& prefix) {
    return page.waitFor("document.getElementById('status-text').textContent.startsWith(" + jsString(prefix) + ")");
}

// An object of this many members, each an object of a type of its own.
std::string manyModels(int members) {
    std::string sample = "{";
    for (int i = 0; i < members; ++i) sample += (i ? ", \"m" : "\"m") + std::to_string(i) + "\": {\"v\": 1}";
    return sample + "}";
}

TEST(PageDetails, ThePreviewsFirstLineWrapsInANarrowWindow) {
    auto page = PageSession::open(640, 600);
    ASSERT_TRUE(page) << "the page did not start";
    page->js("window.tarnwickLargeSampleBytes = 100; return ''");
    writeClipboard(GTK_WIDGET(page->driver().view()), "[" + std::string(200, ' ') + "{}]");
    ASSERT_TRUE(page->focus("#json-input"));
    page->input().key("v", /*withCtrl=*/true);
    ASSERT_TRUE(page->waitFor("document.getElementById('json-input').classList.contains('preview')"));
    // The first line is wider than the text area, and still nothing of it
    // lies beyond the text area's right edge.
    EXPECT_EQ(page->js(R"(
        const area = document.getElementById("json-input");
        const probe = document.createElement("span");
        probe.style.font = getComputedStyle(area).font;
        probe.style.whiteSpace = "pre";
        probe.textContent = area.value.split("\n")[0];
        document.body.append(probe);
        const lineWidth = probe.getBoundingClientRect().width;
        probe.remove();
        if (lineWidth <= area.clientWidth) return `the line fits anyway (${lineWidth} px)`;
        return area.scrollWidth <= area.clientWidth ? "whole" : `cut: ${area.scrollWidth} px in ${area.clientWidth}`;)"),
              "whole");
    // Leaving the preview puts the long lines of a sample back on one line each.
    page->click("#btn-clear");
    ASSERT_TRUE(waitForStatus(*page, "Input cleared"));
    EXPECT_EQ(page->js("return document.getElementById('json-input').wrap"), "off");
}

TEST(PageDetails, ModelCountsGroupTheirThousands) {
    auto page = PageSession::open();
    ASSERT_TRUE(page) << "the page did not start";
    page->js("document.getElementById('json-input').value = text; return ''", {{"text", manyModels(1233)}});
    page->click("#btn-generate");
    ASSERT_TRUE(waitForStatus(*page, "Generated"));
    EXPECT_EQ(page->view()["status"], "success: Generated 5 language outputs \u2014 1,234 models.");
    EXPECT_EQ(page->view()["count"], "1,234 models");
    page->click("#btn-validate");
    ASSERT_TRUE(waitForStatus(*page, "Valid JSON"));
    EXPECT_EQ(page->view()["status"], "success: Valid JSON \u2014 1,234 models detected.");
}

struct SelectAllRow {
    const char* name;
    const char* clicked;  // where the person clicks before Ctrl+A
    const char* selects;  // "nothing", "the code" or "the field"
};

class SelectAll : public ::testing::TestWithParam<SelectAllRow> {};

TEST_P(SelectAll, OutsideAFieldSelectsNoneOfThePagesLabels) {
    const SelectAllRow& row = GetParam();
    auto page = PageSession::open();
    ASSERT_TRUE(page) << "the page did not start";
    const std::string sample = R"({"id": 1, "name": "Ada"})";
    page->js("document.getElementById('json-input').value = text; return ''", {{"text", sample}});
    page->click("#btn-generate");
    ASSERT_TRUE(waitForStatus(*page, "Generated"));
    page->click(row.clicked);
    const int events = page->inputEvents();
    page->input().key("a", /*withCtrl=*/true);
    ASSERT_TRUE(page->waitForInputEvents(events + 1));
    const char* const selectedJs = R"(
        const area = document.getElementById("json-input");
        if (document.activeElement === area) return "field: " + area.value.slice(area.selectionStart, area.selectionEnd);
        return "page: " + window.getSelection().toString();)";
    const std::string selects = row.selects;
    std::string expected = "page: ";
    if (selects == "the code") expected += page->view()["code"];
    if (selects == "the field") expected = "field: " + sample;
    page->waitFor("(() => {" + std::string(selectedJs) + "})() === " + jsString(expected));
    EXPECT_EQ(page->js(selectedJs), expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, SelectAll,
                         ::testing::Values(SelectAllRow{"AButton", "#btn-copy", "nothing"},
                                           SelectAllRow{"ATab", "#language-tabs .tab", "nothing"},
                                           SelectAllRow{"TheStatusBar", "#status-text", "nothing"},
                                           SelectAllRow{"TheCode", "#code-output", "the code"},
                                           SelectAllRow{"TheTextArea", "#json-input", "the field"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarnwick::page::testing
