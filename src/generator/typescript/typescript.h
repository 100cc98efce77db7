// TypeScript: one exported interface per object type.
#pragma once

#include <string>

#include "generator/options.h"
#include "schema/model.h"

namespace tarnwick::generator::typescript {

// The whole text for the type list, interfaces in list order.
std::string Generate(const schema::TypeList& types);
// The same with unknown in place of any (GenerateOptions::unknownType).
std::string Generate(const schema::TypeList& types, const GenerateOptions& options);

}  // namespace tarnwick::generator::typescript
