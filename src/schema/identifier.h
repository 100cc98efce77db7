// Turning JSON member names into type names and identifiers.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tarnwick::schema {

// A name of ASCII letters and digits that begins with a letter; "Model" when
// nothing usable is left.
std::string PascalCase(std::string_view text);
std::vector<std::string> splitWords(std::string_view text);
std::string singularize(std::string_view text);

// True when every character is '_', a letter, or a decimal digit that is not
// the first character.
bool IsValidBareIdentifier(std::string_view text);

// ASCII letters, digits and '_' only, never beginning with a digit; "field"
// when nothing usable is left.
std::string SanitizeIdentifier(std::string_view text);

// Lets the name tables be searched with a string_view, without building a
// std::string for every lookup.
struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
};

// A set of taken names with the counters that keep UniqueIdentifier linear:
// for each base it remembers the next suffix worth trying, since names are
// never removed from the set.
class NameSet {
public:
    bool contains(std::string_view name) const { return taken_.contains(name); }
    bool insert(std::string name) { return taken_.insert(std::move(name)).second; }

private:
    friend std::string UniqueIdentifier(std::string_view text, NameSet& set);
    std::unordered_set<std::string, TextHash, std::equal_to<>> taken_;
    std::unordered_map<std::string, uint64_t, TextHash, std::equal_to<>> nextSuffix_;
};

// text itself when the set lacks it, else text + "2", "3", ...; the result is
// added to the set.
std::string UniqueIdentifier(std::string_view text, NameSet& set);

std::string itoa(uint64_t n);

}  // namespace tarnwick::schema
