// The page's code copied and pasted in another program, for the copy test and
// its timing program.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/temp_folder.h"
#include "page_session.h"

namespace tarnwick::page::testing {

// A flat sample of that many members, named by the prefix and a number: its
// C# code runs to about 80 bytes a member, more with a longer prefix.
std::string flatSample(int members, const std::string& prefix);

// Loads the sample from a file in the folder, generates its code and copies
// it with a real click on Copy; the code of the tab on show, or "" when a
// step did not finish.
std::string copyCodeOf(PageSession& page, const app::testing::TempFolder& folder, const std::string& sample);

// Runs another program and collects its standard output while this program's
// main loop keeps turning (it owns the clipboard the other one reads); the
// output, or nothing when the program failed or did not end within the guard.
std::optional<std::string> outputOf(const std::vector<std::string>& command, int guardSeconds = 90);

// The other programs that paste: xclip, and a GTK program of ours.
std::vector<std::vector<std::string>> pasteElsewhereCommands(const std::string& gtkReader);

}  // namespace tarnwick::page::testing
