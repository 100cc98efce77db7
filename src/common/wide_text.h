// UTF-8, the program's text everywhere, to and from the UTF-16 that the
// Windows API takes. Windows builds only.
#pragma once

#include <string>
#include <string_view>

namespace tarnwick {

// Invalid UTF-8 becomes U+FFFD, and an unpaired surrogate does too on the
// way back, so no conversion fails.
std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);

}  // namespace tarnwick
