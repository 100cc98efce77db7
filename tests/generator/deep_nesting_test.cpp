/*
 * Builds one member type of 100000 nested arrays and runs it through each registered generator,
 * looking for the complete type in the output. A generator that recursed once per level would risk
 * overflowing the stack here.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "generator/registry.h"
#include "model_fixture.h"

namespace tarnwick::generator {
namespace {

std::string repeated(std::string_view text, size_t times) {
    std::string out;
    for (size_t i = 0; i < times; ++i) {
        out += text;
    }
    return out;
}

// Arrays may nest as deep as memory allows; every generator must still print
// the type, not run out of stack.
TEST(DeepNesting, EveryLanguagePrintsDeeplyNestedArrays) {
    constexpr size_t depth = 100000;
    testing::ModelBuilder b;
    schema::Node* node = b.scalar(schema::KindString);
    // Wraps from the inside out, so the string ends up innermost.
    for (size_t i = 0; i < depth; ++i) {
        node = b.array(node);
    }
    const schema::Node* root = b.object("Root", {{"deep", node}});

    // The keys must match the registry's language names: at() below throws for a language without
    // a row, so a newly registered one needs its type here.
    const std::map<std::string, std::string> expectedTypes = {
        {"csharp", repeated("List<", depth) + "string" + repeated(">", depth)},
        {"typescript", "string" + repeated("[]", depth)},
        {"kotlin", repeated("List<", depth) + "String" + repeated(">", depth)},
        {"python", repeated("list[", depth) + "str" + repeated("]", depth)},
        {"go", repeated("[]", depth) + "string"},
    };
    for (const Language& language : Languages()) {
        const Result<Generated> generated = Generate(language, root, "Root");
        // Ends the test on failure, because reading a failed Result stops the program.
        ASSERT_TRUE(generated.ok()) << language;
        EXPECT_NE(generated->Code.find(expectedTypes.at(language)), std::string::npos) << language;
    }
}

}  // namespace
}  // namespace tarnwick::generator
