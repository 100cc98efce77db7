// Go: one struct per object type in package models, with JSON methods for the
// types whose member names a struct tag cannot carry.
#pragma once

#include <string>

#include "schema/model.h"

namespace tarnwick::generator::golang {

// The whole file text for the type list, structs in list order after the
// package clause and, when a type needs it, the JSON import.
std::string Generate(const schema::TypeList& types);

}  // namespace tarnwick::generator::golang
