/*
 * Feeds JSON samples to Infer and checks the merged model, the type names or the error that comes
 * back. Most tests are tables: inferred turns a result into one line of text, and typeNamesOf into
 * the names that CollectTypes lists, so a row needs just a sample and its expected outcome. The
 * randomised test has no such table and compares Infer with referenceInfer on the same samples and
 * options instead. The last tests go for size and odd bytes: a million levels of nesting, 200,000
 * members in one object, invalid UTF-8 and NUL.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "schema/model.h"
#include "schema/reference_model.h"
#include "schema/sample_maker.h"

namespace tarnwick::schema {
namespace {

using testing::describe;
using testing::referenceInfer;
using testing::SampleMaker;

// Folds success and failure into one string, so a sample that is wrongly refused shows its error
// text in the mismatch. It calls describe without the flag that separates "~" from "?", so a
// member that is merely missing also reads "?" here.
std::string inferred(std::string_view json) {
    Result<Schema> s = Infer(json, "Root");
    return s ? describe(s->Root) : "error: " + s.error().text();
}

struct ModelCase {
    const char* json;
    const char* model;
};

TEST(Infer, ModelShapes) {
    // A missing member and a null both make a position nullable, while int beside float widens to
    // float. Other clashes give any, and an empty array counts as an array of any, so [1] merged
    // with [] is [any] in either order. Members keep the order in which they are first seen: {b,a}
    // then {c,a} gives b, a, c. A number is an int by its spelling, not its size: the 30-digit
    // number stays int, whereas 1.0 and 2e3 are floats.
    const ModelCase cases[] = {
        {R"({"id": 1, "price": 9.5, "name": "x", "ok": true, "note": null, "tags": [], "meta": {}})",
         "{id:int,price:float,name:string,ok:bool,note:null?,tags:[any],meta:{}}"},
        {R"([{"a": 1}, {"a": 2.5, "b": "x"}])", "[{a:float,b:string?}]"},
        {R"([{"b": 1, "a": 1}, {"c": 1, "a": 1}])", "[{b:int?,a:int,c:int?}]"},
        {R"([{"a": 1}, {"a": "x"}])", "[{a:any}]"},
        {R"([{"a": 1}, {"a": "x"}, {}])", "[{a:any?}]"},
        {R"([{"a": null}, {"a": {"x": 1}}])", "[{a:{x:int}?}]"},
        {R"([{"a": {"x": 1}}, {"a": null}])", "[{a:{x:int}?}]"},
        {R"([{"a": [1]}, {"a": []}])", "[{a:[any]}]"},
        {R"([{"a": []}, {"a": [1]}])", "[{a:[any]}]"},
        {R"([{"a": [1]}, {"a": [2.5, null]}])", "[{a:[float?]}]"},
        {R"([{"x": 1}, null])", "[{x:int}?]"},
        {R"([null, {"x": 1}])", "[{x:int}?]"},
        {R"({"n": [1.0, 123456789012345678901234567890, -0, 2e3, 1E-2]})", "{n:[float]}"},
        {R"({"n": 123456789012345678901234567890, "z": -0})", "{n:int,z:int}"},
        {R"({"a": [null, null]})", "{a:[null?]}"},
        {R"({"a": [[1], [null], []]})", "{a:[[any?]]}"},
        // A clash drops members; a later object at the same position stays a clash.
        {R"([{"a": {"x": 1}}, {"a": [1]}, {"a": {"y": {"z": 1}}}])", "[{a:any}]"},
        {R"([{"a": 1}, {"a": {"k": 1, "k2": 2}}])", "[{a:any}]"},
        // Members missing from a later object turn nullable, nested ones too.
        {R"([{"o": {"p": 1, "q": 2}}, {"o": {"q": 3}}, {"o": {"q": 4, "r": 5}}])", "[{o:{p:int?,q:int,r:int?}}]"},
        {R"({"a":{"b":{"c":{}}}})", "{a:{b:{c:{}}}}"},
    };
    for (const auto& c : cases) EXPECT_EQ(inferred(c.json), c.model) << c.json;
}

// "?": a null was among the values; "~": nullable only because some object
// lacked the member.
TEST(Infer, TellsANullSeenFromAMemberMissing) {
    // A null seen outranks a missing member in whatever order they come: null, missing, 1 gives
    // "?", not "~". The mark belongs to one position, so a missing o can be "~" while the x inside
    // it is "?".
    const ModelCase cases[] = {
        {R"([{"a": 1}, {"a": null}])", "[{a:int?}]"},
        {R"([{"a": 1}, {}])", "[{a:int~}]"},
        {R"([{"a": null}, {}, {"a": 1}])", "[{a:int?}]"},
        {R"([{}, {"a": "x"}, {"a": null}])", "[{a:string?}]"},
        {R"([{"a": 1}, {"a": "x"}, {"a": null}])", "[{a:any?}]"},
        {R"([{"o": {"x": 1}}, {"o": null}])", "[{o:{x:int}?}]"},
        {R"([{"o": {"x": null}}, {}])", "[{o:{x:null?}~}]"},
        {R"([{"o": {"x": 1}}, {"o": {}}, {"o": {"x": null}}])", "[{o:{x:int?}}]"},
        {R"([{"a": [1, null]}, {}])", "[{a:[int?]~}]"},
        {R"([{"x": 1}, null])", "[{x:int}?]"},
    };
    // Calls Infer directly because inferred leaves out the flag that makes describe write "~".
    for (const auto& c : cases) {
        Result<Schema> s = Infer(c.json, "Root");
        ASSERT_TRUE(s.ok()) << c.json;
        EXPECT_EQ(describe(s->Root, true), c.model) << c.json;
    }
}

struct ErrorCase {
    std::string json;
    const char* error;
};

TEST(Infer, RefusedSamples) {
    // One element that is neither an object nor null is enough for this refusal, even beside valid
    // objects. Nulls alone are refused as well, though [null, {"x": 1}] is accepted in
    // ModelShapes.
    const char* arrayMsg = "root JSON array must contain objects to generate models from";
    const char* rootMsg = "root JSON value must be an object or an array of objects";
    // Unicode blanks such as U+00A0 and U+3000 count as white space just for the emptiness check.
    // In front of a value they are invalid characters, as is a byte order mark. The message shows
    // the first offending byte as the character with that code: byte EF appears as U+00EF, which
    // is C3 AF in UTF-8.
    const ErrorCase cases[] = {
        {"[]", arrayMsg},
        {"[null]", arrayMsg},
        {"[1, 2]", arrayMsg},
        {R"([[{"a": 1}]])", arrayMsg},
        {R"([{"a": 1}, 1])", arrayMsg},
        {R"("text")", rootMsg},
        {"42", rootMsg},
        {"true", rootMsg},
        {"null", rootMsg},
        {"", "JSON input is empty"},
        {" \t\r\n ", "JSON input is empty"},
        {"\xC2\xA0\xC2\xA0", "JSON input is empty"},
        {"\xE3\x80\x80 \xE2\x80\xA9", "JSON input is empty"},
        // Reading errors come before the root check.
        {"[1,]", "line 1, column 4: invalid character ']' looking for beginning of value"},
        {R"([{"a":1,"a":2}])", "line 1, column 12: duplicate JSON property \"a\""},
        // Duplicates count in positions that clashed and in skipped values too.
        {R"([{"a":1},{"a":{"x":1,"x":2}}])", "line 1, column 25: duplicate JSON property \"x\""},
        {R"({"a":[1, {"x":1,"x":2}]})", "line 1, column 20: duplicate JSON property \"x\""},
        {R"({"a":1} {"b":2})", "line 1, column 10: unexpected content after the JSON value"},
        {R"({"a":[1,2)", "line 1, column 10: EOF"},
        {"\xEF\xBB\xBF{}", "line 1, column 2: invalid character '\xC3\xAF' looking for beginning of value"},
        // Leading white space stays part of the positions the user sees.
        {"\n\n  {\"a\" 1}", "line 3, column 8: invalid character '1' after object key"},
        {"\xC2\xA0{}", "line 1, column 2: invalid character '\xC3\x82' looking for beginning of value"},
    };
    for (const auto& c : cases) EXPECT_EQ(inferred(c.json), std::string("error: ") + c.error) << c.json;
}

TEST(Infer, ParseErrorsKeepTheirPosition) {
    Result<Schema> s = Infer("{\n  \"a\": tru}", "Root");
    ASSERT_FALSE(s.ok());
    const ParseError* p = s.error().parse();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Line, 2);
    EXPECT_EQ(p->Column, 12);
    EXPECT_EQ(p->Message, "invalid character '}' in literal true (expecting 'e')");
    // An error of the root check has no position, so parse() gives null although the inference
    // failed.
    EXPECT_EQ(Infer("[]", "Root").error().parse(), nullptr);
}

// A cancelled inference stops reading and answers an error of its own kind,
// never a model or a reading error, whatever the sample holds further on.
TEST(Infer, ACancelledInferenceAnswersCancellation) {
    // Ends in a comma on purpose: each use appends the last element, either "{}]" for a valid
    // sample or "{]" for one whose reading error lies at the very end.
    std::string large = "[";
    for (int i = 0; i < 200'000; ++i) large += R"({"id": 1, "name": "some text to make it longer"},)";
    CancelFlag cancel;
    // A flag that is passed but not set must not disturb the inference.
    ASSERT_TRUE(Infer(large + "{}]", "Root", {}, &cancel).ok());
    cancel.cancel();
    // The flag is already set before these calls. The damaged sample shows that cancellation wins
    // over a reading error further on, and the tiny one that the flag is honoured even when there
    // is hardly anything to read.
    for (const std::string& sample : {large + "{}]", large + "{]", std::string(R"({"a": 1})")}) {
        Result<Schema> s = Infer(sample, "Root", {}, &cancel);
        ASSERT_FALSE(s.ok());
        EXPECT_TRUE(s.error().cancelled()) << s.error().text();
        EXPECT_EQ(s.error().parse(), nullptr);
    }
    // The counterpart without a flag: the same damaged sample must fail with an error that is not
    // a cancellation.
    EXPECT_FALSE(Infer(large + "{]", "Root", {}, nullptr).error().cancelled());
}

// A failed inference becomes a single "error: ..." entry, so callers that take front() or back()
// get a readable mismatch rather than an access to an empty list.
std::vector<std::string> typeNamesOf(std::string_view json, std::string_view root) {
    Result<Schema> s = Infer(json, root);
    std::vector<std::string> names;
    if (!s) return {"error: " + s.error().text()};
    for (const Node* n : CollectTypes(s->Root)) names.push_back(n->Name);
    return names;
}

TEST(Infer, TypeListOrderAndNames) {
    using V = std::vector<std::string>;
    // A type is listed after the types it holds, so the root comes last. Names are nevertheless
    // given from the outside in: a member "root" becomes Root2 because the root already has Root.
    EXPECT_EQ(typeNamesOf(R"({"user": {"address": {"city": "x"}}, "orders": [{"id": 1}]})", "Root"),
              (V{"Address", "User", "Order", "Root"}));
    EXPECT_EQ(typeNamesOf(R"({"user": {"id": 1}, "owner": {"user": {"id": 2}}})", "Root"),
              (V{"User", "User2", "Owner", "Root"}));
    EXPECT_EQ(typeNamesOf(R"({"a_b": {}, "aB": {}})", "Root"), (V{"Ab", "Ab2", "Root"}));
    EXPECT_EQ(typeNamesOf(R"({"model": {}, "": {}})", "Root"), (V{"Model", "Model2", "Root"}));
    EXPECT_EQ(typeNamesOf(R"({"item": {}, "items": [{}]})", "Root"), (V{"Item", "Item2", "Root"}));
    EXPECT_EQ(typeNamesOf(R"({"root": {}})", "Root"), (V{"Root2", "Root"}));
    EXPECT_EQ(typeNamesOf(R"({"grid": [[{"cells": 1}]]})", "Root"), (V{"Grid", "Root"}));
    EXPECT_EQ(typeNamesOf(R"({"boxes": [[{"a": 1}]], "x": [[[{}]]]})", "Root"), (V{"Box", "X", "Root"}));
}

TEST(Infer, MemberAndRootNames) {
    struct Case {
        const char* member;
        const char* asObject;
        const char* asArray;
    };
    // The singular for arrays follows the ending and knows no words, hence Statu and Sery. List,
    // String and Object get a 2 although no other type in the sample has that name.
    const Case cases[] = {
        {"user", "User", "User"},           {"user_profile", "UserProfile", "UserProfile"},
        {"userProfile", "UserProfile", "UserProfile"},
        {"categories", "Categories", "Category"},
        {"addresses", "Addresses", "Address"}, {"status", "Status", "Statu"},
        {"series", "Series", "Sery"},      {"a_b", "Ab", "Ab"},
        {"x-y-z", "Xyz", "Xyz"},           {"address2_line", "Address2line", "Address2line"},
        {"2fa", "N2fa", "N2fa"},           {"", "Model", "Model"},
        {"__", "Model", "Model"},          {"\xE6\x97\xA5\xE6\x9C\xAC", "Model", "Model"},
        {"list", "List2", "List2"},        {"string", "String2", "String2"},
        {"object", "Object2", "Object2"},  {"root", "Root2", "Root2"},
    };
    for (const auto& c : cases) {
        const std::string key = std::string("\"") + c.member + "\"";
        // The sample has one member type besides the root, so front() is the member's type; the
        // root cases below use back().
        EXPECT_EQ(typeNamesOf("{" + key + ": {\"v\": 1}}", "Root").front(), c.asObject) << c.member;
        EXPECT_EQ(typeNamesOf("{" + key + ": [{\"v\": 1}]}", "Root").front(), c.asArray) << c.member;
    }
    struct Root {
        const char* json;
        const char* root;
        const char* name;
    };
    // Root names follow rules of their own: "a_b" gives AB here but Ab as a member. A root array
    // makes "users" singular, yet " users " with blanks around it stays Users.
    const Root roots[] = {
        {"{}", "my order", "MyOrder"}, {"{}", "a_b", "AB"},        {"[{}]", "Users", "User"},
        {"[{}]", "users", "User"},     {"[{}]", "my orders", "MyOrder"}, {"[{}]", " users ", "Users"},
        {"{}", "", "Root"},            {"{}", "  \t", "Root"},     {"{}", "String", "String2"},
        {"{}", "123", "N123"},
    };
    for (const auto& r : roots) EXPECT_EQ(typeNamesOf(r.json, r.root).back(), r.name) << "'" << r.root << "'";
}

TEST(Infer, AgreesWithLiteralMerging) {
    InferOptions unions;
    unions.detectUnions = true;
    InferOptions everything = unions;
    everything.detectMaps = everything.emptyArraysUnknown = everything.detectDates = everything.detectEnums = true;
    for (const InferOptions& options : {InferOptions{}, unions, everything}) {
        // Both generators are seeded anew for each set of options, so all three sets see the same
        // 3,000 samples with the same damage and a failure can be repeated.
        SampleMaker maker(20261215);
        std::mt19937 mutate(7);
        for (int i = 0; i < 3000; ++i) {
            std::string json = maker.sample();
            // Every third sample is damaged, so that errors are compared too.
            if (i % 3 == 2 && !json.empty()) {
                size_t at = mutate() % json.size();
                if (mutate() % 2) {
                    json.resize(at);
                } else {
                    // The literal has 10 characters and the index runs from 0 to 10, so index 10
                    // picks its terminating NUL and NUL bytes are tried too.
                    json[at] = "]}{[,:\"x1 "[mutate() % 11];
                }
            }
            Result<Schema> got = Infer(json, "Root", options);
            Result<Schema> want = referenceInfer(json, options);
            // Damage can leave a sample valid, so the two sides are compared with each other and
            // not with an expected failure. The message reads the error of whichever side failed,
            // since the other one holds a model.
            ASSERT_EQ(got.ok(), want.ok()) << json << "\n" << (got ? want.error().text() : got.error().text());
            if (got) {
                ASSERT_EQ(describe(got->Root, true, true), describe(want->Root, true, true)) << json;
            } else {
                ASSERT_EQ(got.error().text(), want.error().text()) << json;
            }
        }
    }
}

TEST(Infer, DeepNestingNeedsNoCallStack) {
    // One call per level would overflow the stack at this depth. That goes for reading, for
    // CollectTypes and for destroying the schema when the test ends.
    constexpr int kDepth = 1'000'000;
    std::string objects;
    for (int i = 0; i < kDepth; ++i) objects += "{\"a\":";
    objects += "1";
    objects.append(kDepth, '}');
    Result<Schema> s = Infer(objects, "Root");
    ASSERT_TRUE(s.ok()) << s.error().text();
    TypeList types = CollectTypes(s->Root);
    ASSERT_EQ(types.size(), static_cast<size_t>(kDepth));
    EXPECT_EQ(types.back()->Name, "Root");
    // The innermost object is listed first but named last. Below the root are 999,999 objects, all
    // wanting the name A: the outermost gets A, the next A2, and the innermost A999999.
    EXPECT_EQ(types.front()->Name, "A" + std::to_string(kDepth - 1));
    EXPECT_EQ(types[types.size() - 2]->Name, "A");

    std::string arrays = "{\"a\":" + std::string(kDepth, '[') + std::string(kDepth, ']') + "}";
    ASSERT_TRUE(Infer(arrays, "Root").ok());
    arrays.pop_back();
    // With the closing brace gone, the end of input is reported one column past the last
    // character. This sample fails, so inferred does not run describe on the deep model.
    EXPECT_EQ(inferred(arrays), "error: line 1, column " + std::to_string(arrays.size() + 1) + ": EOF");
}

TEST(Infer, WideObjectsStayLinear) {
    // No time is asserted, so a slow run is the sign of trouble: comparing each new member with
    // all earlier ones would take about 200,000 × 200,000 / 2, or 20 billion, steps.
    constexpr int kWidth = 200'000;
    std::string json = "[{";
    for (int i = 0; i < kWidth; ++i) json += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":1";
    json += "},{\"k7\":2.5}]";
    Result<Schema> s = Infer(json, "Root");
    ASSERT_TRUE(s.ok());
    const Node* element = s->Root->Element;
    ASSERT_EQ(element->Fields.size(), static_cast<size_t>(kWidth));
    EXPECT_EQ(describe(element->Fields[7].Node), "float");
    // k8 is missing from the second object and turns nullable, while k7 is in both and widens from
    // int to float.
    EXPECT_EQ(describe(element->Fields[8].Node), "int?");

    // The 13 characters cut off are exactly the tail },{"k7":2.5}] added above. The first object
    // is open again, and the next line repeats its last member, so the duplicate is found against
    // 200,000 names.
    json.resize(json.size() - 13);
    json += ",\"k199999\":3}]";
    // rfind with position 0 tests for a prefix, which leaves the exact column open.
    EXPECT_EQ(inferred(json).rfind("error: line 1, column", 0), 0u);
    EXPECT_NE(inferred(json).find("duplicate JSON property \"k199999\""), std::string::npos);
}

TEST(Infer, InvalidUtf8AndNulBytes) {
    // Each invalid byte becomes U+FFFD and reading goes on. After the stray C3, the byte 28 is an
    // ordinary "(" and stays in the name.
    EXPECT_EQ(inferred("{\"\xC3\x28\": 1, \"\xFF\": \"\xFE\"}"), "{\xEF\xBF\xBD(:int,\xEF\xBF\xBD:string}");
    // The explicit length of 11 keeps the part after the NUL; built from the bare literal, the
    // string would stop at x.
    EXPECT_EQ(inferred(std::string("{\"a\":\"x\0y\"}", 11)),
              "error: line 1, column 9: invalid character '\\x00' in string literal");
    EXPECT_EQ(inferred(std::string("{}\0", 3)),
              "error: line 1, column 4: invalid character '\\x00' looking for beginning of value");
}

}  // namespace
}  // namespace tarnwick::schema
