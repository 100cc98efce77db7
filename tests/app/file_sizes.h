// What the reading tests write: sizes on both sides of the mapping threshold,
// and bytes that a reader converting text on the way would change.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "app/read_file.h"

namespace tarnwick::app::testing {

inline std::vector<size_t> sizesAroundTheMappingThreshold() {
    return {0, 5000, kMapFilesFrom - 1, kMapFilesFrom, kMapFilesFrom * 3 + 17};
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
