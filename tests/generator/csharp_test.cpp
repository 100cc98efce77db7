/*
 * Compares the C# text that Generate returns, character by character, with the text expected for a
 * model, so a changed blank line or indent fails as surely as a wrong type. Models come from a
 * JSON sample through inferModel, or node by node from ModelBuilder where a test wants an exact
 * shape whatever inference would make of a sample. The table tests on members cut the class body
 * out with lastClassMembers, which leaves the header to the tests that compare whole texts. The
 * last two tests pass GenerateOptions, for required members and for a namespace.
 */
#include "generator/csharp/csharp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model_fixture.h"

namespace tarnwick::generator::csharp {
namespace {

using schema::KindAny;
using schema::KindBool;
using schema::KindInteger;
using schema::KindNull;
using schema::KindString;
using testing::inferModel;
using testing::ModelBuilder;

// Address is printed before Root, which refers to it. Every key here differs from its C# name, if
// only in the case of the first letter, so every member carries an attribute: first-name turns
// into FirstName and the attribute keeps the JSON spelling.
TEST(CSharpGenerator, PrintsHeaderThenOneClassPerType) {
    const auto model = inferModel(
        R"({"id": 1, "first-name": "Ann", "score": 9.5, "tags": ["a", "b"], "note": null, "address": {"city": "Oslo"}})");
    EXPECT_EQ(Generate(model.types), R"(#nullable enable

using System.Collections.Generic;
using System.Text.Json.Serialization;

public class Address
{
    [JsonPropertyName("city")]
    public string City { get; set; }
}

public class Root
{
    [JsonPropertyName("id")]
    public long Id { get; set; }
    [JsonPropertyName("first-name")]
    public string FirstName { get; set; }
    [JsonPropertyName("score")]
    public double Score { get; set; }
    [JsonPropertyName("tags")]
    public List<string> Tags { get; set; }
    [JsonPropertyName("note")]
    public object? Note { get; set; }
    [JsonPropertyName("address")]
    public Address Address { get; set; }
}
)");
}

// The using lines follow from what the classes use, at any depth.
TEST(CSharpGenerator, HeaderNamesOnlyWhatTheClassesUse) {
    ModelBuilder b;
    // Id and Name are already spelled as C# names, so no attribute is written and neither using
    // line is needed.
    EXPECT_EQ(Generate(inferModel(R"({"Id": 1, "Name": "x"})").types), R"(#nullable enable

public class Root
{
    public long Id { get; set; }
    public string Name { get; set; }
}
)");
    EXPECT_EQ(Generate({b.object("Root", {{"Tags", b.array(b.scalar(KindString))}})}),
              "#nullable enable\n\nusing System.Collections.Generic;\n\n"
              "public class Root\n{\n    public List<string> Tags { get; set; }\n}\n");
    // tag differs from Tag in case alone, which is enough for an attribute and its namespace;
    // nothing is a list, so the collections line stays out.
    EXPECT_EQ(Generate({b.object("Root", {{"tag", b.scalar(KindString)}})}),
              "#nullable enable\n\nusing System.Text.Json.Serialization;\n\n"
              "public class Root\n{\n    [JsonPropertyName(\"tag\")]\n    public string Tag { get; set; }\n}\n");
    // A list only in the first class still brings in the collections namespace.
    EXPECT_EQ(Generate({b.object("Inner", {{"Grid", b.array(b.array(b.scalar(KindInteger)))}}),
                        b.object("Outer", {{"Inner", b.object("Inner", {})}})}),
              R"(#nullable enable

using System.Collections.Generic;

public class Inner
{
    public List<List<long>> Grid { get; set; }
}

public class Outer
{
    public Inner Inner { get; set; }
}
)");
    // The nullable line and the blank line after it come out even when there is no type to print.
    EXPECT_EQ(Generate({}), "#nullable enable\n\n");
    EXPECT_EQ(Generate({b.object("Empty", {})}), "#nullable enable\n\npublic class Empty\n{\n}\n");
}

// The lines between a class's braces, for the last class of the text.
std::string lastClassMembers(const std::string& code) {
    // A class brace stands alone on its line, so this pattern passes over the braces of a
    // property's accessors. open is the newline before the brace, and open + 3 skips newline,
    // brace and newline to reach the first member.
    const size_t open = code.rfind("\n{\n");
    const size_t close = code.rfind("}\n");
    // The last condition guards the unsigned subtraction below, which would wrap to a huge length.
    // A class without members has close equal to open + 3 and gives an empty text.
    if (open == std::string::npos || close == std::string::npos || close < open + 3) {
        // The whole text goes into the result so that the failed comparison shows what was
        // generated.
        return "<no class in: " + code + ">";
    }
    return code.substr(open + 3, close - open - 3);
}

TEST(CSharpGenerator, PropertyTypes) {
    ModelBuilder b;
    struct Case {
        schema::Node* node;
        std::string type;
    };
    // The flag belongs to the node it is passed to, so each level gets its own question mark: true
    // on the integer gives List<long?>, and a second true on the array around it gives
    // List<long?>?.
    const Case cases[] = {
        {b.scalar(KindBool), "bool"},
        {b.scalar(KindString, true), "string?"},
        {b.scalar(KindNull, true), "object?"},
        {b.array(b.scalar(KindInteger, true)), "List<long?>"},
        {b.array(b.scalar(KindInteger, true), true), "List<long?>?"},
        {b.array(b.array(b.scalar(KindInteger))), "List<List<long>>"},
        {b.array(b.array(b.scalar(KindInteger, true), true)), "List<List<long?>?>"},
        {b.array(b.array(b.scalar(KindInteger), true)), "List<List<long>?>"},
        {b.array(b.scalar(KindAny)), "List<object>"},
        {b.array(b.object("Item", {}, true)), "List<Item?>"},
        {b.object("Meta", {}, true), "Meta?"},
    };
    for (const Case& c : cases) {
        // Root alone is passed, so Item and Meta appear as type names without their classes. The
        // key Value equals its C# name, which keeps the expected text to one line with no
        // attribute.
        EXPECT_EQ(lastClassMembers(Generate({b.object("Root", {{"Value", c.node}})})),
                  "    public " + c.type + " Value { get; set; }\n");
    }
}

TEST(CSharpGenerator, PropertyNamesAndAttributes) {
    ModelBuilder b;
    struct Case {
        std::string className;
        // Order counts: the first key to claim a C# name keeps it and later ones are numbered from
        // 2, so Id, ID and id become Id, Id2 and Id3.
        std::vector<std::string> jsonNames;
        std::string members;
    };
    // NEXT LINE is the bytes C2 85 in UTF-8. Its literal is split before the letter a because a
    // C++ hex escape takes in every hex digit that follows, and a is one.
    const Case cases[] = {
        {"Root", {"user_name", "userName"},
         "    [JsonPropertyName(\"user_name\")]\n    public string UserName { get; set; }\n"
         "    [JsonPropertyName(\"userName\")]\n    public string UserName2 { get; set; }\n"},
        {"Root", {"ID"}, "    [JsonPropertyName(\"ID\")]\n    public string Id { get; set; }\n"},
        // A member may not be named like its class.
        {"Item", {"item"}, "    [JsonPropertyName(\"item\")]\n    public string Item2 { get; set; }\n"},
        {"Item", {"Item"}, "    [JsonPropertyName(\"Item\")]\n    public string Item2 { get; set; }\n"},
        {"Root", {"Id", "ID", "id"},
         "    public string Id { get; set; }\n"
         "    [JsonPropertyName(\"ID\")]\n    public string Id2 { get; set; }\n"
         "    [JsonPropertyName(\"id\")]\n    public string Id3 { get; set; }\n"},
        {"Root", {""}, "    [JsonPropertyName(\"\")]\n    public string Model { get; set; }\n"},
        {"Root", {"a<b&c>"}, "    [JsonPropertyName(\"a\\u003cb\\u0026c\\u003e\")]\n    public string ABC { get; set; }\n"},
        {"Root", {"say \"hi\"\\"},
         "    [JsonPropertyName(\"say \\\"hi\\\"\\\\\")]\n    public string SayHi { get; set; }\n"},
        // NEXT LINE breaks a C# line, so it is escaped like the two
        // separators the JSON quoting already escapes.
        {"Root", {"next\xC2\x85" "line", "\xC2\x85" "a\xC2\x85\xC2\x85", "sep\xE2\x80\xA8" "line"},
         "    [JsonPropertyName(\"next\\u0085line\")]\n    public string NextLine { get; set; }\n"
         "    [JsonPropertyName(\"\\u0085a\\u0085\\u0085\")]\n    public string A { get; set; }\n"
         "    [JsonPropertyName(\"sep\\u2028line\")]\n    public string SepLine { get; set; }\n"},
    };
    for (const Case& c : cases) {
        schema::Node* type = b.object(c.className, {});
        for (const std::string& jsonName : c.jsonNames) {
            type->Fields.push_back({jsonName, b.scalar(KindString)});
        }
        // The message reads the first JSON name, so a case needs at least one.
        EXPECT_EQ(lastClassMembers(Generate({type})), c.members) << "first member " << c.jsonNames.front();
    }
}

// Only members the sample always gave a value are `required`: one that was
// null, or missing from some of the objects, stays optional.
TEST(CSharpGenerator, RequiredMarksMembersNeverNullOrAbsent) {
    // The two raw strings join into one array of two records. score and flags are missing from the
    // second record and site from the first, so they turn nullable; the null inside tags marks the
    // item, not the list, which therefore stays required.
    const auto model = inferModel(
        R"([{"id": 1, "tags": ["a", null], "owner": {"login": "x"}, "note": null, "score": 1.5, "flags": [[true]]},)"
        R"( {"id": 2, "tags": ["b"], "owner": {"login": "y", "site": "s"}, "note": null}])");
    GenerateOptions options;
    options.csharpRequired = true;
    EXPECT_EQ(Generate(model.types, options), R"(#nullable enable

using System.Collections.Generic;
using System.Text.Json.Serialization;

public class Owner
{
    [JsonPropertyName("login")]
    public required string Login { get; set; }
    [JsonPropertyName("site")]
    public string? Site { get; set; }
}

public class Root
{
    [JsonPropertyName("id")]
    public required long Id { get; set; }
    [JsonPropertyName("tags")]
    public required List<string?> Tags { get; set; }
    [JsonPropertyName("owner")]
    public required Owner Owner { get; set; }
    [JsonPropertyName("note")]
    public object? Note { get; set; }
    [JsonPropertyName("score")]
    public double? Score { get; set; }
    [JsonPropertyName("flags")]
    public List<List<bool>>? Flags { get; set; }
}
)");
    // Off, the same model prints as it always has.
    EXPECT_EQ(Generate(model.types, GenerateOptions{}), Generate(model.types));
}

// The file-scoped namespace follows the using lines, whichever of them the
// classes need; a part that is a C# keyword is written with @.
TEST(CSharpGenerator, NamespaceStandsAfterTheUsingLines) {
    ModelBuilder b;
    struct Case {
        std::string name;
        schema::TypeList types;
        std::string code;
    };
    const Case cases[] = {
        {"Acme.Models", {b.object("Root", {{"Id", b.scalar(KindInteger)}})},
         "#nullable enable\n\nnamespace Acme.Models;\n\n"
         "public class Root\n{\n    public long Id { get; set; }\n}\n"},
        {"Acme", {b.object("Root", {{"tags", b.array(b.scalar(KindString))}})},
         "#nullable enable\n\nusing System.Collections.Generic;\nusing System.Text.Json.Serialization;\n\n"
         "namespace Acme;\n\npublic class Root\n{\n    [JsonPropertyName(\"tags\")]\n"
         "    public List<string> Tags { get; set; }\n}\n"},
        {"Acme.Models", {}, "#nullable enable\n\nnamespace Acme.Models;\n\n"},
        // Reserved words take @; contextual ones (var, record, global) and
        // Kotlin's keywords (fun, val) are plain names here.
        {"Acme.class.in.__arglist.object", {}, "#nullable enable\n\nnamespace Acme.@class.@in.@__arglist.@object;\n\n"},
        {"var.record.global.fun.val._.Ünïcode", {},
         "#nullable enable\n\nnamespace var.record.global.fun.val._.Ünïcode;\n\n"},
    };
    for (const Case& c : cases) {
        // Fresh options for each case leave everything but the namespace at its default.
        GenerateOptions options;
        options.namespaceName = c.name;
        EXPECT_EQ(Generate(c.types, options), c.code) << c.name;
    }
}

}  // namespace
}  // namespace tarnwick::generator::csharp
