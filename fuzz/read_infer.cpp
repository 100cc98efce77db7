// Reading plus inference over arbitrary bytes. Besides the sanitizers'
// findings it stops on any broken promise: the checks of checks.h, and any
// disagreement with the plain reference (decode the whole sample, then infer
// and merge literally), error texts and offsets included.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "checks.h"
#include "schema/model.h"
#include "schema/reference_model.h"

using namespace tarnwick;
using schema::Node;

namespace {

// The folded model and the reference have the same shape: kinds, nullability
// (a null seen apart from a member missing), members in order and elements. Walked with a stack, as both can be deep.
void checkSameShape(const Node* got, const Node* want) {
    std::vector<std::pair<const Node*, const Node*>> stack{{got, want}};
    std::set<std::pair<const Node*, const Node*>> seen;
    while (!stack.empty()) {
        auto [a, b] = stack.back();
        stack.pop_back();
        if (a == nullptr || b == nullptr) {
            fuzz::check(a == b, "an element or member present in one model only");
            continue;
        }
        if (!seen.emplace(a, b).second) continue;
        fuzz::check(a->Kind == b->Kind && a->Nullable == b->Nullable && a->SawNull == b->SawNull,
                    "a node's kind or nullability differs from the reference", a->Name);
        fuzz::check(a->EnumValues == b->EnumValues, "a node's enum values differ from the reference", a->Name);
        fuzz::check(a->Fields.size() == b->Fields.size(), "member count differs from the reference", a->Name);
        for (size_t i = 0; i < a->Fields.size(); ++i) {
            fuzz::check(a->Fields[i].JSONName == b->Fields[i].JSONName, "member names or order differ from the reference",
                        a->Fields[i].JSONName);
            stack.emplace_back(a->Fields[i].Node, b->Fields[i].Node);
        }
        stack.emplace_back(a->Element, b->Element);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    Result<schema::Schema> got = schema::Infer(input, "Root");
    Result<schema::Schema> want = testing::referenceInfer(input);
    if (!got.ok()) {
        fuzz::checkInferError(input, got.error());
        fuzz::check(!want.ok(), "Infer refused a sample the reference accepts", got.error().text());
        const ParseError* a = got.error().parse();
        const ParseError* b = want.error().parse();
        fuzz::check(got.error().text() == want.error().text() && (a == nullptr) == (b == nullptr) &&
                        (a == nullptr || a->Offset == b->Offset),
                    "Infer's error differs from the reference's", got.error().text() + " | " + want.error().text());
        return 0;
    }
    fuzz::check(want.ok(), "Infer accepted a sample the reference refuses", want.ok() ? "" : want.error().text());
    fuzz::checkModel(input, got.value());
    checkSameShape(got->Root, want->Root);
    // Once more with enums tallied, which only adds enum values.
    schema::InferOptions enums;
    enums.detectEnums = true;
    Result<schema::Schema> gotEnums = schema::Infer(input, "Root", enums);
    Result<schema::Schema> wantEnums = testing::referenceInfer(input, enums);
    fuzz::check(gotEnums.ok() && wantEnums.ok(), "a sample refused only with enums");
    fuzz::checkModel(input, gotEnums.value());
    checkSameShape(gotEnums->Root, wantEnums->Root);
    return 0;
}
