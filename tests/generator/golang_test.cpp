/*
 * Compares generated Go source with expected text for the two forms a struct can take. Normally
 * the JSON names stand in struct tags; if one member's name cannot be carried by a tag, the whole
 * struct switches to its own MarshalJSON and UnmarshalJSON. The tests cover the plain form, the
 * rule for switching, the quoting of keys in the methods, and the choice of member names, pointers
 * and omitempty.
 */
#include "generator/golang/golang.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model_fixture.h"
#include "schema/quote.h"

namespace tarnwick::generator::golang {
namespace {

using schema::KindAny;
using schema::KindBool;
using schema::KindFloat;
using schema::KindInteger;
using schema::KindNull;
using schema::KindString;
using testing::inferModel;
using testing::ModelBuilder;

// The nested Meta is printed before Root. Its note was seen only as null, so it becomes an
// interface{} that is left out when nil.
TEST(GoGenerator, PrintsTaggedStructsChildrenFirst) {
    const auto model = inferModel(R"({"id": 7, "user_name": "ann", "tags": ["x"], "score": 1.5, "meta": {"note": null}})");
    EXPECT_EQ(Generate(model.types), R"(package models

type Meta struct {
	Note interface{} `json:"note,omitempty"`
}

type Root struct {
	Id int64 `json:"id"`
	UserName string `json:"user_name"`
	Tags []string `json:"tags"`
	Score float64 `json:"score"`
	Meta Meta `json:"meta"`
}
)");
}

// A comma in a tag ends the name and starts the options, so "a,b" cannot be written there. The
// switch covers the whole struct: note would fit a tag, yet it also gets "-" and is handled by the
// methods.
TEST(GoGenerator, NamesNoTagCanCarryGetJSONMethods) {
    const auto model = inferModel(R"({"a,b": 1, "note": null})");
    // The nil test around note does the work of omitempty, which has no effect once the methods
    // write the fields. UnmarshalJSON has a pointer receiver because it fills the struct in place;
    // a key missing from the input leaves its field unchanged.
    EXPECT_EQ(Generate(model.types), R"(package models

import "encoding/json"

type Root struct {
	AB int64 `json:"-"`
	Note interface{} `json:"-"`
}

func (value Root) MarshalJSON() ([]byte, error) {
	fields := map[string]interface{}{}
	fields["a,b"] = value.AB
	if value.Note != nil {
	fields["note"] = value.Note
	}
	return json.Marshal(fields)
}

func (value *Root) UnmarshalJSON(data []byte) error {
	var fields map[string]json.RawMessage
	if err := json.Unmarshal(data, &fields); err != nil { return err }
	if raw, ok := fields["a,b"]; ok {
		if err := json.Unmarshal(raw, &value.AB); err != nil { return err }
	}
	if raw, ok := fields["note"]; ok {
		if err := json.Unmarshal(raw, &value.Note); err != nil { return err }
	}
	return nil
}
)");
}

// The import is written once, and only the type that needs methods gets them.
TEST(GoGenerator, ImportFollowsFromAnyType) {
    // Odd needs methods because of its empty JSON name, whose field is called Model. Plain comes
    // first and keeps its tags, yet the import must still stand above it.
    ModelBuilder b;
    const std::string code = Generate({b.object("Plain", {{"x", b.scalar(KindInteger)}}),
                                       b.object("Odd", {{"", b.scalar(KindString)}, {"y", b.scalar(KindBool)}})});
    EXPECT_EQ(code, R"(package models

import "encoding/json"

type Plain struct {
	X int64 `json:"x"`
}

type Odd struct {
	Model string `json:"-"`
	Y bool `json:"-"`
}

func (value Odd) MarshalJSON() ([]byte, error) {
	fields := map[string]interface{}{}
	fields[""] = value.Model
	fields["y"] = value.Y
	return json.Marshal(fields)
}

func (value *Odd) UnmarshalJSON(data []byte) error {
	var fields map[string]json.RawMessage
	if err := json.Unmarshal(data, &fields); err != nil { return err }
	if raw, ok := fields[""]; ok {
		if err := json.Unmarshal(raw, &value.Model); err != nil { return err }
	}
	if raw, ok := fields["y"]; ok {
		if err := json.Unmarshal(raw, &value.Y); err != nil { return err }
	}
	return nil
}
)");
    // With no types the package line remains, and no import is written.
    EXPECT_EQ(Generate({}), "package models\n\n");
    EXPECT_EQ(Generate({b.object("Empty", {})}), "package models\n\ntype Empty struct {\n}\n");
}

// Which JSON names a struct tag can carry: one string member per case.
TEST(GoGenerator, TagRule) {
    struct Case {
        std::string jsonName;
        bool tagged;
    };
    // A tag name may hold letters and digits of any script, spaces and certain punctuation. The
    // euro sign and a combining accent are neither letters nor digits, so they fail. A lone "-"
    // tells encoding/json to skip the field, while "-a" is an ordinary name. A backquote would end
    // the raw string that holds the tag.
    const Case cases[] = {
        {"user-name", true}, {"a b", true}, {"@type", true}, {"$ref", true}, {"名前", true},
        {"x.y", true}, {"-a", true}, {"é", true}, {"\xD9\xA3", true},  // U+0663, an Arabic-Indic digit
        {"-", false}, {"", false}, {"a,b", false}, {"it's", false}, {"say\"hi", false}, {"back\\slash", false},
        {"tab\there", false}, {"back`quote", false}, {"€", false}, {"e\xCC\x81", false},  // a combining accent
        {"nb\xC2\xA0sp", false}, {"\xEF\xBF\xBD", false}, {"bad\xFF", false},
    };
    ModelBuilder b;
    for (const Case& c : cases) {
        const std::string code = Generate({b.object("Root", {{c.jsonName, b.scalar(KindString)}})});
        // The methods appear exactly when the tag form is impossible, so their absence must equal
        // tagged.
        EXPECT_EQ(code.find("MarshalJSON") == std::string::npos, c.tagged) << "name " << c.jsonName;
        if (c.tagged) {
            EXPECT_NE(code.find(" string `json:\"" + c.jsonName + "\"`\n"), std::string::npos) << code;
        }
    }
}

// Keys in the methods are Go string literals, however odd the JSON name.
TEST(GoGenerator, MethodKeysAreGoQuoted) {
    // Each name here has to be one that no tag can carry, or no methods would be generated to look
    // at. That is why é has a comma after it: alone it fits a tag.
    struct Case {
        std::string jsonName;
        std::string key;
    };
    const Case cases[] = {
        {"say\"hi", R"("say\"hi")"}, {"back\\slash", R"("back\\slash")"}, {"line\nfeed", R"("line\nfeed")"},
        {"nb\xC2\xA0sp", R"("nb\u00a0sp")"}, {"é,", "\"é,\""}, {"bad\xFF", R"("bad\xff")"},
    };
    ModelBuilder b;
    for (const Case& c : cases) {
        const std::string code = Generate({b.object("Root", {{c.jsonName, b.scalar(KindString)}})});
        // The same literal must appear in both methods: here where the field is written, and below
        // where it is looked up again.
        EXPECT_NE(code.find("\tfields[" + c.key + "] = value."), std::string::npos) << code;
        EXPECT_NE(code.find("\tif raw, ok := fields[" + c.key + "]; ok {\n"), std::string::npos) << code;
    }
}

// An empty array must survive being decoded and encoded again, so a nullable
// slice is always written; nil pointers and interfaces are still left out.
TEST(GoGenerator, OmitEmptyOnlyWhereEmptyMeansAbsent) {
    // Both objects merge into one Root. The second lacks tags and owner and has a null note, so
    // all three are nullable, but only note and owner become pointers with omitempty. On tags it
    // would drop an empty slice as well as a nil one. The array had no elements to infer from,
    // hence []interface{}.
    const auto model = inferModel(R"([{"tags": [], "note": "x", "owner": {"id": 1}}, {"note": null}])");
    EXPECT_EQ(Generate(model.types), R"(package models

type Owner struct {
	Id int64 `json:"id"`
}

type Root struct {
	Tags []interface{} `json:"tags"`
	Note *string `json:"note,omitempty"`
	Owner *Owner `json:"owner,omitempty"`
}
)");
}

// Names that meet after conversion are numbered in member order: userId and user_id give UserId
// and UserId2, and ID, Id and id give Id, Id2 and Id3. The tags keep the original spellings apart.
TEST(GoGenerator, MemberNamesAndTypes) {
    ModelBuilder b;
    const schema::Node* root = b.object(
        "Root", {
                    {"userId", b.scalar(KindInteger)},
                    {"user_id", b.scalar(KindInteger, true)},
                    {"ID", b.scalar(KindBool, true)},
                    {"Id", b.scalar(KindString)},
                    {"id", b.scalar(KindNull, true)},
                    {"meta", b.object("Meta", {}, true)},
                    {"tags", b.array(b.scalar(KindString), true)},
                    {"counts", b.array(b.scalar(KindInteger, true))},
                    {"grid", b.array(b.array(b.scalar(KindString)))},
                    {"people", b.array(b.object("Person", {}, true))},
                    {"anything", b.array(b.scalar(KindAny))},
                    {"maybeLists", b.array(b.array(b.scalar(KindFloat), true))},
                });
    // Nullable elements turn into pointers, as in []*int64 and []*Person, but nullable inner lists
    // stay [][]float64 because a nil slice already expresses null. Meta and Person are only
    // referred to, since the type list holds just Root.
    EXPECT_EQ(Generate({root}), R"(package models

type Root struct {
	UserId int64 `json:"userId"`
	UserId2 *int64 `json:"user_id,omitempty"`
	Id *bool `json:"ID,omitempty"`
	Id2 string `json:"Id"`
	Id3 interface{} `json:"id,omitempty"`
	Meta *Meta `json:"meta,omitempty"`
	Tags []string `json:"tags"`
	Counts []*int64 `json:"counts"`
	Grid [][]string `json:"grid"`
	People []*Person `json:"people"`
	Anything []interface{} `json:"anything"`
	MaybeLists [][]float64 `json:"maybeLists"`
}
)");
}

}  // namespace
}  // namespace tarnwick::generator::golang
