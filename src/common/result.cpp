/*
 * Formats a ParseError for display, and aborts the program when a Result is read the wrong way.
 */
#include "common/result.h"

#include <cstdio>
#include <cstdlib>

namespace tarnwick {

std::string ParseError::Error() const {
    if (Line < 1) return Message;
    return "line " + std::to_string(Line) + ", column " + std::to_string(Column) + ": " + Message;
}

void resultMisused(const char* what) noexcept {
    std::fprintf(stderr, "tarnwick: internal error: %s\n", what);
    std::abort();
}

}  // namespace tarnwick
