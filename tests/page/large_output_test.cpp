// Code of many megabytes stays in the program and comes to the page in
// pieces: the generation's answer carries only the files' sizes, the shown
// tab's code arrives piece by piece, and Copy and Save wait until it is whole,
// which it then is, byte for byte, for every tab.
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

}  // namespace
}  // namespace tarnwick::page::testing
