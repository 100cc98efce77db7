// Several files opened together, from the dialog, a drop or the page: held as
// one sample, merged into one model, their errors told by the file.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <map>
#include <string>
#include <vector>

#include "app/bindings.h"
#include "app/error_location.h"
#include "file_operations.h"
#include "schema/quote.h"

namespace tarnwick::app {
namespace {

using testing::FileOperations;
using testing::inJson;
using Paths = std::vector<std::string>;

// One object rather than an array, so that merging has to treat the whole file as a single
// element.
const std::string kOrders = R"({"id": 1, "owner": {"name": "Ada"}})";
// Adds a member and a nested type the first file lacks.
const std::string kMoreOrders = "[\n  {\"id\": 2, \"owner\": null, \"lines\": [{\"sku\": \"x\"}]}\n]";
// Line 2, column 7: the 1 where a colon belongs.
const std::string kBroken = "{\n  \"a\" 1}";

// Writes the three samples into a fresh folder before each test and drives the app through the
// fake dialogs of the base class.
class SeveralFiles : public FileOperations {
protected:
    SeveralFiles() {
        folder.write("a.json", kOrders);
        folder.write("b.json", kMoreOrders);
        folder.write("broken.json", kBroken);
    }
    // Turns names into paths in the test's folder and makes them the dialog's answer before the
    // open. A name that was never written is passed on as well, which is how a missing file is
    // tested.
    OpenFileResult openSeveral(const Paths& names, std::optional<int64_t> holdAbove = std::nullopt) {
        Paths paths;
        for (const std::string& name : names) paths.push_back(folder.file(name));
        dialogs.answers = paths;
        return app.OpenJSONFile(holdAbove, /*several=*/true);
    }
    // Generates from a sample by its id. The text in the request stays empty, so the models have
    // to come from the held files, and the root name matches the one used for the texts compared
    // with it.
    GenerateResponse generateHeld(int64_t id) {
        GenerateRequest byId{"", "Order"};
        byId.HeldSample = id;
        return app.GenerateModels(byId);
    }
};

TEST_F(SeveralFiles, SeveralChosenFilesAreHeldAsOneSampleAndMergeAsOneArray) {
    OpenFileResult opened = openSeveral({"a.json", "b.json"});
    EXPECT_TRUE(dialogs.severalAsked);
    EXPECT_EQ(dialogs.openAsked->Title, "Open JSON file");
    ASSERT_TRUE(opened.Held) << toJson(opened);
    // The size counts the bytes of the files alone; the name lines and blank lines in the preview
    // below are not part of it.
    const int64_t size = int64_t(kOrders.size() + kMoreOrders.size());
    EXPECT_EQ(toJson(opened), R"({"cancelled":false,"fileName":"2 files","held":{"id":)" + std::to_string(opened.Held->Id) +
                                  R"(,"size":)" + std::to_string(size) + R"(,"preview":)" +
                                  schema::QuoteString("a.json:\n" + kOrders + "\n\nb.json:\n" + kMoreOrders + "\n\n") +
                                  R"(,"files":2}})");

    // The elements of one array: an array file gives its elements.
    const std::string merged = "[" + kOrders + ",\n" + kMoreOrders.substr(1, kMoreOrders.size() - 2) + "]";
    // The merged text drops the first and last character of the second file, its brackets, so its
    // one object stands beside the object of the first file.
    const std::string expected = toJson(app.GenerateModels({merged, "Order"}));
    // The three models are the order, its owner and its line. Checking the count first keeps two
    // equal error answers from passing as equal models.
    ASSERT_NE(expected.find("\"modelCount\":3"), std::string::npos) << expected;
    EXPECT_EQ(toJson(generateHeld(opened.Held->Id)), expected);
    EXPECT_EQ(toJson(app.ValidateHeldSample(opened.Held->Id)), toJson(app.ValidateJSON(merged)));

    // The same two texts, this time inside the request, with no file opened and no id involved.
    GenerateRequest carried{"", "Order"};
    carried.Samples = std::vector<SampleText>{{"a.json", kOrders}, {"b.json", kMoreOrders}};
    EXPECT_EQ(toJson(app.GenerateModels(carried)), expected) << "the samples a request carries merge the same way";
}

// Picking one file where several may be picked answers exactly as the
// dialog of one file does, small or held.
TEST_F(SeveralFiles, OneChosenFileAnswersAsWithoutSeveral) {
    // Without a limit the text comes back in the answer; a limit of 5 bytes is far below the size
    // of b.json, so the second round has it held.
    for (std::optional<int64_t> holdAbove : {std::optional<int64_t>(), std::optional<int64_t>(5)}) {
        OpenFileResult one = openSeveral({"b.json"}, holdAbove);
        dialogs.answer = folder.file("b.json");
        OpenFileResult plain = app.OpenJSONFile(holdAbove);
        // The two opens hold two separate samples, so the id is the one part allowed to differ and
        // is evened out before comparing.
        if (one.Held && plain.Held) one.Held->Id = plain.Held->Id;
        EXPECT_EQ(toJson(one), toJson(plain));
    }
    // An empty list of paths stands for a dialog closed without a choice, while an Error in its
    // place is reported and not taken for a cancel.
    dialogs.answers = Paths{};
    EXPECT_EQ(toJson(app.OpenJSONFile(std::nullopt, true)), R"({"cancelled":true})");
    dialogs.answers = Error::io("the portal broke");
    EXPECT_EQ(toJson(app.OpenJSONFile(std::nullopt, true)), R"({"cancelled":false,"error":"the portal broke"})");
    const std::string missing = folder.file("missing.json");
    EXPECT_EQ(toJson(openSeveral({"a.json", "missing.json"})),
              R"({"cancelled":false,"error":"open )" + inJson(missing) + R"(: no such file or directory"})")
        << "a file that cannot be read fails the whole open";
}

// An error names the file it is in, with the line and column within that
// file, and the excerpt the page shows comes from that file.
TEST_F(SeveralFiles, AnErrorNamesTheFileAndItsPositionWithinIt) {
    OpenFileResult opened = openSeveral({"a.json", "broken.json"});
    ASSERT_TRUE(opened.Held);
    // The same text inferred on its own gives the reference error; the app's answer may differ
    // from it only by the file's name in front.
    const Error alone = schema::Infer(kBroken, "Root").error();
    ASSERT_TRUE(alone.parse());
    std::optional<ErrorExcerpt> excerpt = excerptAroundError(kBroken, alone);
    ASSERT_TRUE(excerpt);
    excerpt->FileName = "broken.json";

    GenerateResponse failed = generateHeld(opened.Held->Id);
    ValidationResult invalid = app.ValidateHeldSample(opened.Held->Id);
    EXPECT_EQ(failed.Error, "broken.json: " + alone.text());
    EXPECT_EQ(invalid.Error, failed.Error);
    // The line is counted from the start of broken.json. The line that a.json takes up in front of
    // it must not be added.
    for (auto [line, column] : {std::pair{failed.Line, failed.Column}, std::pair{invalid.Line, invalid.Column}}) {
        EXPECT_EQ(line, 2);
        EXPECT_EQ(column, 7);
    }
    // Pointers spare a copy of each excerpt; the outer dereference reaches the optional, the
    // second one its content.
    for (const std::optional<ErrorExcerpt>* got : {&failed.Excerpt, &invalid.Excerpt}) {
        ASSERT_TRUE(*got);
        EXPECT_EQ(toJson(**got), toJson(*excerpt));
    }
}

TEST_F(SeveralFiles, FilesDroppedTogetherOpenAsSeveralChosenOnes) {
    // The paths are registered first and the app is given only the number, as one number for the
    // whole group.
    const int64_t both = dialogs.dropped.add(Paths{folder.file("a.json"), folder.file("b.json")});
    const int64_t withFolder = dialogs.dropped.add(Paths{folder.file("a.json"), folder.text()});
    OpenFileResult dropped = app.OpenDroppedFile(both);
    ASSERT_TRUE(dropped.Held);
    // The answer is taken before the second open, so the comparison does not depend on the first
    // sample still being held afterwards.
    const std::string fromDrop = toJson(generateHeld(dropped.Held->Id));
    OpenFileResult chosen = openSeveral({"a.json", "b.json"});
    ASSERT_TRUE(chosen.Held);
    EXPECT_EQ(dropped.FileName, "2 files");
    EXPECT_EQ(dropped.Held->Files, 2);
    EXPECT_EQ(dropped.Held->Preview, chosen.Held->Preview);
    EXPECT_EQ(fromDrop, toJson(generateHeld(chosen.Held->Id)));
    // One folder among the dropped paths fails the whole drop, though a.json beside it can be
    // read.
    EXPECT_EQ(toJson(app.OpenDroppedFile(withFolder)),
              R"({"cancelled":false,"error":"open )" + inJson(folder.text()) + R"(: is a directory"})");
}

TEST_F(SeveralFiles, TheBoundOperationsCarrySeveralSamples) {
    std::map<std::string, shell::Handler> ops;
    for (auto& op : BoundOperations(app)) ops.emplace(op.Name, op.Call);
    const CancelFlag notCancelled;
    // Arguments travel as the text of a JSON array. A rejected call comes back with its own
    // prefix, so it cannot be mistaken for an answer; an unknown name makes at() throw and fails
    // the test.
    auto call = [&](const std::string& name, const std::string& args) {
        Result<std::string> answer = ops.at(name)(args, notCancelled);
        return answer.ok() ? answer.value() : "rejected: " + answer.error().text();
    };
    const std::string samples = R"([{"name":"a.json","json":)" + schema::QuoteString(kOrders) + R"(},{"name":"b.json","json":)" +
                                schema::QuoteString(kMoreOrders) + "}]";
    const std::string byText = call("GenerateModels", R"([{"samples":)" + samples + R"(,"rootName":"Order"}])");
    EXPECT_NE(byText.find("\"modelCount\":3"), std::string::npos) << byText;

    const std::string held = call("HoldSamples", "[" + samples + "]");
    EXPECT_EQ(held.find(R"({"cancelled":false,"fileName":"2 files","held":{"id":)"), 0u) << held;
    EXPECT_NE(held.find(R"(,"files":2}})"), std::string::npos) << held;
    // Cuts the number out between the two keys: the 5 skips the characters of "id": and the length
    // ends at the comma before "size". From "id":7,"size" it takes 7.
    const std::string id = held.substr(held.find("\"id\":") + 5, held.find(",\"size\"") - held.find("\"id\":") - 5);
    EXPECT_EQ(call("GenerateModels", R"([{"heldSample":)" + id + R"(,"rootName":"Order"}])"), byText);

    dialogs.answers = Paths{folder.file("a.json"), folder.file("b.json")};
    // Both files together are far smaller than 100000 bytes, yet they are held: the limit does not
    // apply to several files.
    const std::string opened = call("OpenJSONFile", R"([{"holdAbove":100000,"multiple":true}])");
    EXPECT_EQ(opened.find(R"({"cancelled":false,"fileName":"2 files","held":)"), 0u) << opened;
    dialogs.answer = folder.file("a.json");
    // Leaving the argument out means the same as asking for a single file, and the flag checked
    // next shows that the dialog was last asked for one.
    EXPECT_EQ(call("OpenJSONFile", R"([{"multiple":false}])"), call("OpenJSONFile", "[]"));
    EXPECT_FALSE(dialogs.severalAsked);
}

TEST(HeldSamplesOfSeveralFiles, ThePreviewNamesEachFileAndSharesTheRoom) {
    std::vector<HeldFile> two;
    two.push_back({"a.json", "{}"});
    two.push_back({"b.json", "[1]\n"});
    // A line break is added only after a text that lacks one, then a blank line follows: {} gets
    // two line breaks, while [1] with its own gets one more.
    EXPECT_EQ(previewOf(two), "a.json:\n{}\n\nb.json:\n[1]\n\n");

    std::vector<HeldFile> many;
    // Twenty files of 5000 bytes make 100000 bytes, too much to show whole, so the room has to be
    // divided.
    for (int i = 0; i < 20; ++i) {
        std::string name = "f";
        name.append(std::to_string(i)).append(".json");
        many.push_back({std::move(name), std::string(5000, 'x')});
    }
    const std::string preview = previewOf(many);
    // The extra 1024 bytes leave space for what is not file content; the name lines and blank
    // lines of these twenty files take about 230.
    EXPECT_LT(preview.size(), kPreviewBytes + 1024);
    // The line break right after 512 characters pins the cut: this file shows that many bytes and
    // no more.
    EXPECT_NE(preview.find("f0.json:\n" + std::string(512, 'x') + "\n"), std::string::npos) << "each shows its beginning";
    EXPECT_NE(preview.find("\nf19.json:\n"), std::string::npos) << "the last file is still named";
}

#ifndef _WIN32
// Every file of a held sample keeps its loaded bytes, not only the first.
TEST_F(SeveralFiles, ASecondFileChangedOnDiskKeepsItsLoadedBytes) {
    // Two megabytes make this a large file. Each row ends in a comma, so the empty object added
    // after the loop is needed to keep the array valid.
    std::string big = "[";
    while (big.size() < size_t(2) << 20) big += R"({"id": 1, "name": "n"},)" "\n";
    big += "{}]";
    folder.write("big.json", big);
    OpenFileResult opened = openSeveral({"a.json", "big.json"});
    ASSERT_TRUE(opened.Held);
    const std::string before = toJson(app.ValidateHeldSample(opened.Held->Id));
    // The file is shortened in place, not replaced by a new one. If the app still read from a
    // mapping of it, touching a page past the new end would raise SIGBUS.
    ASSERT_EQ(::truncate(folder.file("big.json").c_str(), 100), 0);
    EXPECT_EQ(toJson(app.ValidateHeldSample(opened.Held->Id)), before);
    // Makes sure the first answer was a success; otherwise two equal errors would satisfy the
    // comparison above.
    EXPECT_NE(before.find(R"("valid":true)"), std::string::npos) << before;
}
#endif

}  // namespace
}  // namespace tarnwick::app
