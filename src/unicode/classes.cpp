/*
 * Classifies single code points and maps them to lower case. Each public function settles ASCII by
 * comparison and sends the rest to a binary search in a sorted table, which yields one candidate
 * entry that must still be checked against its last code point.
 */
#include <algorithm>

#include "unicode/tables.h"
#include "unicode/unicode.h"

namespace tarnwick::unicode {

namespace {

// The entry with the greatest first code point not above cp, if any.
template <typename Entry>
const Entry* entryAtOrBefore(std::span<const Entry> table, char32_t cp) {
    // upper_bound finds the first entry that starts past cp, so the one before it is the
    // candidate. With entries starting at 10 and 20, 15 gives the entry at 10, and 5 gives null.
    const auto after = std::upper_bound(table.begin(), table.end(), cp,
                                        [](char32_t c, const Entry& e) { return c < e.first; });
    return after == table.begin() ? nullptr : &*(after - 1);
}

bool inRanges(std::span<const tables::Range> ranges, char32_t cp) {
    const tables::Range* range = entryAtOrBefore(ranges, cp);
    return range != nullptr && cp <= range->last;
}

// Most text the program sees is ASCII; these keep it off the tables.
bool isAsciiUpper(char32_t cp) { return cp >= 'A' && cp <= 'Z'; }
bool isAsciiLower(char32_t cp) { return cp >= 'a' && cp <= 'z'; }

}  // namespace

bool isLetter(char32_t cp) {
    if (cp < 0x80) return isAsciiUpper(cp) || isAsciiLower(cp);
    return inRanges(tables::letter, cp);
}

bool isDecimalDigit(char32_t cp) {
    if (cp < 0x80) return cp >= '0' && cp <= '9';
    return inRanges(tables::decimalDigit, cp);
}

bool isUpper(char32_t cp) {
    if (cp < 0x80) return isAsciiUpper(cp);
    return inRanges(tables::upper, cp);
}

bool isLower(char32_t cp) {
    if (cp < 0x80) return isAsciiLower(cp);
    return inRanges(tables::lower, cp);
}

bool isPrint(char32_t cp) {
    if (cp < 0x80) return cp >= 0x20 && cp < 0x7F;
    return inRanges(tables::printable, cp);
}

bool isWhiteSpace(char32_t cp) {
    if (cp < 0x80) return cp == ' ' || (cp >= '\t' && cp <= '\r');
    return inRanges(tables::whiteSpace, cp);
}

char32_t toLower(char32_t cp) {
    if (cp < 0x80) return isAsciiUpper(cp) ? cp + ('a' - 'A') : cp;
    const tables::CaseRun* run = entryAtOrBefore(tables::lowercase, cp);
    // Code points between the strides stay as they are: in a run from 0x100 with stride 2, 0x102
    // is mapped and 0x101 is not.
    if (run == nullptr || cp > run->last || (cp - run->first) % run->stride != 0) return cp;
    return static_cast<char32_t>(static_cast<int64_t>(cp) + run->delta);
}

}  // namespace tarnwick::unicode
