// The web view's own context menu, used as a person uses it: a real right
// click on an element, then a real click on one of the menu's items.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "page_session.h"

namespace tarnwick::page::testing {

// Right-clicks the text field's selection (its caret when nothing is
// selected), where a person right-clicks the text they mean: elsewhere the
// click moves the caret. Waits for the menu; answers the labels of the items
// that can be chosen, in order (empty when no menu came).
std::vector<std::string> openContextMenu(PageSession& page, const std::string& selector);

// Clicks the item of the open menu with this label ("Paste"); false when the
// menu has no such item that can be chosen. beforePress runs with the
// pointer on the item, just before the button goes down (for a timing).
bool chooseContextMenuItem(PageSession& page, const std::string& label,
                           const std::function<void()>& beforePress = {});

// Both: what a person does for "right-click, Paste".
bool chooseFromContextMenu(PageSession& page, const std::string& selector, const std::string& label);

}  // namespace tarnwick::page::testing
