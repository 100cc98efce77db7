#include "app/text_check.h"

#include <string>

namespace tarnwick::app {

Result<void> checkIsText(std::string_view name, std::string_view bytes) {
    const size_t nul = bytes.substr(0, kTextCheckBytes).find('\0');
    if (nul == std::string_view::npos) return {};
    return Error::refused("read " + std::string(name) + ": not a text file (a NUL byte at offset " + std::to_string(nul) + ")");
}

}  // namespace tarnwick::app
