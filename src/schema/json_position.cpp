// Where a reading failure happened, as a line and a byte column.
#include <algorithm>
#include <cstring>

#include "schema/jsonvalue.h"

namespace tarnwick::schema {

std::pair<int64_t, int64_t> lineAndColumn(std::string_view input, int64_t offset) {
    const auto length = static_cast<int64_t>(input.size());
    const size_t end = static_cast<size_t>(std::clamp<int64_t>(offset, 0, length));
    int64_t line = 1;
    size_t lineStart = 0;
    const char* data = input.data();
    for (const char* lf; lineStart < end && (lf = static_cast<const char*>(std::memchr(data + lineStart, '\n', end - lineStart)));) {
        ++line;
        lineStart = static_cast<size_t>(lf - data) + 1;
    }
    return {line, static_cast<int64_t>(end - lineStart) + 1};
}

ParseError wrapDecodeError(const ReaderError& err, std::string_view input, int64_t inputOffset) {
    int64_t offset = err.offset >= 0 ? err.offset : inputOffset;
    // An error at the very first byte carries offset 0, which would read as
    // "no position"; the reader's own offset says the same thing then.
    if (offset < 1) offset = inputOffset;
    const auto [line, column] = lineAndColumn(input, offset);
    return ParseError{err.message, line, column, offset};
}

}  // namespace tarnwick::schema
