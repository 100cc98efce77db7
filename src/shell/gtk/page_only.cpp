#include "shell/gtk/page_only.h"

namespace tarnwick::shell::gtk {
namespace {

bool isEditingAction(WebKitContextMenuAction action) {
    switch (action) {
    case WEBKIT_CONTEXT_MENU_ACTION_CUT:
    case WEBKIT_CONTEXT_MENU_ACTION_COPY:
    case WEBKIT_CONTEXT_MENU_ACTION_PASTE:
    case WEBKIT_CONTEXT_MENU_ACTION_PASTE_AS_PLAIN_TEXT:
    case WEBKIT_CONTEXT_MENU_ACTION_DELETE:
    case WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL:
    case WEBKIT_CONTEXT_MENU_ACTION_INPUT_METHODS:
    case WEBKIT_CONTEXT_MENU_ACTION_UNICODE:
    case WEBKIT_CONTEXT_MENU_ACTION_INSERT_EMOJI:
    case WEBKIT_CONTEXT_MENU_ACTION_SPELLING_GUESS:
    case WEBKIT_CONTEXT_MENU_ACTION_NO_GUESSES_FOUND:
    case WEBKIT_CONTEXT_MENU_ACTION_IGNORE_SPELLING:
    case WEBKIT_CONTEXT_MENU_ACTION_LEARN_SPELLING:
    case WEBKIT_CONTEXT_MENU_ACTION_IGNORE_GRAMMAR: return true;
    default: return false;
    }
}

gboolean onContextMenu(WebKitWebView*, WebKitContextMenu* menu, WebKitHitTestResult*, gpointer) {
    return keepEditingItems(menu) ? FALSE : TRUE;  // TRUE: no menu at all
}

gboolean onKeepToThePage(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    if (!isBrowserNavigation(webkit_navigation_action_get_navigation_type(action))) return FALSE;
    webkit_policy_decision_ignore(decision);
    return TRUE;
}

}  // namespace

bool isBrowserNavigation(WebKitNavigationType type) {
    return type == WEBKIT_NAVIGATION_TYPE_RELOAD || type == WEBKIT_NAVIGATION_TYPE_BACK_FORWARD;
}

bool keepEditingItems(WebKitContextMenu* menu) {
    // Backwards, so that removing an item leaves the ones still to look at
    // where they were.
    for (guint i = webkit_context_menu_get_n_items(menu); i-- > 0;) {
        WebKitContextMenuItem* item = webkit_context_menu_get_item_at_position(menu, i);
        if (!webkit_context_menu_item_is_separator(item) &&
            !isEditingAction(webkit_context_menu_item_get_stock_action(item))) {
            webkit_context_menu_remove(menu, item);
        }
    }
    // Separators only between two groups of items: none first, none twice
    // in a row, none last.
    bool previousWasItem = false;
    for (guint i = 0; i < webkit_context_menu_get_n_items(menu);) {
        WebKitContextMenuItem* item = webkit_context_menu_get_item_at_position(menu, i);
        const bool separator = webkit_context_menu_item_is_separator(item);
        if (separator && !previousWasItem) {
            webkit_context_menu_remove(menu, item);
            continue;
        }
        previousWasItem = !separator;
        ++i;
    }
    const guint count = webkit_context_menu_get_n_items(menu);
    if (count > 0 && webkit_context_menu_item_is_separator(webkit_context_menu_get_item_at_position(menu, count - 1))) {
        webkit_context_menu_remove(menu, webkit_context_menu_get_item_at_position(menu, count - 1));
    }
    return webkit_context_menu_get_n_items(menu) > 0;
}

void keepToThePage(WebKitWebView* view) {
    WebKitSettings* settings = webkit_web_view_get_settings(view);
    webkit_settings_set_enable_developer_extras(settings, FALSE);
    g_signal_connect(view, "context-menu", G_CALLBACK(onContextMenu), nullptr);
    g_signal_connect(view, "decide-policy", G_CALLBACK(onKeepToThePage), nullptr);
}

}  // namespace tarnwick::shell::gtk
