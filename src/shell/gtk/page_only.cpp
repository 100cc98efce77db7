/*
 * Strips a web view of its browser behaviour through two signal handlers and one setting.
 * keepToThePage connects them: one passes each context menu to keepEditingItems, which names the
 * items, asks the shared rule which to keep and removes the rest; the other drops the navigations
 * that isBrowserNavigation recognises and leaves other decisions to later handlers.
 */
#include "shell/gtk/page_only.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "shell/context_menu.h"

namespace tarnwick::shell::gtk {
namespace {

// The shared rule's name for a stock item; "" for what is not about editing.
std::string_view commandOf(WebKitContextMenuAction action) {
    // Spelling and grammar items share one name, so the shared rule treats them alike.
    switch (action) {
    case WEBKIT_CONTEXT_MENU_ACTION_CUT: return "cut";
    case WEBKIT_CONTEXT_MENU_ACTION_COPY: return "copy";
    case WEBKIT_CONTEXT_MENU_ACTION_PASTE: return "paste";
    case WEBKIT_CONTEXT_MENU_ACTION_PASTE_AS_PLAIN_TEXT: return "pasteAndMatchStyle";
    case WEBKIT_CONTEXT_MENU_ACTION_DELETE: return "delete";
    case WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL: return "selectAll";
    case WEBKIT_CONTEXT_MENU_ACTION_INSERT_EMOJI: return "emoji";
    case WEBKIT_CONTEXT_MENU_ACTION_INPUT_METHODS: return "inputMethods";
    case WEBKIT_CONTEXT_MENU_ACTION_UNICODE: return "unicode";
    case WEBKIT_CONTEXT_MENU_ACTION_SPELLING_GUESS:
    case WEBKIT_CONTEXT_MENU_ACTION_NO_GUESSES_FOUND:
    case WEBKIT_CONTEXT_MENU_ACTION_IGNORE_SPELLING:
    case WEBKIT_CONTEXT_MENU_ACTION_LEARN_SPELLING:
    case WEBKIT_CONTEXT_MENU_ACTION_IGNORE_GRAMMAR: return "spellCheck";
    default: return "";
    }
}

gboolean onContextMenu(WebKitWebView*, WebKitContextMenu* menu, WebKitHitTestResult*, gpointer) {
    return keepEditingItems(menu) ? FALSE : TRUE;  // TRUE: no menu at all
}

gboolean onKeepToThePage(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
    // FALSE passes the decision on to the next decide-policy handler, which is how the window's
    // own check of addresses still gets its turn.
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    if (!isBrowserNavigation(webkit_navigation_action_get_navigation_type(action))) return FALSE;
    // The decision is settled here, and TRUE then stops the signal, so no later handler decides it
    // again.
    webkit_policy_decision_ignore(decision);
    return TRUE;
}

}  // namespace

bool isBrowserNavigation(WebKitNavigationType type) {
    return type == WEBKIT_NAVIGATION_TYPE_RELOAD || type == WEBKIT_NAVIGATION_TYPE_BACK_FORWARD;
}

bool keepEditingItems(WebKitContextMenu* menu) {
    std::vector<MenuItem> items;
    std::vector<WebKitContextMenuItem*> offered;
    for (guint i = 0; i < webkit_context_menu_get_n_items(menu); ++i) {
        WebKitContextMenuItem* item = webkit_context_menu_get_item_at_position(menu, i);
        const bool separator = webkit_context_menu_item_is_separator(item);
        // Separators and items outside editing both get an empty name; the flag beside it tells
        // them apart.
        items.push_back({separator ? "" : std::string(commandOf(webkit_context_menu_item_get_stock_action(item))),
                         separator});
        offered.push_back(item);
    }
    // The result holds positions in items, which match those in offered because both grow
    // together.
    const std::vector<size_t> kept = EditingMenuItems(items);
    // Removal goes by item, not by position, so a shrinking menu does not upset the indices. With
    // three items and kept holding only 2, the loop passes over 2, then removes 1 and 0. An empty
    // menu makes no pass, and the answer is false.
    for (size_t i = offered.size(); i-- > 0;) {
        if (std::find(kept.begin(), kept.end(), i) == kept.end()) webkit_context_menu_remove(menu, offered[i]);
    }
    return !kept.empty();
}

void keepToThePage(WebKitWebView* view) {
    WebKitSettings* settings = webkit_web_view_get_settings(view);
    webkit_settings_set_enable_developer_extras(settings, FALSE);
    g_signal_connect(view, "context-menu", G_CALLBACK(onContextMenu), nullptr);
    g_signal_connect(view, "decide-policy", G_CALLBACK(onKeepToThePage), nullptr);
}

}  // namespace tarnwick::shell::gtk
