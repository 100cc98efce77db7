#include "shell/context_menu.h"

#include <array>
#include <string_view>

namespace tarnwick::shell {
namespace {

// The web view names an item by its English label in lower camel case; a
// spelling suggestion is "spellCheck" whatever its word. The GTK web view's
// items are given the same names, and two of its own: its input methods and
// Unicode control characters.
constexpr std::array<std::string_view, 12> kEditingCommands = {
    "undo",       "redo",  "cut",          "copy",   "paste",        "pasteAndMatchStyle",
    "delete",     "selectAll", "spellCheck", "emoji", "inputMethods", "unicode"};

bool isEditingCommand(std::string_view name) {
    for (std::string_view command : kEditingCommands) {
        if (name == command) return true;
    }
    return false;
}

}  // namespace

std::vector<size_t> EditingMenuItems(const std::vector<MenuItem>& items) {
    std::vector<size_t> kept;
    bool separatorWaiting = false;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].Separator) {
            separatorWaiting = !kept.empty();
            continue;
        }
        if (!isEditingCommand(items[i].Name)) continue;
        if (separatorWaiting) {
            // The last separator seen since the previous kept command.
            size_t separator = i;
            while (!items[separator].Separator) --separator;
            kept.push_back(separator);
            separatorWaiting = false;
        }
        kept.push_back(i);
    }
    return kept;
}

}  // namespace tarnwick::shell
