/*
 * Checks how a language key leads to display details, a file name and generated code. Typed names
 * are first turned into keys by KeyFor; Generate then takes a key and a root node, collects the
 * types below it and wraps the code with a file name and a type count. Code is compared with
 * direct calls to the language generators instead of fixed text, so a change in their output
 * leaves these tests alone.
 */
#include "generator/registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generator/csharp/csharp.h"
#include "generator/kotlin/kotlin.h"
#include "generator/typescript/typescript.h"
#include "model_fixture.h"

namespace tarnwick::generator {
namespace {

using testing::inferModel;
using testing::ModelBuilder;

TEST(Registry, ListsTheLanguagesInTabOrder) {
    // The labels and fileNames lists below run parallel to this one, so a new language has to be
    // added to all three at the same position.
    const std::vector<Language> expectedKeys = {"csharp", "typescript", "kotlin", "python", "go"};
    ASSERT_EQ(Languages(), expectedKeys);

    const auto model = inferModel(R"({"a": 1})");
    const std::vector<std::string> labels = {"C#", "TypeScript", "Kotlin", "Python", "Go"};
    const std::vector<std::string> fileNames = {"Root.cs", "Root.ts", "Root.kt", "Root.py", "Root.go"};
    for (size_t i = 0; i < expectedKeys.size(); ++i) {
        const Info info = InfoFor(expectedKeys[i]);
        EXPECT_EQ(info.Language, expectedKeys[i]);
        EXPECT_EQ(info.Label, labels[i]);
        // Dropping the four letters of "Root" leaves the extension with its dot: "Root.cs" gives
        // ".cs".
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
    // An empty key on the right means that the name is not known. Names have to match in full:
    // "c", ".ts" and "golang" find nothing.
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
    // With an empty name the root type is still called Root, which also gives the file its name.
    // The code can equal the direct call only if Generate collects the same types from the root
    // node as inferModel did.
    const auto model = inferModel(R"({"a": 1})", "");
    const Result<Generated> generated = Generate("csharp", model.schema.Root, "");
    ASSERT_TRUE(generated.ok()) << generated.error().text();
    EXPECT_EQ(generated->Code, csharp::Generate(model.types));
    EXPECT_EQ(generated->ModelCount, 1);
    EXPECT_EQ(generated->FileName, "Root.cs");
}

// The file is named after the root's own type, not after what the user typed.
TEST(Registry, FileNameFollowsTheRootType) {
    const auto ordered = inferModel(R"({"a": 1})", "my order");
    const Result<Generated> kotlinFile = Generate("kotlin", ordered.schema.Root, "my order");
    ASSERT_TRUE(kotlinFile.ok());
    EXPECT_EQ(kotlinFile->FileName, "MyOrder.kt");
    EXPECT_EQ(kotlinFile->Code, kotlin::Generate(ordered.types));

    // The root is a list, so the file takes the name of its element type, User, the singular of
    // "Users". Both elements share that type although the second has no address; with the address
    // object this makes two models.
    const auto users = inferModel(R"([{"name": "a", "address": {"city": "x"}}, {"name": "b"}])", "Users");
    const Result<Generated> goFile = Generate("go", users.schema.Root, "Users");
    ASSERT_TRUE(goFile.ok());
    EXPECT_EQ(goFile->FileName, "User.go");
    EXPECT_EQ(goFile->ModelCount, 2);
}

TEST(Registry, RefusesUnknownKeys) {
    const auto model = inferModel(R"({"a": 1})");
    // Generate and InfoFor want the exact key: "CSharp" is refused here although KeyFor accepts
    // it, and the space in "go " is not trimmed.
    for (const std::string key : {"java", "CSharp", "", "go "}) {
        const Result<Generated> generated = Generate(key, model.schema.Root, "Root");
        ASSERT_FALSE(generated.ok()) << key;
        EXPECT_EQ(generated.error().text(), "unsupported language: " + key);
        // InfoFor reports no error; an unknown key shows only by its empty fields.
        const Info info = InfoFor(key);
        EXPECT_TRUE(info.Language.empty() && info.Label.empty() && info.FileExt.empty()) << key;
    }
}

// A root with no object below it still gets a file name, from the name typed.
TEST(Registry, ModelWithoutTypes) {
    ModelBuilder b;
    const schema::Node* root = b.array(b.scalar(schema::KindInteger));
    struct Case {
        std::string rootName;
        std::string fileName;
    };
    // The typed name is used as it stands, outer spaces included, and only an empty one falls back
    // to Root. The code is what the generator prints for an empty type list.
    for (const Case& c : {Case{"", "Root.ts"}, Case{" my list ", " my list .ts"}}) {
        const Result<Generated> generated = Generate("typescript", root, c.rootName);
        ASSERT_TRUE(generated.ok());
        EXPECT_EQ(generated->FileName, c.fileName);
        EXPECT_EQ(generated->ModelCount, 0);
        EXPECT_EQ(generated->Code, typescript::Generate({}));
    }
    // A null root is accepted as a model without types, not refused as an error.
    const Result<Generated> none = Generate("python", nullptr, "");
    ASSERT_TRUE(none.ok());
    EXPECT_EQ(none->FileName, "Root.py");
}

}  // namespace
}  // namespace tarnwick::generator
