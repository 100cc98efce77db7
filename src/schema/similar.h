// Declaring the same resource once when the sample shows it with a few
// members more or less: object types at one role (the name naming would give
// them) whose member names mostly coincide, and object types at any roles
// with the same member names and kinds, become one type. Its members come in
// first-seen order; a member some of them lacked is nullable.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "schema/model.h"

namespace tarnwick::schema {

// Share of common member names (of all names of both) from which two object
// types at one role are one: 7 in 10.
constexpr size_t kSimilarShareTenths = 7;

// For each declared object type, the name naming should propose for it: a
// merged type's commonest role.
using RoleNames = std::unordered_map<const Node*, std::string>;

// Runs before naming. Each merged type is declared by its first type in
// declaration order, whose members are replaced by the merged ones; every
// other type of it gets SameShapeAs pointing there. Returns false, changing
// nothing, when merging would make a type contain itself (which not every
// language can declare) even after leaving out the types involved.
bool mergeSimilarTypes(Node* root, std::string_view rootName, NodeArena& arena, RoleNames& roles);

}  // namespace tarnwick::schema
