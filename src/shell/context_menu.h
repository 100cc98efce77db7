// The context menu a text-editing window offers: the web view's own menu
// with everything that belongs to a browser (back, reload, print, save,
// inspect, share...) taken out, so that what is left edits text: undo and
// redo, the clipboard, select all, spelling suggestions and emoji.
#pragma once

#include <string>
#include <vector>

namespace tarnwick::shell {

struct MenuItem {
    std::string Name;  // the web view's name for the command ("copy", "reload")
    bool Separator = false;
};

// The positions of the items to keep, in order: the editing commands, and a
// separator only where it stands between two groups of kept commands.
std::vector<size_t> EditingMenuItems(const std::vector<MenuItem>& items);

}  // namespace tarnwick::shell
