/*
 * Checks the shell's plain functions without opening a window: page files served by path, request
 * addresses reduced to paths, dialog filters and default extensions, and the runtime version
 * check. Most tests are tables of inputs with the exact answer expected.
 */
#include <gtest/gtest.h>

#include "shell/file_filters.h"
#include "shell/page_assets.h"
#include "shell/runtime_requirement.h"

namespace tarnwick::shell {
namespace {

// The stored names have a frontend/dist prefix that requests leave out, so
// "/assets/style-11223344.css" must find "frontend/dist/assets/style-11223344.css".
const Asset kPage[] = {
    {"frontend/dist/index.html", "text/html; charset=utf-8", "<html>"},
    {"frontend/dist/assets/app-0a1b2c3d.js", "text/javascript", "js"},
    {"frontend/dist/assets/style-11223344.css", "text/css", "css"},
};

// The path with ".." would lead to a real asset if it were resolved, and must get a 404 instead.
// The empty path does too, which matters because RequestPathOf gives an empty path for a foreign
// address.
TEST(PageResponse, ServesThePageFilesAndAnswers404ForTheRest) {
    PageAssets assets(kPage);
    struct Case {
        std::string path;
        int status;
        std::string_view mime, body;
    };
    const std::vector<Case> cases = {
        {"/", 200, "text/html; charset=utf-8", "<html>"},
        {"/index.html", 200, "text/html; charset=utf-8", "<html>"},
        {"/assets/app-0a1b2c3d.js", 200, "text/javascript", "js"},
        {"/assets/style-11223344.css", 200, "text/css", "css"},
        {"/assets/missing.js", 404, "text/plain; charset=utf-8", "not found\n"},
        {"/../frontend/dist/index.html", 404, "text/plain; charset=utf-8", "not found\n"},
        {"", 404, "text/plain; charset=utf-8", "not found\n"},
    };
    for (const Case& c : cases) {
        PageResponse r = RespondTo(assets, c.path);
        EXPECT_EQ(r.Status, c.status) << c.path;
        EXPECT_EQ(r.MimeType, c.mime) << c.path;
        EXPECT_EQ(r.Body, c.body) << c.path;
        EXPECT_EQ(r.Reason, c.status == 200 ? "OK" : "Not Found") << c.path;
    }
}

// Starting with the origin is not enough, since tarnwick.localhost.example.com does so too; the
// origin must be followed by a slash, a query or the end. The query and fragment are cut off, and
// an address without a path counts as "/".
TEST(RequestPath, IsWhatFollowsTheOwnOriginOnly) {
    const std::string_view origin = "https://tarnwick.localhost";
    EXPECT_EQ(RequestPathOf("https://tarnwick.localhost/", origin), "/");
    EXPECT_EQ(RequestPathOf("https://tarnwick.localhost", origin), "/");
    EXPECT_EQ(RequestPathOf("https://tarnwick.localhost/assets/a.js?v=1#x", origin), "/assets/a.js");
    EXPECT_EQ(RequestPathOf("https://tarnwick.localhost?x", origin), "/");
    EXPECT_EQ(RequestPathOf("https://tarnwick.localhost.example.com/", origin), "");
    EXPECT_EQ(RequestPathOf("https://example.com/", origin), "");
    EXPECT_EQ(RequestPathOf("http://tarnwick.localhost/", origin), "");
}

TEST(FileFilters, SplitsPatternsInOrder) {
    EXPECT_EQ(FilterPatterns({"JSON Files (*.json)", "*.json"}), std::vector<std::string>{"*.json"});
    // Spaces around a pattern are trimmed and the empty pieces between semicolons are dropped,
    // leaving two patterns.
    EXPECT_EQ(FilterPatterns({"Data", " *.json ;*.txt;; "}), (std::vector<std::string>{"*.json", "*.txt"}));
    EXPECT_TRUE(FilterPatterns({"None", ""}).empty());
    EXPECT_TRUE(MatchesEveryFile("*.*"));
    EXPECT_TRUE(MatchesEveryFile("*"));
    EXPECT_FALSE(MatchesEveryFile("*.json"));
}

// A name typed without an extension in a save dialog.
TEST(FileFilters, CompleteATypedNameWithTheSelectedTypesExtension) {
    const FileFilter csharp{"C# Files (*.cs)", "*.cs"};
    const FileFilter every{"All Files (*.*)", "*.*"};
    const FileFilter two{"Scripts", "*.ts;*.js"};
    const std::vector<std::tuple<std::string, const FileFilter*, std::string, std::string>> cases = {
        {"/home/u/Order", &csharp, "cs", "/home/u/Order.cs"},
        {"/home/u/Order", &every, "cs", "/home/u/Order.cs"},     // every file: the default
        {"/home/u/Order", nullptr, "go", "/home/u/Order.go"},
        {"/home/u/Order", &two, "ts", "/home/u/Order.ts"},       // no single extension: the default
        {"/home/u/Order", &every, "", "/home/u/Order"},          // nothing to add
        {"/home/u/Order.txt", &csharp, "cs", "/home/u/Order.txt"},
        {"/home/u/.env", &csharp, "cs", "/home/u/.env"},
        {"/home/u.v2/Order", &csharp, "cs", "/home/u.v2/Order.cs"},  // a dot in a folder does not count
        {"C:\\Users\\u.v2\\Order", &csharp, "cs", "C:\\Users\\u.v2\\Order.cs"},
    };
    // The fallback is given without its dot. A name that already contains a dot is left alone, and
    // for that purpose the leading dot of ".env" counts.
    for (const auto& [path, selected, fallback, expected] : cases) {
        EXPECT_EQ(WithDefaultExtension(path, selected, fallback), expected) << path;
    }
}

TEST(RuntimeRequirement, ComparesVersionsNumberByNumber) {
    const std::vector<std::tuple<std::string, std::string, bool>> cases = {
        {"94.0.992.31", "94.0.992.31", true},   {"120.0.2210.91", "94.0.992.31", true},
        {"94.0.992.30", "94.0.992.31", false},  {"94.0.1000.0", "94.0.992.31", true},
        {"94", "94.0.992.31", false},           {"95", "94.0.992.31", true},
        {"", "94.0.992.31", false},             {"0.0.0.0", "94.0.992.31", false},
        {"94.0.x.31", "94.0.992.31", false},    {"94.0.992.31.", "94.0.992.31", false},
    };
    for (const auto& [installed, minimum, enough] : cases) {
        EXPECT_EQ(RuntimeVersionAtLeast(installed, minimum), enough) << installed;
    }
}

TEST(RuntimeRequirement, PromptEndsWithTheMinimumVersion) {
    RuntimeMessages messages = DefaultRuntimeMessages();
    // The version is appended directly to this text, so the text has to bring its own trailing
    // space. The caption is left at its default to show that changing one message does not disturb
    // the other.
    messages.DownloadPrompt = "Needs the runtime. Minimum version required: ";
    RuntimePrompt prompt = RuntimeDownloadPrompt(messages);
    EXPECT_EQ(prompt.Caption, "Missing Requirements");
    EXPECT_EQ(prompt.Text, "Needs the runtime. Minimum version required: 94.0.992.31");
}

}  // namespace
}  // namespace tarnwick::shell
