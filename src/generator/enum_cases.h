// The names of an enum's cases in the languages that declare them as members
// or constants (C#, Go): one per value, in the enum's value order.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "schema/identifier.h"
#include "schema/model.h"

namespace tarnwick::generator {

// PascalCase of each value after prefix, made unique in taken (which the
// caller seeds with the names the declaration uses itself) by numeric
// suffixes. A value without an ASCII letter or digit gives no name of its
// own: the empty string is Empty, any other such value Value and its
// position (from 1).
inline std::vector<std::string> enumCaseNames(const schema::Node& type, std::string_view prefix,
                                              schema::NameSet& taken) {
    std::vector<std::string> names;
    names.reserve(type.EnumValues.size());
    for (size_t i = 0; i < type.EnumValues.size(); ++i) {
        const std::string& value = type.EnumValues[i];
        const bool hasWord = value.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789") !=
                             std::string::npos;
        std::string base = hasWord         ? schema::PascalCase(value)
                           : value.empty() ? std::string("Empty")
                                           : "Value" + schema::itoa(i + 1);
        names.push_back(schema::UniqueIdentifier(std::string(prefix) + base, taken));
    }
    return names;
}

}  // namespace tarnwick::generator
