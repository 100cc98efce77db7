// Telling an object whose keys are data (ids, dates, package names, message
// keys) from a record whose keys are names. The evidence is gathered by the
// caller from a finished object position; the decision reads it once, so it
// is linear in the keys and the members of their values.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "schema/model.h"

namespace tarnwick::schema {

enum class KeyClass {
    Name,           // an identifier that reads as a name: id, firstName, created_at
    NonIdentifier,  // holds a character no identifier holds: react-dom, @babel/core, login.title
    Data,           // a value rather than a name: 42, 2024-01-15, 1.0.0, 9f86d081..., user_1001
};

KeyClass ClassifyKey(std::string_view key);

// What one object position looked like across every visit.
struct MapEvidence {
    std::vector<std::string_view> keys;
    std::vector<Kind> kinds;        // the kind of each key's value (KindNull when only null was seen)
    size_t presentEverywhere = 0;   // keys found in every visit of the object
    size_t objectValues = 0;        // values that are objects
    size_t memberSlots = 0;         // members of those objects, summed
    size_t distinctMembers = 0;     // distinct member names across those objects
};

// True when the object is better declared as a map from string to the merged
// type of its values. The rules, in words, are in README.md.
bool LooksLikeMap(const MapEvidence& evidence);

}  // namespace tarnwick::schema
