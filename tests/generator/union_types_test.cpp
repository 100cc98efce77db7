// Members whose kinds clashed, inferred with unions on, in all five
// languages: TypeScript and Python spell the union out (nested ones too),
// C#, Kotlin and Go hold the JSON element and name its kinds in a comment;
// and each header brings in what the union types need, only then.
#include <gtest/gtest.h>

#include <string>

#include "generator/csharp/csharp.h"
#include "generator/golang/golang.h"
#include "generator/kotlin/kotlin.h"
#include "generator/python/python.h"
#include "generator/typescript/typescript.h"
#include "model_fixture.h"

namespace tarnwick::generator {
namespace {

using testing::inferModel;

// Sets one option and leaves the others at their defaults; tests that need more, such as maps, add
// to the result.
schema::InferOptions unions() {
    schema::InferOptions o;
    o.detectUnions = true;
    return o;
}

// The rows below fill this by position, so the order of the fields matters: all five are strings,
// and a swapped pair would still compile but compare the wrong languages.
struct Texts {
    std::string csharp, typescript, kotlin, python, go;
};

// One inferred model feeds all five generators, so a difference between the texts comes from the
// generators and not from inference.
Texts generateAll(const std::string& json) {
    const testing::InferredModel model = inferModel(json, "Root", unions());
    return {csharp::Generate(model.types), typescript::Generate(model.types), kotlin::Generate(model.types),
            python::Generate(model.types), golang::Generate(model.types)};
}

// Answers the whole line around the first occurrence of the marker, without its newline.
std::string lineOf(const std::string& code, const std::string& marker) {
    const size_t at = code.find(marker);
    // The generated code goes into the answer, so that a failed comparison prints what was
    // generated instead of an empty string.
    if (at == std::string::npos) return "no member in:\n" + code;
    // On the first line rfind finds nothing and answers npos; adding 1 wraps it to 0, the start of
    // the text.
    const size_t start = code.rfind('\n', at) + 1;
    return code.substr(start, code.find('\n', at) - start);
}

TEST(UnionTypes, MemberLinesInEveryLanguage) {
    struct Case {
        const char* json;  // the member is v
        Texts want;
    };
    // Alternatives stand in the order in which the sample first shows them. In the GeoJSON row
    // three array levels agree and the clash comes at the fourth: 1.5 and 2 merge into a double,
    // while [3,4] is a list of long, hence three lists around one JSON element.
    const Case cases[] = {
        {R"([{"v":1},{"v":[2]}])",
         {"    public JsonElement V { get; set; } // long or List<long>", "  v: number | number[];",
          "    val v: Any // Long or List<Long>", "    v: Union[int, list[int]]",
          "\tV json.RawMessage `json:\"v\"` // int64 or []int64"}},
        // Null and a missing member make the union nullable; the object
        // alternative is a type of its own, named after the member.
        {R"([{"v":"s"},{"v":{"x":1}},{"v":null},{}])",
         {"    public JsonElement? V { get; set; } // string or V", "  v?: string | V | null;",
          "    val v: Any? = null // String or V", "    v: Optional[Union[str, V]] = None",
          "\tV json.RawMessage `json:\"v,omitempty\"` // string or V"}},
        // A union element, some of them null.
        {R"([{"v":[1,"s",null]}])",
         {"    public List<JsonElement?> V { get; set; } // long or string", "  v: (number | string | null)[];",
          "    val v: List<Any?> // Long or String", "    v: list[Optional[Union[int, str]]]",
          "\tV []json.RawMessage `json:\"v\"` // int64 or string"}},
        // GeoJSON: Polygon and MultiPolygon coordinates in one member.
        {R"([{"v":[[[1.5,2]]]},{"v":[[[[3,4]]]]}])",
         {"    public List<List<List<JsonElement>>> V { get; set; } // double or List<long>",
          "  v: (number | number[])[][][];", "    val v: List<List<List<Any>>> // Double or List<Long>",
          "    v: list[list[list[Union[float, list[int]]]]]",
          "\tV [][][]json.RawMessage `json:\"v\"` // float64 or []int64"}},
        // A union inside a union's array alternative: the comment names the
        // outer one's alternatives.
        {R"([{"v":"s"},{"v":[1,[2]]}])",
         {"    public JsonElement V { get; set; } // string or List<JsonElement>",
          "  v: string | (number | number[])[];", "    val v: Any // String or List<Any>",
          "    v: Union[str, list[Union[int, list[int]]]]",
          "\tV json.RawMessage `json:\"v\"` // string or []json.RawMessage"}},
        // `Funding | Funding[]`: one type for both, the elements nullable.
        {R"([{"v":{"url":"a"}},{"v":[{"url":"b"},null]}])",
         {"    public JsonElement V { get; set; } // V or List<V?>", "  v: V | (V | null)[];",
          "    val v: Any // V or List<V?>", "    v: Union[V, list[Optional[V]]]",
          "\tV json.RawMessage `json:\"v\"` // V or []*V"}},
    };
    for (const Case& c : cases) {
        const Texts got = generateAll(c.json);
        // Some samples also produce a type called V, so each marker carries the spacing or
        // punctuation of a member. In Go, for instance, the tab before V passes over the line
        // "type V struct".
        EXPECT_EQ(lineOf(got.csharp, " V {"), c.want.csharp) << c.json;
        EXPECT_EQ(lineOf(got.typescript, "  v"), c.want.typescript) << c.json;
        EXPECT_EQ(lineOf(got.kotlin, "val v"), c.want.kotlin) << c.json;
        EXPECT_EQ(lineOf(got.python, "    v:"), c.want.python) << c.json;
        EXPECT_EQ(lineOf(got.go, "\tV "), c.want.go) << c.json;
    }
}

TEST(UnionTypes, TheCommentFollowsKotlinsCommaAndTheWholeTextReadsOnce) {
    // Nothing clashes here, so even with unions on no member gets a comment or the type Any.
    const Texts got = generateAll(R"({"id":1,"tags":["a"],"id2":"x"})");
    EXPECT_EQ(got.kotlin, "data class Root(\n    val id: Long,\n    val tags: List<String>,\n    val id2: String\n)\n");
    const Texts mixed = generateAll(R"([{"id":1,"name":"a"},{"id":"x","name":"b"}])");
    // The comma has to stand before the comment, since Kotlin ignores everything from // to the
    // end of the line and would miss the separator. The last parameter has no comma.
    EXPECT_EQ(mixed.kotlin, "data class Root(\n    val id: Any, // Long or String\n    val name: String\n)\n");
    EXPECT_EQ(mixed.typescript, "export interface Root {\n  id: number | string;\n  name: string;\n}\n");
    // JsonElement lives in System.Text.Json and the JsonPropertyName attribute in its
    // Serialization namespace, so this text needs both using lines.
    EXPECT_EQ(mixed.csharp,
              "#nullable enable\n\nusing System.Text.Json;\nusing System.Text.Json.Serialization;\n\n"
              "public class Root\n{\n"
              "    [JsonPropertyName(\"id\")]\n    public JsonElement Id { get; set; } // long or string\n"
              "    [JsonPropertyName(\"name\")]\n    public string Name { get; set; }\n}\n");
    // No member is nullable, so typing brings in Union without Optional.
    EXPECT_EQ(mixed.python,
              "from __future__ import annotations\n\nfrom dataclasses import dataclass\nfrom typing import Union\n\n\n"
              "@dataclass(kw_only=True)\nclass Root:\n    id: Union[int, str]\n    name: str\n");
    // The import is there for json.RawMessage. Go refuses to compile an unused import, so it may
    // appear only when a member needs it.
    EXPECT_EQ(mixed.go,
              "package models\n\nimport \"encoding/json\"\n\ntype Root struct {\n"
              "\tId json.RawMessage `json:\"id\"` // int64 or string\n\tName string `json:\"name\"`\n}\n");
}

// With maps detected, the eight numeric keys become one map and Root is an alias, not a class or
// struct. The values 1, "x" and [1] give the three alternatives in that order; 2 to 8 are integers
// again and add none.
TEST(UnionTypes, ARootMapOfUnionValuesImportsWhatItUses) {
    schema::InferOptions options = unions();
    options.detectMaps = true;
    const testing::InferredModel model =
        inferModel(R"({"1001":1,"1002":"x","1003":[1],"1004":2,"1005":3,"1006":4,"1007":5,"1008":6})", "Root", options);
    EXPECT_EQ(golang::Generate(model.types), "package models\n\nimport \"encoding/json\"\n\ntype Root map[string]json.RawMessage\n");
    EXPECT_EQ(typescript::Generate(model.types), "export type Root = Record<string, number | string | number[]>;\n");
    EXPECT_EQ(python::Generate(model.types),
              "from __future__ import annotations\n\nfrom dataclasses import dataclass\nfrom typing import Union\n\n\n"
              "Root = dict[str, Union[int, str, list[int]]]\n");
    EXPECT_NE(csharp::Generate(model.types).find("using System.Text.Json;\n"), std::string::npos);
}

// A generator that called itself for each level could run out of stack at this depth, so finishing
// at all is part of what is tested.
TEST(UnionTypes, DeeplyNestedUnionsAreWrittenWithoutRecursion) {
    // [1,[1,[1,...]]]: number | (number | (...)[])[] as deep as the sample.
    constexpr int kDepth = 100'000;
    std::string json = "{\"v\":";
    // With a depth of 2 the loop and the lines after it would build {"v":[1,[1,1]]}. The innermost
    // array holds two plain numbers, so the nesting ends in number[] without a union.
    for (int i = 0; i < kDepth; ++i) json += "[1,";
    json += "1";
    json.append(kDepth, ']');
    json += "}";
    schema::InferOptions options = unions();
    options.mergeIdentical = true;
    const testing::InferredModel model = inferModel(json, "Root", options);
    const std::string typescript = typescript::Generate(model.types);
    // The full type runs to over a million characters, so only its opening and its closing
    // brackets are compared.
    EXPECT_NE(typescript.find("  v: (number | (number | (number | "), std::string::npos);
    EXPECT_TRUE(typescript.ends_with(")[])[])[];\n}\n"));
    EXPECT_NE(python::Generate(model.types).find("    v: list[Union[int, list[Union[int, "), std::string::npos);
    // C#, Go and Kotlin stop at the first clash: the element type is a JSON element or Any, and
    // the comment names one level of alternatives, so these lines stay short at any depth.
    EXPECT_NE(csharp::Generate(model.types).find("public List<JsonElement> V { get; set; } // long or List<JsonElement>\n"),
              std::string::npos);
    EXPECT_NE(golang::Generate(model.types).find("\tV []json.RawMessage"), std::string::npos);
    EXPECT_NE(kotlin::Generate(model.types).find("    val v: List<Any> // Long or List<Any>\n"), std::string::npos);
}

}  // namespace
}  // namespace tarnwick::generator
