// The generated Unicode tables behind unicode.h. Every table is sorted by code
// point with no overlaps, so a binary search finds the one entry that can hold
// a code point.
#pragma once

#include <cstdint>
#include <span>

namespace tarnwick::unicode::tables {

struct Range {
    char32_t first;
    char32_t last;
};

// Every stride-th code point from first to last maps to itself plus delta.
struct CaseRun {
    char32_t first;
    char32_t last;
    uint32_t stride;
    int32_t delta;
};

extern const std::span<const Range> letter;        // L
extern const std::span<const Range> decimalDigit;  // Nd
extern const std::span<const Range> upper;         // Lu
extern const std::span<const Range> lower;         // Ll
extern const std::span<const Range> printable;     // L, M, N, P, S and U+0020
extern const std::span<const Range> whiteSpace;    // White_Space
extern const std::span<const CaseRun> lowercase;   // simple lowercase mapping

}  // namespace tarnwick::unicode::tables
