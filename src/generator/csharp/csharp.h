// C#: one public class of auto-properties per object type.
#pragma once

#include <string>

#include "schema/model.h"

namespace tarnwick::generator::csharp {

// The whole text for the type list, classes in list order after the header.
std::string Generate(const schema::TypeList& types);

}  // namespace tarnwick::generator::csharp
