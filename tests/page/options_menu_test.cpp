// The Options menu in the real window: a real click opens it, each check item
// flips one inference option, the choice travels with every later request
// (and only then), a change regenerates what was generated, and the choices
// last as long as the window.
#include <gtest/gtest.h>

#include <string>

#include "page_session.h"

namespace tarnwick::page::testing {
namespace {

using shell::testing::iterateFor;
using shell::testing::iterateUntil;

// Two records: an empty list in one, a map keyed by id, two members of one
// shape. Every option changes what is generated for it.
const std::string kSample =
    R"([{"id": 1, "tags": [], "byId": {"7": {"n": 1}}, "from": {"x": 1}, "to": {"x": 2}},)"
    R"( {"id": 2, "tags": [{"name": "t"}], "byId": {"8": {"n": 2}}, "from": {"x": 3}, "to": {"x": 4}}])";

class OptionsMenu : public ::testing::Test {
protected:
    void SetUp() override {
        page_ = PageSession::open();
        ASSERT_TRUE(page_) << "the page did not start";
        page_->js("document.getElementById('json-input').value = text; return ''", {{"text", kSample}});
    }

    int generations() { return page_->calls().finished("GenerateModels"); }
    // A real click that should start one generation; waits until it is shown.
    void clickAndWaitForGeneration(const std::string& selector) {
        const int before = generations();
        page_->click(selector);
        ASSERT_TRUE(iterateUntil([&] { return generations() == before + 1; })) << selector << " did not generate";
        ASSERT_TRUE(page_->waitFor("document.getElementById('status-text').textContent.startsWith('Generated')"));
    }
    // A real click on a check item that should start nothing: waits until
    // the item shows the state, then a while longer to be sure.
    void toggleQuietly(const std::string& id, const std::string& state) {
        const int before = generations();
        page_->click("#" + id);
        expectChecked(id, state);
        iterateFor(400);
        EXPECT_EQ(generations(), before) << id << " generated";
    }
    void expectChecked(const std::string& id, const std::string& state) {
        EXPECT_TRUE(page_->waitFor("document.getElementById('" + id + "').getAttribute('aria-checked') === '" +
                                   state + "'"))
            << id << " is not " << state;
    }
    bool menuOpen() {
        return page_->js("return String(!document.getElementById('options-list').hidden && "
                         "document.getElementById('options-list').getBoundingClientRect().height > 0 && "
                         "document.getElementById('btn-options').getAttribute('aria-expanded') === 'true')") ==
               "true";
    }
    std::string request() {
        std::string args = page_->calls().lastArguments("GenerateModels");
        // Only the keys after the sample matter here.
        const size_t at = args.find("\"rootName\"");
        return at == std::string::npos ? args : args.substr(at);
    }
    std::string code() { return page_->view()["code"]; }

    std::unique_ptr<PageSession> page_;
};

TEST_F(OptionsMenu, EachCheckItemRegeneratesWithItsOption) {
    // Before anything was generated, a choice makes no call (as a root name).
    page_->click("#btn-options");
    ASSERT_TRUE(page_->waitFor("!document.getElementById('options-list').hidden"));
    EXPECT_TRUE(menuOpen());
    toggleQuietly("opt-empty-arrays", "true");
    toggleQuietly("opt-empty-arrays", "false");

    // Generate is a click outside the menu, which closes it.
    clickAndWaitForGeneration("#btn-generate");
    EXPECT_FALSE(menuOpen());
    EXPECT_EQ(request(), R"("rootName":"Root","locateError":true}])");
    EXPECT_NE(code().find("public List<object> Tags { get; set; }"), std::string::npos) << code();
    EXPECT_EQ(page_->view()["count"], "6 models");

    // The menu stays open through clicks on its items; each one regenerates.
    page_->click("#btn-options");
    ASSERT_TRUE(page_->waitFor("!document.getElementById('options-list').hidden"));
    clickAndWaitForGeneration("#opt-detect-maps");
    expectChecked("opt-detect-maps", "true");
    EXPECT_EQ(request(), R"("rootName":"Root","detectMaps":true,"locateError":true}])");
    EXPECT_NE(code().find("public Dictionary<string, ById> ById { get; set; }"), std::string::npos) << code();

    clickAndWaitForGeneration("#opt-empty-arrays");
    EXPECT_EQ(request(), R"("rootName":"Root","detectMaps":true,"emptyArraysUnknown":true,"locateError":true}])");
    EXPECT_NE(code().find("public List<Tag> Tags { get; set; }"), std::string::npos) << code();

    clickAndWaitForGeneration("#opt-merge-identical");
    EXPECT_EQ(request(), R"("rootName":"Root","detectMaps":true,"emptyArraysUnknown":true,"mergeIdentical":true,"locateError":true}])");
    EXPECT_NE(code().find("public From To { get; set; }"), std::string::npos) << code();
    EXPECT_EQ(page_->view()["count"], "4 models");

    // Unchecking takes the key away again.
    clickAndWaitForGeneration("#opt-detect-maps");
    expectChecked("opt-detect-maps", "false");
    EXPECT_EQ(request(), R"("rootName":"Root","emptyArraysUnknown":true,"mergeIdentical":true,"locateError":true}])");
    EXPECT_TRUE(menuOpen());
}

TEST_F(OptionsMenu, ClosesLikeAMenuAndTheChoicesLastForTheWindow) {
    page_->click("#btn-options");
    ASSERT_TRUE(page_->waitFor("!document.getElementById('options-list').hidden"));
    toggleQuietly("opt-merge-identical", "true");

    // Escape closes it and gives the focus back to its button.
    page_->input().key("Escape");
    ASSERT_TRUE(page_->waitFor("document.getElementById('options-list').hidden"));
    EXPECT_FALSE(menuOpen());
    EXPECT_EQ(page_->js("return document.activeElement?.id ?? ''"), "btn-options");

    // A click elsewhere closes it too; the button toggles it.
    page_->click("#btn-options");
    ASSERT_TRUE(page_->waitFor("!document.getElementById('options-list').hidden"));
    page_->click("#btn-options");
    ASSERT_TRUE(page_->waitFor("document.getElementById('options-list').hidden"));
    page_->click("#btn-options");
    ASSERT_TRUE(page_->waitFor("!document.getElementById('options-list').hidden"));
    page_->click("#json-input");
    ASSERT_TRUE(page_->waitFor("document.getElementById('options-list').hidden"));

    // The choice made before is still on after Clear, for the next generation.
    page_->click("#btn-clear");
    ASSERT_TRUE(page_->waitFor("document.getElementById('status-text').textContent === 'Input cleared.'"));
    page_->js("document.getElementById('json-input').value = text; return ''", {{"text", kSample}});
    clickAndWaitForGeneration("#btn-generate");
    EXPECT_EQ(request(), R"("rootName":"Root","mergeIdentical":true,"locateError":true}])");
    expectChecked("opt-merge-identical", "true");
    expectChecked("opt-detect-maps", "false");
}

}  // namespace
}  // namespace tarnwick::page::testing
