/*
 * Tests the operations the page can call, through the interface the bridge uses: an operation is
 * found by name, takes its arguments as JSON text and answers JSON text or an Error. The fixture
 * joins one App to fake dialogs, so a test sets what the user would choose before a call and reads
 * what was asked of the dialogs after it. Where an answer is compared whole, its key order and
 * escaping are pinned as well. The tests at the end leave the fixture out: they read request
 * objects directly, then follow the options into the generated code.
 */
#include <gtest/gtest.h>

#include <map>

#include "app/bindings.h"
#include "fake_dialogs.h"
#include "temp_folder.h"

namespace tarnwick::app {
namespace {

// Gives each test a fresh App with its operations. The order of the members matters: app is given
// the address of dialogs at startup, and the handlers in ops call app, so each is declared after
// what it uses and is destroyed before it.
class Bindings : public ::testing::Test {
protected:
    Bindings() {
        app.startup(&dialogs);
        // The members are initialised before this body runs, so app is complete when it is started
        // and bound. The handlers are copied into ops, since the list they come from lasts only as
        // long as the loop.
        for (auto& op : BoundOperations(app)) {
            ops.emplace(op.Name, op.Call);
            if (op.Superseding) superseding.push_back(op.Name);
        }
    }
    // at() throws for a name that is not bound, which ends the test as a failure. The flag passed
    // here stays unset; a test of cancellation calls the handler itself with a flag of its own.
    Result<std::string> call(const std::string& name, std::string_view args) { return ops.at(name)(args, notCancelled); }

    testing::FakeDialogs dialogs;
    App app = NewApp();
    std::map<std::string, shell::Handler> ops;
    std::vector<std::string> superseding;
    CancelFlag notCancelled;
};

// The names come out of a map, so the expected list is in byte order and not in the order of
// binding: "GenerateModels" stands before "GeneratedCode" because 'M' sorts before 'd'. An
// operation added or removed has to be entered here.
TEST_F(Bindings, OfferExactlyThePageOperations) {
    std::vector<std::string> names;
    for (const auto& [name, handler] : ops) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"CancelGeneration", "GenerateModels", "GeneratedCode", "HoldSample", "HoldSamples", "LoadSettings",
                                               "OpenDroppedFile", "OpenJSONFile", "PasteClipboard", "ReleaseHeldSample",
                                               "SaveSettings", "SaveTextFile", "ValidateJSON"}));
}

TEST_F(Bindings, DecodeArgumentsAndEncodeResults) {
    // The sample 7 is valid JSON but no object. The call itself still succeeds, and the failure
    // travels inside the record as success false; the tests below get an Error for wrong arguments
    // and for cancelled work.
    auto generated = call("GenerateModels", R"([{"json":"7","rootName":"R"}])");
    ASSERT_TRUE(generated.ok()) << generated.error().text();
    EXPECT_EQ(generated.value(), R"({"success":false,"error":"root JSON value must be an object or an array of objects"})");

    auto validated = call("ValidateJSON", R"(["{\"a\\u00e9\":1}"])");
    ASSERT_TRUE(validated.ok());
    EXPECT_EQ(validated.value(), "{\"valid\":true,\"message\":\"Valid JSON \u2014 1 model detected.\"}");

    testing::TempFolder folder;
    // The fake dialog answers with this path, which is where the text goes. The first argument,
    // Root.ts, is only the name the dialog suggests, so the test checks it in the dialog's request
    // and reads the text back from out.txt.
    dialogs.answer = folder.file("out.txt");
    auto saved = call("SaveTextFile", R"(["Root.ts","<b>&</b>"])");
    ASSERT_TRUE(saved.ok());
    EXPECT_EQ(dialogs.saveAsked->DefaultFilename, "Root.ts");
    EXPECT_EQ(testing::TempFolder::read(folder.file("out.txt")), "<b>&</b>");

    dialogs.answer = folder.file("out.txt");
    auto opened = call("OpenJSONFile", "[]");
    ASSERT_TRUE(opened.ok());
    EXPECT_EQ(opened.value(), R"({"cancelled":false,"content":"\u003cb\u003e\u0026\u003c/b\u003e","fileName":"out.txt"})");
}

// Only a generation may be cancelled by a newer call: the page drops every
// generation's answer but the newest, and shows every validation's. Work
// that was cancelled answers no record: the call fails as cancelled, which
// the page tells from a failure.
TEST_F(Bindings, CancelledWorkFailsTheCallAsCancelledAndOnlyGenerationsSupersede) {
    EXPECT_EQ(superseding, std::vector<std::string>{"GenerateModels"});
    CancelFlag cancel;
    cancel.cancel();
    // Both samples are well formed and the flag is set before either call starts, so the flag
    // alone accounts for the Error.
    for (const auto& [name, args] : {std::pair{"GenerateModels", R"([{"json":"{\"a\": 1}","rootName":"R"}])"},
                                     std::pair{"ValidateJSON", R"(["{}"])"}}) {
        auto answered = ops.at(name)(args, cancel);
        ASSERT_FALSE(answered.ok()) << name << " answered " << answered.value();
        EXPECT_EQ(answered.error().kind(), ErrorKind::Cancelled) << name;
        EXPECT_EQ(answered.error().text(), "cancelled") << name;
    }
    // So does a paste whose clipboard read the closing window stopped.
    dialogs.clipboard = Error(ErrorKind::Cancelled, "the window closed before the clipboard answered");
    // The clipboard's Error comes through with its own text instead of the plain "cancelled"
    // above. The kind is what the two have in common, so that is what tells cancelled work from a
    // failure.
    auto pasted = call("PasteClipboard", "[]");
    ASSERT_FALSE(pasted.ok()) << pasted.value();
    EXPECT_EQ(pasted.error().kind(), ErrorKind::Cancelled);
    EXPECT_EQ(pasted.error().text(), "the window closed before the clipboard answered");
}

// Asked for, a reading failure's record ends with the offending character's
// place in UTF-16 units (here the x, after a two-unit character); not asked
// for, or for any other failure, the record is the plain one.
TEST_F(Bindings, LocateErrorAddsTheSelectionToReadingFailuresOnly) {
    // Starts at the error key and has no braces, so that both operations' records can be built
    // around it; they differ only in their first key, success or valid.
    const std::string failure =
        R"("error":"line 1, column 11: invalid character 'x' looking for beginning of value","line":1,"column":11)";
    // With the brace added in front, this decodes to an object whose key is one character outside
    // the basic plane. Counted from 0 in UTF-16 units, the brace is 0, the quote 1, the character
    // 2 and 3, the quote 4, the colon 5, the space 6 and the x 7, so the selection runs from 7 to
    // 8 with its end exclusive. The column is not that count: the character takes four bytes in
    // UTF-8, which makes the x the tenth byte, and the column reported is 11.
    const std::string sample = R"(\"\ud83d\ude00\": x})";
    auto generated = call("GenerateModels", R"([{"json":"{)" + sample + R"(","rootName":"R","locateError":true}])");
    ASSERT_TRUE(generated.ok());
    EXPECT_EQ(generated.value(), R"({"success":false,)" + failure + R"(,"selection":{"start":7,"end":8}})");
    auto validated = call("ValidateJSON", R"(["{)" + sample + R"(",{"locateError":true}])");
    ASSERT_TRUE(validated.ok());
    EXPECT_EQ(validated.value(), R"({"valid":false,)" + failure + R"(,"selection":{"start":7,"end":8}})");
    auto plain = call("ValidateJSON", R"(["{)" + sample + R"("])");
    ASSERT_TRUE(plain.ok());
    EXPECT_EQ(plain.value(), R"({"valid":false,)" + failure + "}");
    // The text 5 can be read as JSON and fails only for not being an object, so there is no
    // offending character to select although locateError is set.
    auto notReading = call("ValidateJSON", R"(["5",{"locateError":true}])");
    ASSERT_TRUE(notReading.ok());
    EXPECT_EQ(notReading.value().find("selection"), std::string::npos) << notReading.value();
}

TEST_F(Bindings, RejectCallsWithWrongArguments) {
    // A request gets this one text whichever of its keys is wrong, and also when it is no object
    // at all, so many of the cases below share it.
    const std::string kNotARequest =
        "GenerateModels: argument 1 must be an object whose json and rootName are strings (and whose detectMaps, "
        "emptyArraysUnknown, mergeIdentical, detectUnions, mergeSimilar, detectEnums, detectDates, csharpRequired, "
        "unknownType and locateError are booleans, "
        "namespace a string, "
        "heldSample a whole number, and samples a list of objects with a json string and a name string)";
    const std::string kNotSettings =
        "SaveSettings: argument 1 must be an object whose detectMaps, emptyArraysUnknown, mergeIdentical, "
        "detectDates, detectEnums, detectUnions, mergeSimilar, unknownType and csharpRequired are booleans and "
        "whose namespace and rootName are strings";
    const std::string kNotSamples = "HoldSamples: argument 1 must be a list of objects with a json string and a name string";
    // Each case is an operation, its argument text and the exact error. The text must be JSON,
    // then an array, then of the right length, before an argument's type counts. A whole number
    // excludes 1.5, -1e3, true and "1". An optional argument may be left out, as the "[]" calls
    // above do, but null in its place is refused. An options object is reported by the key at
    // fault, so a wrong multiple and a wrong holdAbove differ in text; an argument that is no
    // object gets the holdAbove text.
    const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
        {"GenerateModels", "[]", "GenerateModels: expected 1 argument, got 0"},
        {"GenerateModels", R"(["{}"])", kNotARequest},
        {"GenerateModels", R"([{"json":5}])", kNotARequest},
        {"GenerateModels", R"([{"heldSample":1.5}])", kNotARequest},
        {"GenerateModels", R"([{"heldSample":"1"}])", kNotARequest},
        {"GenerateModels", R"([{"samples":{"json":"{}"}}])", kNotARequest},
        {"GenerateModels", R"([{"samples":[{"name":"a.json"}]}])", kNotARequest},
        {"GenerateModels", R"([{"samples":[{"name":1,"json":"{}"}]}])", kNotARequest},
        {"ValidateJSON", "[null]", "ValidateJSON: argument 1 must be a string"},
        {"ValidateJSON", R"(["{}",{},{}])", "ValidateJSON: expected 1 or 2 arguments, got 3"},
        {"ValidateJSON", R"(["{}",{"locateError":"yes"}])", "ValidateJSON: argument 2 must be an object whose locateError is a boolean"},
        {"ValidateJSON", R"({"0":"x"})", "ValidateJSON: arguments must be a JSON array"},
        {"ValidateJSON", R"(["",{"heldSample":true}])", "ValidateJSON: argument 2 must be an object whose heldSample is a whole number"},
        {"OpenJSONFile", R"(["x"])", "OpenJSONFile: argument 1 must be an object whose holdAbove is a whole number"},
        {"OpenJSONFile", R"([{"holdAbove":-1e3}])", "OpenJSONFile: argument 1 must be an object whose holdAbove is a whole number"},
        {"OpenJSONFile", R"([{},{}])", "OpenJSONFile: expected 0 or 1 argument, got 2"},
        {"OpenJSONFile", R"([{"multiple":1}])", "OpenJSONFile: argument 1 must be an object whose multiple is a boolean"},
        {"HoldSamples", R"([])", "HoldSamples: expected 1 argument, got 0"},
        {"HoldSamples", R"(["{}"])", kNotSamples},
        {"HoldSamples", R"([[{"name":"a.json","json":{}}]])", kNotSamples},
        {"OpenDroppedFile", "[]", "OpenDroppedFile: expected 1 or 2 arguments, got 0"},
        {"OpenDroppedFile", R"(["/etc/passwd"])", "OpenDroppedFile: argument 1 must be a whole number"},
        {"OpenDroppedFile", R"([1,{"holdAbove":true}])", "OpenDroppedFile: argument 2 must be an object whose holdAbove is a whole number"},
        {"HoldSample", R"(["{}"])", "HoldSample: expected 2 arguments, got 1"},
        {"HoldSample", R"(["{}",null])", "HoldSample: argument 2 must be a string"},
        {"PasteClipboard", R"([{"before":1}])", "PasteClipboard: argument 1 must be an object whose before is a string"},
        {"PasteClipboard", R"([{"holdAbove":"5"}])", "PasteClipboard: argument 1 must be an object whose holdAbove is a whole number"},
        {"PasteClipboard", R"([null])", "PasteClipboard: argument 1 must be an object whose holdAbove is a whole number"},
        {"ReleaseHeldSample", R"(["1"])", "ReleaseHeldSample: argument 1 must be a whole number"},
        {"SaveTextFile", R"(["a.cs",1])", "SaveTextFile: argument 2 must be a string"},
        {"SaveTextFile", "[", "SaveTextFile: arguments are not valid JSON: line 1, column 2: EOF"},
        {"LoadSettings", "[{}]", "LoadSettings: expected 0 arguments, got 1"},
        {"SaveSettings", "[]", "SaveSettings: expected 1 argument, got 0"},
        {"SaveSettings", R"(["x"])", kNotSettings},
        {"SaveSettings", R"([{"detectMaps":1}])", kNotSettings},
        {"SaveSettings", R"([{"unknownType":"true"}])", kNotSettings},
        {"SaveSettings", R"([{"namespace":null}])", kNotSettings},
        {"SaveSettings", R"([{"rootName":true}])", kNotSettings},
    };
    for (const auto& [name, args, message] : cases) {
        auto result = call(name, args);
        ASSERT_FALSE(result.ok()) << name << " " << args;
        EXPECT_EQ(result.error().text(), message) << args;
        EXPECT_EQ(result.error().kind(), ErrorKind::Refused) << args;
    }
    // The arguments are checked before an operation acts: after all the cases, which include
    // opening and saving files, neither dialog has been asked for.
    EXPECT_FALSE(dialogs.openAsked || dialogs.saveAsked);
}

TEST(GenerateRequestFromJson, ToleratesMissingAndUnknownKeysButNotWrongTypes) {
    // The strings are kept exactly as given: the spaces around the sample and a root name made
    // only of spaces both survive, and the key extra is ignored.
    auto full = generateRequestFromJson(R"({"json":" {} ","rootName":"  ","extra":1})");
    ASSERT_TRUE(full);
    EXPECT_EQ(full->JSON, " {} ");
    EXPECT_EQ(full->RootName, "  ");
    // A key that is absent leaves its field empty. The same key present as null is a wrong type,
    // and gives no request at all.
    auto partial = generateRequestFromJson(R"({"json":"[]"})");
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->RootName, "");
    EXPECT_FALSE(generateRequestFromJson(R"({"rootName":null})"));
    EXPECT_FALSE(generateRequestFromJson(R"(["json"])"));
    EXPECT_FALSE(generateRequestFromJson("{"));
}

TEST(GenerateRequestFromJson, TheOptionKeysAreBooleansAndOffWhenAbsent) {
    auto none = generateRequestFromJson(R"({"json":"{}","rootName":"R"})");
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->DetectMaps || none->EmptyArraysUnknown || none->MergeIdentical || none->DetectUnions ||
                 none->MergeSimilar || none->DetectEnums);
    // A key given as false must read the same as one left out, so this request mixes both values.
    auto some = generateRequestFromJson(R"({"json":"{}","detectMaps":true,"emptyArraysUnknown":false,"mergeIdentical":true})");
    ASSERT_TRUE(some);
    EXPECT_TRUE(some->DetectMaps);
    EXPECT_FALSE(some->EmptyArraysUnknown);
    EXPECT_TRUE(some->MergeIdentical);
    auto unions = generateRequestFromJson(R"({"json":"{}","detectUnions":true})");
    ASSERT_TRUE(unions);
    EXPECT_TRUE(unions->DetectUnions);
    auto similar = generateRequestFromJson(R"({"json":"{}","mergeSimilar":true})");
    ASSERT_TRUE(similar);
    EXPECT_TRUE(similar->MergeSimilar);
    EXPECT_TRUE(generateRequestFromJson(R"({"json":"{}","detectEnums":true})")->DetectEnums);
    auto writing = generateRequestFromJson(R"({"json":"{}","csharpRequired":true,"namespace":"Acme.Models"})");
    ASSERT_TRUE(writing);
    EXPECT_TRUE(writing->CSharpRequired);
    EXPECT_EQ(writing->Namespace, "Acme.Models");
    EXPECT_FALSE(none->CSharpRequired);
    EXPECT_EQ(none->Namespace, "");
    EXPECT_FALSE(none->DetectDates || none->UnknownType);
    auto dated = generateRequestFromJson(R"({"json":"{}","detectDates":true,"unknownType":true})");
    ASSERT_TRUE(dated);
    EXPECT_TRUE(dated->DetectDates && dated->UnknownType);
    // Nothing is converted: 0, 1, null, "true" and "yes" are all refused for a boolean, and true
    // or a list for the namespace. One wrong key discards the whole request, although its json is
    // valid.
    for (const char* wrong : {R"({"json":"{}","detectMaps":1})", R"({"json":"{}","mergeIdentical":"true"})",
                              R"({"json":"{}","emptyArraysUnknown":null})", R"({"json":"{}","detectUnions":0})", R"({"json":"{}","csharpRequired":"yes"})",
                              R"({"json":"{}","namespace":true})", R"({"json":"{}","namespace":["Acme"]})",
                              R"({"json":"{}","mergeSimilar":0})", R"({"json":"{}","detectEnums":"true"})",
                              R"({"json":"{}","detectDates":"yes"})", R"({"json":"{}","unknownType":0})"}) {
        EXPECT_FALSE(generateRequestFromJson(wrong)) << wrong;
    }
    // Through the bound operation, the keys reach inference.
    App app = NewApp();
    // The quotes are escaped because this text is placed inside a JSON string below. One object
    // has an empty tags list and the next has a list holding an object, which is the case
    // emptyArraysUnknown decides.
    std::string sample = R"([{\"tags\":[]},{\"tags\":[{\"n\":1}]})";
    // Adds nine objects for detectEnums: i runs from 0 to 8, so kind is "b" five times and "a"
    // four times, two values that keep repeating.
    for (int i = 0; i < 9; ++i) sample += i % 2 ? R"(,{\"kind\":\"a\"})" : R"(,{\"kind\":\"b\"})";
    sample += "]";
    // The keys follow the json string directly, so each begins with its own comma. The same sample
    // gives one model without options and two with either option, which shows that the key took
    // effect.
    for (auto [keys, count] : {std::pair{"", 1}, std::pair{",\"emptyArraysUnknown\":true", 2},
                               std::pair{",\"detectEnums\":true", 2}}) {
        // Stays empty if no operation has the name, and the search for the count then fails.
        std::string answer;
        const CancelFlag notCancelled;
        for (const auto& op : BoundOperations(app)) {
            if (op.Name == "GenerateModels") {
                answer = op.Call("[{\"json\":\"" + sample + "\"" + keys + "}]", notCancelled).value();
            }
        }
        EXPECT_NE(answer.find("\"modelCount\":" + std::to_string(count)), std::string::npos) << answer;
    }
    // The date and writing keys reach inference and the generators.
    GenerateRequest request{R"({"at":"2024-01-15T10:00:00Z","note":null})", "Root"};
    // This request goes to the App directly, without the JSON decoding. The sample has one field
    // for each option: at holds a date and time, and note holds nothing but null.
    request.DetectDates = request.UnknownType = true;
    const GenerateResponse both = app.GenerateModels(request);
    ASSERT_TRUE(both.Success) << both.Error;
    // The position in Files is part of the check: the C# code comes first, with the date as a
    // DateTimeOffset, and the TypeScript code second, with the null field as unknown.
    EXPECT_NE(both.Files[0].Code.find("public DateTimeOffset At"), std::string::npos) << both.Files[0].Code;
    EXPECT_NE(both.Files[1].Code.find("note?: unknown; // only null in the sample"), std::string::npos)
        << both.Files[1].Code;
}

}  // namespace
}  // namespace tarnwick::app
