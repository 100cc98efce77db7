// Code of many megabytes stays in the program and comes to the page in
// pieces: the generation's answer carries only the files' sizes, the shown
// tab's code arrives piece by piece, and Copy and Save wait until it is whole,
// which it then is, byte for byte, for every tab. Only the lines near the
// view are ever in the page.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "clipboard.h"
#include "page_session.h"

namespace tarnwick::page::testing {
namespace {

using shell::testing::iterateUntil;

// About 11 MB of code in all: a type per level.
std::string deepSample(int depth) {
    std::string sample;
    for (int i = 0; i < depth; ++i) sample += R"({"a":)";
    sample += '1';
    sample.append(size_t(depth), '}');
    return sample;
}

TEST(LargeOutput, ComesInPiecesAndCopyWaitsForTheWholeCode) {
    auto page = PageSession::open();
    ASSERT_TRUE(page);
    const std::string sample = deepSample(40000);
    app::GenerateRequest request;
    request.JSON = sample;
    request.RootName = "Root";
    const app::GenerateResponse expected = app::NewApp().GenerateModels(request);
    ASSERT_TRUE(expected.Success);

    page->js("document.getElementById('json-input').value = text; return ''", {{"text", sample}});
    page->click("#btn-generate");
    ASSERT_TRUE(page->waitFor("document.getElementById('status-text').textContent.startsWith('Generated')"));
    const std::vector<std::string> answers = page->calls().answers("GenerateModels");
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].find("\"code\""), std::string::npos) << "the code crossed the bridge whole";

    for (const std::string label : {"C#", "Go"}) {
        SCOPED_TRACE(label);
        if (label != "C#") page->clickTab(label);
        ASSERT_TRUE(page->waitFor("document.querySelector('.tab.active').textContent === '" + label +
                                  "' && !document.getElementById('btn-copy').disabled"));
        const std::string language = label == "C#" ? "csharp" : "go";
        const auto file = std::find_if(expected.Files.begin(), expected.Files.end(),
                                       [&](const app::GeneratedFile& f) { return f.Language == language; });
        ASSERT_NE(file, expected.Files.end());
        // Ctrl+A and Ctrl+C in the code view take the code, of which only the
        // lines near the view are in the page.
        page->js("document.getElementById('code-panel').focus(); return ''");
        page->input().key("a", /*withCtrl=*/true);
        EXPECT_EQ(copiedByKeys(GTK_WIDGET(page->driver().view()), page->input()) == file->Code, true)
            << "the shown code differs from the generated code";
        EXPECT_EQ(page->js("return String(document.getElementById('code-output').childElementCount > 1)"), "true");
    }
    // Several pieces per language, fetched only for the tabs shown.
    EXPECT_GT(page->calls().finished("GeneratedCode"), 2);
    EXPECT_TRUE(page->calls().lastArguments("GeneratedCode").find("\"go\"") != std::string::npos);
}

// Code of hundreds of thousands of lines: only the lines near the view are
// in the page, the view scrolls over all of them to the last, and a
// selection, by Ctrl+A or by the mouse across lines that are not in the
// page, copies exactly the code it spans.
const char* const kPainted =
    "await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));";

class CodeWindow : public ::testing::Test {
protected:
    void SetUp() override {
        page_ = PageSession::open();
        ASSERT_TRUE(page_);
        const std::string sample = deepSample(40000);
        const app::GenerateResponse expected = app::NewApp().GenerateModels({sample, "Root"});
        ASSERT_TRUE(expected.Success);
        const auto go = std::find_if(expected.Files.begin(), expected.Files.end(),
                                     [](const app::GeneratedFile& f) { return f.Language == "go"; });
        ASSERT_NE(go, expected.Files.end());
        code_ = go->Code;  // Go indents with tabs
        page_->js("document.getElementById('json-input').value = text; return ''", {{"text", sample}});
        page_->click("#btn-generate");
        ASSERT_TRUE(page_->waitFor("document.getElementById('status-text').textContent.startsWith('Generated')"));
        page_->clickTab("Go");
        ASSERT_TRUE(page_->waitFor(
            "document.querySelector('.tab.active').textContent === 'Go' && !document.getElementById('btn-copy').disabled"));
    }

    std::string copied() { return copiedByKeys(GTK_WIDGET(page_->driver().view()), page_->input()); }

    std::unique_ptr<PageSession> page_;
    std::string code_;
};

TEST_F(CodeWindow, OnlyTheLinesNearTheViewAreInThePageAndTheLastLineIsReached) {
    const double lines = double(std::count(code_.begin(), code_.end(), '\n'));
    ASSERT_GT(lines, 100000);
    const auto number = [&](const std::string& expression) { return std::stod(page_->js("return String(" + expression + ")")); };
    for (const char* where : {"0", "view.scrollHeight / 2", "view.scrollHeight"}) {
        SCOPED_TRACE(where);
        page_->js(std::string("const view = document.getElementById('code-panel'); view.scrollTop = ") + where + ";" +
                  kPainted + "return ''");
        EXPECT_LE(number("document.querySelectorAll('#code-output .code-block').length"), 6);
        EXPECT_LT(number("document.getElementById('code-output').textContent.length"), 50000);
    }
    // At the end of the scroll range the code's last line is on show, laid
    // out, at the foot of the code (14 px of padding below it), and each
    // block in the page starts where the one before it ends.
    const std::string lastLine = code_.substr(code_.rfind('\n', code_.size() - 2) + 1);
    EXPECT_EQ(page_->js(R"(
        const view = document.getElementById('code-panel');
        const code = document.getElementById('code-output');
        const blocks = [...code.querySelectorAll('.code-block')];
        for (let i = 1; i < blocks.length; i++) {
          const gap = blocks[i].getBoundingClientRect().top - blocks[i - 1].getBoundingClientRect().bottom;
          if (Math.abs(gap) > 0.5) return `a gap of ${gap} px above block ${i}`;
        }
        const last = blocks[blocks.length - 1];
        const foot = code.getBoundingClientRect().bottom - last.getBoundingClientRect().bottom;
        if (Math.abs(foot - 14) > 0.5) return `the last block ends ${foot} px above the foot`;
        const text = last.firstChild;
        if (!text.data.endsWith(lastLine)) return 'ends with ' + JSON.stringify(text.data.slice(-40));
        const range = document.createRange();
        range.setStart(text, text.length - lastLine.length);
        range.setEnd(text, text.length - 1);
        const line = range.getBoundingClientRect(), shown = view.getBoundingClientRect();
        return line.height > 0 && line.top >= shown.top && line.bottom <= shown.bottom ? 'in view'
            : JSON.stringify([line.top, line.bottom, shown.top, shown.bottom]);)",
                        {{"lastLine", lastLine}}),
              "in view");
}

// Ctrl+A in the code view, wherever it is scrolled to; and a selection made
// with the mouse near the top, taken to the end after a scroll (as a
// Shift+click there would), over lines that left the page in between.
TEST_F(CodeWindow, ASelectionCopiesAllTheCodeItSpans) {
    page_->js(std::string("document.getElementById('code-panel').scrollTop = 5000;") + kPainted + "return ''");
    page_->js("document.getElementById('code-panel').focus(); return ''");
    page_->input().key("a", /*withCtrl=*/true);
    const std::string all = copied();
    EXPECT_TRUE(all == code_) << "Ctrl+A copied " << all.size() << " bytes of " << code_.size();

    page_->js(std::string("document.getElementById('code-panel').scrollTop = 0;") + kPainted + "return ''");
    const double left = std::stod(page_->js("return String(document.getElementById('code-panel').getBoundingClientRect().left)"));
    const double top = std::stod(page_->js("return String(document.getElementById('code-panel').getBoundingClientRect().top)"));
    page_->input().moveTo(left + 40, top + 30);
    page_->input().press();
    page_->input().moveTo(left + 200, top + 150);
    page_->input().release();
    page_->waitFor("window.getSelection().toString().length > 0");
    const std::string start = page_->js("return window.getSelection().toString()");
    ASSERT_FALSE(start.empty()) << "the mouse selected nothing";
    EXPECT_EQ(page_->js(std::string(R"(
        const view = document.getElementById('code-panel');
        view.scrollTop = view.scrollHeight;)") + kPainted + R"(
        const blocks = [...document.querySelectorAll('#code-output .code-block')];
        const text = blocks[blocks.length - 1].firstChild;
        window.getSelection().extend(text, text.length);
        return String(window.getSelection().anchorNode.isConnected);)"),
              "true");
    const std::string spanned = copied();
    const size_t from = code_.size() - spanned.size();
    EXPECT_TRUE(spanned.size() > code_.size() / 2 && code_.compare(from, std::string::npos, spanned) == 0 &&
                spanned.substr(0, start.size()) == start)
        << "copied " << spanned.size() << " bytes, starting " << spanned.substr(0, 40);
}

}  // namespace
}  // namespace tarnwick::page::testing
