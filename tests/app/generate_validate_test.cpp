/*
 * Runs samples through the App's GenerateModels and ValidateJSON and compares the records they
 * return, mostly in their JSON form. Generated files are held against direct calls of the
 * generator on the same inferred model, and failures against the exact text of the record. Further
 * tests check the writing options, the kind each failure carries, and the line and column taken
 * from an error.
 */
#include <gtest/gtest.h>

#include "app/app.h"
#include "common/cancel.h"
#include "fake_dialogs.h"
#include "generator/registry.h"
#include "schema/jsonvalue.h"
#include "schema/model.h"

namespace tarnwick::app {
namespace {

// The member names of the object at index, in order.
std::vector<std::string> keysOf(const schema::DecodedDocument& doc, uint32_t index) {
    return doc.values[index].keys;
}

// Parses a record's JSON back so that the order of its keys can be checked. A text that does not
// parse fails the test and is printed with it.
schema::DecodedDocument decode(const std::string& json) {
    auto doc = schema::decodeJSON(json);
    EXPECT_TRUE(doc.ok()) << json;
    return doc.ok() ? doc.value() : schema::DecodedDocument{};
}

TEST(GenerateModels, SuccessCarriesFiveFilesInTabOrderWithOneModelCount) {
    // Three objects give three models: the root, the owner and the element of tags. Each language
    // must report that same count.
    const std::string sample = R"({"id": 1, "owner": {"name": "x"}, "tags": [{"k": "v"}]})";
    GenerateResponse response = NewApp().GenerateModels({sample, "Order"});
    std::string json = toJson(response);

    auto doc = decode(json);
    ASSERT_EQ(keysOf(doc, doc.root), (std::vector<std::string>{"success", "files"})) << json;
    EXPECT_EQ(json.rfind(R"({"success":true,"files":[)", 0), 0u) << json;

    const std::vector<std::pair<std::string, std::string>> expected = {
        {"csharp", "C#"}, {"typescript", "TypeScript"}, {"kotlin", "Kotlin"}, {"python", "Python"}, {"go", "Go"}};
    // Asserted rather than expected, because the loop below indexes both lists with the same i.
    ASSERT_EQ(response.Files.size(), expected.size());
    // Members and elements are indices into doc.values, so items[1] leads to the value of the
    // second key. The key check above has settled that this is files.
    const auto& files = doc.values[doc.values[doc.root].items[1]].items;
    auto inferred = schema::Infer(sample, "Order");
    ASSERT_TRUE(inferred.ok());
    for (size_t i = 0; i < expected.size(); ++i) {
        const GeneratedFile& file = response.Files[i];
        EXPECT_EQ(file.Language, expected[i].first);
        EXPECT_EQ(file.Label, expected[i].second);
        EXPECT_EQ(file.ModelCount, 3) << file.Language;
        // Uses the same model and root name as the App's call, so the code and file name must
        // match exactly.
        auto direct = generator::Generate(file.Language, inferred->Root, "Order");
        ASSERT_TRUE(direct.ok());
        EXPECT_EQ(file.Code, direct->Code);
        EXPECT_EQ(file.FileName, direct->FileName);
        EXPECT_EQ(keysOf(doc, files[i]),
                  (std::vector<std::string>{"language", "label", "code", "fileName", "modelCount"}));
    }
}

// One sample with the complete records that both operations must answer. In the cases below the
// two records differ only in their first key, success or valid.
struct FailureCase {
    const char* name;
    std::string sample;
    std::string generateJson;
    std::string validateJson;

    // Failure messages and test lists name the case rather than dump its bytes.
    friend void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }
};

class InferenceFailures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(InferenceFailures, BecomeRecordsWithPositionOnlyForReadingErrors) {
    const FailureCase& c = GetParam();
    // A new App for each case, so nothing carries over from one case to the next.
    App app = NewApp();
    EXPECT_EQ(toJson(app.GenerateModels({c.sample, "Root"})), c.generateJson);
    EXPECT_EQ(toJson(app.ValidateJSON(c.sample)), c.validateJson);
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, InferenceFailures,
    ::testing::Values(
        FailureCase{"SyntaxErrorOnLineThree", "{\n  \"a\": 1,\n    }",
                    R"({"success":false,"error":"line 3, column 5: invalid character '}' looking for beginning of object key string","line":3,"column":5})",
                    R"({"valid":false,"error":"line 3, column 5: invalid character '}' looking for beginning of object key string","line":3,"column":5})"},
        FailureCase{"RootIsANumber", "42",
                    R"({"success":false,"error":"root JSON value must be an object or an array of objects"})",
                    R"({"valid":false,"error":"root JSON value must be an object or an array of objects"})"}),
    [](const auto& info) { return std::string(info.param.name); });

// The request's writing options reach the C# and Kotlin files only.
TEST(GenerateModels, WritingOptionsShapeCSharpAndKotlin) {
    // The two members take different paths in C#: id must gain the required keyword, while note,
    // seen only as null, becomes a nullable object without it.
    GenerateRequest request{R"({"id": 1, "note": null})", "Order"};
    request.CSharpRequired = true;
    request.Namespace = "Acme.Models";
    const GenerateResponse with = NewApp().GenerateModels(request);
    // The same sample with no options set is the baseline for the languages that must not change.
    const GenerateResponse without = NewApp().GenerateModels({request.JSON, "Order"});
    ASSERT_TRUE(with.Success && without.Success) << with.Error;
    ASSERT_EQ(with.Files.size(), 5u);
    EXPECT_EQ(with.Files[0].Code,
              "#nullable enable\n\nusing System.Text.Json.Serialization;\n\nnamespace Acme.Models;\n\n"
              "public class Order\n{\n    [JsonPropertyName(\"id\")]\n    public required long Id { get; set; }\n"
              "    [JsonPropertyName(\"note\")]\n    public object? Note { get; set; }\n}\n");
    // Files come in tab order, so 2 is Kotlin, and 1, 3 and 4 are TypeScript, Python and Go.
    // Kotlin gains a package line and nothing else, which also shows that the required option
    // leaves it alone.
    EXPECT_EQ(with.Files[2].Code, "package Acme.Models\n\n" + without.Files[2].Code);
    for (size_t i : {1u, 3u, 4u}) EXPECT_EQ(with.Files[i].Code, without.Files[i].Code) << with.Files[i].Language;
}

// A name no language could compile is refused before the sample is read, so
// even a malformed sample answers the namespace's failure, without position.
TEST(GenerateModels, RefusesAnInvalidNamespace) {
    GenerateRequest request{"{\"a\": x}", "Root"};
    request.Namespace = "1x";
    // The delimiter x is needed because the record contains a closing parenthesis followed by a
    // quote, which would end a plain raw string early.
    EXPECT_EQ(toJson(NewApp().GenerateModels(request)),
              R"x({"success":false,"error":"invalid namespace: \"1x\" (each part must start with a letter or _ )x"
              R"x(and hold only letters, digits and _)"})x");
}

TEST(ValidateJSON, CountsModelTypes) {
    App app = NewApp();
    EXPECT_EQ(toJson(app.ValidateJSON(R"({"a": 1, "b": "x"})")),
              "{\"valid\":true,\"message\":\"Valid JSON \u2014 1 model detected.\"}");
    // Both elements feed one root model, in which a is an object once and null once. With the
    // model for that object the count is 2, and the message turns to the plural.
    EXPECT_EQ(toJson(app.ValidateJSON(R"([{"a": {"b": true}}, {"a": null}])")),
              "{\"valid\":true,\"message\":\"Valid JSON \u2014 2 models detected.\"}");
}

// Each failure record tells the kind of its failure beside its text; the
// kind stays out of the record's JSON form.
TEST(FailureRecords, TellTheKindOfTheirFailure) {
    testing::FakeDialogs dialogs;
    App app = NewApp();
    // The last two rows go through a dialog, and startup is what hands the App the fake one.
    app.startup(&dialogs);
    CancelFlag cancelled;
    // Cancelled before the call is made, so the outcome does not depend on timing.
    cancelled.cancel();
    GenerateRequest badNamespace{"{}", "Root"};
    badNamespace.Namespace = "1up";
    GenerateRequest notHeld{"", "Root"};
    // This App has held no sample yet, so no id can be found, 99 included.
    notHeld.HeldSample = 99;
    struct Row {
        const char* what;
        // A closure rather than a finished result, so that a row can set the dialog's answer just
        // before its own call.
        std::function<std::pair<std::optional<ErrorKind>, std::string>()> failure;
        ErrorKind kind;
    };
    // Generic because the operations return different record types; the kind and the JSON text are
    // what the loop needs from each.
    auto of = [](const auto& record) { return std::pair{record.Failure, toJson(record)}; };
    const std::vector<Row> rows = {
        {"malformed JSON", [&] { return of(app.GenerateModels({"{\"a\" 1}", "Root"})); }, ErrorKind::Parse},
        {"a blank sample", [&] { return of(app.ValidateJSON("  ")); }, ErrorKind::Parse},
        {"a root that is a number", [&] { return of(app.GenerateModels({"7", "Root"})); }, ErrorKind::Parse},
        {"a namespace no generator takes", [&] { return of(app.GenerateModels(badNamespace)); }, ErrorKind::Refused},
        {"a held sample no longer held", [&] { return of(app.GenerateModels(notHeld)); }, ErrorKind::Refused},
        {"a cancelled inference", [&] { return of(app.ValidateJSON("{}", &cancelled)); }, ErrorKind::Cancelled},
        {"a file that cannot be read",
         [&] {
             // The dialog succeeds and names a path that should not exist, so the failure comes
             // from reading the file. In the next row the dialog itself fails.
             dialogs.answer = std::string("/nonexistent/tarnwick/orders.json");
             return of(app.OpenJSONFile());
         },
         ErrorKind::IO},
        {"a failed dialog",
         [&] {
             dialogs.answer = Error::io("no portal");
             return of(app.SaveTextFile("Root.cs", "x"));
         },
         ErrorKind::IO},
    };
    for (const Row& row : rows) {
        const auto [kind, json] = row.failure();
        EXPECT_EQ(kind, row.kind) << row.what << ": " << json;
        EXPECT_EQ(json.find("kind"), std::string::npos) << row.what << ": " << json;
    }
    EXPECT_EQ(app.ValidateJSON("{}").Failure, std::nullopt) << "a success tells no failure";
}

// Zero can stand for no position because real lines and columns count from 1.
TEST(ParseErrorPosition, IsZeroForPlainErrors) {
    ParseError parse{"bad", 4, 9, 30};
    EXPECT_EQ(parseErrorLine(Error(parse)), 4);
    EXPECT_EQ(parseErrorColumn(Error(parse)), 9);
    EXPECT_EQ(parseErrorLine(Error::internal("plain")), 0);
    EXPECT_EQ(parseErrorColumn(Error::internal("plain")), 0);
}

}  // namespace
}  // namespace tarnwick::app
