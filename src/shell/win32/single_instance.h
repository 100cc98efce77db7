// One window of the program per user session. A second start finds the
// running window by its class, hands it the files given on its command line
// with WM_COPYDATA (from a message-only window of its own, so the receiver
// can tell who sent them) and lets it come to the front; the running window
// takes the files only from another start of this same program in the same
// session.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace tarnwick::shell::win32 {

// The paths made absolute against this process's working folder, so that
// they mean the same in another process.
std::vector<std::string> absolutePaths(const std::vector<std::string>& paths);

// True when a window of the program runs in this session and took the
// files (none: it only comes to the front).
bool forwardToRunningWindow(const std::vector<std::string>& paths);

// Window thread, for WM_COPYDATA: the files another start of this program
// handed over, or nothing when the message is not such a hand-over.
std::optional<std::vector<std::string>> handedOverFiles(WPARAM wparam, LPARAM lparam);

}  // namespace tarnwick::shell::win32
