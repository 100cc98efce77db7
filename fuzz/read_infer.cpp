// Reading plus inference over arbitrary bytes. Besides the sanitizers'
// findings it stops on any broken promise: the checks of checks.h, and any
// disagreement with the plain reference (decode the whole sample, then infer
// and merge literally), error texts and offsets included; and the input read
// as JSON Lines must fold to the same model on one thread and on three; and
// folding through the structural index (with the best kernel and with the
// plain one) must give what reading byte by byte gives.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "checks.h"
#include "schema/json_index.h"
#include "schema/model.h"
#include "schema/samples.h"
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
        fuzz::check(a->EnumValues == b->EnumValues, "a node's enum values differ from the reference", a->Name);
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
        fuzz::check(a->Alternatives.size() == b->Alternatives.size(), "union alternatives differ from the reference");
        for (size_t i = 0; i < a->Alternatives.size(); ++i) stack.emplace_back(a->Alternatives[i], b->Alternatives[i]);
    }
}

std::vector<std::string> typeNamesOf(const schema::Schema& model) {
    std::vector<std::string> names;
    for (const Node* type : schema::CollectTypes(model.Root)) names.push_back(type->Name);
    return names;
}

// Read as JSON Lines, the input gives the same model, or the same failure,
// whether one worker folds it or three fold their shares and merge them.
void checkLinesOnThreads(std::string_view input) {
    const schema::Sample lines[] = {{input, "in.jsonl", true}};
    Result<schema::Schema> one = schema::InferSamples(lines, "Root", {}, nullptr, 1);
    Result<schema::Schema> three = schema::InferSamples(lines, "Root", {}, nullptr, 3);
    fuzz::check(one.ok() == three.ok(), "JSON Lines on one and on three threads disagree on success");
    if (!one.ok()) {
        fuzz::check(one.error().text() == three.error().text(), "JSON Lines on one and on three threads fail differently",
                    one.error().text() + " | " + three.error().text());
        return;
    }
    checkSameShape(three->Root, one->Root);
    fuzz::check(typeNamesOf(one.value()) == typeNamesOf(three.value()), "JSON Lines on three threads name types differently");
}

// Infer with options against the reference with the same options.
void checkAgainstReference(std::string_view input, const schema::InferOptions& options) {
    Result<schema::Schema> got = schema::Infer(input, "Root", options);
    Result<schema::Schema> want = testing::referenceInfer(input, options);
    if (!got.ok()) {
        fuzz::checkInferError(input, got.error());
        fuzz::check(!want.ok(), "Infer refused a sample the reference accepts", got.error().text());
        const ParseError* a = got.error().parse();
        const ParseError* b = want.error().parse();
        fuzz::check(got.error().text() == want.error().text() && (a == nullptr) == (b == nullptr) &&
                        (a == nullptr || a->Offset == b->Offset),
                    "Infer's error differs from the reference's", got.error().text() + " | " + want.error().text());
        return;
    }
    fuzz::check(want.ok(), "Infer accepted a sample the reference refuses", want.ok() ? "" : want.error().text());
    fuzz::checkModel(input, got.value());
    checkSameShape(got->Root, want->Root);
}

// Infer reading byte by byte, and through the index built by the best and
// by the plain kernel: the same model, or the same error at the same offset.
void checkReadingWaysAgree(std::string_view input, const schema::InferOptions& options) {
    using schema::index::Kernel;
    schema::index::setFoldReading(std::nullopt);
    Result<schema::Schema> want = schema::Infer(input, "Root", options);
    for (Kernel kernel : {schema::index::bestKernel(), Kernel::Scalar}) {
        schema::index::setFoldReading(kernel);
        Result<schema::Schema> got = schema::Infer(input, "Root", options);
        fuzz::check(got.ok() == want.ok(), "reading through the index and byte by byte disagree on success",
                    schema::index::kernelName(kernel));
        if (!got.ok()) {
            const ParseError* a = got.error().parse();
            const ParseError* b = want.error().parse();
            fuzz::check(got.error().text() == want.error().text() && (a == nullptr) == (b == nullptr) &&
                            (a == nullptr || a->Offset == b->Offset),
                        "reading through the index fails otherwise than byte by byte",
                        got.error().text() + " | " + want.error().text());
            continue;
        }
        checkSameShape(got->Root, want->Root);
        fuzz::check(typeNamesOf(got.value()) == typeNamesOf(want.value()),
                    "reading through the index names types otherwise than byte by byte");
    }
    schema::index::setDefaultFoldReading();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    checkLinesOnThreads(input);
    checkReadingWaysAgree(input, {});
    checkAgainstReference(input, {});
    // Clashes kept as unions.
    schema::InferOptions unions;
    unions.detectUnions = true;
    checkAgainstReference(input, unions);
    // Once more with enums tallied, which only adds enum values.
    schema::InferOptions enums;
    enums.detectEnums = true;
    checkAgainstReference(input, enums);
    // Dates detected, which only adds forms to strings.
    schema::InferOptions dates;
    dates.detectDates = true;
    checkAgainstReference(input, dates);
    return 0;
}
