// The Options menu in the real window: a real click opens it, each check item
// flips one option (Recommended three at once), the choice travels with every
// later request (and only then), a change regenerates what was generated, and
// the choices and the root name last: through the window's life, and into the
// next window over the same settings folder.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/temp_folder.h"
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

// The menu's check items, Recommended first, in the menu's order.
const std::string kCheckItems = R"([...document.querySelectorAll("#options-list [role=menuitemcheckbox]")])";

// The checked state of every check item as "1" and "0".
std::string checkedStates(PageSession& page) {
    return page.js("return " + kCheckItems +
                   R"(.map((item) => item.getAttribute("aria-checked") === "true" ? "1" : "0").join(""))");
}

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
    void openMenu() {
        page_->click("#btn-options");
        ASSERT_TRUE(page_->waitFor("!document.getElementById('options-list').hidden"));
    }
    std::string checks() { return checkedStates(*page_); }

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
    const std::string before = R"("rootName":"Root","emptyArraysUnknown":true,"mergeIdentical":true,)";
    EXPECT_EQ(request(), before + R"("locateError":true}])");

    // The other items, on and off again, each with its own key.
    const std::vector<std::pair<std::string, std::string>> items = {
        {"opt-detect-dates", "detectDates"},   {"opt-detect-enums", "detectEnums"},
        {"opt-detect-unions", "detectUnions"}, {"opt-merge-similar", "mergeSimilar"},
        {"opt-unknown-type", "unknownType"},
    };
    for (const auto& [id, key] : items) {
        clickAndWaitForGeneration("#" + id);
        expectChecked(id, "true");
        EXPECT_EQ(request(), before + "\"" + key + R"(":true,"locateError":true}])") << id;
        clickAndWaitForGeneration("#" + id);
        expectChecked(id, "false");
        EXPECT_EQ(request(), before + R"("locateError":true}])") << id;
    }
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

// Recommended turns the three inference options on in one change, and shows
// itself checked exactly when all three are on; choosing it then turns them
// off again. Nothing saved means everything off.
TEST_F(OptionsMenu, RecommendedTurnsTheThreeOnAtOnce) {
    EXPECT_EQ(page_->js("return " + kCheckItems + R"(.map((item) => item.id).join(" "))"),
              "opt-recommended opt-detect-maps opt-empty-arrays opt-merge-identical opt-detect-dates "
              "opt-detect-enums opt-detect-unions opt-merge-similar opt-unknown-type opt-csharp-required")
        << "the writing options come last";
    EXPECT_EQ(checks(), "0000000000");
    EXPECT_EQ(page_->js("return document.getElementById('opt-namespace').value"), "");
    EXPECT_EQ(page_->view()["root"], "Root");
    clickAndWaitForGeneration("#btn-generate");
    EXPECT_EQ(request(), R"("rootName":"Root","locateError":true}])");

    openMenu();
    EXPECT_EQ(page_->js("return document.querySelector('#options-list .menu-item-label').textContent"),
              "Recommended (maps, empty arrays, identical types)");
    clickAndWaitForGeneration("#opt-recommended");
    EXPECT_EQ(checks(), "1111000000");
    EXPECT_EQ(request(), R"("rootName":"Root","detectMaps":true,"emptyArraysUnknown":true,"mergeIdentical":true,"locateError":true}])");
    EXPECT_EQ(page_->view()["count"], "4 models");

    clickAndWaitForGeneration("#opt-empty-arrays");
    EXPECT_EQ(checks(), "0101000000");
    clickAndWaitForGeneration("#opt-recommended");
    EXPECT_EQ(checks(), "1111000000") << "one off: Recommended turns them all on";
    // The items beyond the three are neither set by Recommended nor part of
    // its checked state.
    clickAndWaitForGeneration("#opt-merge-similar");
    EXPECT_EQ(checks(), "1111000100");
    clickAndWaitForGeneration("#opt-recommended");
    EXPECT_EQ(checks(), "0000000100") << "all on: Recommended turns them all off";
    clickAndWaitForGeneration("#opt-merge-similar");
    EXPECT_EQ(request(), R"("rootName":"Root","locateError":true}])");
    EXPECT_TRUE(menuOpen());
}

// The C# check item and the namespace field travel as their own keys, only
// when set; a committed namespace regenerates, as a root name does.
TEST_F(OptionsMenu, CSharpRequiredAndTheNamespaceTravelWhenSet) {
    clickAndWaitForGeneration("#btn-generate");
    openMenu();
    clickAndWaitForGeneration("#opt-csharp-required");
    EXPECT_EQ(checks(), "0000000001");
    EXPECT_EQ(request(), R"("rootName":"Root","csharpRequired":true,"locateError":true}])");

    ASSERT_TRUE(page_->retype("#opt-namespace", "Acme.Models"));
    EXPECT_EQ(generations(), 2) << "typing alone does not regenerate";
    const int before = generations();
    page_->input().key("Return");
    ASSERT_TRUE(iterateUntil([&] { return generations() == before + 1; })) << "Enter did not regenerate";
    EXPECT_EQ(request(), R"("rootName":"Root","csharpRequired":true,"namespace":"Acme.Models","locateError":true}])");
    EXPECT_TRUE(menuOpen()) << "Enter in the field keeps the menu open";
    // The App writes what the two keys ask for: the C# tab shows both.
    EXPECT_TRUE(page_->waitFor("document.querySelector('.code-view').textContent.includes("
                               "'namespace Acme.Models;')"))
        << code();
    EXPECT_NE(code().find("public required long Id { get; set; }"), std::string::npos) << code();

    // An emptied field prints no namespace: the key goes.
    ASSERT_TRUE(page_->retype("#opt-namespace", " "));
    page_->input().key("BackSpace");
    ASSERT_TRUE(page_->waitFor("document.getElementById('opt-namespace').value === ''"));
    const int emptied = generations();
    page_->input().key("Return");
    ASSERT_TRUE(iterateUntil([&] { return generations() == emptied + 1; })) << "Enter did not regenerate";
    EXPECT_EQ(request(), R"("rootName":"Root","csharpRequired":true,"locateError":true}])");
    clickAndWaitForGeneration("#opt-csharp-required");
    EXPECT_EQ(request(), R"("rootName":"Root","locateError":true}])");
}

// The choices and the root name survive closing the window: a new window
// over the same settings folder, as the next run of the program, shows them
// and generates with them.
TEST(OptionsThatLast, ComeBackInTheNextWindow) {
    app::testing::TempFolder settings;
    const std::string file = settings.file("settings.json");
    {
        auto page = PageSession::openWithSettings(settings.text());
        ASSERT_TRUE(page) << "the page did not start";
        page->click("#btn-options");
        ASSERT_TRUE(page->waitFor("!document.getElementById('options-list').hidden"));
        page->click("#opt-recommended");
        page->click("#opt-detect-unions");
        page->click("#opt-csharp-required");
        ASSERT_TRUE(page->retype("#opt-namespace", "Acme.Models"));
        page->input().key("Return");
        ASSERT_TRUE(page->retype("#root-name", "Order"));
        page->input().key("Tab");
        const std::string saved =
            R"({"detectMaps":true,"emptyArraysUnknown":true,"mergeIdentical":true,"detectDates":false,)"
            R"("detectEnums":false,"detectUnions":true,"mergeSimilar":false,"unknownType":false,"csharpRequired":true,)"
            R"("namespace":"Acme.Models","rootName":"Order"})"
            "\n";
        EXPECT_TRUE(iterateUntil([&] { return app::testing::TempFolder::read(file) == saved; }))
            << "the settings file holds: " << app::testing::TempFolder::read(file);
        EXPECT_EQ(page->calls().finished("GenerateModels"), 0) << "nothing was generated, so nothing regenerated";
    }

    auto page = PageSession::openWithSettings(settings.text());
    ASSERT_TRUE(page) << "the page did not start again";
    EXPECT_EQ(checkedStates(*page), "1111001001");
    EXPECT_EQ(page->js("return document.getElementById('opt-namespace').value"), "Acme.Models");
    EXPECT_EQ(page->view()["root"], "Order");
    EXPECT_EQ(page->calls().finished("SaveSettings"), 0) << "starting saves nothing";

    page->js("document.getElementById('json-input').value = text; return ''", {{"text", kSample}});
    page->click("#btn-generate");
    ASSERT_TRUE(iterateUntil([&] { return page->calls().finished("GenerateModels") == 1; }));
    const std::string args = page->calls().lastArguments("GenerateModels");
    EXPECT_EQ(args.substr(args.find("\"rootName\"")),
              R"("rootName":"Order","detectMaps":true,"emptyArraysUnknown":true,"mergeIdentical":true,)"
              R"("detectUnions":true,"csharpRequired":true,"namespace":"Acme.Models","locateError":true}])");
}

}  // namespace
}  // namespace tarnwick::page::testing
