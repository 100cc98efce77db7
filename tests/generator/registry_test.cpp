/*
 * Checks the layer that picks a generator by language key: the listed languages, the lookup of
 * what a person types, file names, model counts, options and refusals. The tests infer a model
 * from a JSON sample, or build a root by hand, and pass the root node with a typed name to
 * Generate. Where the code itself matters, it is compared with what the language's own generator
 * prints for the collected type list, so the registry must add nothing to it. The model has to
 * stay in scope while its root is used, because it owns the tree behind that pointer.
 */
#include "generator/registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generator/csharp/csharp.h"
#include "generator/kotlin/kotlin.h"
#include "generator/namespace_name.h"
#include "generator/typescript/typescript.h"
#include "model_fixture.h"
#include "schema/quote.h"

namespace tarnwick::generator {
namespace {

using testing::inferModel;
using testing::ModelBuilder;

TEST(Registry, ListsTheLanguagesInTabOrder) {
    const std::vector<Language> expectedKeys = {"csharp", "typescript", "kotlin", "python", "go"};
    // Vectors compare element by element, so the order counts as well as the content. The labels
    // and file names below are matched to the keys by position.
    ASSERT_EQ(Languages(), expectedKeys);

    const auto model = inferModel(R"({"a": 1})");
    const std::vector<std::string> labels = {"C#", "TypeScript", "Kotlin", "Python", "Go"};
    const std::vector<std::string> fileNames = {"Root.cs", "Root.ts", "Root.kt", "Root.py", "Root.go"};
    for (size_t i = 0; i < expectedKeys.size(); ++i) {
        const Info info = InfoFor(expectedKeys[i]);
        EXPECT_EQ(info.Language, expectedKeys[i]);
        EXPECT_EQ(info.Label, labels[i]);
        // Cutting the four letters of "Root" leaves ".cs" for "Root.cs", so FileExt carries its
        // dot.
        EXPECT_EQ(info.FileExt, fileNames[i].substr(4));

        const Result<Generated> generated = Generate(expectedKeys[i], model.schema.Root, "Root");
        ASSERT_TRUE(generated.ok()) << generated.error().text();
        EXPECT_EQ(generated->FileName, fileNames[i]);
        EXPECT_EQ(generated->ModelCount, 1);
        EXPECT_FALSE(generated->Code.empty());
    }
}

// What a person may type for a language: its key, label or short name, in
// any case.
TEST(Registry, FindsTheKeyByKeyLabelOrShortNameInAnyCase) {
    // An empty key means nothing matched. The whole word has to match: "c" does not find "cs",
    // "golang" does not find "go", and a file extension such as ".ts" is no name either.
    const std::vector<std::pair<std::string, std::string>> names = {
        {"csharp", "csharp"}, {"C#", "csharp"},         {"cs", "csharp"},     {"CS", "csharp"},
        {"CSharp", "csharp"}, {"ts", "typescript"},     {"TypeScript", "typescript"}, {"TYPESCRIPT", "typescript"},
        {"kt", "kotlin"},     {"Kotlin", "kotlin"},     {"py", "python"},     {"PYTHON", "python"},
        {"go", "go"},         {"Go", "go"},             {"golang", ""},       {"java", ""},
        {"", ""},             {".ts", ""},              {"c", ""},            {"all", ""},
    };
    for (const auto& [name, key] : names) EXPECT_EQ(KeyFor(name), key) << name;
}

TEST(Registry, GeneratesWithTheKeysGenerator) {
    // Both the inferred root and the file name start from an empty name here, and the file name
    // falls back to Root.
    const auto model = inferModel(R"({"a": 1})", "");
    const Result<Generated> generated = Generate("csharp", model.schema.Root, "");
    ASSERT_TRUE(generated.ok()) << generated.error().text();
    EXPECT_EQ(generated->Code, csharp::Generate(model.types));
    EXPECT_EQ(generated->ModelCount, 1);
    EXPECT_EQ(generated->FileName, "Root.cs");
}

// The file is named after the root's own type, not after what the user typed.
TEST(Registry, FileNameFollowsTheRootType) {
    // The typed "my order" becomes the type name MyOrder, and the file takes that form, without
    // the space.
    const auto ordered = inferModel(R"({"a": 1})", "my order");
    const Result<Generated> kotlinFile = Generate("kotlin", ordered.schema.Root, "my order");
    ASSERT_TRUE(kotlinFile.ok());
    EXPECT_EQ(kotlinFile->FileName, "MyOrder.kt");
    EXPECT_EQ(kotlinFile->Code, kotlin::Generate(ordered.types));

    // The root is an array, so the type comes from its elements: "Users" gives User. The two
    // elements share one type even though the second has no address, so the count of 2 is User
    // plus the type of address.
    const auto users = inferModel(R"([{"name": "a", "address": {"city": "x"}}, {"name": "b"}])", "Users");
    const Result<Generated> goFile = Generate("go", users.schema.Root, "Users");
    ASSERT_TRUE(goFile.ok());
    EXPECT_EQ(goFile->FileName, "User.go");
    EXPECT_EQ(goFile->ModelCount, 2);
}

TEST(Registry, RefusesUnknownKeys) {
    const auto model = inferModel(R"({"a": 1})");
    // Generate and InfoFor take exact keys, unlike KeyFor: "CSharp" and "go " with its trailing
    // space fail here. What a person types has to go through KeyFor first. The loop variable is a
    // std::string so that it can be joined to the message below.
    for (const std::string key : {"java", "CSharp", "", "go "}) {
        const Result<Generated> generated = Generate(key, model.schema.Root, "Root");
        ASSERT_FALSE(generated.ok()) << key;
        EXPECT_EQ(generated.error().text(), "unsupported language: " + key);
        // InfoFor has no error to return, so an unknown key shows as an Info whose fields are all
        // empty.
        const Info info = InfoFor(key);
        EXPECT_TRUE(info.Language.empty() && info.Label.empty() && info.FileExt.empty()) << key;
    }
}

// The options reach C# and Kotlin; the other languages print as without them.
TEST(Registry, PassesTheOptionsToTheGeneratorsThatReadThem) {
    const auto model = inferModel(R"({"id": 1, "note": null})");
    GenerateOptions options;
    options.csharpRequired = true;
    options.namespaceName = "Acme.Models";
    for (const Language& key : Languages()) {
        const Result<Generated> with = Generate(key, model.schema.Root, "Root", options);
        const Result<Generated> without = Generate(key, model.schema.Root, "Root");
        ASSERT_TRUE(with.ok() && without.ok()) << key;
        if (key == "csharp") {
            EXPECT_EQ(with->Code, csharp::Generate(model.types, options));
        } else if (key == "kotlin") {
            EXPECT_EQ(with->Code, kotlin::Generate(model.types, options));
        } else {
            EXPECT_EQ(with->Code, without->Code) << key;
        }
        // Two bools that must differ: for C# and Kotlin the options must change the code, and for
        // the rest the code must stay equal. Without this, a generator that ignored its options
        // would still pass the comparisons above.
        EXPECT_NE(key == "csharp" || key == "kotlin", with->Code == without->Code) << key;
        EXPECT_EQ(with->FileName, without->FileName);
    }
}

// A namespace is dotted identifiers of letters, digits and _, as both C# and
// Kotlin take them; anything else is refused for every language, never
// printed into code that cannot compile.
TEST(Registry, RefusesNamespacesNoLanguageCouldCompile) {
    const std::string parts = " (each part must start with a letter or _ and hold only letters, digits and _)";
    const std::string dots = " (a dot must stand between two names)";
    // Each name stands with the reason that ends its error message. "x\xC3" stops after the first
    // byte of a two-byte UTF-8 character. The literal before "b" is split because b is a hex digit
    // and would otherwise be read as part of the escape. The kotlin package is refused for C# and
    // the others too, as the loop below runs each name through all languages.
    const std::vector<std::pair<std::string, std::string>> refused = {
        {"1x", parts},          {"Acme.2go", parts},      {"Acme Models", parts}, {"Acme-Models", parts},
        {"Acme.@class", parts}, {"a.`in`", parts},        {"x\xC3", parts},      {"a\xE2\x80\xA8" "b", parts},
        {" Acme", parts},       {"Acme::Models", parts},  {"Acme.", dots},        {".Acme", dots},
        {"Acme..Models", dots}, {".", dots},
        {"kotlin.models", " (Kotlin keeps the kotlin package for its own library)"},
    };
    const auto model = inferModel(R"({"a": 1})");
    for (const auto& [name, reason] : refused) {
        EXPECT_EQ(CheckNamespace(name).ok(), false) << name;
        GenerateOptions options;
        options.namespaceName = name;
        for (const Language& key : Languages()) {
            const Result<Generated> generated = Generate(key, model.schema.Root, "Root", options);
            ASSERT_FALSE(generated.ok()) << key << " " << name;
            EXPECT_EQ(generated.error().text(), "invalid namespace: " + schema::QuoteString(name) + reason) << key;
        }
    }
    // An empty name passes, as it means no namespace was asked for. Keywords such as class and in
    // pass too, because they are well-formed parts. The last two show how narrow the kotlin rule
    // is: it does not catch a capital K, nor kotlin after another part.
    for (const std::string name : {"", "Acme", "Acme.Models", "com.acme.models", "_x._1", "A.class.in",
                                   "\xC3\xA9t\xC3\xA9.\xE6\x97\xA5\xE6\x9C\xAC", "Kotlin", "my.kotlin"}) {
        EXPECT_TRUE(CheckNamespace(name).ok()) << name;
    }
}

// A root with no object below it still gets a file name, from the name typed.
TEST(Registry, ModelWithoutTypes) {
    // An array of integers declares no type, so there is no type name to call the file after. The
    // typed name is then used as it stands, spaces included: " my list " gives " my list .ts". An
    // empty one gives Root.
    ModelBuilder b;
    const schema::Node* root = b.array(b.scalar(schema::KindInteger));
    struct Case {
        std::string rootName;
        std::string fileName;
    };
    for (const Case& c : {Case{"", "Root.ts"}, Case{" my list ", " my list .ts"}}) {
        const Result<Generated> generated = Generate("typescript", root, c.rootName);
        ASSERT_TRUE(generated.ok());
        EXPECT_EQ(generated->FileName, c.fileName);
        EXPECT_EQ(generated->ModelCount, 0);
        EXPECT_EQ(generated->Code, typescript::Generate({}));
    }
    // A null root is accepted and treated as a model without types, not as an error.
    const Result<Generated> none = Generate("python", nullptr, "");
    ASSERT_TRUE(none.ok());
    EXPECT_EQ(none->FileName, "Root.py");
}

}  // namespace
}  // namespace tarnwick::generator
