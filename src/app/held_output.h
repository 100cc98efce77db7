// The code of a generation too large to cross the bridge at once: the App
// holds it, and the page fetches each language's code in pieces of about
// kPieceBytes, so that no single answer stalls the window or is held whole
// in several copies on the way. At most one generation's code is held; each
// gets a new id, so a piece asked of an older one fails. Safe to call from
// several threads at once.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "common/result.h"

namespace tarnwick::app {

// One piece of a held language's code: its text, ending at a line break (or
// at the end of the code), the byte offset just after it, and the code's
// whole size in bytes.
struct CodePiece {
    std::string Code;  // "code"
    int64_t End = 0;   // "end"
    int64_t Size = 0;  // "size"
};

class HeldOutput {
public:
    static constexpr size_t kPieceBytes = 2 * 1024 * 1024;

    // Holds the code of each language in place of what was held before, and
    // answers its id.
    int64_t hold(std::vector<std::pair<std::string, std::string>> codeByLanguage);
    // The piece of the language's code that starts at byte start (0, or the
    // end of the piece before). Fails with: refused.
    Result<CodePiece> piece(int64_t id, const std::string& language, int64_t start) const;

private:
    mutable std::mutex mutex_;
    int64_t id_ = 0;
    std::vector<std::pair<std::string, std::string>> code_;
};

}  // namespace tarnwick::app
