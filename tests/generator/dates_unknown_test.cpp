// Dates (a string position of date-times or full dates) in all five
// languages, and the unknown type with its cause in TypeScript and C#: whole
// texts for one sample, then member lines for the shapes around them. With
// neither option the output is the plain one.
#include <gtest/gtest.h>

#include <string>

#include "generator/registry.h"
#include "model_fixture.h"

namespace tarnwick::generator {
namespace {

using testing::inferModel;

// Turns on date detection and leaves the other inference options at their defaults; a test that
// needs more, such as maps, starts from this result and adds to it.
schema::InferOptions dates() {
    schema::InferOptions o;
    o.detectDates = true;
    return o;
}

// Goes through the registry by language name, as opposed to calling one language's own Generate,
// so a single helper serves all five and can be used in a loop over Languages().
std::string generate(std::string_view language, const testing::InferredModel& model,
                     const GenerateOptions& options = {}) {
    // The result is tested before it is read. A failure comes back as text, so a comparison with
    // expected code prints the error message.
    Result<Generated> out = Generate(language, model.schema.Root, "Root", options);
    return out ? out->Code : "error: " + out.error().text();
}

// Date-times and dates, nullable ones, lists of them, and a member whose
// name is one of Python's imported date types.
constexpr std::string_view kDated =
    R"([{"at":"2024-01-15T10:00:00Z","on":"2024-01-15","seen":["2024-01-15T10:00:00.5+01:00"],"closed":null,"date":"2024-01-15"},)"
    R"({"at":"2024-01-16T10:00:00Z","on":"2024-01-16","seen":[],"closed":"2024-01-17T00:00:00Z","date":null}])";

TEST(Dates, EachLanguagePrintsItsDateTypesOrSaysWhichStringsAreDates) {
    // One inference feeds all five expected texts. closed and date are null in one record each and
    // so become nullable. seen holds a date-time in one record and is empty in the other, which
    // makes its items the any type of each language, not a date.
    const auto model = inferModel(kDated, "Root", dates());
    // DateTimeOffset and DateOnly both live in System, hence the extra using line.
    EXPECT_EQ(generate("csharp", model),
              "#nullable enable\n\nusing System;\nusing System.Collections.Generic;\n"
              "using System.Text.Json.Serialization;\n\npublic class Root\n{\n"
              "    [JsonPropertyName(\"at\")]\n    public DateTimeOffset At { get; set; }\n"
              "    [JsonPropertyName(\"on\")]\n    public DateOnly On { get; set; }\n"
              "    [JsonPropertyName(\"seen\")]\n    public List<object> Seen { get; set; }\n"
              "    [JsonPropertyName(\"closed\")]\n    public DateTimeOffset? Closed { get; set; }\n"
              "    [JsonPropertyName(\"date\")]\n    public DateOnly? Date { get; set; }\n}\n");
    // The type stays string here, so a doc comment above the member is what tells a date from
    // other text.
    EXPECT_EQ(generate("typescript", model),
              "export interface Root {\n  /** ISO 8601 date-time */\n  at: string;\n  /** ISO 8601 date */\n  on: string;\n"
              "  seen: any[];\n  /** ISO 8601 date-time */\n  closed?: string | null;\n  /** ISO 8601 date */\n"
              "  date?: string | null;\n}\n");
    EXPECT_EQ(generate("kotlin", model),
              "data class Root(\n    val at: String, // ISO 8601 date-time\n    val on: String, // ISO 8601 date\n"
              "    val seen: List<Any>,\n    val closed: String? = null, // ISO 8601 date-time\n"
              "    val date: String? = null // ISO 8601 date\n)\n");
    // The member date is renamed date_ so that it does not hide the imported date type, and the
    // trailing comment keeps the JSON key.
    EXPECT_EQ(generate("python", model),
              "from __future__ import annotations\n\nfrom dataclasses import dataclass\n"
              "from datetime import date, datetime\nfrom typing import Any, Optional\n\n\n"
              "@dataclass(kw_only=True)\nclass Root:\n    at: datetime\n    on: date\n    seen: list[Any]\n"
              "    closed: Optional[datetime] = None\n    date_: Optional[date] = None  # json: \"date\"\n");
    // Go's time.Time reads RFC 3339 timestamps from JSON, which a bare day such as 2024-01-15 is
    // not, so full dates remain strings with a comment. Nullable members become pointers with
    // omitempty.
    EXPECT_EQ(generate("go", model),
              "package models\n\nimport \"time\"\n\ntype Root struct {\n\tAt time.Time `json:\"at\"`\n"
              "\tOn string `json:\"on\"` // ISO 8601 date\n\tSeen []interface{} `json:\"seen\"`\n"
              "\tClosed *time.Time `json:\"closed,omitempty\"`\n\tDate *string `json:\"date,omitempty\"` // ISO 8601 date\n}\n");
    // Without the option, every language prints its plain strings.
    const auto plain = inferModel(kDated);
    for (const Language& language : Languages()) {
        const std::string code = generate(language, plain);
        // None of these words occurs in the sample's keys, so a hit can only come from date
        // handling in a generator.
        for (const char* dated : {"DateTimeOffset", "DateOnly", "ISO 8601", "datetime", "time.Time", "date_"}) {
            EXPECT_EQ(code.find(dated), std::string::npos) << language << ": " << dated;
        }
    }
}

TEST(Dates, ImportsFollowWhatIsUsedAtAnyDepth) {
    struct Case {
        std::string_view json;
        std::string_view language;
        // May span several lines, newlines included; it is searched for as one piece.
        std::string_view line;  // a line of the text
    };
    // With null beside a date-time in an array, the item is nullable and the list is not. For a
    // lone full date, Go's package line is followed directly by the type, which shows that no time
    // import was written. In the last case date holds plain text, so the date type is not imported
    // and the member keeps its name, while datetime must give way to the import.
    const Case cases[] = {
        {R"({"days":[["2024-01-15"]]})", "python", "from datetime import date\n"},
        {R"({"days":[["2024-01-15"]]})", "python", "    days: list[list[date]]\n"},
        {R"({"at":[null,"2024-01-15T10:00:00Z"]})", "python", "from datetime import datetime\n"},
        {R"({"at":[null,"2024-01-15T10:00:00Z"]})", "python", "    at: list[Optional[datetime]]\n"},
        {R"({"at":[null,"2024-01-15T10:00:00Z"]})", "csharp", "    public List<DateTimeOffset?> At { get; set; }\n"},
        {R"({"at":[null,"2024-01-15T10:00:00Z"]})", "go", "\tAt []*time.Time `json:\"at\"`\n"},
        {R"({"at":[null,"2024-01-15T10:00:00Z"]})", "typescript", "  /** ISO 8601 date-time */\n  at: (string | null)[];\n"},
        {R"({"on":"2024-01-15"})", "go", "package models\n\ntype Root struct {\n"},
        {R"({"on":"2024-01-15"})", "csharp", "#nullable enable\n\nusing System;\nusing System.Text.Json.Serialization;\n\n"},
        // Explicit names need the JSON package beside the time package.
        {R"({"a,b":"2024-01-15T10:00:00Z"})", "go", "import (\n\t\"encoding/json\"\n\t\"time\"\n)\n\n"},
        {R"({"datetime":"2024-01-15T10:00:00Z","date":"x"})", "python",
         "    datetime_: datetime  # json: \"datetime\"\n    date: str\n"},
    };
    for (const auto& c : cases) {
        const std::string code = generate(c.language, inferModel(c.json, "Root", dates()));
        // A substring search is enough because each case looks at one import or member; the full
        // text is printed on failure.
        EXPECT_NE(code.find(c.line), std::string::npos) << c.json << " " << c.language << ":\n" << code;
    }
    // A root map of dates.
    schema::InferOptions mapsToo = dates();
    // Both detections are needed: maps turn the keys 1 and 2 into a map instead of members, and
    // dates type its values.
    mapsToo.detectMaps = true;
    const auto visits = inferModel(R"({"1":"2024-01-15T10:00:00Z","2":"2024-01-16T10:00:00Z"})", "Root", mapsToo);
    // The root is declared as a map with no struct around it, and the import must still be found
    // through the map's value type.
    EXPECT_EQ(generate("go", visits), "package models\n\nimport \"time\"\n\ntype Root map[string]time.Time\n");
    EXPECT_EQ(generate("python", visits).find("from datetime import datetime\n") != std::string::npos, true);
}

TEST(Unknown, TypeScriptPrintsUnknownAndBothSayWhy) {
    // Each member reaches the unknown type by another road: null in both records, arrays with no
    // items, a number against a string, the same clash two arrays deep, and an object against an
    // array. m is a list of numbers in one record and empty in the other. ok and meta are controls
    // that keep a real type and get no comment.
    const auto model = inferModel(
        R"([{"note":null,"tags":[],"mixed":1,"grid":[[1],["x"]],"deep":[{"a":1},[2]],"ok":1,"m":[1],"meta":{}},)"
        R"({"note":null,"tags":[],"mixed":"x","ok":2,"m":[],"meta":{}}])");
    GenerateOptions unknown;
    unknown.unknownType = true;
    EXPECT_EQ(generate("typescript", model, unknown),
              "export interface Meta {\n}\n\nexport interface Root {\n"
              "  note?: unknown; // only null in the sample\n  tags: unknown[]; // empty in the sample\n"
              "  mixed: unknown; // number or string\n  grid?: unknown[][]; // number or string\n"
              "  deep?: unknown[]; // object or array\n  ok: number;\n  m: unknown[]; // number or empty\n"
              "  meta: Meta;\n}\n");
    // C# has no new type to print and stays with object; the option adds the cause at the end of
    // the line.
    EXPECT_EQ(generate("csharp", model, unknown),
              "#nullable enable\n\nusing System.Collections.Generic;\nusing System.Text.Json.Serialization;\n\n"
              "public class Meta\n{\n}\n\npublic class Root\n{\n"
              "    [JsonPropertyName(\"note\")]\n    public object? Note { get; set; } // only null in the sample\n"
              "    [JsonPropertyName(\"tags\")]\n    public List<object> Tags { get; set; } // empty in the sample\n"
              "    [JsonPropertyName(\"mixed\")]\n    public object Mixed { get; set; } // number or string\n"
              "    [JsonPropertyName(\"grid\")]\n    public List<List<object>>? Grid { get; set; } // number or string\n"
              "    [JsonPropertyName(\"deep\")]\n    public List<object>? Deep { get; set; } // object or array\n"
              "    [JsonPropertyName(\"ok\")]\n    public long Ok { get; set; }\n"
              "    [JsonPropertyName(\"m\")]\n    public List<object> M { get; set; } // number or empty\n"
              "    [JsonPropertyName(\"meta\")]\n    public Meta Meta { get; set; }\n}\n");
    // The others never change, nor do the two without the option.
    for (const Language& language : Languages()) {
        const bool commented = language == "typescript" || language == "csharp";
        // One comparison covers both directions: the texts must differ for the two commented
        // languages and be equal for the rest.
        EXPECT_EQ(generate(language, model, unknown) == generate(language, model), !commented) << language;
    }
    // Three kinds, and an open map's values, which already say unknown.
    schema::InferOptions maps;
    maps.detectMaps = true;
    // The causes are joined with commas and a final or. open is an empty object, so its map has no
    // clash of kinds to report and gets no comment.
    const auto wide = inferModel(R"([{"v":true,"open":{}},{"v":2.5},{"v":{"x":1}}])", "Root", maps);
    EXPECT_EQ(generate("typescript", wide, unknown),
              "export interface Root {\n  v: unknown; // boolean, number or object\n  open?: Record<string, unknown>;\n}\n");
    // Here the map's own values clash, 1 against x, so the cause is printed after the alias.
    const auto rootMap = inferModel(R"({"1":1,"2":"x"})", "Root", maps);
    EXPECT_EQ(generate("typescript", rootMap, unknown), "export type Root = Record<string, unknown>; // number or string\n");
}

}  // namespace
}  // namespace tarnwick::generator
