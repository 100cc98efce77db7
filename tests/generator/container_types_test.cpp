// Member types built of arrays and maps, in all five languages at once: map
// types (map detection), open maps, nullable values and elements at every
// level, the any element that admits null by itself, and members that held
// null apart from members that were only missing.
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

using schema::KindAny;
using schema::KindFloat;
using schema::KindInteger;
using schema::KindNull;
using schema::KindString;
using testing::inferModel;
using testing::ModelBuilder;

// The one member line of a type Root holding member v, per language.
struct Lines {
    // linesFor and the tables below fill these by position. All five are strings, so a swapped
    // pair still compiles and compares one language with another's line. Each holds the whole
    // line, indentation included, without its newline.
    std::string csharp, typescript, kotlin, python, go;
};

// Cuts out the line around the first match only, so a marker must not occur earlier in the
// generated text. In "a\n\tV int\n" the marker "\tV " is found at 2, the newline before it at 1
// and the one after it at 8, which gives the 6 characters "\tV int". Without a match the whole
// code comes back, so the failed comparison prints it.
std::string lineOf(const std::string& code, const std::string& marker) {
    const size_t at = code.find(marker);
    if (at == std::string::npos) return "no member in:\n" + code;
    // On the first line rfind finds no newline and returns npos; adding 1 wraps that to 0, the
    // start of the text. On a last line without a newline the length below is too large, and
    // substr stops at the end.
    const size_t start = code.rfind('\n', at) + 1;
    return code.substr(start, code.find('\n', at) - start);
}

// Only Root is in the list, so a type such as Item or Owner is named in the member's line without
// being handed over for declaration. The markers follow each language's spelling: C# and Go write
// the key v as V, and the TypeScript marker stops before the colon because an optional member
// reads "v?:".
Lines linesFor(schema::Node* member, ModelBuilder& b) {
    const schema::TypeList types = {b.object("Root", {{"v", member}})};
    return {lineOf(csharp::Generate(types), " V {"), lineOf(typescript::Generate(types), "  v"),
            lineOf(kotlin::Generate(types), "val v"), lineOf(python::Generate(types), "    v:"),
            lineOf(golang::Generate(types), "\tV ")};
}

// The member is a node made by the same builder that is later passed to expectLines, which wraps
// it in a Root of its own for each case.
struct LineCase {
    const char* what;
    schema::Node* member;
    Lines want;
};

// The checks do not stop at the first mismatch, so one run shows every language a change has
// broken, each with the name of its case.
void expectLines(const LineCase& c, ModelBuilder& b) {
    const Lines got = linesFor(c.member, b);
    EXPECT_EQ(got.csharp, c.want.csharp) << c.what;
    EXPECT_EQ(got.typescript, c.want.typescript) << c.what;
    EXPECT_EQ(got.kotlin, c.want.kotlin) << c.what;
    EXPECT_EQ(got.python, c.want.python) << c.what;
    EXPECT_EQ(got.go, c.want.go) << c.what;
}

// Pins how null is written at each depth. Inside a container C# and Kotlin add "?", Python wraps
// in Optional and TypeScript adds "| null", in parentheses when an array follows. Go uses a
// pointer for strings and objects, but none for maps and slices, which can be nil themselves:
// nullable strings in a map give map[string]*string, while nullable float arrays give
// map[string][]float64.
TEST(ContainerTypes, MapsAndArraysInEveryLanguage) {
    ModelBuilder b;
    // The closing true makes a node nullable, and its place decides the result. On the member
    // itself TypeScript writes only "v?:", and Kotlin and Python add a default of null or None; on
    // an element or map value it becomes part of the type, as in Record<string, Item | null>. A
    // map built from nullptr is the open one: its values are unknown in TypeScript and any in Go,
    // where a value of kind any gives any and interface{}.
    const LineCase cases[] = {
        {"a map of integers", b.map(b.scalar(KindInteger)),
         {"    public Dictionary<string, long> V { get; set; }", "  v: Record<string, number>;",
          "    val v: Map<String, Long>", "    v: dict[str, int]", "\tV map[string]int64 `json:\"v\"`"}},
        {"a map of sometimes-null objects", b.map(b.object("Item", {}, true)),
         {"    public Dictionary<string, Item?> V { get; set; }", "  v: Record<string, Item | null>;",
          "    val v: Map<String, Item?>", "    v: dict[str, Optional[Item]]",
          "\tV map[string]*Item `json:\"v\"`"}},
        {"a nullable map: no omitempty in Go, which would drop an empty map",
         b.map(b.scalar(KindString), true),
         {"    public Dictionary<string, string>? V { get; set; }", "  v?: Record<string, string>;",
          "    val v: Map<String, String>? = null", "    v: Optional[dict[str, str]] = None",
          "\tV map[string]string `json:\"v\"`"}},
        {"an array of maps of nullable arrays", b.array(b.map(b.array(b.scalar(KindFloat), true))),
         {"    public List<Dictionary<string, List<double>?>> V { get; set; }",
          "  v: Record<string, number[] | null>[];", "    val v: List<Map<String, List<Double>?>>",
          "    v: list[dict[str, Optional[list[float]]]]", "\tV []map[string][]float64 `json:\"v\"`"}},
        {"a map of nullable maps of nullable strings", b.map(b.map(b.scalar(KindString, true), true)),
         {"    public Dictionary<string, Dictionary<string, string?>?> V { get; set; }",
          "  v: Record<string, Record<string, string | null> | null>;",
          "    val v: Map<String, Map<String, String?>?>", "    v: dict[str, Optional[dict[str, Optional[str]]]]",
          "\tV map[string]map[string]*string `json:\"v\"`"}},
        // any admits null: no union, no Optional around it.
        {"an array of sometimes-null any", b.array(b.scalar(KindAny, true)),
         {"    public List<object?> V { get; set; }", "  v: any[];", "    val v: List<Any?>", "    v: list[Any]",
          "\tV []interface{} `json:\"v\"`"}},
        {"an array of nulls only", b.array(b.scalar(KindNull, true)),
         {"    public List<object?> V { get; set; }", "  v: any[];", "    val v: List<Any?>", "    v: list[Any]",
          "\tV []interface{} `json:\"v\"`"}},
        {"a map of sometimes-null any", b.map(b.scalar(KindAny, true)),
         {"    public Dictionary<string, object?> V { get; set; }", "  v: Record<string, any>;",
          "    val v: Map<String, Any?>", "    v: dict[str, Any]", "\tV map[string]interface{} `json:\"v\"`"}},
        // An open map: an object that was {} wherever it was seen.
        {"an open map", b.map(nullptr),
         {"    public Dictionary<string, object?> V { get; set; }", "  v: Record<string, unknown>;",
          "    val v: Map<String, Any?>", "    v: dict[str, Any]", "\tV map[string]any `json:\"v\"`"}},
        {"an array of sometimes-null open maps", b.array(ModelBuilder::sawNull(b.map(nullptr))),
         {"    public List<Dictionary<string, object?>?> V { get; set; }", "  v: (Record<string, unknown> | null)[];",
          "    val v: List<Map<String, Any?>?>", "    v: list[Optional[dict[str, Any]]]",
          "\tV []map[string]any `json:\"v\"`"}},
        {"a map of open maps", b.map(b.map(nullptr)),
         {"    public Dictionary<string, Dictionary<string, object?>> V { get; set; }",
          "  v: Record<string, Record<string, unknown>>;", "    val v: Map<String, Map<String, Any?>>",
          "    v: dict[str, dict[str, Any]]", "\tV map[string]map[string]any `json:\"v\"`"}},
    };
    for (const LineCase& c : cases) expectLines(c, b);
}

// Only TypeScript tells them apart: its optional mark admits a missing member,
// not a null one. The others' nullable types admit both.
TEST(ContainerTypes, MembersThatHeldNullInEveryLanguage) {
    ModelBuilder b;
    // sawNull adds "| null" on top of the "?" that a nullable member has anyway: the missing
    // integer gives "v?: number", the null one "v?: number | null". The marks on an array and on
    // its elements are independent, hence "(string | null)[] | null". In Go the integer and the
    // object become pointers with omitempty, while the array and the open map get neither.
    const LineCase cases[] = {
        {"an integer only ever missing", b.scalar(KindInteger, true),
         {"    public long? V { get; set; }", "  v?: number;", "    val v: Long? = null",
          "    v: Optional[int] = None", "\tV *int64 `json:\"v,omitempty\"`"}},
        {"an integer that held null", ModelBuilder::sawNull(b.scalar(KindInteger)),
         {"    public long? V { get; set; }", "  v?: number | null;", "    val v: Long? = null",
          "    v: Optional[int] = None", "\tV *int64 `json:\"v,omitempty\"`"}},
        {"an object that held null", ModelBuilder::sawNull(b.object("Owner", {})),
         {"    public Owner? V { get; set; }", "  v?: Owner | null;", "    val v: Owner? = null",
          "    v: Optional[Owner] = None", "\tV *Owner `json:\"v,omitempty\"`"}},
        {"an array that held null, its elements too", ModelBuilder::sawNull(b.array(ModelBuilder::sawNull(b.scalar(KindString)))),
         {"    public List<string?>? V { get; set; }", "  v?: (string | null)[] | null;",
          "    val v: List<String?>? = null", "    v: Optional[list[Optional[str]]] = None",
          "\tV []*string `json:\"v\"`"}},
        {"an open map that held null", ModelBuilder::sawNull(b.map(nullptr)),
         {"    public Dictionary<string, object?>? V { get; set; }", "  v?: Record<string, unknown> | null;",
          "    val v: Map<String, Any?>? = null", "    v: Optional[dict[str, Any]] = None",
          "\tV map[string]any `json:\"v\"`"}},
        // any admits null already: no "any | null".
        {"a member only ever null", b.scalar(KindNull, true),
         {"    public object? V { get; set; }", "  v?: any;", "    val v: Any? = null", "    v: Optional[Any] = None",
          "\tV interface{} `json:\"v,omitempty\"`"}},
        {"a clash that held null", ModelBuilder::sawNull(b.scalar(KindAny)),
         {"    public object? V { get; set; }", "  v?: any;", "    val v: Any? = null", "    v: Optional[Any] = None",
          "\tV interface{} `json:\"v,omitempty\"`"}},
    };
    for (const LineCase& c : cases) expectLines(c, b);
}

// An import follows from the types in use: the dictionary brings in the C# collections namespace,
// and a map value that admits null by itself needs Any but not Optional.
TEST(ContainerTypes, HeadersFollowWhatTheMapsUse) {
    ModelBuilder b;
    const schema::TypeList types = {b.object("Root", {{"Items", b.map(b.scalar(KindAny, true))}})};
    const std::string cs = csharp::Generate(types);
    // Everything before the first "public" is compared, so an extra or reordered header line fails
    // as well. If the word were absent, find would give npos and the whole text would be compared.
    EXPECT_EQ(cs.substr(0, cs.find("public")), "#nullable enable\n\nusing System.Collections.Generic;\n\n");
    // Any in a dict needs its import; no Optional is left to import.
    const std::string py = python::Generate(types);
    EXPECT_EQ(py.substr(0, py.find("@dataclass")),
              "from __future__ import annotations\n\nfrom dataclasses import dataclass\nfrom typing import Any\n\n\n");
}

// Runs the real inference instead of a built model. The keys 1001 and 1002 become map keys rather
// than members, their two objects share one type, and that type takes the singular of the member's
// name: users gives User.
TEST(ContainerTypes, AnInferredMapNamesItsValueTypeLikeAnArrayElement) {
    schema::InferOptions options;
    // The option must be set before Infer is called, as the model is settled there and the
    // generators only write it out.
    options.detectMaps = true;
    Result<schema::Schema> s = schema::Infer(R"({"users": {"1001": {"name": "a"}, "1002": {"name": "b"}}})", "Root",
                                             options);
    ASSERT_TRUE(s.ok());
    const schema::TypeList types = schema::CollectTypes(s->Root);
    // The whole output is compared, which also pins the order: User is declared before Root, which
    // uses it.
    EXPECT_EQ(typescript::Generate(types),
              "export interface User {\n  name: string;\n}\n\nexport interface Root {\n  users: Record<string, User>;\n}\n");
    // No value in the sample is null, so the Go map holds User itself and not a pointer to it.
    EXPECT_EQ(lineOf(golang::Generate(types), "\tUsers"), "\tUsers map[string]User `json:\"users\"`");
}

}  // namespace
}  // namespace tarnwick::generator
