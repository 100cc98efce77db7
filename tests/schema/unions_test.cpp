// Unions (InferOptions::detectUnions): which clashes keep their alternatives,
// how the alternatives of one kind merge, the object type an object and an
// array alternative share, and that with the option off a clash is any.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "schema/model.h"
#include "schema/reference_model.h"

namespace tarnwick::schema {
namespace {

using testing::describe;

InferOptions unions() {
    InferOptions o;
    o.detectUnions = true;
    return o;
}

std::string inferred(std::string_view json, const InferOptions& options) {
    Result<Schema> s = Infer(json, "Root", options);
    return s ? describe(s->Root, true) : "error: " + s.error().text();
}

TEST(Unions, ClashesKeepOneAlternativePerKind) {
    struct Case {
        const char* json;
        const char* plain;   // the option off
        const char* unions;  // the option on
    };
    const Case cases[] = {
        // The issue's three: a number or a list of them, an object or a list
        // of the same objects, a string or an object.
        {R"([{"a":1},{"a":[2,3]}])", "[{a:any}]", "[{a:(int|[int])}]"},
        {R"([{"f":{"url":"x"}},{"f":[{"url":"y","n":1}]}])", "[{f:any}]", "[{f:({url:string,n:int~}|[{url:string,n:int~}])}]"},
        {R"([{"b":"main"},{"b":{"name":"dev"}}])", "[{b:any}]", "[{b:(string|{name:string})}]"},
        // Alternatives stand in kind order, whatever order they came in.
        {R"([{"a":[1]},{"a":{"x":1}},{"a":"s"},{"a":true},{"a":2}])", "[{a:any}]",
         "[{a:(bool|int|string|{x:int}|[int])}]"},
        // Integer and float still join; alternatives of one kind merge.
        {R"([{"a":1},{"a":"s"},{"a":2.5},{"a":"t"}])", "[{a:any}]", "[{a:(float|string)}]"},
        {R"([{"a":{"x":1}},{"a":2},{"a":{"y":"s"}}])", "[{a:any}]", "[{a:(int|{x:int~,y:string~})}]"},
        // Null is nullability, never an alternative, and a missing member too.
        {R"([{"a":1},{"a":null},{"a":"s"},{}])", "[{a:any?}]", "[{a:(int|string)?}]"},
        {R"([{"a":null},{"a":1}])", "[{a:int?}]", "[{a:int?}]"},
        {R"([{"a":1},{"a":2}])", "[{a:int}]", "[{a:int}]"},
        // Arrays merge element-wise, so the union stands where the kinds
        // differ: GeoJSON's Polygon (number[][][]) and MultiPolygon
        // (number[][][][]) coordinates.
        {R"([{"c":[[[1.5,2],[3,4]]]},{"c":[[[[5,6],[7,8]]]]}])", "[{c:[[[any]]]}]", "[{c:[[[(float|[int])]]]}]"},
        {R"([{"a":[1,"s",null]}])", "[{a:[any?]}]", "[{a:[(int|string)?]}]"},
        // An empty array's unknown element is any, which absorbs any kind.
        {R"([{"a":[]},{"a":[1]},{"a":["s"]}])", "[{a:[any]}]", "[{a:[any]}]"},
        // A clash under a clash.
        {R"([{"a":[{"b":1}]},{"a":[{"b":"s"}]},{"a":"t"}])", "[{a:any}]", "[{a:(string|[{b:(int|string)}])}]"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(inferred(c.json, {}), c.plain) << c.json;
        EXPECT_EQ(inferred(c.json, unions()), c.unions) << c.json;
    }
}

TEST(Unions, TheObjectAndArrayAlternativesShareOneNamedType) {
    Result<Schema> s = Infer(R"({"repos":[{"funding":{"url":"a"}},{"funding":[{"url":"b","kind":"x"}]},)"
                             R"({"funding":[null]}]})",
                             "Root", unions());
    ASSERT_TRUE(s.ok()) << s.error().text();
    const Node* funding = s->Root->Fields[0].Node->Element->Fields[0].Node;
    ASSERT_EQ(funding->Kind, KindUnion);
    ASSERT_EQ(funding->Alternatives.size(), 2u);
    const Node* object = funding->Alternatives[0];
    const Node* array = funding->Alternatives[1];
    EXPECT_EQ(array->Element, object);
    // The element was null in one array: the shared node carries that.
    EXPECT_TRUE(object->Nullable);
    EXPECT_EQ(object->Name, "Funding");
    std::vector<std::string> names;
    for (const Node* type : CollectTypes(s->Root)) names.push_back(type->Name);
    EXPECT_EQ(names, (std::vector<std::string>{"Funding", "Repo", "Root"}));
}

TEST(Unions, EveryObjectTypeInsideUnionsIsListedChildrenFirst) {
    // The object alternative first, then the objects of the array
    // alternative's nested unions ({d} and, one level down, {f}), each after
    // the types it holds. No object is what the array alternative ends in,
    // so nothing is shared.
    Result<Schema> s = Infer(R"([{"a":{"b":{"c":1}}},{"a":[{"d":{"e":1}}]},{"a":[["s",{"f":1}]]}])", "Root", unions());
    ASSERT_TRUE(s.ok()) << s.error().text();
    std::vector<std::string> names;
    for (const Node* type : CollectTypes(s->Root)) names.push_back(type->Name);
    EXPECT_EQ(names, (std::vector<std::string>{"B", "A", "D", "A2", "A3", "Root"}));
}

TEST(Unions, DeeplyNestedUnionsNeedNoCallStack) {
    // [1,[1,[1,...]]]: a union in every level's array alternative.
    constexpr int kDepth = 200'000;
    std::string json = "{\"a\":";
    for (int i = 0; i < kDepth; ++i) json += "[1,";
    json += "1";
    json.append(kDepth, ']');
    json += "}";
    Result<Schema> s = Infer(json, "Root", unions());
    ASSERT_TRUE(s.ok()) << s.error().text();
    EXPECT_EQ(CollectTypes(s->Root).size(), 1u);
    int depth = 0;
    for (const Node* n = s->Root->Fields[0].Node->Element; n->Kind == KindUnion; n = n->Alternatives[1]->Element) {
        ++depth;
    }
    EXPECT_EQ(depth, kDepth - 1);
}

}  // namespace
}  // namespace tarnwick::schema
