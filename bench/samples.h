// Deterministic JSON samples for the benchmarks.
#pragma once

#include <cstddef>
#include <string>

namespace tarnwick::bench {

// An array of 15-member records of scalars, about `bytes` long.
std::string flatSample(size_t bytes);
// An array of API-like records: nested objects, arrays of objects, optional
// members, nulls and a few type clashes, about `bytes` long.
std::string nestedSample(size_t bytes);
// The nested records pretty-printed: a line per member and element,
// indented by two spaces a level.
std::string indentedSample(size_t bytes);
// The same records as JSON Lines, one a line.
std::string nestedLines(size_t bytes);
// An object nested `depth` levels deep under members all named "a".
std::string deepSample(size_t depth);
// One object with `width` members.
std::string wideSample(size_t width);

}  // namespace tarnwick::bench
