#include "schema/identifier.h"

namespace tarnwick::schema {

std::string UniqueIdentifier(std::string_view text, NameSet& set) {
    if (!set.contains(text)) {
        set.insert(std::string(text));
        return std::string(text);
    }
    // Every suffix below the remembered one was found taken before, and names
    // never leave the set, so the search resumes there instead of at 2.
    uint64_t& next = set.nextSuffix_.try_emplace(std::string(text), 2).first->second;
    std::string candidate;
    for (;; ++next) {
        candidate.assign(text);
        candidate += itoa(next);
        if (set.insert(candidate)) break;
    }
    ++next;
    return candidate;
}

}  // namespace tarnwick::schema
