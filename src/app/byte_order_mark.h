// The UTF-8 byte order mark that editors on Windows put in front of a text
// file. JSON text may not begin with one, but a reader may skip it (RFC 8259,
// section 8.1), and a user expects such a file to read as any other: the
// bytes of a file become a sample without it, so that positions in the sample
// count from the character after it (line 1, column 1 is the first character
// a user sees). Text that comes as text (the text area, a paste) keeps it.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace tarnwick::app {

inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

inline std::string_view withoutByteOrderMark(std::string_view bytes) {
    if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
    return bytes;
}

inline std::string withoutByteOrderMark(std::string&& bytes) {
    if (std::string_view(bytes).starts_with(kByteOrderMark)) bytes.erase(0, kByteOrderMark.size());
    return std::move(bytes);
}

}  // namespace tarnwick::app
