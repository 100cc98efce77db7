// The body every generator prints: one declaration per object type, in
// type-list order, with a fixed separator between neighbours.
#pragma once

#include <string>
#include <string_view>

#include "schema/model.h"

namespace tarnwick::generator {

// A starting capacity for the output text, so that appending to it rarely has
// to move what is already written.
inline size_t estimatedTextSize(const schema::TypeList& types) {
    size_t size = 64;
    for (const schema::Node* type : types) {
        size += 64 + type->Name.size() + 64 * type->Fields.size();
    }
    return size;
}

// writeDeclaration(out, type) appends one type's declaration to out.
template <typename WriteDeclaration>
std::string writeDeclarations(const schema::TypeList& types, std::string_view separator,
                              WriteDeclaration&& writeDeclaration) {
    std::string out;
    out.reserve(estimatedTextSize(types));
    for (size_t i = 0; i < types.size(); ++i) {
        if (i > 0) {
            out += separator;
        }
        writeDeclaration(out, *types[i]);
    }
    return out;
}

}  // namespace tarnwick::generator
