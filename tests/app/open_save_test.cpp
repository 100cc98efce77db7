/*
 * Opens and saves real files in a temporary folder while scripted dialogs stand in for the user. A
 * test writes its files, sets what the dialog will answer (a path, an empty string for a cancel,
 * or an error), then runs the open or save and compares the answer, mostly as exact JSON text. The
 * dialogs also record the options they were asked with, so titles, filters and start folders can
 * be checked afterwards. Dropped files take another way in: they are registered first and then
 * opened by number. The two path helpers are tested on plain strings, with no folder or dialog.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/files.h"
#include "file_operations.h"

namespace tarnwick::app {
namespace {

using testing::FileOperations;
using testing::inJson;
using testing::TempFolder;

TEST_F(FileOperations, OpenAsksForJsonFilesThenAllFiles) {
    open(std::string());
    // Stops the test here if no dialog was asked, since the lines below look inside the recorded
    // options.
    ASSERT_TRUE(dialogs.openAsked);
    EXPECT_EQ(dialogs.openAsked->Title, "Open JSON file");
    EXPECT_EQ(dialogs.openAsked->DefaultDirectory, "");
    EXPECT_EQ(dialogs.openAsked->DefaultFilename, "");
    EXPECT_FALSE(dialogs.openAsked->CanCreateDirectories);
    // The count must hold before the filters are indexed. Their order matters too: the JSON filter
    // comes first.
    ASSERT_EQ(dialogs.openAsked->Filters.size(), 2u);
    EXPECT_EQ(dialogs.openAsked->Filters[0].DisplayName, "JSON Files (*.json)");
    EXPECT_EQ(dialogs.openAsked->Filters[0].Pattern, "*.json");
    EXPECT_EQ(dialogs.openAsked->Filters[1].DisplayName, "All Files (*.*)");
    EXPECT_EQ(dialogs.openAsked->Filters[1].Pattern, "*.*");
}

TEST_F(FileOperations, OpenOutcomes) {
    folder.write("sample.json", "{\"a\": 1}\n");
    folder.write("empty.json", "");
    std::string missing = folder.file("missing.json");

    EXPECT_EQ(open(std::string()), R"({"cancelled":true})");
    // A failed dialog is not a cancel: its message is passed on as it is, with no path or verb in
    // front.
    EXPECT_EQ(open(Error::io("the dialog broke")), R"({"cancelled":false,"error":"the dialog broke"})");
    EXPECT_EQ(open(folder.file("sample.json")),
              R"({"cancelled":false,"content":"{\"a\": 1}\n","fileName":"sample.json"})");
    // An empty file opens without error, but its answer has no "content" key at all, so whoever
    // reads the JSON must take a missing key as empty text.
    EXPECT_EQ(open(folder.file("empty.json")), R"({"cancelled":false,"fileName":"empty.json"})");
    EXPECT_EQ(open(missing),
              R"({"cancelled":false,"error":"open )" + inJson(missing) + R"(: no such file or directory"})");
    // A folder chosen in the dialog fails at the read step, not at the open step as a missing file
    // does, so the verb in the message differs.
    EXPECT_EQ(open(folder.text()),
              R"({"cancelled":false,"error":"read )" + inJson(folder.text()) + R"(: is a directory"})");
}

// An image or an archive is refused by name, chosen alone or among others;
// a NUL byte only after the first 8 KB, or text that is not UTF-8 or not
// JSON, still opens, and reading it reports its errors.
TEST_F(FileOperations, OpenRefusesWhatIsNotText) {
    // The length 16 is given because the bytes contain NULs, at which a string built from the bare
    // literal would end. Eight signature bytes fill offsets 0 to 7, so the first NUL is at offset
    // 8, the number the refusal reports.
    folder.write("photo.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    // The NUL follows 7 bytes of JSON and 8192 of filler, so it sits at offset 8199, just past the
    // first 8 KB.
    folder.write("late nul.json", "{\"a\": \"" + std::string(8192, 'x') + std::string(1, '\0') + "\"}");
    // Wrong in two ways: the lone E9 byte is not UTF-8, and the closing brace is missing.
    folder.write("latin1.json", "{\"caf\xe9\": 1");
    folder.write("a.json", "{}");
    // The second raw string needs the delimiter x because its text contains a closing parenthesis
    // followed by a quote, which would end a plain raw string early.
    const std::string refused = R"({"cancelled":false,"error":"read )" + inJson(folder.file("photo.png")) +
                                R"x(: not a text file (a NUL byte at offset 8)"})x";
    EXPECT_EQ(open(folder.file("photo.png")), refused);
    EXPECT_NE(open(folder.file("late nul.json")).find(R"("content":)"), std::string::npos);
    EXPECT_NE(open(folder.file("latin1.json")).find(R"("content":)"), std::string::npos);

    dialogs.dropped.add(folder.file("photo.png"));
    EXPECT_EQ(toJson(app.OpenDroppedFile(1)), refused);
    // Both paths are added in one call and so share the number 2. One binary file refuses the
    // whole drop, though a.json alone would open.
    dialogs.dropped.add(std::vector<std::string>{folder.file("a.json"), folder.file("photo.png")});
    EXPECT_EQ(toJson(app.OpenDroppedFile(2)), refused) << "several files dropped together";
}

// Text that Windows tools write in UTF-16 or UTF-32, with its byte order
// mark or without, is named as such rather than called binary; UTF-8 with
// its mark opens.
TEST_F(FileOperations, OpenNamesTextInAWideEncoding) {
    using namespace std::string_literals;
    // The s suffix keeps the NULs inside each literal. Without a mark, only the place of the NULs
    // tells the encodings apart: after each ASCII character in little-endian text, before it in
    // big-endian. The mark in le32.json begins with the same FF FE as the one in le.json, so the
    // two NULs after it decide for UTF-32.
    const struct {
        const char* name;
        std::string bytes;
        const char* encoding;  // nullptr: it opens
    } rows[] = {
        {"le.json", "\xFF\xFE{\0}\0"s, "UTF-16"},
        {"be.json", "\xFE\xFF\0{\0}"s, "UTF-16"},
        {"le-bare.json", "{\0\"\0a\0"s, "UTF-16"},
        {"be-bare.json", "\0[\0{\0}"s, "UTF-16"},
        {"le32.json", "\xFF\xFE\0\0{\0\0\0"s, "UTF-32"},
        {"le32-bare.json", "{\0\0\0}\0\0\0"s, "UTF-32"},
        {"be32-bare.json", "\0\0\0{\0\0\0}"s, "UTF-32"},
        {"utf8.json", "\xEF\xBB\xBF{}"s, nullptr},
    };
    for (const auto& row : rows) {
        folder.write(row.name, row.bytes);
        const std::string answer = open(folder.file(row.name));
        if (row.encoding == nullptr) {
            // The content must be exactly the two braces, which shows that the mark was dropped as
            // well as accepted.
            EXPECT_NE(answer.find(R"("content":"{}")"), std::string::npos) << row.name << ": " << answer;
        } else {
            EXPECT_EQ(answer, R"({"cancelled":false,"error":"read )" + inJson(folder.file(row.name)) + ": the file is " +
                                  row.encoding + R"( text; save it as UTF-8 to read it"})")
                << row.name;
        }
    }
}

// A file dropped on the window opens by the number the shell gave it, as a
// chosen file would; a number the shell never gave opens nothing.
TEST_F(FileOperations, OpenDroppedFileOutcomes) {
    folder.write("orders.json", "{\"a\": 1}\n");
    for (const std::string& path : {folder.file("orders.json"), folder.file("missing.json"), folder.text()}) {
        dialogs.dropped.add(path);  // numbers 1, 2 and 3
    }
    EXPECT_EQ(toJson(app.OpenDroppedFile(1)),
              R"({"cancelled":false,"content":"{\"a\": 1}\n","fileName":"orders.json"})");
    // The second argument is the size limit in bytes. The file has 9, so with a limit of 4 the
    // answer carries an id to the held file.
    EXPECT_NE(toJson(app.OpenDroppedFile(1, 4)).find(R"("held":{"id":)"), std::string::npos)
        << "a file above the limit is held, as Load File holds it";
    EXPECT_EQ(toJson(app.OpenDroppedFile(2)), R"({"cancelled":false,"error":"open )" + inJson(folder.file("missing.json")) +
                                                  R"(: no such file or directory"})");
    // A dropped folder is refused with the verb "open", whereas one chosen in the dialog fails
    // with "read".
    EXPECT_EQ(toJson(app.OpenDroppedFile(3)),
              R"({"cancelled":false,"error":"open )" + inJson(folder.text()) + R"(: is a directory"})");
    EXPECT_EQ(toJson(app.OpenDroppedFile(4)), R"({"cancelled":false,"error":"no file was dropped under the number 4"})");
    EXPECT_FALSE(dialogs.openAsked) << "a drop asks for no dialog";
}

// A file's bytes are its sample as they are, but for a byte order mark in
// front (an editor's on Windows), which the file, the held file and each of
// several files lose alike; errors count from the character after it.
TEST_F(FileOperations, OpenKeepsBytesUnchangedButALeadingByteOrderMark) {
    // Holds what a careless clean-up would change: a byte that is not UTF-8, the three mark bytes
    // away from the front, and a Windows line end.
    const std::string text = "{\"a\": \"\xFF\xEF\xBB\xBF\"}\r\n";
    folder.write("bom.json", "\xEF\xBB\xBF" + text);
    folder.write("plain.json", text);
    folder.write("bom-broken.json", "\xEF\xBB\xBF{\"a\":1,}");
    dialogs.answer = folder.file("bom.json");
    OpenFileResult result = app.OpenJSONFile();
    EXPECT_EQ(result.Content, text);
    EXPECT_EQ(result.FileName, "bom.json");
    dialogs.answer = folder.file("plain.json");
    EXPECT_EQ(app.OpenJSONFile().Content, text);

    dialogs.answer = folder.file("bom-broken.json");
    // The limit of 2 bytes forces the file to be held. It has 11 bytes on disk, but the size is 8
    // because the 3 mark bytes are not counted; likewise the stray brace is reported at column 8,
    // its place in the text without the mark.
    OpenFileResult held = app.OpenJSONFile(int64_t(2));
    ASSERT_TRUE(held.Held);
    EXPECT_EQ(held.Held->Size, 8);
    EXPECT_EQ(held.Held->Preview, "{\"a\":1,}");
    EXPECT_EQ(app.ValidateHeldSample(held.Held->Id).Error,
              "line 1, column 8: invalid character '}' looking for beginning of object key string");

    dialogs.answers = std::vector<std::string>{folder.file("bom.json"), folder.file("bom-broken.json")};
    // Several files are held even though no limit is passed, and an error in one of them is
    // prefixed with that file's name.
    OpenFileResult several = app.OpenJSONFile(std::nullopt, /*several=*/true);
    ASSERT_TRUE(several.Held);
    EXPECT_EQ(app.ValidateHeldSample(several.Held->Id).Error,
              "bom-broken.json: line 1, column 8: invalid character '}' looking for beginning of object key string");
}

TEST(LastPathElement, IsWhatFollowsTheLastSlash) {
    EXPECT_EQ(lastPathElement("/home/u/data/orders.json"), "orders.json");
    EXPECT_EQ(lastPathElement("orders.json"), "orders.json");
    // A trailing slash is ignored rather than giving an empty name; the root alone gives itself.
    EXPECT_EQ(lastPathElement("/home/u/dir/"), "dir");
    EXPECT_EQ(lastPathElement("/"), "/");
}

TEST(FolderOfPath, IsThePathWithoutItsLastElement) {
    EXPECT_EQ(folderOfPath("/home/u/data/orders.json"), "/home/u/data");
    // The root keeps its slash, while a bare name has no folder and gives an empty string.
    EXPECT_EQ(folderOfPath("/orders.json"), "/");
    EXPECT_EQ(folderOfPath("orders.json"), "");
}

// The open dialog starts in the folder of the files last chosen in it, even
// when they could not be read; a cancel or a failed dialog changes nothing.
TEST_F(FileOperations, OpenStartsInTheFolderOfTheLastChosenFiles) {
    std::filesystem::create_directory(folder.path() / "first");
    std::filesystem::create_directory(folder.path() / "second");
    folder.write("first/a.json", "{}");
    folder.write("second/b.json", "{}");
    folder.write("second/c.json", "{}");
    struct Step {
        std::vector<std::string> chosen;  // none: the user cancels
        bool several;
        std::string startsIn;            // where this dialog started
    };
    // The steps share one app, so their order matters: each startsIn is the folder chosen by the
    // latest earlier step that was not cancelled. The cancel in step 3 leaves "second" for step 4,
    // whose missing file still moves step 5 to "first".
    const Step steps[] = {
        {{folder.file("first/a.json")}, false, ""},
        {{folder.file("second/b.json"), folder.file("second/c.json")}, true, folder.file("first")},
        {{}, false, folder.file("second")},
        {{folder.file("first/missing.json")}, false, folder.file("second")},
        {{folder.file("second/b.json")}, true, folder.file("first")},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.chosen.empty() ? "cancelled" : step.chosen.back());
        // Both forms of the answer are set, because a dialog for one file and a dialog for several
        // take theirs from different fields.
        dialogs.answer = step.chosen.empty() ? "" : step.chosen.front();
        dialogs.answers = step.chosen;
        app.OpenJSONFile(std::nullopt, step.several);
        ASSERT_TRUE(dialogs.openAsked);
        EXPECT_EQ(dialogs.openAsked->DefaultDirectory, step.startsIn);
    }
    // Two calls are needed: the options are fixed before the dialog fails, so only the second call
    // shows that the failure left the start folder at "second", from the last step.
    dialogs.answer = Error::io("no portal");
    app.OpenJSONFile();
    app.OpenJSONFile();
    EXPECT_EQ(dialogs.openAsked->DefaultDirectory, folder.file("second"));
}

TEST_F(FileOperations, SaveOffersTheSuggestedNameAndItsLanguagesFileType) {
    struct Row {
        std::string name, filter, pattern, extension;
    };
    const std::vector<Row> rows = {
        {"Order.cs", "C# Files (*.cs)", "*.cs", "cs"},
        {"Order.ts", "TypeScript Files (*.ts)", "*.ts", "ts"},
        {"Order.kt", "Kotlin Files (*.kt)", "*.kt", "kt"},
        {"Order.py", "Python Files (*.py)", "*.py", "py"},
        {"Order.go", "Go Files (*.go)", "*.go", "go"},
    };
    for (const Row& row : rows) {
        // The empty answer cancels the save, so only the dialog's options are under test. The
        // expected extension has no dot, unlike the pattern.
        save(std::string(), row.name, "code");
        ASSERT_TRUE(dialogs.saveAsked);
        EXPECT_EQ(dialogs.saveAsked->Title, "Save generated code");
        EXPECT_EQ(dialogs.saveAsked->DefaultFilename, row.name);
        EXPECT_EQ(dialogs.saveAsked->DefaultDirectory, "");
        ASSERT_EQ(dialogs.saveAsked->Filters.size(), 2u) << row.name;
        EXPECT_EQ(dialogs.saveAsked->Filters[0].DisplayName, row.filter);
        EXPECT_EQ(dialogs.saveAsked->Filters[0].Pattern, row.pattern);
        EXPECT_EQ(dialogs.saveAsked->Filters[1].DisplayName, "All Files (*.*)");
        EXPECT_EQ(dialogs.saveAsked->Filters[1].Pattern, "*.*");
        EXPECT_EQ(dialogs.saveAsked->DefaultExtension, row.extension);
        EXPECT_FALSE(dialogs.saveAsked->CanCreateDirectories);
    }
    // A name of no language: neither a file type nor an extension to add.
    for (const std::string name : {"notes.txt", "Makefile"}) {
        save(std::string(), name, "code");
        // Not even the "All Files" filter is offered here.
        EXPECT_TRUE(dialogs.saveAsked->Filters.empty()) << name;
        EXPECT_EQ(dialogs.saveAsked->DefaultExtension, "") << name;
    }
}

TEST_F(FileOperations, SaveOutcomes) {
    std::string target = folder.file("Order.ts");
    EXPECT_EQ(save(std::string(), "Order.ts", "x"), R"({"cancelled":true})");
    EXPECT_EQ(save(Error::io("no portal"), "Order.ts", "x"), R"({"cancelled":false,"error":"no portal"})");
    // Neither a cancel nor a failed dialog may create a file.
    EXPECT_EQ(folder.names().size(), 0u);

    EXPECT_EQ(save(target, "Order.ts", "export interface Order {}\n"),
              R"({"cancelled":false,"path":")" + inJson(target) + R"("})");
    EXPECT_EQ(TempFolder::read(target), "export interface Order {}\n");
}

TEST_F(FileOperations, SaveOverALongerFileLeavesExactlyTheNewContent) {
    // The old file is far longer than the 7 new bytes, so writing over it without cutting it off
    // would leave a tail of x. The line end must also come back as the same two bytes.
    folder.write("long.py", std::string(10000, 'x'));
    save(folder.file("long.py"), "long.py", "short\r\n");
    EXPECT_EQ(TempFolder::read(folder.file("long.py")), "short\r\n");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"long.py"});
}

TEST_F(FileOperations, SaveOntoAFolderFails) {
    std::string dir = folder.text();
    EXPECT_EQ(save(dir, "x", "new"), R"({"cancelled":false,"error":"write )" + inJson(dir) + R"(: is a directory"})");
    EXPECT_TRUE(folder.names().empty());
}

// Names outside ASCII, in the folder and in the file, are read and written
// as the user picked them.
TEST_F(FileOperations, NonAsciiPathsOpenAndSave) {
    const std::string sub = "Ordner \xC3\xBC \xE6\x97\xA5\xE6\x9C\xAC";  // "Ordner ü 日本"
    // On Windows std::filesystem takes a narrow string in the system's code page, not as UTF-8, so
    // names pass through pathOf here and textOf below.
    std::filesystem::create_directory(folder.path() / testing::pathOf(sub));
    const std::string target = folder.file(sub + "/Bestellung-\xC3\xA9.json");
    EXPECT_EQ(save(target, "Bestellung.json", "{\"a\": 1}"),
              R"({"cancelled":false,"path":")" + inJson(target) + R"("})");
    // The second save finds the file already there, so both creating and replacing are tried under
    // this name.
    EXPECT_EQ(save(target, "Bestellung.json", "{\"b\": 2}"),
              R"({"cancelled":false,"path":")" + inJson(target) + R"("})");
    EXPECT_EQ(TempFolder::read(target), "{\"b\": 2}");
    EXPECT_EQ(open(target), R"({"cancelled":false,"content":"{\"b\": 2}","fileName":")"
                            "Bestellung-\xC3\xA9.json\"}");

    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path() / testing::pathOf(sub))) {
        names.push_back(testing::textOf(entry.path().filename()));
    }
    // A single entry with the exact name shows that the second save replaced the first, with no
    // misspelt twin or temporary file beside it.
    EXPECT_EQ(names, std::vector<std::string>{"Bestellung-\xC3\xA9.json"});
}

}  // namespace
}  // namespace tarnwick::app
