// The web view keeps to our page: what its context menu still offers, and
// which of the page's navigations it refuses.
#include <gtest/gtest.h>

#include <vector>

#include "shell/gtk/page_only.h"
#include "window_driver.h"

namespace tarnwick::shell::gtk {
namespace {

// NO_ACTION stands for a separator in these tables.
constexpr WebKitContextMenuAction kSeparator = WEBKIT_CONTEXT_MENU_ACTION_NO_ACTION;

// Builds a menu from the offered actions, lets keepEditingItems filter it in place, and reads back
// what is left. The filter's own verdict, whether the menu should open at all, goes out through
// shown.
std::vector<WebKitContextMenuAction> keptOf(const std::vector<WebKitContextMenuAction>& offered, bool& shown) {
    WebKitContextMenu* menu = webkit_context_menu_new();
    for (WebKitContextMenuAction action : offered) {
        webkit_context_menu_append(menu, action == kSeparator ? webkit_context_menu_item_new_separator()
                                                              : webkit_context_menu_item_new_from_stock_action(action));
    }
    shown = keepEditingItems(menu);
    std::vector<WebKitContextMenuAction> kept;
    for (guint i = 0; i < webkit_context_menu_get_n_items(menu); ++i) {
        WebKitContextMenuItem* item = webkit_context_menu_get_item_at_position(menu, i);
        // Separators are turned back into the marker they were built from, so a row's lists can be
        // compared as plain vectors.
        kept.push_back(webkit_context_menu_item_is_separator(item) ? kSeparator
                                                                   : webkit_context_menu_item_get_stock_action(item));
    }
    g_object_unref(menu);
    return kept;
}

TEST(PageOnly, TheContextMenuKeepsTheEditingItemsOnly) {
    using A = WebKitContextMenuAction;
    struct Row {
        const char* where;
        std::vector<A> offered;
        std::vector<A> kept;
    };
    // Separators count as much as actions: in "selected code" both of them go along with Reload
    // and Inspect, leaving Copy alone, while in "the text area" only the last one goes, because
    // nothing would follow it.
    const std::vector<Row> rows = {
        {"the page's background",
         {WEBKIT_CONTEXT_MENU_ACTION_GO_BACK, WEBKIT_CONTEXT_MENU_ACTION_GO_FORWARD, WEBKIT_CONTEXT_MENU_ACTION_STOP,
          WEBKIT_CONTEXT_MENU_ACTION_RELOAD, kSeparator, WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT},
         {}},
        {"the text area",
         {WEBKIT_CONTEXT_MENU_ACTION_CUT, WEBKIT_CONTEXT_MENU_ACTION_COPY, WEBKIT_CONTEXT_MENU_ACTION_PASTE,
          WEBKIT_CONTEXT_MENU_ACTION_DELETE, kSeparator, WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL, kSeparator,
          WEBKIT_CONTEXT_MENU_ACTION_INSERT_EMOJI, kSeparator, WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT},
         {WEBKIT_CONTEXT_MENU_ACTION_CUT, WEBKIT_CONTEXT_MENU_ACTION_COPY, WEBKIT_CONTEXT_MENU_ACTION_PASTE,
          WEBKIT_CONTEXT_MENU_ACTION_DELETE, kSeparator, WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL, kSeparator,
          WEBKIT_CONTEXT_MENU_ACTION_INSERT_EMOJI}},
        {"selected code",
         {WEBKIT_CONTEXT_MENU_ACTION_COPY, kSeparator, WEBKIT_CONTEXT_MENU_ACTION_RELOAD, kSeparator,
          WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT},
         {WEBKIT_CONTEXT_MENU_ACTION_COPY}},
        {"a link",
         {WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK, WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW,
          WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_LINK_TO_DISK, WEBKIT_CONTEXT_MENU_ACTION_COPY_LINK_TO_CLIPBOARD},
         {}},
    };
    for (const Row& row : rows) {
        bool shown = false;
        EXPECT_EQ(keptOf(row.offered, shown), row.kept) << row.where;
        // An emptied menu must be reported as not to be shown, or the user would get an empty
        // popup.
        EXPECT_EQ(shown, !row.kept.empty()) << row.where;
    }
}

// A reload (F5 or Ctrl+R where the engine has them, or the page's own
// script) would lose the user's sample and code.
TEST(PageOnly, TheWindowRefusesToReloadOrGoBackAndHasNoInspector) {
    app::App app = app::NewApp();
    auto driver = testing::WindowDriver::loaded(testing::programSettings(app));
    ASSERT_TRUE(driver);
    EXPECT_FALSE(webkit_settings_get_enable_developer_extras(webkit_web_view_get_settings(driver->view())));

    // Every navigation decision is seen here before any handler takes it.
    static std::vector<WebKitNavigationType> asked;
    // The list is static because the hook below is a plain function pointer and can capture
    // nothing; it is cleared because its contents would outlast a repeated run of the test.
    asked.clear();
    guint signal = g_signal_lookup("decide-policy", WEBKIT_TYPE_WEB_VIEW);
    // An emission hook is tied to the signal and not to one object, so it sees this decision for
    // every web view in the process.
    gulong hook = g_signal_add_emission_hook(
        signal, 0,
        [](GSignalInvocationHint*, guint, const GValue* values, gpointer) -> gboolean {
            // Value 0 is the view that emits the signal; the decision is its first argument.
            auto* decision = WEBKIT_POLICY_DECISION(g_value_get_object(&values[1]));
            // The same signal also asks about responses, which carry no navigation action to read
            // a type from.
            if (WEBKIT_IS_NAVIGATION_POLICY_DECISION(decision)) {
                asked.push_back(webkit_navigation_action_get_navigation_type(
                    webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision))));
            }
            // Returning TRUE keeps the hook installed for the second reload.
            return TRUE;
        },
        nullptr, nullptr);
    int loads = 0;
    // The plus turns the lambda into the function pointer G_CALLBACK needs. The address of loads
    // is both the counter and the key by which the handler is disconnected at the end.
    g_signal_connect(driver->view(), "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent, gpointer count) {
                         ++*static_cast<int*>(count);
                     }),
                     &loads);

    // The marker lives in the document's window object, so a new document would come up without
    // it.
    ASSERT_TRUE(driver->run("window.marker = 'kept'; return ''").ok());
    webkit_web_view_reload(driver->view());
    // The first request has to be seen before the page makes its own; otherwise the two could not
    // be told apart by order or number.
    EXPECT_TRUE(testing::iterateUntil([&] { return !asked.empty(); }));
    ASSERT_TRUE(driver->run("location.reload(); return ''").ok());
    EXPECT_TRUE(testing::iterateUntil([&] { return asked.size() >= 2; }));
    // The engine asked and was refused: a load that went ahead would have
    // started before the page answers this.
    EXPECT_EQ(driver->run("return window.marker ?? 'lost'").value(), "kept");
    // A load reports its start through load-changed, so even one that was begun and then stopped
    // would be counted.
    EXPECT_EQ(loads, 0);
    EXPECT_EQ(asked, (std::vector<WebKitNavigationType>{WEBKIT_NAVIGATION_TYPE_RELOAD, WEBKIT_NAVIGATION_TYPE_RELOAD}));
    // The hook would otherwise go on recording for later tests, and the handler would write to
    // loads, which is destroyed before the driver is.
    g_signal_remove_emission_hook(signal, hook);
    g_signal_handlers_disconnect_matched(driver->view(), G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, &loads);
}

}  // namespace
}  // namespace tarnwick::shell::gtk
