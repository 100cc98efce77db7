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

// What an any stood for; none set is an empty array's element.
schema::KindSet clashOf(const Node* n) { return n->Clash != 0 ? n->Clash : schema::kindBit(schema::KindAny); }

// The folded model and the reference have the same shape: kinds, nullability
// (a null seen apart from a member missing), members in order and elements,
// what an any stood for, and the form of strings. The fold refuses a date
// written with an escape, which the reference (reading decoded text) cannot
// tell, so there the reference may see a date where the fold sees none.
// Walked with a stack, as both can be deep.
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
        fuzz::check(a->Kind != schema::KindAny || clashOf(a) == clashOf(b),
                    "the kinds behind an any differ from the reference", a->Name);
        fuzz::check(a->Format == b->Format || (a->Format == schema::StringFormat::None && a->Kind == schema::KindString),
                    "a string's form differs from the reference", a->Name);
        fuzz::check(a->Kind == schema::KindString || a->Format == schema::StringFormat::None,
                    "a form on a node that is no string", a->Name);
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
    schema::InferOptions dates;
    dates.detectDates = true;
    Result<schema::Schema> dated = schema::Infer(input, "Root", dates);
    Result<schema::Schema> wantDated = testing::referenceInfer(input, dates);
    fuzz::check(dated.ok() && wantDated.ok(), "date detection refused a sample");
    checkSameShape(dated->Root, wantDated->Root);
    return 0;
}
