#include "common/result.h"

#include <cstdio>
#include <cstdlib>

namespace tarnwick {

std::string ParseError::Error() const {
    std::string text = Source.empty() ? std::string() : Source + ": ";
    if (Line >= 1) text += "line " + std::to_string(Line) + ", column " + std::to_string(Column) + ": ";
    return text + Message;
}

const char* KindName(ErrorKind kind) noexcept {
    switch (kind) {
        case ErrorKind::Parse: return "parse";
        case ErrorKind::IO: return "io";
        case ErrorKind::Cancelled: return "cancelled";
        case ErrorKind::Refused: return "refused";
        case ErrorKind::Internal: return "internal";
    }
    return "internal";
}

void Error::requireMessage() const {
    if (message_.empty()) [[unlikely]] resultMisused("an Error was made without a message");
}

void resultMisused(const char* what) noexcept {
    std::fprintf(stderr, "tarnwick: internal error: %s\n", what);
    std::abort();
}

}  // namespace tarnwick
