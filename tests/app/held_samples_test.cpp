// The sample the App holds for the page: ids, release, stale ids, the
// preview, and a held file that changes on disk.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "app/bindings.h"
#include "app/error_location.h"
#include "file_operations.h"
#include "schema/quote.h"

namespace tarnwick::app {
namespace {

using testing::FileOperations;

// Records of two shapes, about size bytes, one per line.
std::string recordsOf(size_t size) {
    // Builds an array of records until the size is reached, so the result runs over by up to one
    // record and the closing bracket. Every second record adds a null note, which gives the two
    // shapes, and the nested owner makes a second model beside the root.
    std::string sample = "[";
    for (int i = 0; sample.size() < size; ++i) {
        // The separator goes before each record but the first, so the array never ends in a
        // trailing comma.
        sample += i > 0 ? ",\n" : "";
        sample += R"({"id": )" + std::to_string(i) + R"(, "owner": {"name": "n)" + std::to_string(i) + "\"}" +
                  (i % 2 ? R"(, "note": null)" : "") + "}";
    }
    return sample + "]";
}

TEST(HeldSamples, EachHoldGetsANewIdAndOnlyTheNewestIsHeld) {
    HeldSamples held;
    HeldInfo first = held.hold(std::string("[1]"));
    HeldInfo second = held.hold(std::string("{\"a\": 2}"));
    EXPECT_NE(first.Id, second.Id);
    EXPECT_EQ(second.Size, 8);
    EXPECT_EQ(second.Preview, "{\"a\": 2}");

    Result<std::shared_ptr<const HeldSample>> stale = held.find(first.Id);
    ASSERT_FALSE(stale.ok());
    EXPECT_EQ(stale.error().text(), "the held sample " + std::to_string(first.Id) +
                                        " is no longer held; load or paste it again");
    // A release that arrives after a newer hold leaves the newer one alone.
    EXPECT_FALSE(held.release(first.Id));
    // The shared pointer kept here is what lets the bytes outlive the release further down.
    Result<std::shared_ptr<const HeldSample>> current = held.find(second.Id);
    ASSERT_TRUE(current.ok());
    EXPECT_EQ(current.value()->bytes(), "{\"a\": 2}");

    EXPECT_TRUE(held.release(second.Id));
    EXPECT_FALSE(held.find(second.Id).ok());
    // A reader that had it keeps its bytes after the release.
    EXPECT_EQ(current.value()->bytes(), "{\"a\": 2}");
}

TEST(HeldSamples, ThePreviewEndsAtACharacterBoundaryAndANearbyLineEnd) {
    // Exactly as long as the limit and free of line ends, so whatever is appended lies past the
    // limit.
    const std::string filler(kPreviewBytes, 'x');
    const std::string euro = "\u20ac";  // three bytes
    // Each case gives a name, a sample and how many leading bytes the preview keeps. With a limit
    // of L, the euro sign starts at offset L - 1, so only one of its three bytes would fit and the
    // cut moves back to L - 1. The line end at offset L - 100 is itself kept, hence L - 99.
    const std::vector<std::tuple<std::string, std::string, size_t>> cases = {
        {"short sample, whole", "{\"a\": 1}\n", 9},
        {"no line end: cut at the limit", filler + "yz", kPreviewBytes},
        {"a character across the limit is left out whole", filler.substr(0, kPreviewBytes - 1) + euro + "z",
         kPreviewBytes - 1},
        {"a line end in the last quarter", filler.substr(0, kPreviewBytes - 100) + "\n" + filler, kPreviewBytes - 99},
        {"a line end further back is not used", filler.substr(0, 100) + "\n" + filler, kPreviewBytes},
    };
    for (const auto& [name, sample, length] : cases) {
        EXPECT_EQ(previewOf(sample), sample.substr(0, length)) << name;
    }
}

// Adds opening with a limit: the dialog picks the named file in the test's folder, and a file of
// more than holdAbove bytes is held instead of being returned as content.
class HeldFiles : public FileOperations {
protected:
    OpenFileResult openHeld(const std::string& name, int64_t holdAbove) {
        dialogs.answer = folder.file(name);
        return app.OpenJSONFile(holdAbove);
    }
};

TEST_F(HeldFiles, AFileAboveTheLimitIsHeldAndGeneratesAsItsTextWould) {
    const std::string sample = recordsOf(3000);
    folder.write("orders.json", sample);

    // At or below the limit the record is the one without a limit.
    const std::string plain = open(folder.file("orders.json"));
    dialogs.answer = folder.file("orders.json");
    // The limit equals the file's size here, and only a larger file is held, so the record must be
    // the plain one.
    EXPECT_EQ(toJson(app.OpenJSONFile(int64_t(sample.size()))), plain);

    OpenFileResult held = openHeld("orders.json", 1000);
    ASSERT_TRUE(held.Held);
    // The id is read from the record, since its value is not fixed. The preview is expected to be
    // the whole sample, which holds as long as the sample of about 3000 bytes stays within
    // kPreviewBytes.
    EXPECT_EQ(toJson(held), R"({"cancelled":false,"fileName":"orders.json","held":{"id":)" +
                                std::to_string(held.Held->Id) + R"(,"size":)" + std::to_string(sample.size()) +
                                R"(,"preview":)" + schema::QuoteString(sample) + "}}");

    GenerateRequest byId{"", "Order"};
    byId.HeldSample = held.Held->Id;
    // Both calls use the root name Order, so the only difference is where the sample comes from.
    EXPECT_EQ(toJson(app.GenerateModels(byId)), toJson(app.GenerateModels({sample, "Order"})));
    EXPECT_EQ(toJson(app.ValidateHeldSample(held.Held->Id)), toJson(app.ValidateJSON(sample)));

    // A broken sample fails by id as it fails by text, position included,
    // and the record adds the lines around the failure, which the page shows
    // in place of the preview.
    const std::string brokenSample = sample.substr(0, sample.size() - 1);
    // The sample has lost its closing bracket, so reading fails at its very end, many lines down.
    // That is why the line is expected to be above 1 further on.
    folder.write("broken.json", brokenSample);
    OpenFileResult broken = openHeld("broken.json", 1000);
    ASSERT_TRUE(broken.Held);
    byId.HeldSample = broken.Held->Id;
    const Error readingError = schema::Infer(brokenSample, "Root").error();
    // Worked out from the text itself, with the default context and length, as the yardstick for
    // both answers by id.
    std::optional<ErrorExcerpt> expected = excerptAroundError(brokenSample, readingError);
    ASSERT_TRUE(expected);
    ValidationResult invalid = app.ValidateHeldSample(broken.Held->Id);
    GenerateResponse failed = app.GenerateModels(byId);
    // Goes through pointers so that both records are checked in place; one star gives the
    // optional, two give the excerpt.
    for (const std::optional<ErrorExcerpt>* excerpt : {&invalid.Excerpt, &failed.Excerpt}) {
        ASSERT_TRUE(*excerpt);
        EXPECT_EQ(toJson(**excerpt), toJson(*expected));
    }
    EXPECT_GT(failed.Line, 1);
    // Only the answers by id carry an excerpt. With it taken out, the rest must equal the answers
    // by text.
    invalid.Excerpt.reset();
    failed.Excerpt.reset();
    EXPECT_EQ(toJson(invalid), toJson(app.ValidateJSON(brokenSample)));
    EXPECT_EQ(toJson(failed), toJson(app.GenerateModels({brokenSample, "Order"})));
}

TEST_F(HeldFiles, AStaleIdAnswersAClearFailure) {
    folder.write("a.json", recordsOf(2000));
    OpenFileResult first = openHeld("a.json", 100);
    // Opened files and pasted text share the one place for a held sample, so this hold makes the
    // first id stale.
    OpenFileResult second = app.HoldSample(recordsOf(500), "pasted text");
    ASSERT_TRUE(first.Held && second.Held);
    EXPECT_EQ(second.FileName, "pasted text");
    const std::string gone =
        "the held sample " + std::to_string(first.Held->Id) + " is no longer held; load or paste it again";
    // The request also carries text that would generate, so the failure shows that a stale id is
    // not passed over in favour of that text.
    GenerateRequest byId{"{}", "Root"};
    byId.HeldSample = first.Held->Id;
    EXPECT_EQ(toJson(app.GenerateModels(byId)), R"({"success":false,"error":")" + gone + "\"}");
    EXPECT_EQ(toJson(app.ValidateHeldSample(first.Held->Id)), R"({"valid":false,"error":")" + gone + "\"}");

    EXPECT_TRUE(app.ValidateHeldSample(second.Held->Id).Valid);
    // The order matters: the late release of the first id must answer false and leave the second
    // held, or the next release could not answer true.
    EXPECT_FALSE(app.ReleaseHeldSample(first.Held->Id).Released);
    EXPECT_TRUE(app.ReleaseHeldSample(second.Held->Id).Released);
    EXPECT_FALSE(app.ValidateHeldSample(second.Held->Id).Valid);
}

#ifndef _WIN32
// A held file keeps the bytes it had when it was loaded: another program
// replacing it, cutting it short or writing to it afterwards changes no
// answer, and never ends the program. (The calls that change a file in place
// here are POSIX ones.)
TEST_F(HeldFiles, AHeldFileChangedOnDiskKeepsItsLoadedBytes) {
    // About two megabytes, so that cutting the file at one megabyte still leaves many pages in
    // place and takes many away.
    const std::string sample = recordsOf(size_t(2) << 20);
    const std::string path = folder.file("big.json");
    // Taken from the text before any file is touched; each round below must still give these two
    // answers.
    const std::string validated = toJson(app.ValidateJSON(sample));
    const std::string generated = toJson(app.GenerateModels({sample, "Root"}));
    // The closures return void because gtest's ASSERT macros return from the function they stand
    // in. A failed one leaves only its closure, and the round goes on.
    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"replaced by a new file, as editors save",
         [&] {
             folder.write("new.json", "[]");
             // Renaming puts a different file under the path and leaves the old file's data alone,
             // whereas the cuts and the rewrite below change the same file in place.
             ASSERT_EQ(std::rename(folder.file("new.json").c_str(), path.c_str()), 0);
         }},
        {"cut short", [&] { ASSERT_EQ(::truncate(path.c_str(), 100), 0); }},
        {"cut short past the first pages", [&] { ASSERT_EQ(::truncate(path.c_str(), off_t(1) << 20), 0); }},
        {"the same length written anew",
         [&] {
             std::string other = sample;
             // Overwrites the first record's opening brace. The length stays the same but the JSON
             // is broken, so an answer taken from the file again would differ.
             other[1] = '\n';
             other[sample.size() / 2] = 'x';
             // Opening with both in and out keeps the existing file and writes over its bytes
             // instead of emptying it first. The temporary stream flushes and closes at the end of
             // the statement, before the checks run.
             std::fstream(path, std::ios::in | std::ios::out | std::ios::binary) << other;
         }},
        {"removed", [&] { ASSERT_EQ(std::remove(path.c_str()), 0); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        // Written anew in each round, because the round before has replaced, cut, altered or
        // removed the file.
        folder.write("big.json", sample);
        OpenFileResult held = openHeld("big.json", 1000);
        ASSERT_TRUE(held.Held);
        // Runs after the hold and before the first answer by id, so both answers below are given
        // with the file already changed.
        change();
        EXPECT_EQ(toJson(app.ValidateHeldSample(held.Held->Id)), validated);
        GenerateRequest byId{"", "Root"};
        byId.HeldSample = held.Held->Id;
        EXPECT_EQ(toJson(app.GenerateModels(byId)), generated);
    }
}
#endif

// A paste the program reads itself: the clipboard's text comes back as it
// is while the text area would stay small; a paste that makes it large is
// held with the text around the selection.
TEST_F(HeldFiles, APasteIsAnsweredOrHeldByTheSizeItMakes) {
    dialogs.clipboard = std::string("{\"a\": 1}");
    // The clipboard has 8 bytes and the text around the selection 2, so the paste makes 10: a
    // limit of 10 returns content, and 9 holds it. The returned content is the clipboard's text
    // alone, while the held sample includes the brackets around it.
    const struct {
        const char* name;
        PasteRequest request;
        const char* record;
    } cases[] = {
        {"no limit", {std::nullopt, "[", "]", "pasted text"}, R"({"cancelled":false,"content":"{\"a\": 1}"})"},
        {"at the limit", {int64_t(10), "[", "]", "pasted text"}, R"({"cancelled":false,"content":"{\"a\": 1}"})"},
        {"above it", {int64_t(9), "[", "]", "pasted text"},
         R"({"cancelled":false,"fileName":"pasted text","held":{"id":ID,"size":10,"preview":"[{\"a\": 1}]"}})"},
    };
    for (const auto& c : cases) {
        OpenFileResult pasted = app.PasteClipboard(c.request);
        std::string expected = c.record;
        // The letters ID in the expected record mark where the id goes. If nothing was held they
        // stay, and the comparison fails.
        if (pasted.Held) expected.replace(expected.find("ID"), 2, std::to_string(pasted.Held->Id));
        EXPECT_EQ(toJson(pasted), expected) << c.name;
    }
    // A limit of 0 holds a paste of even one byte. With no text around the selection, the held
    // sample is the clipboard's text alone.
    OpenFileResult held = app.PasteClipboard({int64_t(0), "", "", "pasted text"});
    ASSERT_TRUE(held.Held);
    EXPECT_EQ(toJson(app.ValidateHeldSample(held.Held->Id)), toJson(app.ValidateJSON("{\"a\": 1}")));

    dialogs.clipboard = std::string();
    EXPECT_EQ(toJson(app.PasteClipboard({int64_t(0), "", "", "pasted text"})), R"({"cancelled":false})")
        << "an empty clipboard pastes nothing, and holds nothing";
    // A clipboard that cannot be read must show its message in the record, unlike an empty one,
    // which gives neither content nor error.
    dialogs.clipboard = Error::io("the clipboard could not be read: no owner");
    EXPECT_EQ(toJson(app.PasteClipboard({int64_t(0), "", "", "pasted text"})),
              R"({"cancelled":false,"error":"the clipboard could not be read: no owner"})");
}

TEST_F(HeldFiles, TheBoundOperationsCarryTheHeldKeys) {
    // The bound handlers by name. Each takes its arguments as the text of a JSON array and answers
    // with a record's JSON, so this test also covers the key names in both directions.
    std::map<std::string, shell::Handler> ops;
    for (auto& op : BoundOperations(app)) ops.emplace(op.Name, op.Call);
    const CancelFlag notCancelled;
    auto call = [&](const std::string& name, const std::string& args) {
        // The lookup throws on a name that is not bound, so renaming an operation fails the test
        // here.
        Result<std::string> answer = ops.at(name)(args, notCancelled);
        // The prefix keeps a rejected call from being taken for a record and shows its reason in
        // the test's output.
        return answer.ok() ? answer.value() : "rejected: " + answer.error().text();
    };
    const std::string sample = recordsOf(600);
    folder.write("orders.json", sample);
    dialogs.answer = folder.file("orders.json");
    // The sample has at least 600 bytes, above the limit of 500, so the record must have the held
    // part and no content.
    const std::string opened = call("OpenJSONFile", R"([{"holdAbove":500}])");
    EXPECT_EQ(opened.find(R"({"cancelled":false,"fileName":"orders.json","held":{"id":)"), 0u) << opened;
    EXPECT_EQ(opened.find("content"), std::string::npos) << opened;
    // Cuts out the digits between the id key and the size key; the 5 is the length of the id key
    // with its quotes and colon.
    const std::string id = opened.substr(opened.find("\"id\":") + 5, opened.find(",\"size\"") - opened.find("\"id\":") - 5);

    const std::string byText = call("GenerateModels", "[{\"json\":" + schema::QuoteString(sample) + ",\"rootName\":\"R\"}]");
    // The id is spliced in unquoted, as a JSON number. The root name is the same as above, so the
    // answers must be equal.
    EXPECT_EQ(call("GenerateModels", R"([{"heldSample":)" + id + R"(,"rootName":"R"}])"), byText);
    EXPECT_EQ(call("ValidateJSON", R"(["",{"heldSample":)" + id + "}]"), "{\"valid\":true,\"message\":\"Valid JSON \u2014 2 models detected.\"}");
    EXPECT_EQ(call("ReleaseHeldSample", "[" + id + "]"), R"({"released":true})");
    // The first release has already let the sample go, so repeating it answers false rather than
    // failing.
    EXPECT_EQ(call("ReleaseHeldSample", "[" + id + "]"), R"({"released":false})");

    const std::string pasted = call("HoldSample", R"(["[{\"a\": 1}]","pasted text"])");
    EXPECT_EQ(pasted.find(R"({"cancelled":false,"fileName":"pasted text","held":{"id":)"), 0u) << pasted;
    // The size counts the 10 bytes of the text after its JSON escapes are decoded, while the
    // preview appears escaped again inside the record.
    EXPECT_NE(pasted.find(R"(,"size":10,"preview":"[{\"a\": 1}]"}})"), std::string::npos) << pasted;
}

}  // namespace
}  // namespace tarnwick::app
