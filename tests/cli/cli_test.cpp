/*
 * Runs the command line tool with given arguments and standard input, then checks its exit status
 * and what it wrote to standard output and standard error. Status 0 is success, 1 a sample, file
 * or output that failed, and 2 a wrong command line, which also prints the usage. Tests that need
 * files write them below a scratch folder, pass their paths as UTF-8 text and remove them at the
 * end. Many expectations are exact texts, so a change of wording, spacing or model naming in the
 * tool shows up here.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "run_cli.h"

namespace {

using tarnwick::cli::testing::Outcome;
using tarnwick::cli::testing::pathOf;
using tarnwick::cli::testing::textOf;
using tarnwick::cli::testing::scratchFolder;
using tarnwick::cli::testing::slurp;

// Lets a test leave out the input and the output path. Only the test of failed writes passes a
// path for standard output.
Outcome cli(const std::vector<std::string>& args, const std::string& input = "", const std::string& stdoutPath = "") {
    return tarnwick::cli::testing::runCli(args, input, stdoutPath);
}

TEST(Cli, ValidateReportsModelsOrThePositionedError) {
    // The two models are the root and the object under "a".
    Outcome ok = cli({"validate"}, R"({"a": {"b": 1}})");
    EXPECT_EQ(ok.status, 0);
    EXPECT_EQ(ok.out, "Valid JSON \xE2\x80\x94 2 models detected.\n");

    // The dash names standard input, which is also what is read when no file is given.
    Outcome bad = cli({"validate", "-"}, "{\n  \"a\": tru}");
    EXPECT_EQ(bad.status, 1);
    // Without --json the error goes to standard error alone, so a script reading the output gets
    // nothing.
    EXPECT_EQ(bad.out, "");
    EXPECT_EQ(bad.err, "line 2, column 12: invalid character '}' in literal true (expecting 'e')\n");

    // With --json the failure becomes a record on standard output, but the exit status still tells
    // of it. Column 8 is the closing brace, counted from 1.
    Outcome json = cli({"validate", "--json"}, "{\"a\":1,}");
    EXPECT_EQ(json.status, 1);
    EXPECT_EQ(json.out,
              "{\"valid\":false,\"error\":\"line 1, column 8: invalid character '}' looking for beginning of object "
              "key string\",\"line\":1,\"column\":8}\n");

    // An error about the root value as a whole has no position, and then the line and column keys
    // are left out rather than written as zero.
    Outcome plain = cli({"validate", "--json"}, "42");
    EXPECT_EQ(plain.out, "{\"valid\":false,\"error\":\"root JSON value must be an object or an array of objects\"}\n");
    EXPECT_EQ(cli({"validate", "--json"}, "[{}]").out,
              "{\"valid\":true,\"message\":\"Valid JSON \xE2\x80\x94 1 model detected.\"}\n");
}

// A byte order mark in front of a file (or of standard input) is no part of
// the sample, read or mapped, alone or one of several: errors count from the
// character after it, as in the window's Load File. Text given as text keeps
// it, so the mark inside a sample still fails.
TEST(Cli, ReadsFilesWithoutALeadingByteOrderMark) {
    namespace fs = std::filesystem;
    const std::string mark = "\xEF\xBB\xBF";
    // A megabyte of spaces makes the file large, while its error stays near the start, at the
    // eighth character after the mark.
    const std::string largeTail = std::string(size_t(1) << 20, ' ') + "}";
    const fs::path valid = scratchFolder() / "bom.json", broken = scratchFolder() / "bom-broken.json",
                   large = scratchFolder() / "bom-large.json", inside = scratchFolder() / "bom-inside.json";
    // Each stream is a temporary that is closed at the end of its statement, so the content is on
    // disk before the tool runs.
    std::ofstream(valid, std::ios::binary) << mark << "{\"a\": 1}";
    std::ofstream(broken, std::ios::binary) << mark << "{\"a\":1,}";
    std::ofstream(large, std::ios::binary) << mark << "{\"a\":1,x" << largeTail;
    std::ofstream(inside, std::ios::binary) << "[" << mark << "{}]";
    const std::string brokenError = "line 1, column 8: invalid character '}' looking for beginning of object key string\n";
    struct Row {
        std::vector<std::string> args;
        std::string input;
        int status;
        std::string out, err;
    };
    // With one file the error stands alone; with two, the same error gets the file's path in
    // front. In the last row the message shows the mark's first byte, 0xEF, as the character with
    // that number, which is C3 AF in UTF-8.
    const std::vector<Row> rows = {
        {{"validate", textOf(valid)}, "", 0, "Valid JSON \xE2\x80\x94 1 model detected.\n", ""},
        {{"validate", textOf(broken)}, "", 1, "", brokenError},
        {{"validate"}, mark + "{\"a\":1,}", 1, "", brokenError},
        {{"validate", textOf(valid), textOf(broken)}, "", 1, "", textOf(broken) + ": " + brokenError},
        {{"validate", textOf(large)}, "", 1, "",
         "line 1, column 8: invalid character 'x' looking for beginning of object key string\n"},
        {{"generate", "--lang", "ts", textOf(valid)}, "", 0, "export interface Root {\n  a: number;\n}\n", ""},
        {{"validate", textOf(inside)}, "", 1, "",
         "line 1, column 3: invalid character '\xC3\xAF' looking for beginning of value\n"},
    };
    for (const Row& row : rows) {
        Outcome r = cli(row.args, row.input);
        // The last argument labels a failing row, which for most rows is the path of the sample.
        EXPECT_EQ(r.status, row.status) << row.args.back();
        EXPECT_EQ(r.out, row.out) << row.args.back();
        EXPECT_EQ(r.err, row.err) << row.args.back();
    }
    for (const fs::path& file : {valid, broken, large, inside}) fs::remove(file);
}

TEST(Cli, RefusesWhatIsNotTextAndNamesWhatIsMissing) {
    namespace fs = std::filesystem;
    // A file that is not text is refused as the window refuses it.
    const fs::path image = scratchFolder() / "photo.png";
    // The length is given because the text holds NUL bytes and would otherwise end at the first of
    // them. Eight bytes come before it, hence offset 8 in the message.
    std::ofstream(image, std::ios::binary) << std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    Outcome png = cli({"validate", textOf(image)});
    EXPECT_EQ(png.status, 1);
    EXPECT_EQ(png.err, "read " + textOf(image) + ": not a text file (a NUL byte at offset 8)\n");
    fs::remove(image);

    // The window's Load File words the same failure the same way.
    Outcome missing = cli({"validate", "/nonexistent/x.json"});
    // The command line itself is well formed, so a file that cannot be opened gives 1 and not the
    // 2 of a usage error.
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "open /nonexistent/x.json: no such file or directory\n");
}

// Large files are mapped rather than read. This one ends exactly on a page
// boundary, and its last byte is the error, so reading one byte too far would
// fault instead of reporting it.
TEST(Cli, ReadsLargeFilesThatEndOnAPageBoundary) {
    namespace fs = std::filesystem;
    const fs::path file = scratchFolder() / "large.json";
    // Four megabytes is a multiple of the usual page sizes of 4, 16 and 64 KB, so no zero-filled
    // rest of a page follows the last byte.
    const size_t size = size_t(4) << 20;
    const std::string head = "[{\"a\": 1}";
    // The head, the spaces and the one last character add up to exactly the chosen size; the 1
    // taken off is for that character.
    std::string sample = head + std::string(size - head.size() - 1, ' ') + "x";
    std::ofstream(file, std::ios::binary) << sample;

    Outcome bad = cli({"validate", textOf(file)});
    EXPECT_EQ(bad.status, 1);
    // The whole sample is one line, so the column of its last byte equals the file size, 4194304.
    EXPECT_EQ(bad.err, "line 1, column " + std::to_string(size) + ": invalid character 'x' after array element\n");

    // Same size, but now the last byte closes the array. The sample is valid only if that byte is
    // read, so stopping one byte early would fail here.
    sample.back() = ']';
    std::ofstream(file, std::ios::binary | std::ios::trunc) << sample;
    Outcome whole = cli({"validate", textOf(file)});
    EXPECT_EQ(whole.status, 0) << whole.err;
    EXPECT_EQ(whole.out, "Valid JSON \xE2\x80\x94 1 model detected.\n");
    fs::remove(file);
}

TEST(Cli, GenerateWritesOneOrAllLanguages) {
    // The root name is turned into a type name: "my order" becomes MyOrder.
    Outcome ts = cli({"generate", "--lang", "typescript", "--root", "my order"}, R"({"id": 1})");
    EXPECT_EQ(ts.status, 0);
    EXPECT_EQ(ts.out, "export interface MyOrder {\n  id: number;\n}\n");

    Outcome all = cli({"generate"}, R"({"id": 1})");
    EXPECT_EQ(all.status, 0);
    // Without --lang every language is written, each under a line with its file name. The line
    // breaks around the first two pin where such a line starts and ends.
    for (const char* header : {"==> Root.cs <==\n", "\n==> Root.ts <==\n", "==> Root.kt <==", "==> Root.py <==",
                               "==> Root.go <=="}) {
        EXPECT_NE(all.out.find(header), std::string::npos) << header;
    }

    namespace fs = std::filesystem;
    // The folder is made when missing.
    const fs::path out = scratchFolder() / "generated" / "models";
    // Two folder levels are missing, so the tool has to make both.
    Outcome written = cli({"generate", "--out", textOf(out)}, R"([{"id": 1}])");
    EXPECT_EQ(written.status, 0) << written.err;
    for (const char* name : {"Root.cs", "Root.ts", "Root.kt", "Root.py", "Root.go"}) {
        EXPECT_TRUE(fs::exists(out / name)) << name;
    }
    // Written to a folder, a file holds the code alone, without the name line used on standard
    // output.
    EXPECT_EQ(slurp(out / "Root.ts"), "export interface Root {\n  id: number;\n}\n");
    // Removes the upper of the two folders that were made, and the lower one with it.
    fs::remove_all(out.parent_path());

    // A folder cannot be made under a plain file.
    const fs::path plain = scratchFolder() / "plain.txt";
    std::ofstream(plain, std::ios::binary) << "x";
    const std::string underFile = textOf(plain / "models");
    Outcome blocked = cli({"generate", "--out", underFile}, R"({"id": 1})");
    EXPECT_EQ(blocked.status, 1);
    // Only the path is looked for, since the system's wording of the cause may differ between
    // platforms.
    EXPECT_NE(blocked.err.find(underFile), std::string::npos) << blocked.err;
    fs::remove(plain);

    Outcome json = cli({"generate", "--json", "--lang", "go"}, R"({"id": 1})");
    // The code sits in the record as a JSON string, so its line breaks, tabs and quotes are
    // escaped once for JSON and once more for this literal.
    EXPECT_EQ(json.out,
              "{\"success\":true,\"files\":[{\"language\":\"go\",\"label\":\"Go\",\"code\":\"package models\\n\\ntype "
              "Root struct {\\n\\tId int64 `json:\\\"id\\\"`\\n}\\n\",\"fileName\":\"Root.go\",\"modelCount\":1}]}\n");
}

// A lock file in small: eight packages keyed by path, one with dependencies
// where the others have an empty list, and a repeated shape.
std::string lockFile() {
    // Of these two only the second has a dependency. The first becomes the type NodeModulesAb, the
    // shape the packages added below repeat.
    std::string packages = R"("node_modules/a-b": {"version": "1", "requires": []},)"
                           R"("node_modules/c": {"version": "2", "requires": [{"name": "a-b"}]})";
    // The letters d to i give six packages, which with the two above makes eight.
    for (char p = 'd'; p <= 'i'; ++p) {
        packages += std::string(R"(,"node_modules/)") + p + R"(": {"version": "3", "requires": []})";
    }
    return R"({"name": "app", "author": {"name": "a", "url": "u"}, "maintainer": {"name": "b", "url": "v"},)"
           R"( "packages": {)" + packages + "}}";
}

TEST(Cli, InferenceOptionsEachAndAllAtOnce) {
    // One set of flags with what it must and must not produce. The count is checked through
    // validate, the lines through generate, so both commands have to read the flags alike.
    struct Case {
        std::vector<std::string> flags;
        std::string count;                // what validate says with the same flags
        std::vector<std::string> lines;   // in the TypeScript code
        std::vector<std::string> absent;  // not in it
    };
    // With no flags the 13 are the root, author, maintainer, packages, eight package types and the
    // dependency. --maps folds the nine around the packages into one Package, and the dependency
    // is lost because an empty list makes the element any: 4. Adding --empty-arrays-unknown lets
    // the one filled list decide, so Require returns: 5. --smart also merges the maintainer into
    // Author: 4 again. --merge-identical keeps root, Author, Packages, two package types and
    // Require: 6.
    const Case cases[] = {
        {{}, "13 models", {"  requires: any[];", "  packages: Packages;", "  maintainer: Maintainer;"}, {"Record"}},
        {{"--maps"}, "4 models", {"  packages: Record<string, Package>;", "  requires: any[];"}, {"NodeModules"}},
        {{"--empty-arrays-unknown"}, "13 models", {"  requires: Require[];"}, {}},
        {{"--merge-identical"}, "6 models", {"  \"node_modules/i\": NodeModulesAb;", "  maintainer: Author;"},
         {"interface Maintainer", "interface NodeModulesD"}},
        {{"--merge-similar"}, "6 models", {"  maintainer: Author;"}, {"interface Maintainer", "interface NodeModulesD"}},
        {{"--maps", "--empty-arrays-unknown"}, "5 models", {"  requires: Require[];", "  packages: Record<string, Package>;"}, {}},
        {{"--smart"}, "4 models",
         {"  requires: Require[];", "  packages: Record<string, Package>;", "  maintainer: Author;"},
         {"interface Maintainer"}},
    };
    const std::string lock = lockFile();
    for (const Case& c : cases) {
        const std::string what = c.flags.empty() ? "no flags" : c.flags.front() + " ...";
        std::vector<std::string> args = {"generate", "--lang", "typescript"};
        args.insert(args.end(), c.flags.begin(), c.flags.end());
        Outcome r = cli(args, lock);
        EXPECT_EQ(r.status, 0) << r.err;
        // The added line break makes the match reach the end of the line, so a trailing comment or
        // a longer type would not pass.
        for (const std::string& line : c.lines) EXPECT_NE(r.out.find(line + "\n"), std::string::npos) << what << ": " << line;
        for (const std::string& text : c.absent) EXPECT_EQ(r.out.find(text), std::string::npos) << what << ": " << text;
        std::vector<std::string> validate = {"validate"};
        validate.insert(validate.end(), c.flags.begin(), c.flags.end());
        // The count must agree with the models the same flags generate, as validate runs the same
        // inference.
        EXPECT_EQ(cli(validate, lock).out, "Valid JSON \u2014 " + c.count + " detected.\n") << what;
    }
    // --unions keeps a clash's kinds; --smart leaves it out.
    const std::string clash = R"([{"id": 1, "owner": "a"}, {"id": [2], "owner": {"login": "b"}}])";
    // Each key clashes across the two objects: "id" is a number and then a list, "owner" a string
    // and then an object. Without a flag both fall to any.
    Outcome plain = cli({"generate", "--lang", "ts"}, clash);
    EXPECT_NE(plain.out.find("  id: any;\n  owner: any;\n"), std::string::npos) << plain.out;
    Outcome unions = cli({"generate", "--lang", "ts", "--unions"}, clash);
    // The kept kinds include the object, so Owner is declared as a type of its own; with the root
    // that makes the two models validate counts below.
    EXPECT_NE(unions.out.find("  id: number | number[];\n  owner: string | Owner;\n"), std::string::npos) << unions.out;
    // (--smart's unknown type only renames the any and says why.)
    EXPECT_EQ(cli({"generate", "--lang", "ts", "--smart"}, clash).out,
              "export interface Root {\n  id: unknown; // number or array\n  owner: unknown; // string or object\n}\n");
    EXPECT_EQ(cli({"validate", "--unions"}, clash).out, "Valid JSON \u2014 2 models detected.\n");

    // --enums is none of --smart's: its guard reads the sample, and a
    // Literal is closed to a loader that checks values.
    std::string states = "[";
    // Nine objects alternate between two values, five "closed" and four "open", so the values
    // repeat often enough to be taken for an enumeration. The comma goes in front of every object
    // but the first.
    for (int i = 0; i < 9; ++i) states += std::string(i ? "," : "") + R"({"state": ")" + (i % 2 ? "open" : "closed") + "\"}";
    states += "]";
    for (auto [flag, count, line] : {std::tuple{"--enums", "2 models", "  state: State;"},
                                     std::tuple{"--smart", "1 model", "  state: string;"}}) {
        Outcome r = cli({"generate", "--lang", "typescript", flag}, states);
        EXPECT_NE(r.out.find(std::string(line) + "\n"), std::string::npos) << flag << ": " << r.out;
        // The enumeration counts as a model of its own, hence 2 with --enums and 1 when the key
        // stays a string.
        EXPECT_EQ(cli({"validate", flag}, states).out, "Valid JSON \u2014 " + std::string(count) + " detected.\n");
    }
    // The record the flags make, through --json: the same models as the page's keys give.
    Outcome json = cli({"generate", "--json", "--lang", "go", "--smart"}, R"([{"tags": []}, {"tags": [{"n": 1}]}])");
    // The empty list in the first object takes its element type from the second. The code is
    // searched inside the JSON record, so the backslashes before the quotes belong to the text
    // looked for.
    EXPECT_NE(json.out.find("Tags []Tag `json:\\\"tags\\\"`"), std::string::npos) << json.out;
}

// The C# and Kotlin writing flags; --smart, which is about inference, turns
// neither on.
TEST(Cli, RequiredMembersAndNamespaces) {
    // One plain value and one that is null, so a required member and an optional one can both
    // occur.
    const std::string sample = R"({"id": 1, "note": null})";
    const std::string csharpClass = "public class Root\n{\n    [JsonPropertyName(\"id\")]\n"
                                    "    public required long Id { get; set; }\n";
    Outcome both = cli({"generate", "--lang", "cs", "--csharp-required", "--namespace", "Acme.Models"}, sample);
    EXPECT_EQ(both.status, 0) << both.err;
    // The namespace line has to stand between blank lines, directly before the class.
    EXPECT_NE(both.out.find("\n\nnamespace Acme.Models;\n\n" + csharpClass), std::string::npos) << both.out;
    Outcome kotlin = cli({"generate", "--lang", "kt", "--namespace", "com.acme.in"}, sample);
    // A part of the name that is a Kotlin keyword, such as in, is put in backticks. Searching
    // backwards from position 0 matches only at the very start, so the package line must come
    // first.
    EXPECT_EQ(kotlin.out.rfind("package com.acme.`in`\n\ndata class Root(\n", 0), 0u) << kotlin.out;

    Outcome smart = cli({"generate", "--lang", "cs", "--smart"}, sample);
    EXPECT_EQ(smart.status, 0);
    // Neither word occurs in the sample's keys, so finding one could only mean that the flag's
    // effect had been turned on.
    EXPECT_EQ(smart.out.find("required"), std::string::npos) << smart.out;
    EXPECT_EQ(smart.out.find("namespace"), std::string::npos) << smart.out;

    // An empty name asks for none.
    EXPECT_EQ(cli({"generate", "--lang", "kt", "--namespace", ""}, sample).out, cli({"generate", "--lang", "kt"}, sample).out);

    // The names fail for a leading digit, an empty part, a space, and a first part that is refused
    // although it is well formed. No --lang is given, so the name is checked for all languages at
    // once.
    for (const char* name : {"1x", "Acme..Models", "Acme Models", "kotlin.x"}) {
        Outcome r = cli({"generate", "--namespace", name}, sample);
        EXPECT_EQ(r.status, 2) << name;
        EXPECT_EQ(r.err.rfind(std::string("tarnwick-cli: invalid namespace: \"") + name + "\" (", 0), 0u) << r.err;
        EXPECT_NE(r.err.find("usage: tarnwick-cli"), std::string::npos);
        // The name is refused before any code is written, so no partial output is left for a
        // script to pick up.
        EXPECT_EQ(r.out, "");
    }
}

// --dates types dates, --unknown writes unknown with its cause; --smart
// turns on --unknown but not --dates, whose next sample may hold "".
TEST(Cli, DatesAndUnknown) {
    // A full date and time, a date alone and a key that is only ever null: one key for each effect
    // the flags have.
    const std::string sample = R"({"at": "2024-01-15T10:00:00Z", "on": "2024-01-15", "note": null})";
    struct Case {
        std::vector<std::string> flags;
        std::vector<std::string> lines;  // in the TypeScript and C# code
    };
    // TypeScript keeps string for dates and says the format in a comment, while C# changes the
    // type. The --dates row still expects any for the null key, and the --smart row still expects
    // a plain string, which shows that the two flags are independent.
    const Case cases[] = {
        {{}, {"  at: string;", "  note?: any;", "    public string At { get; set; }", "    public object? Note { get; set; }"}},
        {{"--dates"},
         {"  /** ISO 8601 date-time */\n  at: string;", "  /** ISO 8601 date */\n  on: string;",
          "    public DateTimeOffset At { get; set; }", "    public DateOnly On { get; set; }", "  note?: any;"}},
        {{"--unknown"},
         {"  at: string;", "  note?: unknown; // only null in the sample",
          "    public object? Note { get; set; } // only null in the sample"}},
        {{"--smart"}, {"  at: string;", "  note?: unknown; // only null in the sample"}},
    };
    for (const Case& c : cases) {
        // All languages come out in one text, so one run serves both sets of lines. Two spaces of
        // indent mark the TypeScript lines, four the C# ones.
        std::vector<std::string> args = {"generate", "--lang", "all"};
        args.insert(args.end(), c.flags.begin(), c.flags.end());
        Outcome r = cli(args, sample);
        EXPECT_EQ(r.status, 0) << r.err;
        for (const std::string& line : c.lines) {
            EXPECT_NE(r.out.find(line + "\n"), std::string::npos) << (c.flags.empty() ? "" : c.flags[0]) << ": " << line;
        }
    }
    EXPECT_EQ(cli({"validate", "--dates"}, sample).status, 0);
    Outcome r = cli({"validate", "--unknown"}, sample);
    // validate takes --dates but knows no --unknown, and an unknown option is a usage error, not a
    // failed sample.
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("unknown option: --unknown"), std::string::npos) << r.err;
}

// A catalogue keyed by id: with --maps the root is the map itself, one model
// more than its entries, under the root's name.
TEST(Cli, AMapRootIsDeclaredUnderTheRootName) {
    // The keys are ids, not field names, and the entries differ only in "closed_at", null in one
    // and a string in the other. Merged, that gives an optional string or null.
    const std::string catalogue = R"({"1001": {"name": "a", "closed_at": null}, "1002": {"name": "b", "closed_at": "x"}})";
    Outcome maps = cli({"generate", "--lang", "ts", "--maps", "--root", "catalogue"}, catalogue);
    EXPECT_EQ(maps.status, 0) << maps.err;
    EXPECT_EQ(maps.out, "export interface Entry {\n  name: string;\n  closed_at?: string | null;\n}\n\n"
                        "export type Catalogue = Record<string, Entry>;\n");
    // With --maps the two are Entry and the map itself. Without it the root and one type for each
    // of the two ids make three.
    EXPECT_EQ(cli({"validate", "--maps"}, catalogue).out, "Valid JSON \u2014 2 models detected.\n");
    EXPECT_EQ(cli({"validate"}, catalogue).out, "Valid JSON \u2014 3 models detected.\n");
}

#ifndef _WIN32
// Output that cannot be written is a failure, whatever the command; /dev/full
// refuses every write with "No space left on device".
TEST(Cli, AFailedWriteToStandardOutputExitsOneWithOneLine) {
    // Covers the commands that print models, records or plain text; the last two have no use for
    // the sample but must notice the failure too.
    const std::vector<std::vector<std::string>> commands = {
        {"generate"}, {"generate", "--json"}, {"generate", "--lang", "go"}, {"validate"}, {"validate", "--json"},
        {"--version"}, {"--help"}};
    for (const auto& args : commands) {
        Outcome r = cli(args, R"({"id": 1})", "/dev/full");
        EXPECT_EQ(r.status, 1) << args[0] << " " << args.back();
        // A short output may sit in a buffer and be refused only when it is flushed, so the
        // failure has to be caught there as well. The message must also appear once, not for each
        // write.
        EXPECT_EQ(r.err, "write standard output: No space left on device\n") << args[0] << " " << args.back();
    }
    // A refused sample keeps its own message; it writes nothing to the output.
    Outcome refused = cli({"validate"}, "[1]", "/dev/full");
    // The status is the same 1 as above, so the message is what tells a refused sample from a
    // failed write.
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "root JSON array must contain objects to generate models from\n");
}
#endif

// Names outside ASCII reach the file system intact on every platform, and
// messages name them in UTF-8.
TEST(Cli, NonAsciiFileAndFolderNames) {
    namespace fs = std::filesystem;
    const std::string folderName = "Daten \xC3\xBC \xE6\x97\xA5\xE6\x9C\xAC";  // "Daten ü 日本"
    // The name goes through pathOf because on Windows a path built from a plain string is read in
    // the system's code page, not as UTF-8.
    const fs::path folder = scratchFolder() / pathOf(folderName);
    fs::create_directories(folder);
    const fs::path sample = folder / pathOf("Bestellung-\xC3\xA9.json");
    std::ofstream(sample, std::ios::binary) << R"({"id": 1})";

    Outcome valid = cli({"validate", textOf(sample)});
    EXPECT_EQ(valid.status, 0) << valid.err;
    EXPECT_EQ(valid.out, "Valid JSON \xE2\x80\x94 1 model detected.\n");

    const std::string missing = textOf(folder / pathOf("fehlt-\xC3\xB6.json"));
    Outcome gone = cli({"validate", missing});
    EXPECT_EQ(gone.status, 1);
    // Checks only that the path comes back unchanged in the message, byte for byte as it was
    // passed.
    EXPECT_NE(gone.err.find(missing), std::string::npos) << gone.err;

    const fs::path out = folder / pathOf("Ausgabe-\xC3\xA4");
    // Both the sample and the folder to be made have such names, so reading, making a folder and
    // writing are all covered in one run.
    Outcome written = cli({"generate", "--lang", "go", "--out", textOf(out), textOf(sample)});
    EXPECT_EQ(written.status, 0) << written.err;
    EXPECT_EQ(slurp(out / "Root.go"), "package models\n\ntype Root struct {\n\tId int64 `json:\"id\"`\n}\n");
    fs::remove_all(folder);
}

// Several files, and JSON Lines, give the model of one array of all their
// objects; a failure names the file, with the line and column within it.
TEST(Cli, SeveralFilesAndJsonLinesMergeIntoOneModel) {
    namespace fs = std::filesystem;
    const fs::path folder = scratchFolder() / "samples";
    fs::create_directories(folder);
    // Writes a sample and returns its path as text, ready to be used as an argument. The stream is
    // closed by then, so the tool sees the whole content.
    const auto write = [&](const char* name, const std::string& content) {
        std::ofstream(folder / name, std::ios::binary) << content;
        return textOf(folder / name);
    };
    const std::string a = write("a.json", R"([{"id": 1, "tags": []}, {"id": 2}])");
    const std::string b = write("b.json", R"({"id": 2.5, "name": "x"})");
    // Holds the awkward cases of the format: a line ending in CR LF, an empty line, a line of
    // spaces, and a last line without a line break.
    const std::string lines = write("data.jsonl", "{\"id\": 1, \"tags\": []}\r\n\r\n{\"id\": 2}\n  \n{\"id\": 2.5, \"name\": \"x\"}");
    // The same three objects as one array. Their ids are 1, 2 and 2.5, and "tags" and "name" are
    // each missing somewhere, so dropping a file or a line would change the types or what is
    // optional.
    const std::string joined = R"([{"id": 1, "tags": []}, {"id": 2}, {"id": 2.5, "name": "x"}])";
    const Outcome want = cli({"generate", "--root", "Item"}, joined);
    // Stops here on failure, because the comparisons below would mean nothing against the output
    // of a failed run.
    ASSERT_EQ(want.status, 0) << want.err;
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"generate", "--root", "Item", a, b}, {"generate", "--lines", "--root", "Item", lines}}) {
        Outcome got = cli(args);
        EXPECT_EQ(got.status, 0) << args[1] << ": " << got.err;
        EXPECT_EQ(got.out, want.out) << args[1];
    }
    // Standard input is one of the files, and with --lines it is JSON Lines too.
    EXPECT_EQ(cli({"generate", "--root", "Item", a, "-"}, R"({"id": 2.5, "name": "x"})").out, want.out);
    EXPECT_EQ(cli({"generate", "--root", "Item", "--lines"}, slurp(folder / "data.jsonl")).out, want.out);
    EXPECT_EQ(cli({"validate", a, b}).out, "Valid JSON \xE2\x80\x94 1 model detected.\n");

    const std::string bad = write("bad.json", "{\n  \"id\": tru}");
    Outcome second = cli({"validate", a, bad});
    EXPECT_EQ(second.status, 1);
    // With more than one file the path comes first, and the line is counted within bad.json alone,
    // as if a.json were not there.
    EXPECT_EQ(second.err, bad + ": line 2, column 13: invalid character '}' in literal true (expecting 'e')\n");
    Outcome json = cli({"generate", "--json", a, bad});
    EXPECT_EQ(json.status, 1);
    EXPECT_NE(json.out.find(",\"line\":2,\"column\":13}"), std::string::npos) << json.out;
    const std::string badLines = write("bad.jsonl", "{\"id\": 1}\n\n[1]\n{\"id\" 2}\n");
    Outcome line = cli({"validate", "--lines", badLines});
    EXPECT_EQ(line.status, 1);
    // This error is about the line's value as a whole, so it gives a line and no column.
    EXPECT_EQ(line.err, badLines + ": line 3: root JSON array must contain objects to generate models from\n");
    Outcome fromInput = cli({"validate", "--lines"}, "{}\n{\"id\" 2}\n");
    // Input without a file name is called "standard input" here. Column 7 is the 2, where a colon
    // should follow the key.
    EXPECT_EQ(fromInput.err, "standard input: line 2, column 7: invalid character '2' after object key\n");
    Outcome missing = cli({"validate", a, "/nonexistent/x.json"});
    EXPECT_EQ(missing.status, 1);
    // The message already holds the path, so it is not put in front a second time.
    EXPECT_EQ(missing.err, "open /nonexistent/x.json: no such file or directory\n");
    fs::remove_all(folder);
}

TEST(Cli, UsageErrorsExitTwo) {
    // No command, an unknown one, an unknown option, standard input named twice, a missing value,
    // an unknown language, and options given to validate that belong to generate. The file "a"
    // need not exist: its row expects 2, not the 1 of a file that cannot be opened.
    for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
             {}, {"frobnicate"}, {"validate", "--nope"}, {"validate", "-", "a", "-"}, {"generate", "--lang"},
             {"generate", "--lang", "java"}, {"validate", "--lang", "go"}, {"generate", "--namespace"},
             {"validate", "--namespace", "Acme"}, {"validate", "--csharp-required"}}) {
        Outcome r = cli(args);
        EXPECT_EQ(r.status, 2) << (args.empty() ? "" : args[0]);
        EXPECT_NE(r.err.find("usage: tarnwick-cli"), std::string::npos);
    }
    // The message lists the names that would have been accepted, so the user need not look them
    // up.
    EXPECT_NE(cli({"generate", "--lang", "java"}).err.find("csharp, typescript, kotlin, python, go"), std::string::npos);
    // Short names and labels in any case name a language too.
    for (const char* name : {"ts", "TypeScript", "TS"}) {
        // The short name, the label and an upper-case form must all lead to the same language and
        // the same code.
        Outcome r = cli({"generate", "--lang", name}, R"({"id": 1})");
        EXPECT_EQ(r.status, 0) << name << ": " << r.err;
        EXPECT_EQ(r.out, "export interface Root {\n  id: number;\n}\n") << name;
    }
    EXPECT_EQ(cli({"generate", "--lang", "ALL"}, R"({"id": 1})").status, 0);
    EXPECT_EQ(cli({"--version"}).status, 0);
    // Help that was asked for goes to standard output; after a usage error the same text goes to
    // standard error.
    EXPECT_EQ(cli({"--help"}).out.rfind("usage: tarnwick-cli", 0), 0u);
}

}  // namespace
