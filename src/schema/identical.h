// Declaring repeated shapes once: object types with the same member names,
// order and member types (after their own nested types were merged) become
// one type, the first of them in the type list, under the name it was given.
#pragma once

#include "schema/model.h"

namespace tarnwick::schema {

// Marks every repeated type as the same shape as the first type of it, whose
// name it takes. Runs after naming; CollectTypes then lists each shape once,
// in the order the kept types had, so nested types still come before their
// holders.
void mergeIdenticalTypes(Node* root);

}  // namespace tarnwick::schema
