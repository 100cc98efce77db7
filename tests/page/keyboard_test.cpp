// The page from the keyboard alone, in the real window with real key
// presses: the Tab order runs round the page and never leaves it (also
// after a native dialog closed), and the code view takes the focus so that
// the keys scroll it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "page_session.h"

namespace tarnwick::page::testing {
namespace {

using shell::testing::dialogWindowOf;
using shell::testing::iterateUntil;

// Every Tab stop of the page after a generation, in order.
const std::vector<std::string> kTabStops = {
    "btn-load", "btn-validate", "btn-clear", "btn-options", "root-name", "btn-generate",
    "json-input", "resizer", "tab C#", "btn-copy", "btn-save", "code-panel",
};

class Keyboard : public ::testing::Test {
protected:
    void SetUp() override {
        page_ = PageSession::open();
        ASSERT_TRUE(page_) << "the page did not start";
    }

    void generate(const std::string& sample = R"({"id": 1, "name": "x"})") {
        page_->js("document.getElementById('json-input').value = text; return ''", {{"text", sample}});
        page_->click("#btn-generate");
        ASSERT_TRUE(page_->waitFor("document.getElementById('status-text').textContent.startsWith('Generated')"));
    }

    GtkWindow* window() { return GTK_WINDOW(gtk_widget_get_root(GTK_WIDGET(page_->driver().view()))); }

    // Where the keys go: the focused element's id (a tab by its label), or
    // where the focus is instead when the page does not have it.
    std::string focus() {
        GtkWidget* focused = gtk_window_get_focus(window());
        if (focused != GTK_WIDGET(page_->driver().view())) {
            return std::string("outside the page, on ") + (focused ? G_OBJECT_TYPE_NAME(focused) : "nothing");
        }
        return page_->js(R"(
            const focused = document.activeElement;
            if (!document.hasFocus()) return "the page without focus";
            if (focused?.getAttribute("role") === "tab") return "tab " + focused.textContent;
            return focused?.id || focused?.tagName;)");
    }

    // Presses the key (with Shift) and waits until the focus is where
    // expected; false when it does not get there.
    bool press(const std::string& key, const std::string& expected, bool shift = false) {
        page_->input().key(key, false, shift);
        const bool reached = iterateUntil([&] { return focus() == expected; }, 5);
        EXPECT_TRUE(reached) << (shift ? "Shift+" : "") << key << " should reach " << expected << ", the keys go to "
                             << focus();
        return reached;
    }

    // Presses Tab (or Shift+Tab) once per expected stop.
    void walk(const std::vector<std::string>& stops, bool backwards = false) {
        for (const std::string& stop : stops) {
            if (!press("Tab", stop, backwards)) return;
        }
    }

    bool menuOpen() { return page_->js("return String(!document.getElementById('options-list').hidden)") == "true"; }

    std::unique_ptr<PageSession> page_;
};

// From the last stop Tab goes round to the first, and from the first
// Shift+Tab to the last; the whole way round both ways ends where it began.
TEST_F(Keyboard, TheTabOrderRunsRoundThePageBothWays) {
    generate();
    ASSERT_TRUE(page_->focus("#btn-save"));
    walk({"code-panel", "btn-load", "btn-validate"});
    walk({"btn-load", "code-panel", "btn-save"}, true);

    std::vector<std::string> round(kTabStops.begin() + 1, kTabStops.end());
    round.push_back(kTabStops.front());
    // With nothing focused, as when the page got the focus back from the
    // window, Tab starts at the first stop.
    page_->js("document.activeElement.blur(); return ''");
    walk({"btn-load"});
    walk(round);
    std::vector<std::string> back(kTabStops.rbegin(), kTabStops.rend());
    walk(back, true);
}

// Should the page ever let the focus go at an end of its Tab order (here
// its own handling of Tab is kept from seeing the key), the window keeps the
// focus on the web view, and the next Tab lands in the page again.
TEST_F(Keyboard, WhenThePageLetsTheFocusGoTheWindowKeepsItOnTheView) {
    generate();
    const struct {
        const char* from;
        bool backwards;
    } ends[] = {{"#code-panel", false}, {"#btn-load", true}};
    for (const auto& end : ends) {
        SCOPED_TRACE(end.from);
        page_->js("window.keepTab = (event) => { if (event.code === 'Tab') event.stopImmediatePropagation(); };"
                  "window.addEventListener('keydown', window.keepTab, true); return ''");
        page_->js("document.querySelector(selector).focus(); return ''", {{"selector", end.from}});
        ASSERT_TRUE(iterateUntil([&] { return "#" + focus() == end.from; }, 5));
        page_->input().key("Tab", false, end.backwards);
        ASSERT_TRUE(iterateUntil([&] { return "#" + focus() != end.from; }, 5));
        EXPECT_EQ(focus().rfind("outside", 0), std::string::npos) << "the keys go to " << focus();

        page_->js("window.removeEventListener('keydown', window.keepTab, true); return ''");
        page_->input().key("Tab", false, end.backwards);
        EXPECT_TRUE(iterateUntil([&] { return std::count(kTabStops.begin(), kTabStops.end(), focus()) == 1; }, 5))
            << "the keys go to " << focus();
    }
}

// A native dialog that closes hands the keys back to the page, at the
// button that opened it, and the Tab order still runs round from there.
TEST_F(Keyboard, AfterANativeDialogClosesTheKeysAreBackInThePage) {
    generate();
    page_->dialogs().realDialogs = true;
    const struct {
        const char* button;
        std::vector<std::string> forward, backward;
    } dialogs[] = {
        {"btn-save", {"code-panel", "btn-load"}, {"code-panel", "btn-save"}},
        {"btn-load", {"btn-validate"}, {"btn-load", "code-panel"}},
    };
    for (const auto& dialog : dialogs) {
        SCOPED_TRACE(dialog.button);
        page_->click(std::string("#") + dialog.button);
        ASSERT_TRUE(iterateUntil([&] { return dialogWindowOf(window()) != nullptr; })) << "no dialog opened";
        // Cancelled on the dialog by a real Escape.
        page_->input().key("Escape");
        ASSERT_TRUE(iterateUntil([&] { return dialogWindowOf(window()) == nullptr; })) << "the dialog stayed";
        EXPECT_TRUE(iterateUntil([&] { return focus() == dialog.button; }, 5)) << "the keys go to " << focus();
        walk(dialog.forward);
        walk(dialog.backward, true);
    }
}

// The code view is a Tab stop of its own; once there, the arrow keys, Page
// Down and End scroll it, down and sideways.
TEST_F(Keyboard, TheCodeViewTakesTheFocusAndTheKeysScrollIt) {
    std::string sample = "{";
    for (int i = 0; i < 200; ++i) sample += (i ? ", " : "") + std::string("\"member") + std::to_string(i) + "\": 1";
    generate(sample + R"(, "a_member_name_long_enough_to_need_scrolling_sideways_in_the_code_view": 1})");
    ASSERT_TRUE(page_->focus("#btn-save"));
    walk({"code-panel"});

    const struct {
        const char* key;
        const char* moved;  // what the key must have increased
    } keys[] = {{"Down", "scrollTop"}, {"Next", "scrollTop"}, {"End", "scrollTop"}, {"Right", "scrollLeft"}};
    for (const auto& key : keys) {
        SCOPED_TRACE(key.key);
        const std::string position = "document.getElementById('code-panel')." + std::string(key.moved);
        const std::string before = page_->js("return String(" + position + ")");
        page_->input().key(key.key);
        EXPECT_TRUE(page_->waitFor(position + " > " + before)) << "still at " << before;
    }
    EXPECT_EQ(focus(), "code-panel");
}

// The Options menu as menus go: the focus goes in as it opens, the arrows
// move through the items round the ends, Home and End to the ends (but not
// inside the text field, where they move the caret), and Escape, Tab and
// Shift+Tab close it.
TEST_F(Keyboard, TheOptionsMenuIsWalkedWithTheArrows) {
    page_->click("#btn-options");
    ASSERT_TRUE(iterateUntil([&] { return focus() == "opt-recommended"; }, 5)) << "the keys go to " << focus();
    const struct {
        const char* key;
        const char* reaches;
    } steps[] = {
        {"Down", "opt-detect-maps"}, {"Down", "opt-empty-arrays"}, {"Up", "opt-detect-maps"},
        {"Up", "opt-recommended"},   {"Up", "opt-namespace"},      {"Home", "opt-namespace"},
        {"Down", "opt-recommended"}, {"End", "opt-namespace"},     {"Up", "opt-csharp-required"},
        {"Home", "opt-recommended"}, {"End", "opt-namespace"},
    };
    for (const auto& step : steps) {
        if (!press(step.key, step.reaches)) break;
    }
    EXPECT_TRUE(menuOpen());

    const struct {
        const char* opening;  // on the Options button
        const char* first;    // where the focus goes in
        const char* closing;
        bool shift;
        const char* after;
    } ways[] = {
        {"Down", "opt-recommended", "Escape", false, "btn-options"},
        {"Up", "opt-namespace", "Tab", false, "root-name"},
        {"Down", "opt-recommended", "Tab", true, "btn-options"},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(std::string(way.opening) + " then " + (way.shift ? "Shift+" : "") + way.closing);
        page_->js("document.getElementById('btn-options').focus(); return ''");
        ASSERT_TRUE(press(way.opening, way.first));
        EXPECT_TRUE(menuOpen());
        ASSERT_TRUE(press(way.closing, way.after, way.shift));
        EXPECT_FALSE(menuOpen());
    }
}

// The Options button carries a chevron that turns while the menu is open,
// and every choice in the menu says on one line below its name what it
// changes, which is also its description for a screen reader.
TEST_F(Keyboard, TheOptionsMenuHasAChevronAndADescriptionPerItem) {
    const std::string chevron = "getComputedStyle(document.getElementById('btn-options'), '::after')";
    EXPECT_GT(std::stod(page_->js("return String(parseFloat(" + chevron + ".width))")), 0);
    const std::string closed = page_->js("return " + chevron + ".transform");
    page_->click("#btn-options");
    ASSERT_TRUE(iterateUntil([&] { return menuOpen(); }));
    EXPECT_NE(page_->js("return " + chevron + ".transform"), closed) << "the chevron does not turn";

    EXPECT_EQ(page_->js(R"(
        const faults = [];
        for (const item of document.querySelectorAll('#options-list [role=menuitemcheckbox], #opt-namespace')) {
          const note = document.getElementById(item.getAttribute('aria-describedby'));
          const box = note?.getBoundingClientRect();
          const lineHeight = note && parseFloat(getComputedStyle(note).lineHeight);
          if (!note || note.textContent.trim() === '') faults.push(item.id + ' has no description');
          else if (box.height === 0) faults.push(item.id + ': its description is not shown');
          else if (box.height > lineHeight * 1.5) faults.push(item.id + ': its description takes more than a line');
        }
        return faults.join('; ');)"),
              "");
}

}  // namespace
}  // namespace tarnwick::page::testing
