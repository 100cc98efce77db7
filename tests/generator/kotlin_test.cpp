#include "generator/kotlin/kotlin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model_fixture.h"

namespace tarnwick::generator::kotlin {
namespace {

using schema::KindAny;
using schema::KindBool;
using schema::KindInteger;
using schema::KindNull;
using schema::KindString;
using testing::inferModel;
using testing::ModelBuilder;

TEST(KotlinGenerator, PrintsOneDataClassPerTypeChildrenFirst) {
    const auto model = inferModel(
        R"({"id": 1, "first-name": "Ann", "score": 9.5, "tags": ["a", "b"], "note": null, "address": {"city": "Oslo"}})");
    EXPECT_EQ(Generate(model.types), R"(data class Address(
    val city: String
)

data class Root(
    val id: Long,
    // json: "first-name"
    val first_name: String,
    val score: Double,
    val tags: List<String>,
    val note: Any? = null,
    val address: Address
)
)");
}

TEST(KotlinGenerator, EmptyShapes) {
    ModelBuilder b;
    EXPECT_EQ(Generate({}), "");
    EXPECT_EQ(Generate({b.object("Empty", {}), b.object("Root", {{"name", b.scalar(KindString, true)}})}),
              "class Empty\n\ndata class Root(\n    val name: String? = null\n)\n");
}

// Each row is one class of string members; the lines are everything between
// the opening and closing lines.
TEST(KotlinGenerator, PropertyNames) {
    struct Case {
        std::vector<std::string> jsonNames;
        std::string members;
    };
    const Case cases[] = {
        {{"class"}, "    val `class`: String\n"},
        {{"val", "Val"}, "    val `val`: String,\n    // json: \"Val\"\n    val Val2: String\n"},
        // Keywords are matched exactly: these are plain names.
        {{"Class", "value"}, "    val Class: String,\n    val value: String\n"},
        // Both would compile to the JVM getter getUrl.
        {{"url", "Url"}, "    val url: String,\n    // json: \"Url\"\n    val Url2: String\n"},
        {{"url", "Url", "url2"},
         "    val url: String,\n    // json: \"Url\"\n    val Url2: String,\n    // json: \"url2\"\n    val url22: String\n"},
        // An "is" property is its own getter, so it does not collide with getActive.
        {{"isActive", "active"}, "    val isActive: String,\n    val active: String\n"},
        {{"island", "Island"}, "    val island: String,\n    // json: \"Island\"\n    val Island2: String\n"},
        {{""}, "    // json: \"\"\n    val field: String\n"},
        {{"", "__"}, "    // json: \"\"\n    val field: String,\n    // json: \"__\"\n    val field2: String\n"},
        {{"2fa"}, "    // json: \"2fa\"\n    val _2fa: String\n"},
        {{"a-b", "a_b"}, "    // json: \"a-b\"\n    val a_b: String,\n    // json: \"a_b\"\n    val a_b2: String\n"},
        // Suffixes skip names taken earlier in the class, whatever their base.
        {{"a_3", "a-", "a.", "a$", "a_2"},
         "    val a_3: String,\n    // json: \"a-\"\n    val a_: String,\n    // json: \"a.\"\n    val a_2: String,\n"
         "    // json: \"a$\"\n    val a_4: String,\n    // json: \"a_2\"\n    val a_22: String\n"},
        {{"a<b"}, "    // json: \"a\\u003cb\"\n    val a_b: String\n"},
        {{"café"}, "    // json: \"café\"\n    val caf_: String\n"},
        {{"line\nbreak"}, "    // json: \"line\\nbreak\"\n    val line_break: String\n"},
    };
    ModelBuilder b;
    for (const Case& c : cases) {
        schema::Node* type = b.object("Root", {});
        for (const std::string& jsonName : c.jsonNames) {
            type->Fields.push_back({jsonName, b.scalar(KindString)});
        }
        EXPECT_EQ(Generate({type}), "data class Root(\n" + c.members + ")\n") << "first member " << c.jsonNames.front();
    }
}

TEST(KotlinGenerator, PropertyTypes) {
    ModelBuilder b;
    struct Case {
        schema::Node* node;
        std::string line;
    };
    const Case cases[] = {
        {b.scalar(KindBool), "    val v: Boolean"},
        {b.scalar(KindNull, true), "    val v: Any? = null"},
        {b.array(b.scalar(KindInteger, true)), "    val v: List<Long?>"},
        {b.array(b.array(b.scalar(KindString))), "    val v: List<List<String>>"},
        {b.array(b.array(b.scalar(KindString, true)), true), "    val v: List<List<String?>>? = null"},
        {b.array(b.scalar(KindAny)), "    val v: List<Any>"},
        {b.object("Meta", {}, true), "    val v: Meta? = null"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Generate({b.object("Root", {{"v", c.node}, {"last", b.scalar(KindString)}})}),
                  "data class Root(\n" + c.line + ",\n    val last: String\n)\n");
    }
}

// A JVM method takes at most 255 slots (two per Long or Double), and a data
// class's copy$default takes every property plus four more slots at 124
// members: past that the class compiles but does not load, so it becomes a
// class of body properties. At 124 members the data class stays as it was.
TEST(KotlinGenerator, WideObjectsBecomeClassesWithBodyProperties) {
    ModelBuilder b;
    const auto wide = [&](size_t count, std::initializer_list<std::pair<std::string, schema::Node*>> first) {
        schema::Node* type = b.object("Root", first);
        for (size_t i = type->Fields.size(); i < count; ++i) {
            type->Fields.push_back({"m" + std::to_string(i), b.scalar(KindInteger)});
        }
        return type;
    };
    std::string dataClass = "data class Root(\n";
    std::string bodyClass = "class Root {\n";
    for (size_t i = 0; i < 125; ++i) {
        const std::string name = "m" + std::to_string(i);
        if (i < 124) {
            dataClass += "    val " + name + ": Long" + (i + 1 < 124 ? ",\n" : "\n");
        }
        bodyClass += "    var " + name + ": Long = 0L\n";
    }
    EXPECT_EQ(Generate({wide(124, {})}), dataClass + ")\n");
    EXPECT_EQ(Generate({wide(125, {})}), bodyClass + "}\n");

    struct Case {
        schema::Node* node;
        std::string line;
    };
    const Case cases[] = {
        {b.scalar(KindString), "    lateinit var v: String\n"},
        {b.scalar(KindString, true), "    var v: String? = null\n"},
        {b.scalar(KindBool), "    var v: Boolean = false\n"},
        {b.scalar(schema::KindFloat), "    var v: Double = 0.0\n"},
        {b.scalar(KindInteger, true), "    var v: Long? = null\n"},
        {b.scalar(KindNull, true), "    var v: Any? = null\n"},
        {b.scalar(KindAny), "    lateinit var v: Any\n"},
        {b.array(b.scalar(KindInteger, true)), "    lateinit var v: List<Long?>\n"},
        {b.object("Meta", {}), "    lateinit var v: Meta\n"},
    };
    for (const Case& c : cases) {
        const std::string text = Generate({wide(125, {{"v", c.node}})});
        EXPECT_EQ(text.substr(0, text.find("    var m1:")), "class Root {\n" + c.line) << c.line;
    }
    // Names follow the data class's rules, and setters must differ too:
    // "isActive" and "active" both have the setter setActive.
    const std::string named = Generate({wide(125, {{"class", b.scalar(KindBool)},
                                                   {"first-name", b.scalar(KindString)},
                                                   {"isActive", b.scalar(KindBool)},
                                                   {"active", b.scalar(KindBool)}})});
    EXPECT_EQ(named.substr(0, named.find("    var m4:")),
              "class Root {\n    var `class`: Boolean = false\n    // json: \"first-name\"\n"
              "    lateinit var first_name: String\n    var isActive: Boolean = false\n"
              "    // json: \"active\"\n    var active2: Boolean = false\n");
}

// The package line comes first. A part Kotlin reads as a keyword, or one of
// underscores alone, stands between grave accents; C#'s keywords do not.
TEST(KotlinGenerator, PackageLineComesFirst) {
    ModelBuilder b;
    const schema::TypeList one = {b.object("Root", {{"id", b.scalar(KindInteger)}})};
    struct Case {
        std::string name;
        schema::TypeList types;
        std::string code;
    };
    const Case cases[] = {
        {"com.acme.models", one, "package com.acme.models\n\ndata class Root(\n    val id: Long\n)\n"},
        {"com.acme", {}, "package com.acme\n"},
        {"com.in.fun.object._.__.init", {},
         "package com.`in`.`fun`.`object`.`_`.`__`.`init`\n"},
        {"Acme.namespace.string._id.été", {}, "package Acme.namespace.string._id.été\n"},
    };
    for (const Case& c : cases) {
        GenerateOptions options;
        options.namespaceName = c.name;
        // `required` is C#'s alone.
        options.csharpRequired = true;
        EXPECT_EQ(Generate(c.types, options), c.code) << c.name;
    }
    EXPECT_EQ(Generate(one, GenerateOptions{}), Generate(one));
}

}  // namespace
}  // namespace tarnwick::generator::kotlin
