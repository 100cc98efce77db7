/*
 * Checks the Python source that Generate prints for a list of types, comparing exact text so that
 * a changed blank line or import counts as a failure. The first test goes from a JSON sample
 * through inferModel; the others build nodes with ModelBuilder, since they need exact mixes of
 * names and nullability. A builder owns its nodes and is declared before the tables that point to
 * them, so the raw pointers stay valid for the whole test.
 */
#include "generator/python/python.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model_fixture.h"

namespace tarnwick::generator::python {
namespace {

using schema::KindAny;
using schema::KindBool;
using schema::KindInteger;
using schema::KindNull;
using schema::KindString;
using testing::inferModel;
using testing::ModelBuilder;

// The text before the first class when neither Any nor Optional is needed, and the whole output
// for an empty type list. It ends with the two blank lines that part imports from classes, so a
// class can be appended directly.
constexpr const char* plainHeader = "from __future__ import annotations\n\nfrom dataclasses import dataclass\n\n\n";

TEST(PythonGenerator, PrintsImportsThenOneDataclassPerType) {
    // Meta comes out before Root although "meta" is the last key, because a type is printed after
    // the types it refers to.
    const auto model = inferModel(
        R"({"id": 7, "user-name": "ann", "class": "a", "tags": ["x"], "score": 1.5, "meta": {"note": null}})");
    EXPECT_EQ(Generate(model.types), R"(from __future__ import annotations

from dataclasses import dataclass
from typing import Any, Optional


@dataclass(kw_only=True)
class Meta:
    note: Optional[Any] = None


@dataclass(kw_only=True)
class Root:
    id: int
    user_name: str  # json: "user-name"
    class_: str  # json: "class"
    tags: list[str]
    score: float
    meta: Meta
)");
}

// The typing import follows from what the classes use, also deep in a list
// and in any class.
TEST(PythonGenerator, TypingImportNamesOnlyWhatIsUsed) {
    ModelBuilder b;
    // A Python class without members still needs a statement in its body, hence pass.
    const std::string body = "@dataclass(kw_only=True)\nclass Root:\n    pass\n";
    EXPECT_EQ(Generate({}), plainHeader);
    EXPECT_EQ(Generate({b.object("Root", {})}), plainHeader + body);
    EXPECT_EQ(Generate({b.object("Root", {{"items", b.array(b.array(b.scalar(KindAny)))}})}),
              "from __future__ import annotations\n\nfrom dataclasses import dataclass\nfrom typing import Any\n\n\n"
              "@dataclass(kw_only=True)\nclass Root:\n    items: list[list[Any]]\n");
    // Only the first class uses Optional, so the import depends on the whole list, not on its last
    // type. Here the member itself is nullable and gets "= None"; grid below has nullable elements
    // only, so it gets no default.
    EXPECT_EQ(Generate({b.object("Inner", {{"n", b.scalar(KindInteger, true)}}), b.object("Root", {})}),
              "from __future__ import annotations\n\nfrom dataclasses import dataclass\nfrom typing import Optional\n\n\n"
              "@dataclass(kw_only=True)\nclass Inner:\n    n: Optional[int] = None\n\n\n" + body);
    // A nullable element alone, however deep, needs Optional too.
    EXPECT_EQ(Generate({b.object("Root", {{"grid", b.array(b.array(b.scalar(KindInteger, true)))}})}),
              "from __future__ import annotations\n\nfrom dataclasses import dataclass\nfrom typing import Optional\n\n\n"
              "@dataclass(kw_only=True)\nclass Root:\n    grid: list[list[Optional[int]]]\n");
}

// Each row is one class of string members; the lines are the class's body.
TEST(PythonGenerator, AttributeNames) {
    // The names become members of one class, in order, so a row can show how a later name gives
    // way to an earlier one: "class" takes class_, and "class_" then becomes class_2.
    struct Case {
        std::vector<std::string> jsonNames;
        std::string members;
    };
    // The json comment is expected just where the attribute differs from the JSON name. Characters
    // that Python names can't hold become one underscore each, so "a<b>&" gives a_b__. A name of
    // underscores alone counts as empty: after "" has taken field, "__" gets field2.
    const Case cases[] = {
        {{"None", "none"}, "    None_: str  # json: \"None\"\n    none: str\n"},
        {{"class", "class_"}, "    class_: str  # json: \"class\"\n    class_2: str  # json: \"class_\"\n"},
        {{"__init__", "___x___", "__x"},
         "    field__init__: str  # json: \"__init__\"\n    field___x___: str  # json: \"___x___\"\n"
         "    field__x: str  # json: \"__x\"\n"},
        // Python would mangle a leading double underscore; one underscore or
        // a trailing pair is left alone.
        {{"__typename", "_id", "x__"}, "    field__typename: str  # json: \"__typename\"\n    _id: str\n    x__: str\n"},
        {{"", "__"}, "    field: str  # json: \"\"\n    field2: str  # json: \"__\"\n"},
        {{"2fa"}, "    _2fa: str  # json: \"2fa\"\n"},
        {{"a-b", "a_b"}, "    a_b: str  # json: \"a-b\"\n    a_b2: str  # json: \"a_b\"\n"},
        {{"a<b>&"}, "    a_b__: str  # json: \"a\\u003cb\\u003e\\u0026\"\n"},
        {{"café"}, "    caf_: str  # json: \"café\"\n"},
        {{"tab\there"}, "    tab_here: str  # json: \"tab\\there\"\n"},
    };
    ModelBuilder b;
    for (const Case& c : cases) {
        // The object starts empty and is filled below because the number of members varies by row,
        // while object() takes a fixed initializer list. All members are strings, so no typing
        // import appears and plainHeader fits every row.
        schema::Node* type = b.object("Root", {});
        for (const std::string& jsonName : c.jsonNames) {
            type->Fields.push_back({jsonName, b.scalar(KindString)});
        }
        EXPECT_EQ(Generate({type}), plainHeader + std::string("@dataclass(kw_only=True)\nclass Root:\n") + c.members)
            << "first member " << c.jsonNames.front();
    }
}

TEST(PythonGenerator, AttributeTypes) {
    ModelBuilder b;
    struct Case {
        schema::Node* node;
        std::string line;
    };
    // The flag belongs to the call it is passed to: in array(array(x), true) it marks the inner
    // list, giving list[Optional[...]], and the member gets no default.
    const Case cases[] = {
        {b.scalar(KindBool), "    v: bool"},
        {b.scalar(KindNull, true), "    v: Optional[Any] = None"},
        {b.object("Meta", {}, true), "    v: Optional[Meta] = None"},
        {b.array(b.scalar(KindString), true), "    v: Optional[list[str]] = None"},
        // Sometimes-null elements are Optional at their own level.
        {b.array(b.scalar(KindInteger, true)), "    v: list[Optional[int]]"},
        {b.array(b.array(b.scalar(KindInteger), true)), "    v: list[Optional[list[int]]]"},
        {b.array(b.array(b.scalar(KindInteger, true))), "    v: list[list[Optional[int]]]"},
        {b.array(b.array(b.scalar(KindString, true), true)), "    v: list[Optional[list[Optional[str]]]]"},
        {b.array(b.object("Item", {}, true), true), "    v: Optional[list[Optional[Item]]] = None"},
        {b.array(b.array(b.object("Cell", {}))), "    v: list[list[Cell]]"},
    };
    for (const Case& c : cases) {
        const std::string code = Generate({b.object("Root", {{"v", c.node}})});
        // The 12 is the length of "class Root:\n". Cutting there drops the header, whose typing
        // import differs by row, and leaves the member line alone. Only Root is in the list, so
        // Meta, Item and Cell are named but not declared.
        EXPECT_EQ(code.substr(code.find("class Root:\n") + 12), c.line + "\n");
    }
}

}  // namespace
}  // namespace tarnwick::generator::python
