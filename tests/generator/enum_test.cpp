// Enums, with --enums, in all five languages: each is declared before the
// first type that holds it, kept open to values the sample lacked, and
// counted as a model.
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

// Turns on enum detection and leaves the rest at the defaults, so whatever differs from a run
// without these options comes from enums alone.
schema::InferOptions enums() {
    schema::InferOptions options;
    options.detectEnums = true;
    return options;
}

// The expected source text of one sample in each language. The table fills it by position, so the
// order of the members is part of the table's format.
struct Texts {
    // All five are strings, so two texts given in the wrong order still compile and show up only
    // as failed comparisons. A new language needs a member here, a text in every case and a
    // comparison in the loop.
    std::string csharp, typescript, kotlin, python, go;
};

// One sample with everything expected of it; the JSON is inferred once and the resulting model is
// printed five times.
struct EnumCase {
    // Names the case in failure messages, since five comparisons share the same lines for every
    // case.
    const char* what;
    // An array of records with enough repeats of each value for inference to see an enum instead
    // of free text.
    const char* json;
    Texts want;
};

// Open means that a value the sample lacked can still be held. C# wraps whatever string it reads,
// TypeScript adds string & {} to the union, Kotlin's alias is a plain String, and Go's type is a
// named string that accepts other text. Python's Literal is a hint to type checkers and is not
// enforced when the program runs. A plain string in the TypeScript union would absorb the literals
// and lose them as suggestions.
TEST(Enums, AreDeclaredOpenInEveryLanguage) {
    // In the first case the enums come in the order of Root's members, and values in the order
    // they first appear. The items of roles give an enum named Role. priority is null in two of
    // twelve records, then high and low five times each, so it is a nullable enum and null is not
    // one of its values. The second case repeats six values that make poor names: two differ only
    // in a hyphen against an underscore, one is empty, and one is a lone hyphen.
    const EnumCase cases[] = {
        {"a closed state, roles in arrays, a priority some records hold null",
         "[{\"state\":\"open\",\"roles\":[\"admin\",\"user\"],\"priority\":null},{\"state\":\"closed\",\"roles\":[\"user\"],\"priority\":null},{\"state\":\"open\",\"roles\":[\"admin\",\"user\"],\"priority\":\"high\"},{\"state\":\"closed\",\"roles\":[\"user\"],\"priority\":\"low\"},{\"state\":\"open\",\"roles\":[\"admin\",\"user\"],\"priority\":\"high\"},{\"state\":\"closed\",\"roles\":[\"user\"],\"priority\":\"low\"},{\"state\":\"open\",\"roles\":[\"admin\",\"user\"],\"priority\":\"high\"},{\"state\":\"closed\",\"roles\":[\"user\"],\"priority\":\"low\"},{\"state\":\"open\",\"roles\":[\"admin\",\"user\"],\"priority\":\"high\"},{\"state\":\"closed\",\"roles\":[\"user\"],\"priority\":\"low\"},{\"state\":\"open\",\"roles\":[\"admin\",\"user\"],\"priority\":\"high\"},{\"state\":\"closed\",\"roles\":[\"user\"],\"priority\":\"low\"}]",
         {"#nullable enable\n"
          "\n"
          "using System.Collections.Generic;\n"
          "using System.Text.Json.Serialization;\n"
          "\n"
          "[System.Text.Json.Serialization.JsonConverter(typeof(State.Converter))]\n"
          "public readonly record struct State\n"
          "{\n"
          "    public State(string value) => Value = value;\n"
          "\n"
          "    public string Value { get; }\n"
          "\n"
          "    public static readonly State Open = new(\"open\");\n"
          "    public static readonly State Closed = new(\"closed\");\n"
          "\n"
          "    public override string ToString() => Value;\n"
          "\n"
          "    public sealed class Converter : System.Text.Json.Serialization.JsonConverter<State>\n"
          "    {\n"
          "        public override State Read(ref System.Text.Json.Utf8JsonReader reader, System.Type typeToConvert, System.Text.Json.JsonSerializerOptions options) =>\n"
          "            new(reader.GetString() ?? \"\");\n"
          "\n"
          "        public override void Write(System.Text.Json.Utf8JsonWriter writer, State value, System.Text.Json.JsonSerializerOptions options) =>\n"
          "            writer.WriteStringValue(value.Value);\n"
          "    }\n"
          "}\n"
          "\n"
          "[System.Text.Json.Serialization.JsonConverter(typeof(Role.Converter))]\n"
          "public readonly record struct Role\n"
          "{\n"
          "    public Role(string value) => Value = value;\n"
          "\n"
          "    public string Value { get; }\n"
          "\n"
          "    public static readonly Role Admin = new(\"admin\");\n"
          "    public static readonly Role User = new(\"user\");\n"
          "\n"
          "    public override string ToString() => Value;\n"
          "\n"
          "    public sealed class Converter : System.Text.Json.Serialization.JsonConverter<Role>\n"
          "    {\n"
          "        public override Role Read(ref System.Text.Json.Utf8JsonReader reader, System.Type typeToConvert, System.Text.Json.JsonSerializerOptions options) =>\n"
          "            new(reader.GetString() ?? \"\");\n"
          "\n"
          "        public override void Write(System.Text.Json.Utf8JsonWriter writer, Role value, System.Text.Json.JsonSerializerOptions options) =>\n"
          "            writer.WriteStringValue(value.Value);\n"
          "    }\n"
          "}\n"
          "\n"
          "[System.Text.Json.Serialization.JsonConverter(typeof(Priority.Converter))]\n"
          "public readonly record struct Priority\n"
          "{\n"
          "    public Priority(string value) => Value = value;\n"
          "\n"
          "    public string Value { get; }\n"
          "\n"
          "    public static readonly Priority High = new(\"high\");\n"
          "    public static readonly Priority Low = new(\"low\");\n"
          "\n"
          "    public override string ToString() => Value;\n"
          "\n"
          "    public sealed class Converter : System.Text.Json.Serialization.JsonConverter<Priority>\n"
          "    {\n"
          "        public override Priority Read(ref System.Text.Json.Utf8JsonReader reader, System.Type typeToConvert, System.Text.Json.JsonSerializerOptions options) =>\n"
          "            new(reader.GetString() ?? \"\");\n"
          "\n"
          "        public override void Write(System.Text.Json.Utf8JsonWriter writer, Priority value, System.Text.Json.JsonSerializerOptions options) =>\n"
          "            writer.WriteStringValue(value.Value);\n"
          "    }\n"
          "}\n"
          "\n"
          "public class Root\n"
          "{\n"
          "    [JsonPropertyName(\"state\")]\n"
          "    public State State { get; set; }\n"
          "    [JsonPropertyName(\"roles\")]\n"
          "    public List<Role> Roles { get; set; }\n"
          "    [JsonPropertyName(\"priority\")]\n"
          "    public Priority? Priority { get; set; }\n"
          "}\n",
          "export type State = \"open\" | \"closed\" | (string & {});\n"
          "\n"
          "export type Role = \"admin\" | \"user\" | (string & {});\n"
          "\n"
          "export type Priority = \"high\" | \"low\" | (string & {});\n"
          "\n"
          "export interface Root {\n"
          "  state: State;\n"
          "  roles: Role[];\n"
          "  priority?: Priority | null;\n"
          "}\n",
          "// One of \"open\", \"closed\"; any other text is kept as it is.\n"
          "typealias State = String\n"
          "\n"
          "// One of \"admin\", \"user\"; any other text is kept as it is.\n"
          "typealias Role = String\n"
          "\n"
          "// One of \"high\", \"low\"; any other text is kept as it is.\n"
          "typealias Priority = String\n"
          "\n"
          "data class Root(\n"
          "    val state: State,\n"
          "    val roles: List<Role>,\n"
          "    val priority: Priority? = null\n"
          ")\n",
          "from __future__ import annotations\n"
          "\n"
          "from dataclasses import dataclass\n"
          "from typing import Literal, Optional\n"
          "\n"
          "\n"
          "State = Literal[\"open\", \"closed\"]\n"
          "\n"
          "\n"
          "Role = Literal[\"admin\", \"user\"]\n"
          "\n"
          "\n"
          "Priority = Literal[\"high\", \"low\"]\n"
          "\n"
          "\n"
          "@dataclass(kw_only=True)\n"
          "class Root:\n"
          "    state: State\n"
          "    roles: list[Role]\n"
          "    priority: Optional[Priority] = None\n",
          "package models\n"
          "\n"
          "type State string\n"
          "\n"
          "const (\n"
          "\tStateOpen State = \"open\"\n"
          "\tStateClosed State = \"closed\"\n"
          ")\n"
          "\n"
          "type Role string\n"
          "\n"
          "const (\n"
          "\tRoleAdmin Role = \"admin\"\n"
          "\tRoleUser Role = \"user\"\n"
          ")\n"
          "\n"
          "type Priority string\n"
          "\n"
          "const (\n"
          "\tPriorityHigh Priority = \"high\"\n"
          "\tPriorityLow Priority = \"low\"\n"
          ")\n"
          "\n"
          "type Root struct {\n"
          "\tState State `json:\"state\"`\n"
          "\tRoles []Role `json:\"roles\"`\n"
          "\tPriority *Priority `json:\"priority,omitempty\"`\n"
          "}\n"}},
        {"values that clash after sanitizing or give no name, and a Go constant that would be a type's name",
         "[{\"kind\":\"in-progress\",\"kind_in_progress\":{\"n\":1}},{\"kind\":\"in_progress\",\"kind_in_progress\":{\"n\":1}},{\"kind\":\"\",\"kind_in_progress\":{\"n\":1}},{\"kind\":\"$ref<x>\",\"kind_in_progress\":{\"n\":1}},{\"kind\":\"-\",\"kind_in_progress\":{\"n\":1}},{\"kind\":\"value\",\"kind_in_progress\":{\"n\":1}},{\"kind\":\"in-progress\",\"kind_in_progress\":{\"n\":1}},{\"kind\":\"in_progress\",\"kind_in_progress\":{\"n\":1}},{\"kind\":\"\",\"kind_in_progress\":{\"n\":1}},{\"kind\":\"$ref<x>\",\"kind_in_progress\":{\"n\":1}},{\"kind\":\"-\",\"kind_in_progress\":{\"n\":1}},{\"kind\":\"value\",\"kind_in_progress\":{\"n\":1}},{\"kind\":\"in-progress\",\"kind_in_progress\":{\"n\":1}},{\"kind\":\"in_progress\",\"kind_in_progress\":{\"n\":1}},{\"kind\":\"\",\"kind_in_progress\":{\"n\":1}},{\"kind\":\"$ref<x>\",\"kind_in_progress\":{\"n\":1}},{\"kind\":\"-\",\"kind_in_progress\":{\"n\":1}},{\"kind\":\"value\",\"kind_in_progress\":{\"n\":1}},{\"kind\":\"in-progress\",\"kind_in_progress\":{\"n\":1}},{\"kind\":\"in_progress\",\"kind_in_progress\":{\"n\":1}},{\"kind\":\"\",\"kind_in_progress\":{\"n\":1}},{\"kind\":\"$ref<x>\",\"kind_in_progress\":{\"n\":1}},{\"kind\":\"-\",\"kind_in_progress\":{\"n\":1}},{\"kind\":\"value\",\"kind_in_progress\":{\"n\":1}},{\"kind\":\"in-progress\",\"kind_in_progress\":{\"n\":1}},{\"kind\":\"in_progress\",\"kind_in_progress\":{\"n\":1}},{\"kind\":\"\",\"kind_in_progress\":{\"n\":1}},{\"kind\":\"$ref<x>\",\"kind_in_progress\":{\"n\":1}},{\"kind\":\"-\",\"kind_in_progress\":{\"n\":1}},{\"kind\":\"value\",\"kind_in_progress\":{\"n\":1}}]",
         {"#nullable enable\n"
          "\n"
          "using System.Text.Json.Serialization;\n"
          "\n"
          "[System.Text.Json.Serialization.JsonConverter(typeof(Kind.Converter))]\n"
          "public readonly record struct Kind\n"
          "{\n"
          "    public Kind(string value) => Value = value;\n"
          "\n"
          "    public string Value { get; }\n"
          "\n"
          "    public static readonly Kind InProgress = new(\"in-progress\");\n"
          "    public static readonly Kind InProgress2 = new(\"in_progress\");\n"
          "    public static readonly Kind Empty = new(\"\");\n"
          "    public static readonly Kind RefX = new(\"$ref\\u003cx\\u003e\");\n"
          "    public static readonly Kind Value5 = new(\"-\");\n"
          "    public static readonly Kind Value2 = new(\"value\");\n"
          "\n"
          "    public override string ToString() => Value;\n"
          "\n"
          "    public sealed class Converter : System.Text.Json.Serialization.JsonConverter<Kind>\n"
          "    {\n"
          "        public override Kind Read(ref System.Text.Json.Utf8JsonReader reader, System.Type typeToConvert, System.Text.Json.JsonSerializerOptions options) =>\n"
          "            new(reader.GetString() ?? \"\");\n"
          "\n"
          "        public override void Write(System.Text.Json.Utf8JsonWriter writer, Kind value, System.Text.Json.JsonSerializerOptions options) =>\n"
          "            writer.WriteStringValue(value.Value);\n"
          "    }\n"
          "}\n"
          "\n"
          "public class KindInProgress\n"
          "{\n"
          "    [JsonPropertyName(\"n\")]\n"
          "    public long N { get; set; }\n"
          "}\n"
          "\n"
          "public class Root\n"
          "{\n"
          "    [JsonPropertyName(\"kind\")]\n"
          "    public Kind Kind { get; set; }\n"
          "    [JsonPropertyName(\"kind_in_progress\")]\n"
          "    public KindInProgress KindInProgress { get; set; }\n"
          "}\n",
          "export type Kind = \"in-progress\" | \"in_progress\" | \"\" | \"$ref\\u003cx\\u003e\" | \"-\" | \"value\" | (string & {});\n"
          "\n"
          "export interface KindInProgress {\n"
          "  n: number;\n"
          "}\n"
          "\n"
          "export interface Root {\n"
          "  kind: Kind;\n"
          "  kind_in_progress: KindInProgress;\n"
          "}\n",
          "// One of \"in-progress\", \"in_progress\", \"\", \"$ref\\u003cx\\u003e\", \"-\", \"value\"; any other text is kept as it is.\n"
          "typealias Kind = String\n"
          "\n"
          "data class KindInProgress(\n"
          "    val n: Long\n"
          ")\n"
          "\n"
          "data class Root(\n"
          "    val kind: Kind,\n"
          "    val kind_in_progress: KindInProgress\n"
          ")\n",
          "from __future__ import annotations\n"
          "\n"
          "from dataclasses import dataclass\n"
          "from typing import Literal\n"
          "\n"
          "\n"
          "Kind = Literal[\"in-progress\", \"in_progress\", \"\", \"$ref\\u003cx\\u003e\", \"-\", \"value\"]\n"
          "\n"
          "\n"
          "@dataclass(kw_only=True)\n"
          "class KindInProgress:\n"
          "    n: int\n"
          "\n"
          "\n"
          "@dataclass(kw_only=True)\n"
          "class Root:\n"
          "    kind: Kind\n"
          "    kind_in_progress: KindInProgress\n",
          "package models\n"
          "\n"
          "type Kind string\n"
          "\n"
          "const (\n"
          "\tKindInProgress2 Kind = \"in-progress\"\n"
          "\tKindInProgress3 Kind = \"in_progress\"\n"
          "\tKindEmpty Kind = \"\"\n"
          "\tKindRefX Kind = \"$ref<x>\"\n"
          "\tKindValue5 Kind = \"-\"\n"
          "\tKindValue Kind = \"value\"\n"
          ")\n"
          "\n"
          "type KindInProgress struct {\n"
          "\tN int64 `json:\"n\"`\n"
          "}\n"
          "\n"
          "type Root struct {\n"
          "\tKind Kind `json:\"kind\"`\n"
          "\tKindInProgress KindInProgress `json:\"kind_in_progress\"`\n"
          "}\n"}},
    };
    for (const EnumCase& c : cases) {
        // Adds the case's description to every failure up to the end of this pass of the loop.
        SCOPED_TRACE(c.what);
        // The model stays alive through all five calls, which read the same list of types; a
        // generator that changed it would spoil the texts printed after its own.
        const testing::InferredModel model = inferModel(c.json, "Root", enums());
        // C# constants sit inside their struct, so they have to avoid its own members and each
        // other. in-progress and in_progress both give InProgress, and the second becomes
        // InProgress2. The text value would give Value, which is the property's name, so it
        // becomes Value2. The empty text is named Empty, and the hyphen, fifth in the list,
        // Value5. The struct writes the System.Text.Json names in full, so it does not depend on
        // which using lines the header has.
        EXPECT_EQ(csharp::Generate(model.types), c.want.csharp);
        // A union lists the quoted values themselves and needs no constant names, so the two
        // spellings of in progress stand side by side without a number. Angle brackets are written
        // as escapes, which stand for the same characters.
        EXPECT_EQ(typescript::Generate(model.types), c.want.typescript);
        // An alias has no place for constants, so the known values go into the comment above it.
        // The members still use the alias name, and a nullable one takes a question mark and a
        // null default like any other type.
        EXPECT_EQ(kotlin::Generate(model.types), c.want.kotlin);
        // The typing import follows the use: the first case needs Literal and Optional, the second
        // has no nullable member and imports Literal alone. Each alias is assigned before the
        // class that mentions it.
        EXPECT_EQ(python::Generate(model.types), c.want.python);
        // Go constants belong to the package, so each starts with its enum's name and must avoid
        // type names as well. KindInProgress is already the struct made from kind_in_progress, so
        // the two values become KindInProgress2 and KindInProgress3. There is no Value property to
        // avoid, so value is simply KindValue, unlike in C#. The angle brackets of $ref<x> are
        // written as they are here, while the other four languages escape them.
        EXPECT_EQ(golang::Generate(model.types), c.want.go);
    }
}

// Runs one sample with detection on and off, so the pair shows that the option alone decides
// between an enum and a string.
TEST(Enums, CountAsModelsAndChangeNothingWhenOff) {
    // Nine records, five open and four closed: two different values, each repeated several times.
    const char* json = R"([{"state": "open"}, {"state": "closed"}, {"state": "open"}, {"state": "closed"},
        {"state": "open"}, {"state": "closed"}, {"state": "open"}, {"state": "closed"}, {"state": "open"}])";
    const testing::InferredModel on = inferModel(json, "Root", enums());
    // The count is part of the registry's result, whereas a language's own Generate returns just
    // text, so this test takes the registry's way in with the root node and its name.
    Result<Generated> generated = Generate("go", on.schema.Root, "Root");
    // Stops the test here on failure, because the next line reads the value inside the result.
    ASSERT_TRUE(generated.ok());
    // The two models are Root and the enum State; without the enum there would be Root alone.
    EXPECT_EQ(generated->ModelCount, 2);
    const testing::InferredModel off = inferModel(json, "Root");
    // The member falls back to a plain string and no State type is declared before Root.
    EXPECT_EQ(typescript::Generate(off.types), "export interface Root {\n  state: string;\n}\n");
}

}  // namespace
}  // namespace tarnwick::generator
