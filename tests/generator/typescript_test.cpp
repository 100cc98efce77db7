/*
 * Checks the exact text of the TypeScript generator, down to blank lines, indentation and the
 * final newline. The first two tests infer their model from a JSON sample, so they also depend on
 * how inference merges samples. The rest build nodes by hand through ModelBuilder and pass a
 * chosen list of object nodes straight to Generate.
 */
#include "generator/typescript/typescript.h"

#include <gtest/gtest.h>

#include "model_fixture.h"

namespace tarnwick::generator::typescript {
namespace {

using schema::KindAny;
using schema::KindArray;
using schema::KindBool;
using schema::KindFloat;
using schema::KindInteger;
using schema::KindNull;
using schema::KindString;
using testing::inferModel;
using testing::ModelBuilder;

TEST(TypeScriptGenerator, PrintsOneInterfacePerTypeChildrenFirst) {
    const auto model = inferModel(
        R"({"id": 1, "first-name": "Ann", "score": 9.5, "tags": ["a", "b"], "note": null, "address": {"city": "Oslo"}})");
    EXPECT_EQ(Generate(model.types), R"(export interface Address {
  city: string;
}

export interface Root {
  id: number;
  "first-name": string;
  score: number;
  tags: string[];
  note?: any;
  address: Address;
}
)");
}

// Under strict null checks the optional mark admits a missing member only: a
// member that held null admits null in its type too.
TEST(TypeScriptGenerator, AMemberThatHeldNullAdmitsIt) {
    // The two elements merge into one Root. label is missing from the second and was not null, so
    // it gets only the mark; closed_at and tags held null, so they get the mark and the null
    // alternative. note held nothing but null and becomes any, which admits null already.
    const auto model = inferModel(R"([{"id": 1, "closed_at": null, "label": "a", "note": null, "tags": null},)"
                                  R"( {"id": 2, "closed_at": "2024-05-01", "tags": ["x"]}])");
    EXPECT_EQ(Generate(model.types), R"(export interface Root {
  id: number;
  closed_at?: string | null;
  label?: string;
  note?: any;
  tags?: string[] | null;
}
)");
}

TEST(TypeScriptGenerator, MemberLines) {
    ModelBuilder b;
    struct Case {
        std::string jsonName;
        schema::Node* node;
        std::string line;
    };
    // The trailing true makes a node nullable. On the member itself it shows as the question mark,
    // inside an array as a null alternative. That alternative needs parentheses, because [] binds
    // tighter than | in TypeScript: number | null[] would be a number or an array of nulls.
    const Case cases[] = {
        {"_id", b.scalar(KindString), "  _id: string;"},
        {"2fa", b.scalar(KindBool), "  \"2fa\": boolean;"},
        {"class", b.scalar(KindInteger), "  class: number;"},
        {"café", b.scalar(KindString), "  café: string;"},
        {"", b.scalar(KindString), "  \"\": string;"},
        {"a<b", b.scalar(KindString), "  \"a\\u003cb\": string;"},
        {"say \"hi\"\n", b.scalar(KindString), "  \"say \\\"hi\\\"\\n\": string;"},
        {"count", b.scalar(KindInteger, true), "  count?: number;"},
        {"gone", b.scalar(KindNull, true), "  gone?: any;"},
        // An element that was sometimes null admits null at its own level.
        {"values", b.array(b.scalar(KindFloat, true)), "  values: (number | null)[];"},
        {"rows", b.array(b.array(b.scalar(KindInteger), true)), "  rows: (number[] | null)[];"},
        {"cells", b.array(b.array(b.scalar(KindInteger, true))), "  cells: (number | null)[][];"},
        {"sparse", b.array(b.array(b.scalar(KindString, true), true)), "  sparse: ((string | null)[] | null)[];"},
        {"holes", b.array(b.scalar(KindInteger, true), true), "  holes?: (number | null)[];"},
        {"members", b.array(b.object("Member", {}, true)), "  members: (Member | null)[];"},
        {"grid", b.array(b.array(b.scalar(KindInteger))), "  grid: number[][];"},
        {"items", b.array(b.scalar(KindAny)), "  items: any[];"},
        {"maybe", b.array(b.scalar(KindString), true), "  maybe?: string[];"},
        {"owner", b.object("Owner", {}, true), "  owner?: Owner;"},
        {"people", b.array(b.object("Person", {})), "  people: Person[];"},
    };
    for (const Case& c : cases) {
        // Only Root is in the list, so Owner, Person and Member are named in the output but not
        // declared.
        const schema::Node* root = b.object("Root", {{c.jsonName, c.node}});
        EXPECT_EQ(Generate({root}), "export interface Root {\n" + c.line + "\n}\n") << "member " << c.jsonName;
    }
}

TEST(TypeScriptGenerator, EmptyShapes) {
    ModelBuilder b;
    EXPECT_EQ(Generate({}), "");
    EXPECT_EQ(Generate({b.object("Empty", {})}), "export interface Empty {\n}\n");
    // The blank line stands between two types, not after the last one.
    EXPECT_EQ(Generate({b.object("A", {}), b.object("B", {})}), "export interface A {\n}\n\nexport interface B {\n}\n");
}

}  // namespace
}  // namespace tarnwick::generator::typescript
