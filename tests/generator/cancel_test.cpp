// A generation of many types stops once its cancel flag is set: the registry
// answers the cancelled error, and every generator's declaration loop stops
// writing, so a cancelled window does not wait for megabytes of text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generator/csharp/csharp.h"
#include "generator/declarations.h"
#include "generator/golang/golang.h"
#include "generator/kotlin/kotlin.h"
#include "generator/python/python.h"
#include "generator/registry.h"
#include "generator/typescript/typescript.h"
#include "model_fixture.h"
#include "schema/names.h"

namespace tarnwick::generator {
namespace {

constexpr int kTypes = 5000;

// Objects nested kTypes deep, named T0 (the root) to T4999.
const schema::Node* chain(testing::ModelBuilder& b) {
    schema::Node* node = b.object("T" + std::to_string(kTypes - 1), {{"leaf", b.scalar(schema::KindInteger)}});
    for (int i = kTypes - 2; i >= 0; --i) node = b.object("T" + std::to_string(i), {{"next", node}});
    return node;
}

TEST(Cancel, EveryLanguageAnswersTheCancelledError) {
    testing::ModelBuilder b;
    const schema::Node* root = chain(b);
    CancelFlag cancel;
    cancel.cancel();
    for (const Language& language : Languages()) {
        const Result<Generated> generated = Generate(language, root, "Root", {}, &cancel);
        ASSERT_FALSE(generated.ok()) << language;
        EXPECT_TRUE(generated.error().cancelled()) << language << ": " << generated.error().text();
    }
}

TEST(Cancel, EveryGeneratorStopsWritingOnceTheFlagIsSet) {
    testing::ModelBuilder b;
    const schema::TypeList types = schema::CollectTypes(chain(b));
    ASSERT_EQ(types.size(), size_t(kTypes));
    using Writer = std::string (*)(const schema::TypeList&);
    const std::vector<std::pair<std::string, Writer>> writers = {
        {"csharp", &csharp::Generate}, {"typescript", &typescript::Generate}, {"kotlin", &kotlin::Generate},
        {"python", &python::Generate}, {"go", &golang::Generate},
    };
    CancelFlag cancel;
    cancel.cancel();
    for (const auto& [language, write] : writers) {
        const std::string whole = write(types);
        std::string cut;
        {
            CancelScope scope(&cancel);
            cut = write(types);
        }
        // The last type is declared last in every language.
        EXPECT_NE(whole.find("T" + std::to_string(kTypes - 1)), std::string::npos) << language;
        EXPECT_LT(cut.size(), whole.size() / 2) << language;
        // Out of the scope the flag no longer applies.
        EXPECT_EQ(write(types), whole) << language;
    }
}

TEST(Cancel, NamingStopsOnceTheFlagIsSet) {
    testing::ModelBuilder b;
    schema::Node* root = const_cast<schema::Node*>(chain(b));
    for (const schema::Node* type : schema::CollectTypes(root)) const_cast<schema::Node*>(type)->Name.clear();
    CancelFlag cancel;
    cancel.cancel();
    schema::typeNames table = schema::reservedTypeNames();
    EXPECT_FALSE(schema::assignNames(root, "Root", table, nullptr, &cancel));
    schema::typeNames fresh = schema::reservedTypeNames();
    EXPECT_TRUE(schema::assignNames(root, "Root", fresh));
}

}  // namespace
}  // namespace tarnwick::generator
