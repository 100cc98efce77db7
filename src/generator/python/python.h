// Python: one keyword-only dataclass per object type.
#pragma once

#include <string>

#include "schema/model.h"

namespace tarnwick::generator::python {

// The whole module text for the type list, classes in list order after the
// imports.
std::string Generate(const schema::TypeList& types);

}  // namespace tarnwick::generator::python
