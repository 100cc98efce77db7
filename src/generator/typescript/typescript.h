// TypeScript: one exported interface per object type.
#pragma once

#include <string>

#include "schema/model.h"

namespace tarnwick::generator::typescript {

// The whole text for the type list, interfaces in list order.
std::string Generate(const schema::TypeList& types);

}  // namespace tarnwick::generator::typescript
