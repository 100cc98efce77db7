/*
 * Checks which items of a web view's context menu survive when it is cut down to editing commands.
 * Each row spells a menu as a list of names, menu() turns it into items, and the answer is
 * compared as a list of positions.
 */
#include "shell/context_menu.h"

#include <gtest/gtest.h>

namespace tarnwick::shell {
namespace {

// "-" stands for a separator.
std::vector<MenuItem> menu(std::vector<std::string> names) {
    std::vector<MenuItem> items;
    // A separator carries an empty name, so only its flag identifies it.
    for (std::string& name : names) items.push_back({name == "-" ? "" : name, name == "-"});
    return items;
}

TEST(EditingMenu, KeepsTheEditingCommandsAndOnlyTheSeparatorsBetweenThem) {
    struct Row {
        const char* what;
        std::vector<std::string> names;
        // Positions in the original menu, in rising order. In the row with dropped groups, the
        // separators at 1 and 3 go with print and share, and only the one at 5, just before
        // selectAll, remains.
        std::vector<size_t> kept;
    };
    const Row rows[] = {
        {"a text field's menu", {"emoji", "-", "undo", "redo", "-", "cut", "copy", "paste", "-", "selectAll", "-",
                                 "inspectElement"},
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"a misspelt word's menu", {"spellCheck", "spellCheck", "-", "cut", "copy", "paste", "-", "print"},
         {0, 1, 2, 3, 4, 5}},
        {"a page's menu: nothing edits", {"back", "forward", "reload", "-", "saveAs", "print", "-", "inspectElement"},
         {}},
        {"dropped groups leave one separator", {"copy", "-", "print", "-", "share", "-", "selectAll"}, {0, 5, 6}},
        {"no separator at either end", {"-", "copy", "-"}, {1}},
        {"a selection's menu", {"copy", "copyLinkToClipboard", "createQrCode", "-", "pasteAndMatchStyle"}, {0, 3, 4}},
        {"an empty menu", {}, {}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(EditingMenuItems(menu(row.names)), row.kept) << row.what;
    }
}

}  // namespace
}  // namespace tarnwick::shell
