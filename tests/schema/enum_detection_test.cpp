// The enum option: the guard that tells a closed set of strings from free
// text (its key rule and its rules on values, on realistic payload shapes,
// positive and negative), how the fold tallies values, and how enums are
// named and listed.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "schema/enum_detection.h"
#include "schema/model.h"
#include "schema/reference_model.h"

namespace tarnwick::schema {
namespace {

using testing::describe;

InferOptions enums() {
    InferOptions o;
    o.detectEnums = true;
    return o;
}

// A root array of one object per value, each {"<key>": value}.
std::string records(const std::string& key, const std::vector<std::string>& values) {
    std::string out = "[";
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0) out += ',';
        out += "{\"" + key + "\":" + values[i] + "}";
    }
    return out + "]";
}

// values repeated: each entry of counts is (JSON value, times), interleaved so
// the first-seen order is the order of counts.
std::vector<std::string> repeated(const std::vector<std::pair<std::string, int>>& counts) {
    std::vector<std::string> out;
    for (int round = 0;; ++round) {
        bool any = false;
        for (const auto& [value, times] : counts) {
            if (round < times) {
                out.push_back(value);
                any = true;
            }
        }
        if (!any) return out;
    }
}

std::string inferred(std::string_view json) {
    Result<Schema> s = Infer(json, "Root", enums());
    return s ? describe(s->Root) : "error: " + s.error().text();
}

TEST(EnumKeys, KeysThatNameFreeTextOrDataNeverBecomeEnums) {
    const std::vector<std::pair<std::string, bool>> cases = {
        // ids, names, titles, URLs, paths, messages, in every spelling
        {"id", true}, {"ID", true}, {"userId", true}, {"user_id", true}, {"owner-id", true}, {"nodeID", true},
        {"ids", true}, {"uuid", true}, {"name", true}, {"username", true}, {"display_name", true},
        {"fullName", true}, {"title", true}, {"subtitle", true}, {"url", true}, {"html_url", true},
        {"avatarURL", true}, {"HTMLUrl", true}, {"uri", true}, {"href", true}, {"permalink", true},
        {"path", true}, {"filePath", true}, {"message", true}, {"error_msg", true}, {"description", true},
        {"text", true}, {"body", true}, {"comment", true}, {"label", true}, {"sha", true}, {"email", true},
        {"version", true}, {"key", true}, {"slug", true}, {"token", true}, {"messages", true},
        // cases
        {"status", false}, {"state", false}, {"type", false}, {"kind", false}, {"visibility", false},
        {"role", false}, {"priority", false}, {"currency", false}, {"severity", false}, {"level", false},
        {"event_type", false}, {"sortOrder", false}, {"valid", false}, {"grid", false}, {"android", false},
        {"profile", false}, {"mode", false}, {"", false},
    };
    for (const auto& [key, freeText] : cases) EXPECT_EQ(KeyNamesFreeText(key), freeText) << key;
}

TEST(EnumGuard, DecidesOnTheValuesAndTheirCounts) {
    using V = std::vector<EnumValueCount>;
    struct Case {
        const char* what;
        V values;
        uint64_t occurrences;
        bool isEnum;
    };
    const std::vector<Case> cases = {
        {"two values, 9 occurrences", {{"open", 5}, {"closed", 4}}, 9, true},
        {"two values, 8 occurrences: not fewer than a quarter", {{"open", 4}, {"closed", 4}}, 8, false},
        {"one value only", {{"active", 20}}, 20, false},
        {"a value seen once", {{"open", 10}, {"closed", 1}}, 11, false},
        {"eight values, 33 occurrences", {{"a", 5}, {"b", 4}, {"c", 4}, {"d", 4}, {"e", 4}, {"f", 4}, {"g", 4}, {"h", 4}}, 33, true},
        {"eight values, 32 occurrences", {{"a", 4}, {"b", 4}, {"c", 4}, {"d", 4}, {"e", 4}, {"f", 4}, {"g", 4}, {"h", 4}}, 32, false},
        {"nine values", {{"a", 5}, {"b", 5}, {"c", 5}, {"d", 5}, {"e", 5}, {"f", 5}, {"g", 5}, {"h", 5}, {"i", 5}}, 45, false},
        {"the empty string beside one value", {{"", 10}, {"x", 10}}, 20, false},
        {"the empty string beside two values", {{"", 10}, {"x", 10}, {"y", 10}}, 30, true},
        {"a value too long to be a case", {{"a", 10}, {std::string(65, 'b'), 10}}, 20, false},
    };
    for (const Case& c : cases) EXPECT_EQ(LooksLikeEnum("status", c.values, c.occurrences), c.isEnum) << c.what;
    EXPECT_FALSE(LooksLikeEnum("user_id", {{"u1", 10}, {"u2", 10}}, 20));
}

// Shapes of real payloads: an issue tracker's state, a repository's
// visibility, a payment's currency, a log's level, roles held in arrays;
// against ids, names, URLs, free text, timestamps and one-value fields.
TEST(EnumGuard, RealisticPayloads) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {records("state", repeated({{"\"open\"", 6}, {"\"closed\"", 4}})), "[{state:string(open|closed)}]"},
        {records("visibility", repeated({{"\"public\"", 5}, {"\"private\"", 3}, {"\"internal\"", 5}})),
         "[{visibility:string(public|private|internal)}]"},
        {records("level", repeated({{"\"INFO\"", 20}, {"\"WARN\"", 5}, {"\"ERROR\"", 2}})),
         "[{level:string(INFO|WARN|ERROR)}]"},
        {records("currency", repeated({{"\"USD\"", 8}, {"\"EUR\"", 3}, {"\"\\u00a3\"", 2}})),
         "[{currency:string(USD|EUR|\xC2\xA3)}]"},
        // Roles in arrays count every element of every visit.
        {records("roles", repeated({{"[\"admin\",\"user\"]", 3}, {"[\"user\"]", 3}})), "[{roles:[string(admin|user)]}]"},
        // A status that some records lack or hold null stays an enum.
        {records("status", repeated({{"\"paid\"", 5}, {"null", 3}, {"\"refunded\"", 4}})) ,
         "[{status:string(paid|refunded)?}]"},
        // ids, names, URLs and free text repeat in a sample but are no cases.
        {records("user_id", repeated({{"\"u_1\"", 6}, {"\"u_2\"", 6}})), "[{user_id:string}]"},
        {records("author_name", repeated({{"\"Ann\"", 6}, {"\"Bo\"", 6}})), "[{author_name:string}]"},
        {records("html_url", repeated({{"\"https://a/1\"", 6}, {"\"https://a/2\"", 6}})), "[{html_url:string}]"},
        {records("commit_message", repeated({{"\"fix\"", 6}, {"\"wip\"", 6}})), "[{commit_message:string}]"},
        // one value everywhere: the next response may hold another
        {records("type", repeated({{"\"User\"", 12}})), "[{type:string}]"},
        // each value seen once, or too many values for the occurrences
        {records("sha", repeated({{"\"a1\"", 1}, {"\"b2\"", 1}, {"\"c3\"", 1}})), "[{sha:string}]"},
        {records("color", repeated({{"\"red\"", 1}, {"\"blue\"", 1}, {"\"green\"", 1}, {"\"red\"", 1}})),
         "[{color:string}]"},
        {records("created_at", repeated({{"\"2024-01-01\"", 2}, {"\"2024-01-02\"", 2}, {"\"2024-01-03\"", 2}})),
         "[{created_at:string}]"},
        {records("kind", repeated({{"\"a\"", 3}, {"\"b\"", 3}})), "[{kind:string}]"},
        // A clash with a number leaves no string to enumerate.
        {records("state", repeated({{"\"open\"", 6}, {"\"closed\"", 6}, {"3", 1}})), "[{state:any}]"},
    };
    for (const auto& [json, want] : cases) EXPECT_EQ(inferred(json), want) << json;
}

TEST(EnumTally, SpellingsOfOneValueCountTogetherAndNineValuesStopTheTally) {
    // "open" written with an escape is the same value.
    EXPECT_EQ(inferred(records("state", repeated({{"\"open\"", 3}, {"\"op\\u0065n\"", 3}, {"\"closed\"", 4}}))),
              "[{state:string(open|closed)}]");
    // Nine values, then only two: the position stays no enum.
    std::vector<std::string> values;
    for (char c = 'a'; c <= 'i'; ++c) values.push_back(std::string("\"") + c + "\"");
    for (int i = 0; i < 200; ++i) values.push_back(i % 2 ? "\"a\"" : "\"b\"");
    EXPECT_EQ(inferred(records("state", values)), "[{state:string}]");
    // Off, nothing is tallied.
    Result<Schema> off = Infer(records("state", repeated({{"\"open\"", 6}, {"\"closed\"", 6}})), "Root", {});
    ASSERT_TRUE(off.ok());
    EXPECT_EQ(describe(off->Root), "[{state:string}]");
}

// A day's events repeat their date: with dates detected it is a date, never
// also an enum (Go would import time for a type it never names).
TEST(EnumTally, ADateIsNeverAnEnum) {
    const std::string days = records("day", repeated({{"\"2024-01-15\"", 6}, {"\"2024-01-16\"", 6}}));
    EXPECT_EQ(inferred(days), "[{day:string(2024-01-15|2024-01-16)}]");
    InferOptions both = enums();
    both.detectDates = true;
    Result<Schema> s = Infer(days, "Root", both);
    ASSERT_TRUE(s.ok()) << s.error().text();
    EXPECT_EQ(describe(s->Root), "[{day:date}]");
}

TEST(EnumNames, AreUniqueAmongTypesAndListedBeforeTheirHolder) {
    // The enum under "status" and the object under "Status" both want the
    // name Status; the enum of an array is singular.
    std::string json = "[";
    for (int i = 0; i < 10; ++i) {
        if (i > 0) json += ',';
        json += std::string("{\"status\":\"") + (i % 2 ? "on" : "off") +
                "\",\"Status\":{\"code\":1},\"tags\":[\"x\",\"y\"]}";
    }
    json += "]";
    Result<Schema> s = Infer(json, "Root", enums());
    ASSERT_TRUE(s.ok());
    std::vector<std::string> names;
    for (const Node* type : CollectTypes(s->Root)) names.push_back(type->Name);
    EXPECT_EQ(names, (std::vector<std::string>{"Status", "Status2", "Tag", "Root"}));
}

TEST(EnumNames, IdenticalShapesWithDifferentEnumsStayApart) {
    InferOptions o = enums();
    o.mergeIdentical = true;
    auto holder = [](const char* a, const char* b) {
        std::string out = "[";
        for (int i = 0; i < 10; ++i) {
            if (i > 0) out += ',';
            out += std::string("{\"state\":\"") + (i % 2 ? a : b) + "\"}";
        }
        return out + "]";
    };
    const std::string json = "{\"issues\":" + holder("open", "closed") + ",\"pulls\":" + holder("open", "merged") +
                             ",\"more\":" + holder("open", "closed") + "}";
    Result<Schema> s = Infer(json, "Root", o);
    ASSERT_TRUE(s.ok());
    std::vector<std::string> names;
    for (const Node* type : CollectTypes(s->Root)) names.push_back(type->Name);
    EXPECT_EQ(names, (std::vector<std::string>{"State", "Issue", "State2", "Pull", "Root"}));
}

// Samples whose string positions repeat a few values often enough to become
// enums, and as often do not: escaped spellings of the same value, an empty
// string, a value too long to be a case, keys that name free text, a clash
// with a number, maps keyed by data whose values are merged.
class EnumSampleMaker {
public:
    explicit EnumSampleMaker(uint32_t seed) : rng_(seed) {}

    std::string sample() {
        std::string out = "[";
        const int n = 4 + pick(30);
        for (int i = 0; i < n; ++i) {
            if (i > 0) out += ',';
            out += object(2);
        }
        return out + "]";
    }

private:
    int pick(int n) { return static_cast<int>(rng_() % static_cast<uint32_t>(n)); }

    std::string object(int depth) {
        static const char* names[] = {"state", "kind", "userId", "x", "1", "2"};
        std::string out = "{";
        for (int k = 0, written = 0; k < 6; ++k) {
            if (pick(4) == 0) continue;
            if (written++ > 0) out += ',';
            out += std::string("\"") + names[k] + "\":" + value(k, depth);
        }
        return out + "}";
    }

    // Each key holds mostly one kind, so that its values get tallied; now
    // and then a null, or a clash.
    std::string value(int key, int depth) {
        static const std::string strings[] = {
            "\"open\"", "\"closed\"", "\"op\\u0065n\"", "\"\"", "\"draft\"", "\"a\\/b\"",
            "\"" + std::string(65, 'l') + "\"",
        };
        const int r = pick(40);
        if (r == 0) return "null";
        if (r == 1) return "1";
        const std::string text = strings[pick(r < 36 ? 2 : 7)];
        switch (key) {
            case 3: return "[" + text + "," + strings[pick(3)] + "]";
            // An object keyed by data: a map with detectMaps, whose values'
            // tallies are merged.
            case 4: return "{\"1\":" + text + ",\"2\":" + strings[pick(2)] + "}";
            case 5: return depth > 0 ? object(depth - 1) : text;
            default: return text;
        }
    }

    std::mt19937 rng_;
};

TEST(InferOptionsFold, AgreesWithTheLiteralModelOnEnums) {
    EnumSampleMaker maker(2111);
    size_t withEnums = 0;
    for (int i = 0; i < 600; ++i) {
        const std::string json = maker.sample();
        for (int mix = 0; mix < 4; ++mix) {
            InferOptions o;
            o.detectEnums = true;
            o.detectMaps = mix & 1;
            o.mergeIdentical = mix & 2;
            Result<Schema> got = Infer(json, "Root", o);
            Result<Schema> want = testing::referenceInfer(json, o);
            ASSERT_TRUE(got.ok() && want.ok()) << json;
            const std::string model = describe(got->Root, true);
            ASSERT_EQ(model, describe(want->Root, true)) << json << " options " << mix;
            withEnums += model.find("string(") != std::string::npos ? 1 : 0;
        }
    }
    // Both outcomes must be common for the comparison to mean anything.
    EXPECT_GT(withEnums, 600u);
    EXPECT_LT(withEnums, 2000u);
}

}  // namespace
}  // namespace tarnwick::schema
