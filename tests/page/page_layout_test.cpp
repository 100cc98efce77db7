// The page's geometry and styling as the real web view lays it out: the pane
// split, the divider's limits under a real mouse drag, what the pointer does
// to enabled and disabled buttons, and what scrolls.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/app.h"
#include "clipboard.h"
#include "page_session.h"

namespace tarnwick::page::testing {
namespace {


// The tests run the page in a live web view, act on it through scripts or real pointer and key
// input, and measure the result with scripts that return text. SetUp opens a session at the
// default size before a test body runs, and a test that needs another size calls open again, which
// replaces the session and whatever the page held. The page answers input asynchronously, so the
// tests wait for a visible sign of an action before they measure; a measurement taken too early
// would see the old layout. The helpers turn the returned text into numbers and style values.
class PageLayout : public ::testing::Test {
protected:
    // A fatal failure in here keeps googletest from running the test body, so a body can use page_
    // without checking it.
    void SetUp() override { open(); }
    // Zero for both sizes leaves the choice to PageSession, which the first test expects to give a
    // row 1280 pixels wide. It returns void because the fatal assertion leaves by a plain return.
    void open(int width = 0, int height = 0) {
        // The new session is opened before the assignment destroys the old one, so two sessions
        // exist for a moment when a test reopens at another size.
        page_ = PageSession::open(width, height);
        ASSERT_TRUE(page_) << "the page did not start";
    }

    // Body is a JavaScript expression, not a statement, since it is placed inside String(...). A
    // result that is no number, such as "undefined", makes std::stod throw, which fails the test.
    double number(const std::string& body) { return std::stod(page_->js("return String(" + body + ")")); }
    // The names go in as script arguments, so quotes in a selector need no escaping. The value is
    // the one in force at this moment: colours come back as rgb(...), and during a transition as a
    // colour in between.
    std::string computed(const std::string& selector, const std::string& property) {
        return page_->js("return getComputedStyle(document.querySelector(selector))[property]",
                         {{"selector", selector}, {"property", property}});
    }
    // The selector is pasted between single quotes, so it must not contain one itself. The result
    // can be a fraction of a pixel.
    double width(const std::string& selector) {
        return number("document.querySelector('" + selector + "').getBoundingClientRect().width");
    }
    // Assigning the value by script replaces the whole text. The wait looks for a status prefix
    // that an earlier generation would already have left, so a second call on the same session
    // could return before its own answer.
    void generate(const std::string& sample) {
        page_->js("document.getElementById('json-input').value = text; return ''", {{"text", sample}});
        page_->click("#btn-generate");
        ASSERT_TRUE(page_->waitFor("document.getElementById('status-text').textContent.startsWith('Generated')"));
    }

    // Owned by the fixture: the session ends with the test, or earlier when open replaces it.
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
    // The dimmed Copy and Save.
    EXPECT_EQ(computed("#btn-copy", "opacity"), "0.45");
    EXPECT_EQ(computed("#btn-save", "opacity"), "0.45");
    EXPECT_EQ(computed("#btn-copy", "cursor"), "not-allowed");
}

// The colours that tell the user something: the status dot and text by how
// the last action went, the placeholder dimmed so that it is not taken for
// code, and the engine's own scrollbars and controls drawn dark.
TEST_F(PageLayout, TheColoursShowTheState) {
    const std::string muted = "rgb(139, 147, 167)", success = "rgb(76, 175, 125)", failure = "rgb(229, 99, 111)";
    const struct {
        const char* state;
        std::function<void()> reach;
        std::vector<std::array<std::string, 3>> colours;  // selector, property, value
    } states[] = {
        {"at load", [] {},
         {{"#status-icon", "backgroundColor", muted}, {"#code-output", "color", muted}, {"html", "colorScheme", "dark"}}},
        {"after Generate", [&] { generate(R"({"id": 1})"); },
         {{"#code-output", "color", "rgb(230, 233, 239)"},
          {".status-bar", "color", success},
          {"#status-icon", "backgroundColor", success}}},
        {"after a refused Validate",
         [&] {
             page_->click("#btn-clear");
             page_->click("#btn-validate");
             ASSERT_TRUE(page_->waitFor("document.getElementById('status-text').textContent.startsWith('Enter')"));
         },
         {{".status-bar", "color", failure}, {"#status-icon", "backgroundColor", failure}}},
    };
    for (const auto& state : states) {
        SCOPED_TRACE(state.state);
        state.reach();
        for (const auto& [selector, property, value] : state.colours) {
            EXPECT_EQ(computed(selector, property), value) << selector << " " << property;
        }
    }
}

// A fresh page has Copy disabled and Validate enabled, so the two buttons give both cases without
// a generation.
TEST_F(PageLayout, OnlyAnEnabledButtonChangesUnderThePointer) {
    auto [copyX, copyY] = page_->centreOf("#btn-copy");
    page_->input().moveTo(copyX, copyY);
    // Without this wait the checks for an unchanged look could pass merely because the pointer had
    // not arrived yet.
    ASSERT_TRUE(page_->waitFor("document.querySelector('#btn-copy:hover') !== null")) << "Copy is not hovered";
    // Had a colour started to change, its transition would be running now.
    EXPECT_EQ(page_->js("return String(document.getAnimations().length)"), "0");
    // These are the button's resting colours, so a change without a transition would show here
    // too.
    EXPECT_EQ(computed("#btn-copy", "backgroundColor"), "rgb(24, 28, 36)");
    EXPECT_EQ(computed("#btn-copy", "borderTopColor"), "rgb(58, 65, 81)");

    auto [validateX, validateY] = page_->centreOf("#btn-validate");
    page_->input().moveTo(validateX, validateY);
    // Both colours are polled in one condition, since a single reading could catch the transition
    // halfway between the resting and the hovered colour.
    EXPECT_TRUE(page_->waitFor("getComputedStyle(document.getElementById('btn-validate')).backgroundColor === "
                               "'rgb(38, 44, 56)' && getComputedStyle(document.getElementById('btn-validate'))"
                               ".borderTopColor === 'rgb(91, 140, 255)'"))
        << computed("#btn-validate", "backgroundColor") << " " << computed("#btn-validate", "borderTopColor");
}

TEST_F(PageLayout, LongCodeScrollsInsideTheCodeViewAndThePageNeverScrolls) {
    // The name has no spaces at which a line could wrap, so its line has to run past the edge.
    const std::string longName = "a_member_name_long_enough_to_run_past_the_right_edge_of_the_code_view_";
    std::string sample = "[";
    // The index makes each name different: i = 0 adds {"..._0": 1} and i = 1 adds , {"..._1": 1},
    // with the comma only between objects.
    for (int i = 0; i < 150; ++i) sample += (i > 0 ? ", {\"" : "{\"") + longName + std::to_string(i) + "\": 1}";
    generate(sample + "]");
    // A scroll size above the client size means that content overflows the element, so here the
    // code view has something to scroll in both directions.
    EXPECT_GT(number("document.querySelector('.code-view').scrollWidth"),
              number("document.querySelector('.code-view').clientWidth"));
    EXPECT_GT(number("document.querySelector('.code-view').scrollHeight"),
              number("document.querySelector('.code-view').clientHeight"));
    // Equal sizes mean that nothing overflows the window. Content that escaped the code view would
    // make the page's own size grow.
    EXPECT_EQ(number("document.scrollingElement.scrollHeight"), number("document.scrollingElement.clientHeight"));
    EXPECT_EQ(number("document.scrollingElement.scrollWidth"), number("document.scrollingElement.clientWidth"));
    // The text area scrolls too, and its long content does not widen its pane.
    EXPECT_NEAR(width("#pane-input"), 1280 * 0.45, 0.5);
}

TEST_F(PageLayout, TheDividerFollowsARealDragWithin240PixelsOfEitherEdge) {
    auto [x, y] = page_->centreOf("#resizer");
    double row = width(".panes");
    // The press carries no position and takes place where the pointer is, so the pointer has to be
    // on the divider first.
    page_->input().moveTo(x, y);
    page_->input().press();
    // Moves sent before the page has taken the press would not count as part of the drag.
    ASSERT_TRUE(page_->waitFor("document.getElementById('resizer').classList.contains('active')"));
    // Selection is off during the drag, so that the moving pointer does not mark the page's text.
    // The first non-empty of the two property names counts.
    EXPECT_EQ(page_->js("return document.body.style.userSelect || document.body.style.webkitUserSelect"), "none");

    // The pointer's horizontal position in the window, and the width in pixels that the input pane
    // should then have.
    struct Drag {
        double to;
        double width;
    };
    // In a row of 1280, a pointer at 50 is held at 240 and one at 1250 at 1280 - 240 = 1040, while
    // 239 and 241 test the left limit to the pixel. Each expected width differs from the one
    // before it, starting from 576, so the wait below cannot end on the previous layout.
    for (Drag drag : {Drag{50, 240}, Drag{700, 700}, Drag{row - 30, row - 240}, Drag{239, 240}, Drag{241, 241}}) {
        page_->input().moveTo(drag.to, y);
        EXPECT_TRUE(page_->waitFor("document.getElementById('pane-input').getBoundingClientRect().width === " +
                                   std::to_string(int(drag.width))))
            << "dragged to " << drag.to << ", the input pane is " << width("#pane-input") << " wide";
        // The pane neither grows nor shrinks from its basis, so the dragged width is fixed in
        // pixels and no longer a share of the row.
        EXPECT_EQ(page_->js("return document.getElementById('pane-input').style.flex"),
                  "0 0 " + std::to_string(int(drag.width)) + "px");
    }

    page_->input().release();
    ASSERT_TRUE(page_->waitFor("!document.getElementById('resizer').classList.contains('active')"));
    // The two values are joined so that one left behind under either name makes the comparison
    // fail.
    EXPECT_EQ(page_->js("return document.body.style.userSelect + document.body.style.webkitUserSelect"), "");
    // Once released, the pointer no longer moves the divider.
    int events = page_->inputEvents();
    // The event count was read before this move. Waiting for it to rise proves that the page saw
    // the pointer and still left the width at 241, the last drag's result.
    page_->input().moveTo(600, y);
    ASSERT_TRUE(page_->waitForInputEvents(events + 1)) << "the page saw no pointer move";
    EXPECT_EQ(width("#pane-input"), 241);
}

// Eleven object types: a model count of two digits.
const char* const kElevenTypes = R"({"engine": {"id": 1}, "wheel": {"id": 1}, "door": {"id": 1},
    "seat": {"id": 1}, "mirror": {"id": 1}, "light": {"id": 1}, "brake": {"id": 1}, "pedal": {"id": 1},
    "radio": {"id": 1}, "trunk": {"id": 1}})";

// Boxes of the controls that must all be on screen and apart, with the box
// of what must hold each; "" when all is well, otherwise what is wrong.
const char* const kControlsInPlace = R"(
    const box = (e) => e.getBoundingClientRect();
    const name = (e) => e.id || e.textContent;
    const inside = (b, outer) => b.left >= outer.left - 0.5 && b.right <= outer.right + 0.5 &&
                                 b.top >= outer.top - 0.5 && b.bottom <= outer.bottom + 0.5;
    const apart = (a, b) => a.right <= b.left + 0.5 || b.right <= a.left + 0.5 ||
                            a.bottom <= b.top + 0.5 || b.bottom <= a.top + 0.5;
    const page = { left: 0, top: 0, right: innerWidth, bottom: innerHeight };
    const pane = box(document.getElementById('pane-output'));
    const strip = box(document.getElementById('language-tabs'));
    const toolbar = [...document.querySelectorAll('.toolbar .btn, #root-name, .root-name-field > span, .brand')];
    const tabs = [...document.querySelectorAll('#language-tabs .tab')];
    const actions = [...document.querySelectorAll('#model-count, #btn-copy, #btn-save')];
    const faults = [];
    for (const e of toolbar) if (!inside(box(e), page)) faults.push(name(e) + ' is outside the window');
    for (const e of tabs) if (!inside(box(e), strip)) faults.push(name(e) + ' is outside the tab strip');
    for (const e of [...tabs, ...actions]) if (!inside(box(e), pane)) faults.push(name(e) + ' is outside its pane');
    const all = [...toolbar, ...tabs, ...actions];
    for (let i = 0; i < all.length; ++i) {
      for (let j = i + 1; j < all.length; ++j) {
        if (!apart(box(all[i]), box(all[j]))) faults.push(name(all[i]) + ' overlaps ' + name(all[j]));
      }
    }
    // What a click at its centre reaches is the control itself.
    for (const e of all) {
      const b = box(e);
      const hit = document.elementFromPoint(b.left + b.width / 2, b.top + b.height / 2);
      if (e.matches('button, input, .tab') && !e.contains(hit)) faults.push(name(e) + ' is covered');
    }
    const tabStrip = document.getElementById('language-tabs');
    if (tabStrip.scrollWidth > tabStrip.clientWidth) faults.push('the tab strip scrolls');
    if (box(document.querySelector('.pane-header-output')).height > 40) faults.push('the output header wraps');
    for (const e of [...toolbar, ...actions]) {
      if (e.getClientRects().length > 0 && box(e).height > 40) faults.push(name(e) + ' wraps');
    }
    return faults.join('; ');)";

// The open Options menu: every item and its field in the window, each
// reached by a click at its centre.
const char* const kMenuInPlace = R"(
    const faults = [];
    for (const e of document.querySelectorAll('#options-list .menu-item, #opt-namespace')) {
      const b = e.getBoundingClientRect();
      if (b.height === 0) faults.push(e.id + ' is not shown');
      else if (b.left < 0 || b.top < 0 || b.right > innerWidth || b.bottom > innerHeight) faults.push(e.id + ' is outside the window');
      else if (!e.contains(document.elementFromPoint(b.left + b.width / 2, b.top + b.height / 2))) faults.push(e.id + ' is covered');
    }
    return faults.join('; ');)";

TEST_F(PageLayout, AtTheSmallestSizeEveryTabAndActionIsOnScreenApartAndClickable) {
    open(860, 560);
    ASSERT_EQ(page_->js("return innerWidth + 'x' + innerHeight"), "860x560");
    page_->js("document.getElementById('root-name').value = 'users response'; return ''");
    generate(kElevenTypes);
    ASSERT_EQ(page_->view()["count"], "11 models");
    EXPECT_EQ(page_->js(kControlsInPlace), "");

    for (const char* label : {"Go", "Python", "TypeScript", "Kotlin", "C#"}) {
        page_->clickTab(label);
        EXPECT_TRUE(page_->waitFor("document.querySelector('#language-tabs .active').textContent === " +
                                   jsString(label)))
            << label << " was not chosen by a click; " << page_->view()["tabs"];
    }
    page_->click("#btn-copy");
    EXPECT_TRUE(page_->waitFor("document.getElementById('status-text').textContent === "
                               "'Copied C# code to clipboard.'"));
    page_->click("#btn-validate");
    EXPECT_TRUE(page_->waitFor("document.getElementById('status-text').textContent.startsWith('Valid JSON')"));
    page_->click("#btn-options");
    EXPECT_TRUE(page_->waitFor("!document.getElementById('options-list').hidden"));
    EXPECT_EQ(page_->js(kMenuInPlace), "");
    EXPECT_TRUE(page_->focus("#root-name"));
    EXPECT_EQ(page_->js(kControlsInPlace), "") << "after the clicks";
}

TEST_F(PageLayout, TheRootNameFieldShowsAnOrdinaryNameWhole) {
    // The zero pair keeps the page that SetUp opened; only the second pair opens a new session.
    for (auto [width, height] : {std::pair{0, 0}, std::pair{860, 560}}) {
        if (width > 0) open(width, height);
        page_->js("document.getElementById('root-name').value = 'users response'; return ''");
        // A field whose text fits has no scroll width beyond its client width; a longer name would
        // be cut off at the edge.
        EXPECT_LE(number("document.getElementById('root-name').scrollWidth"),
                  number("document.getElementById('root-name').clientWidth"))
            << "at " << page_->js("return innerWidth + 'x' + innerHeight");
    }
}

// Keyboard focus shows on every control that takes it, Copy and Save
// included: its ring differs from the control's look without focus.
TEST_F(PageLayout, EveryControlShowsAFocusRingWhenReachedByKeyboard) {
    generate(kElevenTypes);
    const std::string ring = R"(
        const style = getComputedStyle(document.querySelector(selector));
        return style.outlineStyle + ' ' + style.outlineColor + ' ' + style.outlineWidth + ' ' + style.boxShadow;)";
    std::map<std::string, std::string> withoutFocus;
    for (const char* selector : {"#btn-copy", "#btn-save", "#btn-load", "#btn-generate", "#btn-options", "#root-name",
                                 "#json-input", "#resizer", "#language-tabs .tab.active"}) {
        withoutFocus[selector] = page_->js(ring, {{"selector", selector}});
    }
    // From the text area, Tab reaches the divider, the chosen tab, Copy and
    // then Save.
    ASSERT_TRUE(page_->focus("#json-input"));
    for (const char* next : {"#resizer", "#language-tabs .tab.active", "#btn-copy", "#btn-save"}) {
        page_->input().key("Tab");
        ASSERT_TRUE(page_->waitFor(std::string("document.activeElement === document.querySelector('") + next + "')"))
            << "Tab did not reach " << next;
        EXPECT_EQ(page_->js("return String(document.activeElement.matches(':focus-visible'))"), "true");
        EXPECT_NE(page_->js(ring, {{"selector", next}}), withoutFocus[next]) << next << " shows no focus ring";
    }
    // The others, focused from the page as a keyboard would leave them.
    for (const auto& [selector, look] : withoutFocus) {
        page_->js("document.querySelector(selector).focus({focusVisible: true}); return ''", {{"selector", selector}});
        EXPECT_NE(page_->js(ring, {{"selector", selector}}), look) << selector << " shows no focus ring";
    }
}

// Code of thousands of lines: the view holds exactly the file's code, its
// scroll range is that of all the lines before any was laid out, and the
// last line comes into view at the end, in a language with tabs too.
TEST_F(PageLayout, ThousandsOfLinesOfCodeShowWholeAndScrollToTheirEnd) {
    std::string sample = "{";
    for (int i = 0; i < 700; ++i) sample += (i > 0 ? ", \"part" : "\"part") + std::to_string(i) + "\": {\"id\": 1}";
    sample += ", \"" + std::string(150, 'z') + "\": 1}";
    app::App app = app::NewApp();
    app::GenerateResponse direct = app.GenerateModels({sample, "Root"});
    ASSERT_TRUE(direct.Success);
    generate(sample);
    for (const app::GeneratedFile& file : direct.Files) {
        if (file.Label != "C#" && file.Label != "Go") continue;
        page_->clickTab(file.Label);
        ASSERT_TRUE(page_->waitFor("document.querySelector('#language-tabs .active').textContent === " +
                                   jsString(file.Label)));
        page_->js("document.querySelector('.code-view').scrollTop = 0; return ''");
        // Only the lines near the view are in the page: Ctrl+A and Ctrl+C
        // there take the whole code.
        page_->js("document.getElementById('code-panel').focus(); return ''");
        page_->input().key("a", /*withCtrl=*/true);
        const std::string shown = copiedByKeys(GTK_WIDGET(page_->driver().view()), page_->input());
        auto differs = std::mismatch(shown.begin(), shown.end(), file.Code.begin(), file.Code.end()).first;
        ASSERT_TRUE(shown == file.Code) << file.Label << ": the view holds " << shown.size() << " bytes, the file "
                                        << file.Code.size() << ", alike up to byte " << differs - shown.begin();
        const double lines = double(std::count(file.Code.begin(), file.Code.end(), '\n'));
        ASSERT_GT(lines, 3000) << file.Label;
        // All the lines at the height the engine gives a line of the blocks
        // in the page, or of the code shown whole (13 px at a line height of
        // 1.6, to its units), and 14 px of padding above and below.
        const double lineHeight = std::stod(page_->js(R"(
            const text = document.querySelector('#code-output .code-block') ?? document.getElementById('code-output');
            const padding = text.classList.contains('code-block') ? 0 : 28;
            return String((text.getBoundingClientRect().height - padding) / (text.textContent.split('\n').length - 1));)"));
        EXPECT_NEAR(lineHeight, 13 * 1.6, 1) << file.Label;
        EXPECT_NEAR(number("document.getElementById('code-output').getBoundingClientRect().height"),
                    lines * lineHeight + 28, 1)
            << file.Label;
        // The longest line, at the end, sets how far the view scrolls sideways
        // before it was ever laid out.
        EXPECT_GT(number("document.querySelector('.code-view').scrollWidth"),
                  number("document.querySelector('.code-view').clientWidth") + 500)
            << file.Label;
        EXPECT_EQ(page_->js(R"(
            const view = document.querySelector('.code-view');
            view.scrollTop = view.scrollHeight;
            await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
            const range = document.createRange();
            const code = document.getElementById('code-output');
            const last = [...code.querySelectorAll('.code-block')].pop()?.firstChild ?? code.lastChild;
            range.setStart(last, last.length - 2);
            range.setEnd(last, last.length - 1);
            const line = range.getBoundingClientRect(), shown = view.getBoundingClientRect();
            return line.height > 0 && line.top >= shown.top && line.bottom <= shown.bottom ? 'in view'
                : JSON.stringify([line.top, line.bottom, shown.top, shown.bottom]);)"),
                  "in view")
            << file.Label;
    }
}

}  // namespace
}  // namespace tarnwick::page::testing
