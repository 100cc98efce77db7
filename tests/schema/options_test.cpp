// The inference options: map detection (its key rule and its decisions on
// realistic samples, positive and negative), empty arrays as no evidence, and
// repeated shapes declared once.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "schema/map_detection.h"
#include "schema/model.h"
#include "schema/reference_model.h"
#include "schema/string_format.h"

namespace tarnwick::schema {
namespace {

using testing::describe;

// Each of these four helpers turns on one flag and leaves the rest at their defaults, so a test
// sees the effect of that option alone. The options come back by value, and tests that combine two
// of them set the second flag on their own copy.
InferOptions maps() {
    InferOptions o;
    o.detectMaps = true;
    return o;
}
InferOptions emptyArrays() {
    InferOptions o;
    o.emptyArraysUnknown = true;
    return o;
}
InferOptions dates() {
    InferOptions o;
    o.detectDates = true;
    return o;
}
InferOptions identical() {
    InferOptions o;
    o.mergeIdentical = true;
    return o;
}

// A failed inference comes back as text instead of stopping the test, so an expected error can be
// compared with EXPECT_EQ just like an expected model.
std::string inferred(std::string_view json, const InferOptions& options) {
    Result<Schema> s = Infer(json, "Root", options);
    return s ? describe(s->Root) : "error: " + s.error().text();
}

// n members "<prefix><i>" holding value (with {i} replaced by i).
std::string members(int n, const std::string& key, const std::string& value) {
    // The key is quoted here, but the value goes in as written and must already be valid JSON. For
    // example, members(2, "p{i}", "{i}") gives "p0":0,"p1":1, with no enclosing braces, so callers
    // add their own.
    std::string out;
    for (int i = 0; i < n; ++i) {
        // Fresh copies are taken for each i because the replacement below overwrites the
        // placeholder in place.
        std::string k = key, v = value;
        for (std::string* s : {&k, &v}) {
            // Searches from the start again after each replacement. This ends because the digits
            // put in can never form another {i}.
            for (size_t at; (at = s->find("{i}")) != std::string::npos;) s->replace(at, 3, std::to_string(i));
        }
        // The inner parentheses make a std::string first; without them the line would add two
        // character pointers and not compile.
        out += (i ? "," : "") + ("\"" + k + "\":") + v;
    }
    return out;
}

// Close pairs in the table mark where the classes part: line_1 is a name but user_1001 is data,
// deadbeef is a name but the hash with digits in it is data, and @type is a name while a bare @ is
// not an identifier. The empty key and a key with non-ASCII bytes are non-identifiers too.
TEST(MapKeys, ClassifiesKeysAsDataNamesOrNonIdentifiers) {
    struct Case {
        const char* key;
        KeyClass want;
    };
    const Case cases[] = {
        // Data: numbers, dates, versions, hashes, numbered ids.
        {"42", KeyClass::Data}, {"-7", KeyClass::Data}, {"2024-01-15", KeyClass::Data},
        {"2024-01-15T10:00:00Z", KeyClass::Data}, {"1.0.0-beta.1", KeyClass::Data},
        {"9f86d081884c7d65", KeyClass::Data}, {"f47ac10b-58cc-4372-a567-0e02b2c3d479", KeyClass::Data},
        {"user_1001", KeyClass::Data}, {"item-42", KeyClass::Data}, {"A1001", KeyClass::Data},
        // Names, digits in names included.
        {"id", KeyClass::Name}, {"firstName", KeyClass::Name}, {"created_at", KeyClass::Name},
        {"address2", KeyClass::Name}, {"line_1", KeyClass::Name}, {"deadbeef", KeyClass::Name},
        {"@type", KeyClass::Name}, {"$ref", KeyClass::Name}, {"lodash", KeyClass::Name},
        // Characters no identifier holds.
        {"react-dom", KeyClass::NonIdentifier}, {"@babel/core", KeyClass::NonIdentifier},
        {"node_modules/ms", KeyClass::NonIdentifier}, {"login.title", KeyClass::NonIdentifier},
        {"Hello world", KeyClass::NonIdentifier}, {"", KeyClass::NonIdentifier}, {"@", KeyClass::NonIdentifier},
        {"caf\xC3\xA9", KeyClass::NonIdentifier},
    };
    for (const auto& c : cases) EXPECT_EQ(ClassifyKey(c.key), c.want) << c.key;
}

// One row of the two map tables below. The name serves only as the failure message. In the
// negative table an empty model means that the row checks just that the option changes nothing,
// without spelling out the result.
struct MapCase {
    std::string name;
    std::string json;
    std::string model;  // describe() of the whole model with map detection on
};

// In the expected text, map<...> holds the single type merged from all values, [...] is an array
// and a trailing ? marks nullable. For the products row, prices 1 and 2.5 merge to float, and the
// null under 1003 makes the merged value nullable without changing its members, hence
// map<{name:string,price:float}?>.
TEST(MapDetection, TurnsObjectsKeyedByDataIntoMaps) {
    // Only the exact text {i} is a placeholder for members(), so the braces of the JSON object
    // itself stay in the entry.
    const std::string lockEntry = R"({"version":"1.{i}.0","resolved":"https://r/x-{i}.tgz","integrity":"sha512-{i}"})";
    const MapCase cases[] = {
        {"lock-file dependencies keyed by package name (rule 3)",
         R"({"name":"app","dependencies":{)" + members(9, "pkg-{i}", lockEntry) + "}}",
         "{name:string,dependencies:map<{version:string,resolved:string,integrity:string}>}"},
        {"lock-file entries of varying members merge, missing members nullable",
         R"({"packages":{"node_modules/a":{"version":"1","resolved":"r","dev":true},)"
         R"("node_modules/b":{"version":"2","resolved":"r"},)"
         R"("node_modules/c":{"version":"3","resolved":"r","requires":{"a":"^1"}},)"
         R"("node_modules/d":{"version":"4","resolved":"r"},"node_modules/e":{"version":"5","resolved":"r"},)"
         R"("node_modules/f":{"version":"6","resolved":"r"},"node_modules/g":{"version":"7","resolved":"r"},)"
         R"("node_modules/h":{"version":"8","resolved":"r","dev":false}}})",
         "{packages:map<{version:string,resolved:string,dev:bool?,requires:{a:string}?}>}"},
        {"a catalogue keyed by numeric id (rule 1), null values make the value nullable",
         R"({"products":{"1001":{"name":"a","price":1},"1002":{"name":"b","price":2.5},"1003":null}})",
         "{products:map<{name:string,price:float}?>}"},
        {"one numeric key is enough: response codes",
         R"({"responses":{"200":{"description":"ok"}}})", "{responses:map<{description:string}>}"},
        {"date keys with scalar values", R"({"visits":{"2024-01-01":3,"2024-01-02":5.5}})",
         "{visits:map<float>}"},
        {"i18n messages with dotted keys (rule 3)",
         R"({"en":{)" + members(8, "page{i}.title", R"("Title {i}")") + "}}", "{en:map<string>}"},
        {"16 packages keyed by path whose entries share little but the version (rule 2)",
         R"({"packages":{)" + members(16, "node_modules/p{i}", R"({"version":"{i}","only_{i}":true})") + "}}",
         "{packages:map<{version:string," + [] {
             // Builds the expected members only_0:bool? to only_15:bool?. Each occurs in one of
             // the sixteen entries and so is nullable after the merge, while version occurs in all
             // of them and is not.
             std::string fields;
             for (int i = 0; i < 16; ++i) fields += "only_" + std::to_string(i) + ":bool?,";
             // Drops the comma after the last member, since the closing brace follows directly.
             fields.pop_back();
             return fields;
         }() + "}>}"},
        {"a catalogue of 16 records keyed by slug (rule 4)",
         R"({"items":{)" + members(16, "item_name_x{i}", R"({"sku":"s{i}","qty":{i}})") + "}}",
         "{items:map<{sku:string,qty:int}>}"},
        {"labels whose keys differ from record to record (rule 5)",
         R"([{"labels":{"app":"a","tier":"b"}},{"labels":{"env":"c","team":"d","zone":"e"}},)"
         R"({"labels":{"owner":"f","cost":"g","region":"h"}}])",
         "[{labels:map<string>}]"},
        {"maps nest: versions keyed by version inside packages keyed by id",
         R"({"registry":{"10":{"versions":{"1.0.0":{"size":1}}},"11":{"versions":{"2.0.0":{"size":2},"2.1.0":{}}}}})",
         "{registry:map<{versions:map<{size:int?}>}>}"},
        {"values that clash give a map of any", R"({"m":{"1":1,"2":"x"}})", "{m:map<any>}"},
        {"the root itself, keyed by numbers", R"({"1":{"a":1},"2":{"a":2,"b":null}})", "map<{a:int,b:null?}>"},
        {"the root keyed by message ids (rule 3)", "{" + members(8, "page{i}.title", R"("Title {i}")") + "}",
         "map<string>"},
        {"an empty object is an open map, of nothing known", R"({"meta":{}})", "{meta:map<>}"},
        {"one that is empty in every visit, missing in some", R"([{"m":{}},{"m":{}},{}])", "[{m:map<>?}]"},
        {"empty objects in an array and as map values",
         R"({"items":[{},{}],"byId":{"1":{},"2":{}}})", "{items:[map<>],byId:map<map<>>}"},
        {"an empty root", "{}", "map<>"},
    };
    for (const auto& c : cases) EXPECT_EQ(inferred(c.json, maps()), c.model) << c.name;
}

// Some rows sit just under a limit that the positive table meets: fifteen paths with differing
// entries stay an object here, while sixteen become a map there. Others show that position
// matters, as with the element of a root array, which stays a type even when its keys are numbers.
TEST(MapDetection, LeavesRecordsAndConfigsAsTheyAre) {
    const MapCase cases[] = {
        {"an ordinary record", R"({"user":{"id":1,"login":"ann","site_admin":false,"score":null}})",
         "{user:{id:int,login:string,site_admin:bool,score:null?}}"},
        {"a small config object of strings", R"({"db":{"host":"h","user":"u","password":"p","name":"n"}})",
         "{db:{host:string,user:string,password:string,name:string}}"},
        {"a wide object of identifier-named strings, seen once",
         R"({"repo":{)" + members(40, "field_name_{i}x", R"("v")") + "}}", ""},
        {"a wide object of mixed kinds with kebab-case names",
         R"({"headers":{"content-type":"a","content-length":1,"x-a":"b","x-b":"c","x-c":"d","x-d":"e",)"
         R"("x-e":"f","x-f":true}})",
         "{headers:{content-type:string,content-length:int,x-a:string,x-b:string,x-c:string,x-d:string,"
         "x-e:string,x-f:bool}}"},
        {"eight links of one shape with identifier names (fewer than 16)",
         R"({"_links":{"self":{"href":"a"},"html":{"href":"b"},"issue":{"href":"c"},"comments":{"href":"d"},)"
         R"("review_comments":{"href":"e"},"review_comment":{"href":"f"},"commits":{"href":"g"},)"
         R"("statuses":{"href":"h"}}})",
         ""},
        {"fifteen paths whose entries share little: too few for the key evidence alone",
         R"({"files":{)" + members(15, "src/f{i}", R"({"size":{i},"only_{i}":true})") + "}}", ""},
        {"sixteen sections of different shapes",
         R"({"config":{)" + members(16, "section{i}x", R"({"k_{i}_v":1})") + "}}", ""},
        {"a root of names stays a type", R"({"id":1,"name":"a","tags":{"x":"y"}})", ""},
        {"the element of a root array stays a type", R"([{"1":"a"},{"2":"b"}])", "[{1:string?,2:string?}]"},
        {"an empty element of a root array too", R"([{},{}])", "[{}]"},
        {"an object empty in one visit but not in another",
         R"([{"m":{}},{"m":{"a":1}}])", "[{m:{a:int?}}]"},
        {"a lone numbered name", R"({"checksum":{"sha256":"x"}})", "{checksum:{sha256:string}}"},
    };
    for (const auto& c : cases) {
        // The model with every option at its default is the yardstick, so a row needs no expected
        // text to prove that map detection left it alone.
        const std::string plain = inferred(c.json, {});
        EXPECT_EQ(inferred(c.json, maps()), plain) << c.name;
        if (!c.model.empty()) {
            EXPECT_EQ(plain, c.model) << c.name;
        }
        // Together with the equality above, this shows that neither run produced a map.
        EXPECT_EQ(plain.find("map<"), std::string::npos) << c.name;
    }
}

// With the option off, Map and Record are free as type names. With it on they count as taken, and
// the objects under "map" and "record" become Map2 and Record2. The same switch turns "tags" into
// a map because of its key "1", so the types N1 and Tags disappear and the map's value type is
// named Tag.
TEST(MapDetection, ReservesTheNamesThatWouldHideMapTypes) {
    auto names = [](std::string_view json, const InferOptions& o) {
        std::vector<std::string> out;
        Result<Schema> s = Infer(json, "Root", o);
        for (const Node* n : CollectTypes(s->Root)) out.push_back(n->Name);
        return out;
    };
    const char* json = R"({"map":{"a":1},"record":{"b":1},"tags":{"1":{"c":1}}})";
    EXPECT_EQ(names(json, {}), (std::vector<std::string>{"Map", "Record", "N1", "Tags", "Root"}));
    EXPECT_EQ(names(json, maps()), (std::vector<std::string>{"Map2", "Record2", "Tag", "Root"}));
}

// With the option on, merging an empty array with another array gives the other's element type,
// whichever comes first; the rows put the empty one before, after and on both sides. For [1] and
// then [], the plain result is [any] and the other is [int].
TEST(EmptyArrays, AnEmptyArrayMergesAsTheIdentity) {
    struct Case {
        const char* json;
        const char* plain;
        const char* unknown;
    };
    const Case cases[] = {
        {R"([{"id":1,"tags":[]},{"id":2,"tags":[{"name":"x"}]}])", "[{id:int,tags:[any]}]",
         "[{id:int,tags:[{name:string}]}]"},
        {R"([{"a":[1]},{"a":[]}])", "[{a:[any]}]", "[{a:[int]}]"},
        {R"({"a":[[],[2.5,null],[]]})", "{a:[[any?]]}", "{a:[[float?]]}"},
        // Empty everywhere keeps the any element.
        {R"({"a":[],"b":[[],[]]})", "{a:[any],b:[[any]]}", "{a:[any],b:[[any]]}"},
        // The array kind itself is still evidence.
        {R"([{"a":[]},{"a":"x"}])", "[{a:any}]", "[{a:any}]"},
        {R"([{"a":[]},{"a":null}])", "[{a:[any]?}]", "[{a:[any]?}]"},
    };
    // Each sample runs with the option off and on, so a change to the default merge fails here as
    // well.
    for (const auto& c : cases) {
        EXPECT_EQ(inferred(c.json, {}), c.plain) << c.json;
        EXPECT_EQ(inferred(c.json, emptyArrays()), c.unknown) << c.json;
    }
    // Treating an empty array as unknown must not let an array pass for an object at the root: the
    // element of a root array still has to be an object.
    EXPECT_EQ(inferred("[[]]", emptyArrays()), "error: root JSON array must contain objects to generate models from");
}

// Declared early because the date tests use it before its definition further down.
std::vector<std::string> typeNames(std::string_view json, const InferOptions& options);

// The accepted rows and the refused ones meet at the limits: nine fraction digits pass and ten
// fail, an offset of 14:00 passes and 14:01 fails, and 29 February passes for 2000 but not for
// 1900, which is not a leap year.
TEST(Dates, TellsDateTimesAndFullDatesByTheirText) {
    struct Case {
        const char* text;
        StringFormat want;
    };
    // The range applies to the instant in UTC, not just to the written digits.
    // 0001-01-01T01:00:00+01:00 is exactly midnight of the first day and passes, while 00:59 with
    // the same offset falls a minute before it and fails. At the other end, 22:59:59-01:00 is
    // 23:59:59Z on the last day and passes, while 23:00:00-01:00 lands in year 10000.
    const Case cases[] = {
        {"2024-01-15T10:00:00Z", StringFormat::DateTime}, {"2024-01-15T10:00:00.5Z", StringFormat::DateTime},
        {"2024-01-15T10:00:00.123456789-05:30", StringFormat::DateTime},
        {"2024-02-29T23:59:59+14:00", StringFormat::DateTime}, {"2000-02-29T00:00:00-14:00", StringFormat::DateTime},
        {"0001-01-01T00:00:00Z", StringFormat::DateTime}, {"9999-12-31T23:59:59Z", StringFormat::DateTime},
        {"0001-01-01T01:00:00+01:00", StringFormat::DateTime}, {"9999-12-31T22:59:59-01:00", StringFormat::DateTime},
        {"2024-01-15", StringFormat::Date}, {"2024-02-29", StringFormat::Date}, {"0001-01-01", StringFormat::Date},
        // What one of the readers refuses, or reads with loss.
        {"2024-01-15t10:00:00Z", StringFormat::None}, {"2024-01-15T10:00:00z", StringFormat::None},
        {"2024-01-15 10:00:00Z", StringFormat::None}, {"2024-01-15T10:00:00", StringFormat::None},
        {"2024-01-15T10:00:00.1234567890Z", StringFormat::None}, {"2024-01-15T10:00:00.Z", StringFormat::None},
        {"2024-01-15T23:59:60Z", StringFormat::None}, {"2024-01-15T24:00:00Z", StringFormat::None},
        {"2024-01-15T10:60:00Z", StringFormat::None}, {"2024-01-15T10:00:00+14:01", StringFormat::None},
        {"2024-01-15T10:00:00+01:60", StringFormat::None}, {"2024-01-15T10:00:00+0100", StringFormat::None},
        {"2024-01-15T10:00:00+01", StringFormat::None}, {"2024-01-15T10:00:00ZZ", StringFormat::None},
        {"0001-01-01T00:59:00+01:00", StringFormat::None}, {"9999-12-31T23:00:00-01:00", StringFormat::None},
        {"2023-02-29", StringFormat::None}, {"1900-02-29", StringFormat::None}, {"2024-04-31", StringFormat::None},
        {"2024-13-01", StringFormat::None}, {"2024-00-10", StringFormat::None}, {"2024-01-00", StringFormat::None},
        {"0000-01-01", StringFormat::None}, {"2024-1-15", StringFormat::None}, {"2024/01/15", StringFormat::None},
        {"20240115", StringFormat::None}, {"+2024-01-15", StringFormat::None}, {"2024-01-15x", StringFormat::None},
        {"", StringFormat::None}, {"１０２４-01-15", StringFormat::None},
    };
    // The last row uses full-width digits, which take several bytes each in UTF-8 and must not be
    // read as ASCII digits.
    for (const auto& c : cases) EXPECT_EQ(FormatOf(c.text), c.want) << c.text;
}

TEST(Dates, APositionKeepsAFormOnlyWhileEveryStringHasIt) {
    struct Case {
        const char* json;
        const char* model;  // with the option on; off, every date is a string
    };
    const Case cases[] = {
        {R"([{"at":"2024-01-15T10:00:00Z","on":"2024-01-15"},{"at":"2024-01-16T10:00:00.25+02:00","on":"2024-02-29"}])",
         "[{at:datetime,on:date}]"},
        // Null and missing keep their usual meaning.
        {R"([{"at":null},{"at":"2024-01-15T10:00:00Z"},{}])", "[{at:datetime?}]"},
        {R"([{"at":"2024-01-15T10:00:00Z"},{"at":null}])", "[{at:datetime?}]"},
        // Mixed forms, or any other string, stay strings.
        {R"([{"at":"2024-01-15T10:00:00Z"},{"at":"2024-01-15"}])", "[{at:string}]"},
        {R"([{"at":"2024-01-15"},{"at":"soon"},{"at":"2024-01-16"}])", "[{at:string}]"},
        {R"({"at":"2024-01-15T10:00:00\u005A"})", "{at:string}"},
        {R"({"days":["2024-01-15","2024-01-16",null],"grid":[["2024-01-15T10:00:00Z"],["2024-01-16T00:00:00-01:00"]]})",
         "{days:[date?],grid:[[datetime]]}"},
        // A clash drops the form; members of merged objects keep it.
        {R"([{"at":"2024-01-15"},{"at":1}])", "[{at:any}]"},
        {R"({"o":[{"a":"2024-01-15"},{"a":"2024-01-16","b":"x"}]})", "{o:[{a:date,b:string?}]}"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(inferred(c.json, dates()), c.model) << c.json;
        std::string plain = c.model;
        // The order matters: replacing "date" first would turn "datetime" into "stringtime". The
        // replacement also touches member names, so no sample in this table may use a name that
        // contains "date".
        for (const char* form : {"datetime", "date"}) {
            for (size_t at; (at = plain.find(form)) != std::string::npos;) plain.replace(at, std::strlen(form), "string");
        }
        EXPECT_EQ(inferred(c.json, {}), plain) << c.json;
    }
    // A type named as C#'s date types would hide them.
    EXPECT_EQ(typeNames(R"({"date_only":{"a":1},"date_time_offset":{"b":"2024-01-15"}})", dates()),
              (std::vector<std::string>{"DateOnly2", "DateTimeOffset2", "Root"}));
    // With date detection off the name DateOnly is free, so the type gets no suffix.
    EXPECT_EQ(typeNames(R"({"date_only":{"a":1}})", {}), (std::vector<std::string>{"DateOnly", "Root"}));
    // Only a string carries a form, also where dates were seen before a clash.
    for (const char* clashed : {R"([{"a":"2024-01-15"},{"a":{"x":1}}])", R"([{"a":"2024-01-15"},{"a":[1]}])",
                                R"([{"a":"2024-01-15"},{"a":2}])"}) {
        Result<Schema> s = Infer(clashed, "Root", dates());
        // Stops the test on a failed inference, since the next line follows pointers into the
        // schema.
        ASSERT_TRUE(s.ok());
        // The root is the array, its Element the merged object and Fields[0] the member a. The
        // form is read from the node itself, so one left behind on a node that turned into any
        // would be noticed.
        EXPECT_EQ(s->Root->Element->Fields[0].Node->Format, StringFormat::None) << clashed;
    }
    // Map values merge their forms too.
    InferOptions both = dates();
    both.detectMaps = true;
    EXPECT_EQ(inferred(R"({"visits":{"1":"2024-01-15","2":"2024-01-16"}})", both), "{visits:map<date>}");
    EXPECT_EQ(inferred(R"({"visits":{"1":"2024-01-15","2":"x"}})", both), "{visits:map<string>}");
}

// The kinds are listed in a fixed order and not as they were met: an object, an array and a
// string, seen in that order, print as string|object|array. Integers and floats count as one kind,
// number. Null is not listed but shows as the trailing ?.
TEST(Clashes, AnAnyKnowsWhatClashedThere) {
    struct Case {
        const char* json;
        const char* model;
    };
    // The word empty records that an empty array was merged into the element type. It stands alone
    // if no element was ever seen, and is listed last when others were, wherever the empty array
    // came in the input.
    const Case cases[] = {
        {R"([{"a":1},{"a":"x"}])", "[{a:any(number|string)}]"},
        {R"([{"a":1},{"a":2.5},{"a":true}])", "[{a:any(bool|number)}]"},
        {R"([{"a":{"x":1}},{"a":[1]},{"a":"x"}])", "[{a:any(string|object|array)}]"},
        {R"([{"a":"x"},{"a":{"x":1}},{"a":null}])", "[{a:any(string|object)?}]"},
        {R"({"tags":[],"grid":[[]]})", "{tags:[any(empty)],grid:[[any(empty)]]}"},
        {R"([{"tags":["x"]},{"tags":[]}])", "[{tags:[any(string|empty)]}]"},
        {R"([{"tags":[]},{"tags":[1,"x"]},{"tags":[]}])", "[{tags:[any(number|string|empty)]}]"},
        {R"({"m":[[1],[{"a":1}],["x"]]})", "{m:[[any(number|string|object)]]}"},
    };
    for (const auto& c : cases) {
        Result<Schema> s = Infer(c.json, "Root");
        ASSERT_TRUE(s.ok()) << c.json;
        // The extra arguments make describe() print the kinds in parentheses after any, which the
        // other tests leave out.
        EXPECT_EQ(describe(s->Root, false, true), c.model) << c.json;
    }
    InferOptions m = maps();
    Result<Schema> s = Infer(R"({"m":{"1":1,"2":"x","3":[]}})", "Root", m);
    // Here the empty array is itself one of the clashing map values, so it counts as array; empty
    // would describe an element type.
    EXPECT_EQ(describe(s->Root, false, true), "{m:map<any(number|string|array)>}");
}

// The names come in the order of CollectTypes, with a member's type ahead of the type that holds
// it and Root last. The tests compare whole lists, so they depend on that order.
std::vector<std::string> typeNames(std::string_view json, const InferOptions& options) {
    Result<Schema> s = Infer(json, "Root", options);
    std::vector<std::string> names;
    for (const Node* n : CollectTypes(s->Root)) names.push_back(n->Name);
    return names;
}

// The member types of a type, as the generators see them: name:Type.
std::string memberTypes(std::string_view json, const InferOptions& options, const std::string& type) {
    Result<Schema> s = Infer(json, "Root", options);
    for (const Node* n : CollectTypes(s->Root)) {
        if (n->Name != type) continue;
        std::string out;
        for (const Field& f : n->Fields) {
            // Follows arrays and maps down to the innermost element, so a list of a type and a map
            // of it both print just the type's name.
            const Node* leaf = f.Node;
            while (leaf->Kind == KindArray || leaf->Kind == KindMap) leaf = leaf->Element;
            // The question mark comes from the member's own node, not from the shared type,
            // because two members may refer to one type and only one of them be nullable. Members
            // that do not lead to an object are printed by describe(). Each entry ends in a space,
            // which the expected strings include.
            out += f.JSONName + ":" +
                   (leaf->Kind == KindObject ? leaf->Name + (f.Node->Nullable ? "?" : "") : describe(f.Node)) + " ";
        }
        return out;
    }
    // A misspelt or merged-away type name gives a readable mismatch instead of an empty string.
    return "no type " + type;
}

TEST(IdenticalShapes, AreDeclaredOnceUnderTheFirstName) {
    // User, Owner and Sender all have the members login and id with the same kinds. Merged, the
    // name User stays, as the first of the three in the list, and owner and sender refer to it.
    const char* webhook = R"({"pull_request":{"user":{"login":"a","id":1},"head":{"repo":{"owner":{"login":"b","id":2}}}},)"
                          R"("sender":{"login":"c","id":3},"assignee":null})";
    using V = std::vector<std::string>;
    EXPECT_EQ(typeNames(webhook, {}), (V{"User", "Owner", "Repo", "Head", "PullRequest", "Sender", "Root"}));
    EXPECT_EQ(typeNames(webhook, identical()), (V{"User", "Repo", "Head", "PullRequest", "Root"}));
    EXPECT_EQ(memberTypes(webhook, identical(), "Repo"), "owner:User ");
    EXPECT_EQ(memberTypes(webhook, identical(), "Root"), "pull_request:PullRequest sender:User assignee:null? ");

    // Holders of repeated types repeat too once those are merged; a nullable
    // reference keeps its own nullability.
    const char* nested = R"([{"a":{"p":{"x":1}},"b":{"p":{"x":2}}},{"a":{"p":{"x":3}}}])";
    // The two types under p merge first, which makes a and b both {p:P}, so they merge into A as
    // well. The second record has no b, and so only that reference is nullable.
    EXPECT_EQ(typeNames(nested, identical()), (V{"P", "A", "Root"}));
    EXPECT_EQ(memberTypes(nested, identical(), "Root"), "a:A b:A? ");

    // Any difference keeps both: member order, a member's kind, its nullability.
    for (const char* differs : {R"({"a":{"x":1,"y":1},"b":{"y":1,"x":1}})", R"({"a":{"x":1},"b":{"x":1.5}})",
                                R"([{"a":{"x":1},"b":{"x":1}},{"a":{"x":null},"b":{"x":2}}])",
                                R"({"a":{"x":[1]},"b":{"x":[[1]]}})"}) {
        // Three means that both candidate types and Root are still there. In the third sample, a.x
        // sees 1 and null and becomes a nullable int, while b.x stays a plain int.
        EXPECT_EQ(typeNames(differs, identical()).size(), 3u) << differs;
    }
    // Through arrays and maps, and in the count every generator reports.
    InferOptions both = identical();
    both.detectMaps = true;
    const char* holders = R"({"list":[{"k":1}],"byId":{"7":{"k":2}},"one":{"k":3}})";
    // The array element, the map value and the plain member all have the shape {k:int}, so one
    // declaration serves them all. The suffix shows that List itself is not handed out as a type
    // name.
    EXPECT_EQ(typeNames(holders, both), (V{"List2", "Root"}));
    EXPECT_EQ(memberTypes(holders, both, "Root"), "list:List2 byId:List2 one:List2 ");
}

// A step that called itself once per level would be likely to exhaust the stack at 300,000 levels,
// so a recursive change to inference or to CollectTypes tends to show up here as a crash.
TEST(InferOptionsFold, DeepNestingNeedsNoCallStack) {
    constexpr int kDepth = 300'000;
    InferOptions all;
    all.detectMaps = all.emptyArraysUnknown = all.mergeIdentical = true;
    // Maps of maps: the root stays a type, everything under it is one chain.
    std::string maps = "{\"m\":";
    for (int i = 0; i < kDepth; ++i) maps += "{\"1\":";
    // One closing brace more than the loop opened, for the outer object that holds m. The empty
    // array is the innermost value.
    maps += "[]" + std::string(kDepth + 1, '}');
    Result<Schema> s = Infer(maps, "Root", all);
    ASSERT_TRUE(s.ok()) << s.error().text();
    // Every object keyed by "1" became a map, which leaves Root as the only declared type.
    EXPECT_EQ(CollectTypes(s->Root).size(), 1u);
    // Objects in objects: each holds a different type, so none is merged.
    std::string objects;
    for (int i = 0; i < kDepth; ++i) objects += "{\"a\":";
    objects += "[]" + std::string(kDepth, '}');
    s = Infer(objects, "Root", all);
    ASSERT_TRUE(s.ok()) << s.error().text();
    // The key "a" is a name, so no level becomes a map and each object counts as one type, Root
    // included.
    EXPECT_EQ(CollectTypes(s->Root).size(), static_cast<size_t>(kDepth));
}

// Random samples whose keys are often data, so that maps, their merged
// values and empty arrays turn up at every depth.
class KeyedSampleMaker {
public:
    // The output of std::mt19937 for a given seed is fixed by the standard, so a failing sample
    // comes back on every run.
    explicit KeyedSampleMaker(uint32_t seed) : rng_(seed) {}

    std::string sample() {
        // A root object may become a map itself; a root array's element never.
        if (pick(3) == 0) return object(4);
        // The array has zero to four elements, and all of them are objects, since an array
        // directly inside a root array is refused.
        std::string out = "[";
        int n = pick(5);
        for (int i = 0; i < n; ++i) out += (i ? "," : "") + object(4);
        return out + "]";
    }

private:
    // Gives 0 to n - 1, so n must be positive. The remainder is used instead of a standard
    // distribution, whose results may differ between libraries.
    int pick(int n) { return static_cast<int>(rng_() % static_cast<uint32_t>(n)); }

    std::string object(int depth) {
        static const char* names[] = {"1", "2", "3", "2024-01-01", "a-b", "c.d", "id", "name", "x", "y", "z", "w"};
        // One flag for each entry of names; this size and the pick(12) below must change along
        // with that list.
        std::vector<bool> used(12, false);
        std::string out = "{";
        int n = pick(11);
        for (int i = 0, written = 0; i < n; ++i) {
            int k = pick(12);
            // A key already used is skipped, so no object repeats a key and the object may end up
            // with fewer than n members.
            if (used[k]) continue;
            used[k] = true;
            out += (written++ ? "," : "") + std::string("\"") + names[k] + "\":" + value(depth - 1);
        }
        return out + "}";
    }

    std::string value(int depth) {
        // Cases 0 to 4 are scalars, 5 and 6 objects, and 7 and 8 arrays. At depth 0 only the first
        // five can be drawn, which ends the recursion.
        switch (pick(depth > 0 ? 9 : 5)) {
            case 0: return "null";
            case 1: return "true";
            case 2: return std::to_string(pick(10));
            case 3: return "1.5";
            case 4: {
                // Two of the strings share the date-time form, one is a date and one is neither,
                // so merged positions may keep a form or lose it.
                static const char* strings[] = {"\"s\"", "\"2024-01-15T10:00:00Z\"", "\"2024-02-29\"",
                                                "\"2024-01-15T10:00:00.5+01:00\""};
                return strings[pick(4)];
            }
            case 5:
            // Passes depth on unchanged because object() lowers it for its own members.
            case 6: return object(depth);
            default: {
                std::string out = "[";
                // Zero to two elements, so about one array in three is empty and gives the
                // empty-array option something to act on.
                int n = pick(3);
                for (int i = 0; i < n; ++i) out += (i ? "," : "") + value(depth - 1);
                return out + "]";
            }
        }
    }

    std::mt19937 rng_;
};

// Runs each sample through Infer and the reference model and demands the same result, which covers
// interactions between options that the tables above do not list.
TEST(InferOptionsFold, AgreesWithTheLiteralModelForEveryOptionMix) {
    KeyedSampleMaker maker(1215);
    size_t withMaps = 0, withDates = 0, withClashes = 0;
    for (int i = 0; i < 3000; ++i) {
        const std::string json = maker.sample();
        // Each bit of mix stands for one option: 5, for instance, is map detection with identical
        // shapes merged. Mix 0, with everything off, is left out.
        for (int mix = 1; mix < 16; ++mix) {
            InferOptions o;
            o.detectMaps = mix & 1;
            o.emptyArraysUnknown = mix & 2;
            o.mergeIdentical = mix & 4;
            o.detectDates = mix & 8;
            Result<Schema> got = Infer(json, "Root", o);
            Result<Schema> want = testing::referenceInfer(json, o);
            // Both sides must agree on failure too, down to the error text. After a shared failure
            // there is no schema to describe, so the loop moves on.
            ASSERT_EQ(got.ok(), want.ok()) << json;
            if (!got) {
                ASSERT_EQ(got.error().text(), want.error().text()) << json;
                continue;
            }
            const std::string model = describe(got->Root, true, true);
            ASSERT_EQ(model, describe(want->Root, true, true)) << json << " options " << mix;
            // The counts are per option mix, so one sample can add up to 15 to a counter. None of
            // the generated keys contains "date", so that text can only come from a detected form.
            withMaps += model.find("map<") != std::string::npos ? 1 : 0;
            withDates += model.find("date") != std::string::npos ? 1 : 0;
            // A model holding any(empty) anywhere is not counted, even if it also has a real
            // clash, so this number errs on the low side.
            withClashes += model.find("any(") != std::string::npos && model.find("any(empty)") == std::string::npos;
        }
    }
    // The samples must reach the map rules, dates and clashes often enough
    // to test them.
    EXPECT_GT(withMaps, 1000u);
    // Without these lower limits, a change to the generator could stop producing such samples and
    // the comparison would still pass.
    EXPECT_GT(withDates, 1000u);
    EXPECT_GT(withClashes, 1000u);
}

}  // namespace
}  // namespace tarnwick::schema
