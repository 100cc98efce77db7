#include "common/result.h"

namespace tarnwick {

std::string ParseError::Error() const {
    if (Line < 1) return Message;
    return "line " + std::to_string(Line) + ", column " + std::to_string(Column) + ": " + Message;
}

}  // namespace tarnwick
