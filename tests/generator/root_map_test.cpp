// A root whose keys are data, with map detection on, in all five languages:
// the root is declared as the language's map type under the root's name,
// after its values' types, and counts as one model.
#include <gtest/gtest.h>

#include <string>

#include "generator/csharp/csharp.h"
#include "generator/golang/golang.h"
#include "generator/kotlin/kotlin.h"
#include "generator/python/python.h"
#include "generator/registry.h"
#include "generator/typescript/typescript.h"
#include "model_fixture.h"

namespace tarnwick::generator {
namespace {

using testing::inferModel;

// Map detection is off unless asked for, as the plain sample in the last test shows, so the map
// cases pass these options to inferModel.
schema::InferOptions maps() {
    schema::InferOptions options;
    options.detectMaps = true;
    return options;
}

// The cases fill these by position. All five are strings, so a swapped pair would still compile
// and show up only as a failed comparison.
struct Texts {
    std::string csharp, typescript, kotlin, python, go;
};

// The text in what is printed with a failed comparison, to tell which row it came from.
struct RootMapCase {
    const char* what;
    const char* json;
    const char* rootName;
    Texts want;
};

// The map is written as each language allows: C# derives a class from Dictionary, Go defines a new
// type, and TypeScript, Kotlin and Python get an alias. The value type has to come first for
// Python, where Root = dict[str, Entry] is an expression run at import and would fail if Entry
// were not yet defined; the __future__ import defers annotations only. Nulls among the values make
// the value type nullable, not the map: the one null at "b.body" gives string? in C#, *string in
// Go and Optional[str] in Python.
TEST(RootMap, IsDeclaredAsTheMapTypeUnderTheRootsName) {
    const RootMapCase cases[] = {
        {"records keyed by id, the value type named Entry",
         R"({"1001": {"name": "Ann", "closed_at": null}, "1002": {"name": "Bo", "closed_at": "2024-01-02"}})",
         "Root",
         {"#nullable enable\n\nusing System.Collections.Generic;\nusing System.Text.Json.Serialization;\n\n"
          "public class Entry\n{\n    [JsonPropertyName(\"name\")]\n    public string Name { get; set; }\n"
          "    [JsonPropertyName(\"closed_at\")]\n    public string? ClosedAt { get; set; }\n}\n\n"
          "public class Root : Dictionary<string, Entry> { }\n",
          "export interface Entry {\n  name: string;\n  closed_at?: string | null;\n}\n\n"
          "export type Root = Record<string, Entry>;\n",
          "data class Entry(\n    val name: String,\n    val closed_at: String? = null\n)\n\n"
          "typealias Root = Map<String, Entry>\n",
          "from __future__ import annotations\n\nfrom dataclasses import dataclass\nfrom typing import Optional\n\n\n"
          "@dataclass(kw_only=True)\nclass Entry:\n    name: str\n    closed_at: Optional[str] = None\n\n\n"
          "Root = dict[str, Entry]\n",
          "package models\n\ntype Entry struct {\n\tName string `json:\"name\"`\n"
          "\tClosedAt *string `json:\"closed_at,omitempty\"`\n}\n\ntype Root map[string]Entry\n"}},
        {"messages keyed by dotted ids, some null",
         R"({"a.title": "A", "a.body": "B", "b.title": "C", "b.body": null, "c.title": "E", "c.body": "F",)"
         R"( "d.title": "G", "d.body": "H"})",
         "Messages",
         {"#nullable enable\n\nusing System.Collections.Generic;\n\n"
          "public class Messages : Dictionary<string, string?> { }\n",
          "export type Messages = Record<string, string | null>;\n", "typealias Messages = Map<String, String?>\n",
          "from __future__ import annotations\n\nfrom dataclasses import dataclass\nfrom typing import Optional\n\n\n"
          "Messages = dict[str, Optional[str]]\n",
          "package models\n\ntype Messages map[string]*string\n"}},
        {"an empty root: an open map", "{}", "Root",
         {"#nullable enable\n\nusing System.Collections.Generic;\n\n"
          "public class Root : Dictionary<string, object?> { }\n",
          "export type Root = Record<string, unknown>;\n", "typealias Root = Map<String, Any?>\n",
          "from __future__ import annotations\n\nfrom dataclasses import dataclass\nfrom typing import Any\n\n\n"
          "Root = dict[str, Any]\n",
          "package models\n\ntype Root map[string]any\n"}},
        {"a root named Entry leaves its values the next name", R"({"1": {"a": 1}, "2": {"a": 2}})", "Entry",
         {"#nullable enable\n\nusing System.Collections.Generic;\nusing System.Text.Json.Serialization;\n\n"
          "public class Entry2\n{\n    [JsonPropertyName(\"a\")]\n    public long A { get; set; }\n}\n\n"
          "public class Entry : Dictionary<string, Entry2> { }\n",
          "export interface Entry2 {\n  a: number;\n}\n\nexport type Entry = Record<string, Entry2>;\n",
          "data class Entry2(\n    val a: Long\n)\n\ntypealias Entry = Map<String, Entry2>\n",
          "from __future__ import annotations\n\nfrom dataclasses import dataclass\n\n\n"
          "@dataclass(kw_only=True)\nclass Entry2:\n    a: int\n\n\nEntry = dict[str, Entry2]\n",
          "package models\n\ntype Entry2 struct {\n\tA int64 `json:\"a\"`\n}\n\ntype Entry map[string]Entry2\n"}},
    };
    // A model is inferred once per row and read by the five generators in turn. EXPECT_EQ lets the
    // others run when one language differs. The C# import for JsonPropertyName appears just in the
    // rows that declare a class with members, so a row with a bare map has to leave it out.
    for (const RootMapCase& c : cases) {
        const auto model = inferModel(c.json, c.rootName, maps());
        EXPECT_EQ(csharp::Generate(model.types), c.want.csharp) << c.what;
        EXPECT_EQ(typescript::Generate(model.types), c.want.typescript) << c.what;
        EXPECT_EQ(kotlin::Generate(model.types), c.want.kotlin) << c.what;
        EXPECT_EQ(python::Generate(model.types), c.want.python) << c.what;
        EXPECT_EQ(golang::Generate(model.types), c.want.go) << c.what;
    }
}

// The two records share the shape {a}, so they give one value type, and the root map adds the
// second model. The file is named after the declared type, so "catalogue" comes out as Catalogue.
TEST(RootMap, CountsAsOneModelAndNamesTheFile) {
    const auto model = inferModel(R"({"1": {"a": 1}, "2": {"a": 2}})", "catalogue", maps());
    const Result<Generated> file = Generate("typescript", model.schema.Root, "catalogue");
    ASSERT_TRUE(file.ok());
    EXPECT_EQ(file->ModelCount, 2);
    EXPECT_EQ(file->FileName, "Catalogue.ts");
    // Without map detection the same sample declares its keys as members.
    const auto plain = inferModel(R"({"1": {"a": 1}, "2": {"a": 2}})");
    // The keys are now two members with a type apiece, although their shapes are equal, since
    // merging similar shapes is a separate option. A type name cannot start with a digit, so "1"
    // becomes N1, while the member keeps its JSON name in quotes.
    EXPECT_EQ(typescript::Generate(plain.types),
              "export interface N1 {\n  a: number;\n}\n\nexport interface N2 {\n  a: number;\n}\n\n"
              "export interface Root {\n  \"1\": N1;\n  \"2\": N2;\n}\n");
}

}  // namespace
}  // namespace tarnwick::generator
