#include "common/result.h"

#include <cstdio>
#include <cstdlib>

namespace tarnwick {

std::string ParseError::Error() const {
    std::string text = Source.empty() ? std::string() : Source + ": ";
    if (Line >= 1) text += "line " + std::to_string(Line) + ", column " + std::to_string(Column) + ": ";
    return text + Message;
}

void resultMisused(const char* what) noexcept {
    std::fprintf(stderr, "tarnwick: internal error: %s\n", what);
    std::abort();
}

}  // namespace tarnwick
