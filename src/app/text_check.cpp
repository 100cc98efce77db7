#include "app/text_check.h"

#include <string>

namespace tarnwick::app {

namespace {

bool startsWith(std::string_view bytes, std::string_view prefix) { return bytes.substr(0, prefix.size()) == prefix; }

bool asciiByte(char c) { return c != '\0' && static_cast<unsigned char>(c) < 0x80; }

// Windows tools write text as UTF-16 (PowerShell's redirection does) or,
// rarely, UTF-32: text, but not the UTF-8 that JSON is exchanged in. Told by
// the byte order mark, or, without one, by a sample's first character (JSON
// starts with ASCII) with NULs beside it.
std::string_view wideEncodingOf(std::string_view bytes) {
    using namespace std::string_view_literals;
    if (startsWith(bytes, "\xFF\xFE\0\0"sv) || startsWith(bytes, "\0\0\xFE\xFF"sv)) return "UTF-32";
    if (startsWith(bytes, "\xFF\xFE"sv) || startsWith(bytes, "\xFE\xFF"sv)) return "UTF-16";
    if (bytes.size() >= 4) {
        if (asciiByte(bytes[0]) && bytes.substr(1, 3) == "\0\0\0"sv) return "UTF-32";
        if (bytes.substr(0, 3) == "\0\0\0"sv && asciiByte(bytes[3])) return "UTF-32";
        if (asciiByte(bytes[0]) && bytes[1] == '\0' && asciiByte(bytes[2]) && bytes[3] == '\0') return "UTF-16";
        if (bytes[0] == '\0' && asciiByte(bytes[1]) && bytes[2] == '\0' && asciiByte(bytes[3])) return "UTF-16";
    }
    return {};
}

}  // namespace

Result<void> checkIsText(std::string_view name, std::string_view bytes) {
    const std::string_view wide = wideEncodingOf(bytes);
    if (!wide.empty()) {
        return Error::refused("read " + std::string(name) + ": the file is " + std::string(wide) +
                              " text; save it as UTF-8 to read it");
    }
    const size_t nul = bytes.substr(0, kTextCheckBytes).find('\0');
    if (nul == std::string_view::npos) return {};
    return Error::refused("read " + std::string(name) + ": not a text file (a NUL byte at offset " + std::to_string(nul) +
                          ")");
}

}  // namespace tarnwick::app
