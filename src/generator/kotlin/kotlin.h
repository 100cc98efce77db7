// Kotlin: one data class per object type (a plain class when it has no
// members, since a data class needs at least one property, and a class of
// body properties when it has more members than a JVM constructor can take).
#pragma once

#include <string>

#include "generator/options.h"
#include "schema/model.h"

namespace tarnwick::generator::kotlin {

// The whole text for the type list, classes in list order.
std::string Generate(const schema::TypeList& types);
// The same under the options' package line, when they name one.
std::string Generate(const schema::TypeList& types, const GenerateOptions& options);

}  // namespace tarnwick::generator::kotlin
