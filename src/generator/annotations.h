// What a member's comment says about its type, where the type itself cannot:
// that its strings are dates (for languages that keep them as strings), and
// why it prints as the language's type of anything.
#pragma once

#include <string>
#include <string_view>

#include "schema/model.h"

namespace tarnwick::generator {

// The form of the strings a member holds, through its arrays and maps.
schema::StringFormat leafFormat(const schema::Node* member);

// "ISO 8601 date-time", "ISO 8601 date", or empty for None.
std::string_view formatComment(schema::StringFormat format);

// Why the member's innermost value prints as "any" or its like: "only null
// in the sample", "empty in the sample" (an empty array's element), or the
// kinds that clashed ("number or string", "boolean, number or object", with
// "or empty" when an empty array met them too). Empty when the member holds
// no such value, an open map's values included (nothing clashed there).
std::string anyCause(const schema::Node* member);

}  // namespace tarnwick::generator
