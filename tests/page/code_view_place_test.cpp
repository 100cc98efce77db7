// Where the code view and the text area stand as a person moves around: a
// new root name brings the root's declaration into view, in every language;
// each language keeps its own place; a loaded file opens at its top.
#include <gtest/gtest.h>

#include <string>

#include "app/temp_folder.h"
#include "page_session.h"
#include "shell/gtk/file_drop.h"

namespace tarnwick::page::testing {
namespace {

// Member types, which every language declares before the root: thousands
// of lines for four hundred, shown whole; for 1525, code in blocks, with
// each root's declaration amid a block.
std::string wideSample(int members = 400) {
    std::string sample = "{";
    for (int i = 0; i < members; ++i) {
        const std::string n = std::to_string(1000 + i);
        sample += std::string(i > 0 ? ", " : "") + "\"m" + n + "\": {\"v" + n + "\": " + n + "}";
    }
    return sample + "}";
}

const std::string kStatus = "document.getElementById('status-text').textContent";

// "shown" when the first line that declares the type lies wholly inside the
// code view, as the engine lays it out; otherwise where it is.
std::string declarationShown(PageSession& page, const std::string& type) {
    return page.js(R"(
        const panel = document.getElementById("code-panel");
        const output = document.getElementById("code-output");
        const found = new RegExp("\\b(class|interface|struct|type) " + type + "\\b").exec(output.textContent);
        if (!found) return "not declared";
        const walker = document.createTreeWalker(output, NodeFilter.SHOW_TEXT);
        let offset = found.index;
        let node = walker.nextNode();
        while (node && offset >= node.length) { offset -= node.length; node = walker.nextNode(); }
        const range = document.createRange();
        range.setStart(node, offset);
        range.setEnd(node, offset + found[0].length);
        const line = range.getBoundingClientRect();
        const view = panel.getBoundingClientRect();
        return line.top >= view.top && line.bottom <= view.bottom ? "shown"
            : `at ${line.top}..${line.bottom}, view ${view.top}..${view.bottom}`;)",
                   {{"type", type}});
}

bool generate(PageSession& page) {
    page.js(kStatus + " = ''; return ''");
    page.click("#btn-generate");
    return page.waitFor(kStatus + ".startsWith('Generated')");
}

class RootDeclaration : public ::testing::TestWithParam<int> {};

TEST_P(RootDeclaration, ANewRootNameShowsTheRootsDeclarationInEveryLanguage) {
    auto page = PageSession::open();
    ASSERT_TRUE(page);
    page->js("document.getElementById('json-input').value = sample; return ''", {{"sample", wideSample(GetParam())}});
    ASSERT_TRUE(generate(*page));
    page->clickTab("Kotlin");  // seen before the new name, at its top
    ASSERT_TRUE(page->waitFor("document.querySelector('.tab.active').textContent === 'Kotlin'"));
    page->clickTab("C#");
    ASSERT_TRUE(page->waitFor("document.querySelector('.tab.active').textContent === 'C#'"));

    page->js(kStatus + " = ''; return ''");
    ASSERT_TRUE(page->retype("#root-name", "Order"));
    page->input().key("Return");
    ASSERT_TRUE(page->waitFor(kStatus + ".startsWith('Generated')"));
    // The view may settle over a frame or two, once the blocks near it are laid out.
    const auto settled = [&] { return shell::testing::iterateUntil([&] { return declarationShown(*page, "Order") == "shown"; }, 5); };
    settled();
    EXPECT_EQ(declarationShown(*page, "Order"), "shown") << "C#";
    for (const std::string label : {"Kotlin", "Go"}) {
        page->clickTab(label);
        ASSERT_TRUE(page->waitFor("document.querySelector('.tab.active').textContent === '" + label + "'"));
        settled();
        EXPECT_EQ(declarationShown(*page, "Order"), "shown") << label;
    }
}


class LanguagePlace : public ::testing::TestWithParam<int> {};

TEST_P(LanguagePlace, EachLanguageKeepsItsOwnPlace) {
    auto page = PageSession::open();
    ASSERT_TRUE(page);
    page->js("document.getElementById('json-input').value = sample; return ''", {{"sample", wideSample(GetParam())}});
    ASSERT_TRUE(generate(*page));
    const auto scrollTo = [&](int top) {
        page->js("document.getElementById('code-panel').scrollTop = " + std::to_string(top) + "; return ''");
    };
    const auto choose = [&](const std::string& label) {
        page->clickTab(label);
        return page->waitFor("document.querySelector('.tab.active').textContent === '" + label + "'");
    };
    const auto place = [&] { return page->js("return String(document.getElementById('code-panel').scrollTop)"); };
    scrollTo(900);
    ASSERT_TRUE(choose("Go"));
    EXPECT_EQ(place(), "0") << "a language not shown before starts at its top";
    scrollTo(400);
    ASSERT_TRUE(choose("C#"));
    EXPECT_EQ(place(), "900");
    ASSERT_TRUE(choose("Go"));
    EXPECT_EQ(place(), "400");
    ASSERT_TRUE(generate(*page));
    EXPECT_EQ(place(), "400") << "generating again keeps the place";
}

const auto kMembers = ::testing::Values(400, 1525);
const auto kMembersName = [](const auto& info) { return std::to_string(info.param) + "Members"; };
INSTANTIATE_TEST_SUITE_P(CodeViewPlace, RootDeclaration, kMembers, kMembersName);
INSTANTIATE_TEST_SUITE_P(CodeViewPlace, LanguagePlace, kMembers, kMembersName);

// Load File and a drop from another program alike, over a text area scrolled
// to the end of a long text.
TEST(CodeViewPlace, ALoadedFileOpensAtItsTop) {
    app::testing::TempFolder folder;
    std::string longFile = "[\n";
    for (int i = 0; i < 300; ++i) longFile += "  {\"id\": " + std::to_string(i) + "},\n";
    longFile += "  {\"id\": 300}\n]\n";
    folder.write("long.json", longFile);
    for (const bool dropped : {false, true}) {
        SCOPED_TRACE(dropped ? "dropped" : "Load File");
        auto page = PageSession::open();
        ASSERT_TRUE(page);
        page->js(R"(
            const input = document.getElementById("json-input");
            input.value = text;
            input.setSelectionRange(text.length, text.length);
            input.scrollTop = input.scrollHeight;
            return "";)",
                 {{"text", longFile}});
        if (dropped) {
            shell::gtk::announceDroppedFiles(page->driver().view(), page->driver().shell().droppedFiles(),
                                             {folder.file("long.json")});
        } else {
            page->dialogs().answer = folder.file("long.json");
            page->click("#btn-load");
        }
        ASSERT_TRUE(page->waitFor(kStatus + ".startsWith('Loaded')"));
        ASSERT_TRUE(page->waitForEveryAnswer());
        EXPECT_EQ(page->js(R"(
            const input = document.getElementById("json-input");
            return [input.scrollTop, input.selectionStart, input.selectionEnd].join(" ");)"),
                  "0 0 0");
    }
}

}  // namespace
}  // namespace tarnwick::page::testing
