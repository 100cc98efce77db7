// Telling a string member that holds a small closed set of values (a status,
// a kind, a visibility) from one that holds free text or data. The fold keeps
// a bounded tally of each string position's values; the decision reads the
// finished tally once. The rules, in words, are in README.md.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarnwick::schema {

// Past this many distinct values a position is no enum, and its tally stops.
constexpr size_t kMaxEnumValues = 8;
// A value longer than this (in bytes, decoded) is text, not a name of a case.
constexpr size_t kMaxEnumValueBytes = 64;

struct EnumValueCount {
    std::string value;  // decoded
    uint64_t count = 0;
};

// What one string position held across every visit, kept only while it may
// still be an enum: at most kMaxEnumValues values of at most
// kMaxEnumValueBytes each, so memory per position stays bounded.
struct EnumTally {
    uint64_t occurrences = 0;  // string values seen here
    bool ruledOut = false;     // too many values, or one too long: no enum
    std::vector<EnumValueCount> values;  // first-seen order

    // raw: the string's text between its quotes, escapes not yet resolved.
    void add(std::string_view raw);
    // Folds the tally of another visit of the same position in.
    void absorb(const EnumTally& other);
    void addDecoded(std::string_view value, uint64_t count);
    // Keeps counting, but no value: the position cannot become an enum.
    void ruleOut();
};

// True when key names free text or data that merely repeats in a sample (an
// id, a name, a title, a URL, a path, a message): such a member never becomes
// an enum, whatever its values.
bool KeyNamesFreeText(std::string_view key);

// True when the values seen at a string position under key form a closed
// set: at least two distinct values besides the empty string, each seen at
// least twice, at most kMaxEnumValues of them and fewer than a quarter of the
// occurrences, and a key that passes KeyNamesFreeText.
bool LooksLikeEnum(std::string_view key, const std::vector<EnumValueCount>& values, uint64_t occurrences);

}  // namespace tarnwick::schema
