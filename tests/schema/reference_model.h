// A deliberately literal model builder used as an oracle: it decodes the
// whole sample first, then infers a node per value and merges array elements
// pairwise with fresh nodes, exactly as the rules read. The production path
// folds while reading; the two must agree on every sample.
#pragma once

#include <string>
#include <string_view>

#include "common/result.h"
#include "schema/model.h"

namespace tarnwick::testing {

// The literal model of sample (unnamed), or the same error Infer must give.
// With detectMaps, the finished tree is walked from the root down, and each
// object the map rule accepts is replaced by a map of the plain merge of its
// values (the root too, not a root array's element), and each object that
// never held a member by an open map; mergeIdentical leaves the unnamed tree
// as it is. With detectUnions, a clash keeps one alternative per kind, and
// the finished tree's unions are walked from the root down as Infer exports
// them: the object alternative merged with what the array alternative ends in.
Result<schema::Schema> referenceInfer(std::string_view sample, const schema::InferOptions& options = {});

// A compact text form of a model: {a:int,b:[string]?} ("?" marks nullable),
// map<int> for a map, map<> for an open one, (int|[int]) for a union, string(open|closed) for an enum. With showNulls, "?" marks a
// null seen, "~" a member only ever missing (nullable without a null), and
// "!?" a null seen on a node that is not nullable, which must never be.
// A string of a date form is datetime or date; with showClash an any names
// the kinds that clashed: any(number|string), any(empty).
std::string describe(const schema::Node* node, bool showNulls = false, bool showClash = false);

}  // namespace tarnwick::testing
