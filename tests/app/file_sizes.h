// What the reading tests write: sizes from none to several of the reader's
// pieces, and bytes that a reader converting text on the way would change.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tarnwick::app::testing {

inline std::vector<size_t> readingSizes() {
    constexpr size_t kMegabyte = size_t(1) << 20;
    return {0, 5000, (1 << 16) - 1, 1 << 16, (1 << 16) + 1, kMegabyte, kMegabyte * 3 + 17};
}

// A byte-order mark, a NUL and CR LF, then letters up to the size.
inline std::string awkwardBytes(size_t size) {
    std::string bytes = "\xEF\xBB\xBF{\"a\":\"\r\n\"}";
    bytes.push_back('\0');
    while (bytes.size() < size) bytes.push_back(char('a' + bytes.size() % 26));
    bytes.resize(size);
    return bytes;
}

}  // namespace tarnwick::app::testing
