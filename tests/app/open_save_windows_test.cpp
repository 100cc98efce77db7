// Saving as Windows has it: read-only and hidden attributes, files held open
// by another program, and backslash paths.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/files.h"
#include "common/wide_text.h"
#include "file_operations.h"

namespace tarnwick::app {
namespace {

using testing::FileOperations;
using testing::inJson;
using testing::TempFolder;

DWORD attributesOf(const std::string& path) { return GetFileAttributesW(Widen(path).c_str()); }

TEST(LastPathElement, TakesBackslashesAsSeparators) {
    EXPECT_EQ(lastPathElement("C:\\Users\\u\\orders.json"), "orders.json");
    EXPECT_EQ(lastPathElement("C:\\Users\\u/mixed.json"), "mixed.json");
    EXPECT_EQ(lastPathElement("\\\\server\\share\\dir\\"), "dir");
}

TEST(FolderOfPath, TakesBackslashesAsSeparatorsAndKeepsADrivesRoot) {
    EXPECT_EQ(folderOfPath("C:\\Users\\u\\orders.json"), "C:\\Users\\u");
    EXPECT_EQ(folderOfPath("C:\\orders.json"), "C:\\");
    EXPECT_EQ(folderOfPath("\\\\server\\share\\orders.json"), "\\\\server\\share");
}

// A save that cannot go ahead fails naming the path and the cause, and
// leaves the folder as it was: the old file with its old content, and no
// temporary file left over.
TEST_F(FileOperations, ASaveThatCannotGoAheadKeepsTheFolderAsItWas) {
    const std::string old = folder.file("Order.cs");
    HANDLE held = INVALID_HANDLE_VALUE;
    const struct {
        const char* name;
        std::function<std::string()> obstruct;  // answers the path to save to
        const char* cause;                      // nullptr: the system's own wording
    } cases[] = {
        {"under a plain file", [&] { return old + "\\child.cs"; }, nullptr},
        {"onto a read-only file",
         [&] {
             EXPECT_TRUE(SetFileAttributesW(Widen(old).c_str(), FILE_ATTRIBUTE_READONLY));
             return old;
         },
         "permission denied"},
        {"onto a file another program holds open without sharing it for writing",
         [&] {
             held = CreateFileW(Widen(old).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
             EXPECT_NE(held, INVALID_HANDLE_VALUE);
             return old;
         },
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        folder.write("Order.cs", "old content");
        const std::string target = c.obstruct();
        const std::string json = save(target, "Order.cs", "new content");
        if (held != INVALID_HANDLE_VALUE) CloseHandle(std::exchange(held, INVALID_HANDLE_VALUE));
        SetFileAttributesW(Widen(old).c_str(), FILE_ATTRIBUTE_NORMAL);
        const std::string failed = R"({"cancelled":false,"error":"write )" + inJson(target) + ": ";
        if (c.cause != nullptr) {
            EXPECT_EQ(json, failed + c.cause + "\"}");
        } else {
            EXPECT_EQ(json.rfind(failed, 0), 0u) << json;
        }
        EXPECT_EQ(TempFolder::read(old), "old content");
        EXPECT_EQ(folder.names(), std::vector<std::string>{"Order.cs"});
    }
}

// What the user set on the old file, like its hidden attribute, stays.
TEST_F(FileOperations, SaveKeepsTheReplacedFilesAttributes) {
    folder.write("Order.kt", std::string(5000, 'x'));
    std::string target = folder.file("Order.kt");
    ASSERT_TRUE(SetFileAttributesW(Widen(target).c_str(), FILE_ATTRIBUTE_HIDDEN));
    EXPECT_EQ(save(target, "Order.kt", "data class Order()\n"),
              R"({"cancelled":false,"path":")" + inJson(target) + R"("})");
    EXPECT_EQ(TempFolder::read(target), "data class Order()\n");
    EXPECT_TRUE(attributesOf(target) & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(folder.names(), std::vector<std::string>{"Order.kt"});
}

// Saving through a symbolic link replaces the file it points to, and the
// link stays a link to it, as on other platforms.
TEST_F(FileOperations, SaveThroughASymbolicLinkReplacesTheFileItPointsTo) {
    folder.write("Order.py", "old content");
    std::string target = folder.file("Order.py");
    std::string link = folder.file("link.py");
    // Wine answers success but makes no link; the row runs where links exist.
    if (!CreateSymbolicLinkW(Widen(link).c_str(), Widen(target).c_str(), SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) ||
        attributesOf(link) == INVALID_FILE_ATTRIBUTES || (attributesOf(link) & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
        GTEST_SKIP() << "this system made no symbolic link";
    }
    EXPECT_EQ(save(link, "Order.py", "class Order: ...\n"), R"({"cancelled":false,"path":")" + inJson(link) + R"("})");
    EXPECT_EQ(TempFolder::read(target), "class Order: ...\n");
    EXPECT_TRUE(attributesOf(link) & FILE_ATTRIBUTE_REPARSE_POINT) << "the link was replaced by a file";
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"Order.py", "link.py"}));
}

}  // namespace
}  // namespace tarnwick::app
