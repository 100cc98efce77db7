#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "run_cli.h"

namespace {

using tarnwick::cli::testing::Outcome;
using tarnwick::cli::testing::pathOf;
using tarnwick::cli::testing::textOf;
using tarnwick::cli::testing::scratchFolder;
using tarnwick::cli::testing::slurp;

Outcome cli(const std::vector<std::string>& args, const std::string& input = "") {
    return tarnwick::cli::testing::runCli(args, input);
}

TEST(Cli, ValidateReportsModelsOrThePositionedError) {
    Outcome ok = cli({"validate"}, R"({"a": {"b": 1}})");
    EXPECT_EQ(ok.status, 0);
    EXPECT_EQ(ok.out, "Valid JSON \xE2\x80\x94 2 models detected.\n");

    Outcome bad = cli({"validate", "-"}, "{\n  \"a\": tru}");
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.out, "");
    EXPECT_EQ(bad.err, "line 2, column 12: invalid character '}' in literal true (expecting 'e')\n");

    Outcome json = cli({"validate", "--json"}, "{\"a\":1,}");
    EXPECT_EQ(json.status, 1);
    EXPECT_EQ(json.out,
              "{\"valid\":false,\"error\":\"line 1, column 8: invalid character '}' looking for beginning of object "
              "key string\",\"line\":1,\"column\":8}\n");

    Outcome plain = cli({"validate", "--json"}, "42");
    EXPECT_EQ(plain.out, "{\"valid\":false,\"error\":\"root JSON value must be an object or an array of objects\"}\n");
    EXPECT_EQ(cli({"validate", "--json"}, "[{}]").out,
              "{\"valid\":true,\"message\":\"Valid JSON \xE2\x80\x94 1 model detected.\"}\n");
}

TEST(Cli, ReadsFilesByteForByte) {
    namespace fs = std::filesystem;
    const fs::path file = scratchFolder() / "bom.json";
    std::ofstream(file, std::ios::binary) << "\xEF\xBB\xBF{}";
    Outcome r = cli({"validate", textOf(file)});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "line 1, column 2: invalid character '\xC3\xAF' looking for beginning of value\n");
    fs::remove(file);

    Outcome missing = cli({"validate", "/nonexistent/x.json"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("/nonexistent/x.json"), std::string::npos);
}

TEST(Cli, GenerateWritesOneOrAllLanguages) {
    Outcome ts = cli({"generate", "--lang", "typescript", "--root", "my order"}, R"({"id": 1})");
    EXPECT_EQ(ts.status, 0);
    EXPECT_EQ(ts.out, "export interface MyOrder {\n  id: number;\n}\n");

    Outcome all = cli({"generate"}, R"({"id": 1})");
    EXPECT_EQ(all.status, 0);
    for (const char* header : {"==> Root.cs <==\n", "\n==> Root.ts <==\n", "==> Root.kt <==", "==> Root.py <==",
                               "==> Root.go <=="}) {
        EXPECT_NE(all.out.find(header), std::string::npos) << header;
    }

    namespace fs = std::filesystem;
    // The folder is made when missing.
    const fs::path out = scratchFolder() / "generated" / "models";
    Outcome written = cli({"generate", "--out", textOf(out)}, R"([{"id": 1}])");
    EXPECT_EQ(written.status, 0) << written.err;
    for (const char* name : {"Root.cs", "Root.ts", "Root.kt", "Root.py", "Root.go"}) {
        EXPECT_TRUE(fs::exists(out / name)) << name;
    }
    EXPECT_EQ(slurp(out / "Root.ts"), "export interface Root {\n  id: number;\n}\n");
    fs::remove_all(out.parent_path());

    // A folder cannot be made under a plain file.
    const fs::path plain = scratchFolder() / "plain.txt";
    std::ofstream(plain, std::ios::binary) << "x";
    const std::string underFile = textOf(plain / "models");
    Outcome blocked = cli({"generate", "--out", underFile}, R"({"id": 1})");
    EXPECT_EQ(blocked.status, 1);
    EXPECT_NE(blocked.err.find(underFile), std::string::npos) << blocked.err;
    fs::remove(plain);

    Outcome json = cli({"generate", "--json", "--lang", "go"}, R"({"id": 1})");
    EXPECT_EQ(json.out,
              "{\"success\":true,\"files\":[{\"language\":\"go\",\"label\":\"Go\",\"code\":\"package models\\n\\ntype "
              "Root struct {\\n\\tId int64 `json:\\\"id\\\"`\\n}\\n\",\"fileName\":\"Root.go\",\"modelCount\":1}]}\n");
}

// Names outside ASCII reach the file system intact on every platform, and
// messages name them in UTF-8.
TEST(Cli, NonAsciiFileAndFolderNames) {
    namespace fs = std::filesystem;
    const std::string folderName = "Daten \xC3\xBC \xE6\x97\xA5\xE6\x9C\xAC";  // "Daten ü 日本"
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
    EXPECT_NE(gone.err.find(missing), std::string::npos) << gone.err;

    const fs::path out = folder / pathOf("Ausgabe-\xC3\xA4");
    Outcome written = cli({"generate", "--lang", "go", "--out", textOf(out), textOf(sample)});
    EXPECT_EQ(written.status, 0) << written.err;
    EXPECT_EQ(slurp(out / "Root.go"), "package models\n\ntype Root struct {\n\tId int64 `json:\"id\"`\n}\n");
    fs::remove_all(folder);
}

TEST(Cli, UsageErrorsExitTwo) {
    for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
             {}, {"frobnicate"}, {"validate", "--nope"}, {"validate", "a", "b"}, {"generate", "--lang"},
             {"generate", "--lang", "java"}, {"validate", "--lang", "go"}}) {
        Outcome r = cli(args);
        EXPECT_EQ(r.status, 2) << (args.empty() ? "" : args[0]);
        EXPECT_NE(r.err.find("usage: tarnwick-cli"), std::string::npos);
    }
    EXPECT_NE(cli({"generate", "--lang", "java"}).err.find("csharp, typescript, kotlin, python, go"), std::string::npos);
    EXPECT_EQ(cli({"--version"}).status, 0);
    EXPECT_EQ(cli({"--help"}).out.rfind("usage: tarnwick-cli", 0), 0u);
}

}  // namespace
