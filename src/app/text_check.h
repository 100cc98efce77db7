// Telling a text file from anything else (an image, an archive, a program)
// before its bytes are shown or read as JSON. The rule is the one most tools
// use: a NUL byte among the first few kilobytes. Text never holds one, while
// nearly every binary format has one in its header. Text that is not valid
// UTF-8, or not valid JSON, is still text: reading it reports its errors.
#pragma once

#include <cstddef>
#include <string_view>

#include "common/result.h"

namespace tarnwick::app {

// How many of the first bytes are looked at.
inline constexpr size_t kTextCheckBytes = 8192;

// Fails with: refused, "read <name>: not a text file (a NUL byte at offset N)",
// when the bytes are not text, or "read <name>: the file is UTF-16 text; save
// it as UTF-8 to read it" (or UTF-32) for text in a wide encoding; name is
// the path or the file's name, as the caller names the file elsewhere.
Result<void> checkIsText(std::string_view name, std::string_view bytes);

}  // namespace tarnwick::app
