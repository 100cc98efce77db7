/*
 * Swaps one generation's code in under a mutex and cuts pieces from it, each ending where the next
 * one starts.
 */
#include "app/held_output.h"

namespace tarnwick::app {

int64_t HeldOutput::hold(std::vector<std::pair<std::string, std::string>> codeByLanguage) {
    // Declared before the lock and so destroyed after it: the replaced code is freed with the
    // mutex released.
    std::vector<std::pair<std::string, std::string>> previous;
    std::lock_guard lock(mutex_);
    previous.swap(code_);
    code_ = std::move(codeByLanguage);
    return ++id_;
}

Result<CodePiece> HeldOutput::piece(int64_t id, const std::string& language, int64_t start) const {
    std::lock_guard lock(mutex_);
    if (id != id_ || code_.empty()) return Error::refused("that generation's code is no longer held");
    for (const auto& [key, code] : code_) {
        if (key != language) continue;
        // A start equal to the size is allowed and gives an empty piece with End equal to Size.
        if (start < 0 || size_t(start) > code.size()) return Error::refused("no piece of the code starts there");
        const size_t from = size_t(start);
        size_t end = code.size();
        if (end - from > kPieceBytes) {
            // After the last line break in reach, so that a piece holds whole
            // lines (and so whole characters); a longer line goes whole.
            const size_t reach = from + kPieceBytes;
            // With start 0 the search goes back from byte 2097151; a break at 2097000 makes end
            // 2097001.
            size_t lineBreak = code.rfind('\n', reach - 1);
            if (lineBreak == std::string::npos || lineBreak < from) lineBreak = code.find('\n', reach);
            end = lineBreak == std::string::npos ? code.size() : lineBreak + 1;
        }
        CodePiece piece;
        piece.Code = code.substr(from, end - from);
        piece.End = int64_t(end);
        piece.Size = int64_t(code.size());
        return piece;
    }
    return Error::refused("no code of that language is held: " + language);
}

}  // namespace tarnwick::app
