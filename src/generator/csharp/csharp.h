// C#: one public class of auto-properties per object type.
#pragma once

#include <string>

#include "generator/options.h"
#include "schema/model.h"

namespace tarnwick::generator::csharp {

// The whole text for the type list, classes in list order after the header.
std::string Generate(const schema::TypeList& types);
// The same with the options' `required` members and namespace.
std::string Generate(const schema::TypeList& types, const GenerateOptions& options);

}  // namespace tarnwick::generator::csharp
