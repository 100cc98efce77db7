// After a reading error, the text area selects the offending character and
// brings it into view, for Generate and Validate alike, in the real web view.
// The character's place itself is checked case by case in the App's tests;
// here the rows check that the page selects what the App found and scrolls.
#include <gtest/gtest.h>

#include <string>

#include "page_session.h"

namespace tarnwick::page::testing {
namespace {

struct Row {
    const char* name;
    std::string sample;
    const char* button;
    std::string selected;  // the selected text; empty for a caret
    int line;              // the selection's line, counted from 1 (lines are short)
};

std::string manyLines(int count, const std::string& last) {
    std::string text = "[\n";
    for (int i = 1; i < count; ++i) text += "  {\"id\": " + std::to_string(i) + "},\n";
    return text + last;
}

std::string minified(int records, const std::string& last) {
    std::string text = "[";
    for (int i = 0; i < records; ++i) text += R"({"id":)" + std::to_string(i) + R"(,"name":"caf)" "\u00e9" R"("},)";
    return text + last;
}

class ErrorSelection : public ::testing::TestWithParam<Row> {};

TEST_P(ErrorSelection, SelectsTheOffendingCharacterAndScrollsToIt) {
    const Row& row = GetParam();
    auto page = PageSession::open();
    ASSERT_TRUE(page) << "the page did not start";
    page->js("document.getElementById('json-input').value = text; return ''", {{"text", row.sample}});
    page->click(row.button);
    ASSERT_TRUE(page->waitFor("document.getElementById('status-text').textContent.startsWith('Invalid JSON')"));
    const std::string selectedJs =
        "const a = document.getElementById('json-input'); return a.value.slice(a.selectionStart, a.selectionEnd)";
    EXPECT_EQ(page->js(selectedJs), row.selected);
    EXPECT_EQ(page->js("return document.activeElement.id"), "json-input");
    // The selection is on screen: its line lies within the scrolled box, or,
    // for one long line, the box has scrolled towards it.
    const std::string visible = page->js(R"(
        const a = document.getElementById('json-input');
        if (Number(line) === 1) return a.scrollTop > 0 || a.scrollLeft > 0 ? "scrolled" : "not scrolled";
        // Short lines do not wrap, so the engine's own line height is the
        // text's height over its lines (the computed one may be fractional).
        const style = getComputedStyle(a);
        const padding = parseFloat(style.paddingTop);
        const height = (a.scrollHeight - padding - parseFloat(style.paddingBottom)) / a.value.split("\n").length;
        const top = padding + (Number(line) - 1) * height;
        const seen = top >= a.scrollTop && top + height <= a.scrollTop + a.clientHeight;
        return seen ? "scrolled" : `line at ${top}, box ${a.scrollTop}..${a.scrollTop + a.clientHeight}`;)",
                                         {{"line", std::to_string(row.line)}});
    EXPECT_EQ(visible, "scrolled");
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ErrorSelection,
    ::testing::Values(
        Row{"Generate_MultiLine", manyLines(300, "  {\"id\": x}\n]"), "#btn-generate", "x", 301},
        Row{"Validate_MinifiedWithMultibyteBefore", minified(3000, R"({"id":*}])"), "#btn-validate", "*", 1},
        Row{"Generate_EndOfInput", manyLines(200, "  {\"id\": 200}"), "#btn-generate", "", 201},
        Row{"Validate_TabBefore", manyLines(120, "\t{\"id\":\t1,\t}\n]"), "#btn-validate", "}", 121}),
    [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarnwick::page::testing
