/*
 * Splits a dotted name at its dots and checks the parts from left to right, stopping at the first
 * one refused. writeNamespace uses the same splitter, so the parts checked are the parts written.
 */
#include "generator/namespace_name.h"

#include "schema/identifier.h"
#include "schema/quote.h"

namespace tarnwick::generator {
namespace {

Error invalid(std::string_view name, std::string_view reason) {
    return Error::refused("invalid namespace: " + schema::QuoteString(name) + " (" + std::string(reason) + ")");
}

}  // namespace

// The views point into the caller's text, which must outlive them.
std::vector<std::string_view> namespaceSegments(std::string_view name) {
    std::vector<std::string_view> segments;
    for (size_t start = 0;;) {
        const size_t dot = name.find('.', start);
        if (dot == std::string_view::npos) {
            segments.push_back(name.substr(start));
            return segments;
        }
        segments.push_back(name.substr(start, dot - start));
        // After a final dot this equals name.size(), which find and substr both accept: "a." gives
        // "a" and "".
        start = dot + 1;
    }
}

Result<void> CheckNamespace(std::string_view name) {
    if (name.empty()) return {};
    const std::vector<std::string_view> segments = namespaceSegments(name);
    for (std::string_view segment : segments) {
        if (segment.empty()) return invalid(name, "a dot must stand between two names");
        // The letters and digits both C# and Kotlin take in an identifier.
        if (!schema::IsValidBareIdentifier(segment)) {
            return invalid(name, "each part must start with a letter or _ and hold only letters, digits and _");
        }
    }
    // The splitter returns at least one segment, so front() is valid. Only a whole first segment
    // counts: "kotlin.x" is refused, "kotlinx" and "com.kotlin" pass.
    if (segments.front() == "kotlin") return invalid(name, "Kotlin keeps the kotlin package for its own library");
    return {};
}

}  // namespace tarnwick::generator
