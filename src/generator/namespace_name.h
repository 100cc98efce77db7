// A namespace or package name given by the user: checked once for every
// language, then written segment by segment with each language's escape.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"

namespace tarnwick::generator {

// Refuses, with `invalid namespace: "<name>"` and the reason, a name that is
// not dotted identifiers (a letter or `_` first, then letters, decimal digits
// and `_`; no empty segment), or that starts with the segment `kotlin`, which
// Kotlin keeps for its standard library. The empty name (no namespace) is
// accepted. Fails with: refused.
Result<void> CheckNamespace(std::string_view name);

// The parts between the dots, empty ones included.
std::vector<std::string_view> namespaceSegments(std::string_view name);

// The name with escape(segment) for each segment, joined by dots again.
template <typename Escape>
std::string writeNamespace(std::string_view name, Escape&& escape) {
    std::string out;
    for (std::string_view segment : namespaceSegments(name)) {
        if (!out.empty()) out += '.';
        out += escape(segment);
    }
    return out;
}

}  // namespace tarnwick::generator
