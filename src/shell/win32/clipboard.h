// The text on the Windows clipboard, for bridge tasks: the clipboard may be
// opened from any thread, so a task reads it directly.
#pragma once

#include <string>

#include "common/result.h"

namespace tarnwick::shell::win32 {

// The clipboard's Unicode text as UTF-8, "" when it holds no text, or an
// Error when another program keeps it open. Fails with: io.
Result<std::string> readClipboardText();

}  // namespace tarnwick::shell::win32
