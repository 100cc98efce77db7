// Saving as Windows has it: read-only and hidden attributes, files held open
// by another program, and backslash paths.
#include <windows.h>

#include <gtest/gtest.h>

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

TEST_F(FileOperations, SaveUnderAPlainFileFails) {
    folder.write("plain.txt", "kept");
    std::string underFile = folder.file("plain.txt") + "\\child.txt";
    std::string json = save(underFile, "x", "new");
    EXPECT_EQ(json.rfind(R"({"cancelled":false,"error":"write )" + inJson(underFile) + ": ", 0), 0u) << json;
    EXPECT_EQ(TempFolder::read(folder.file("plain.txt")), "kept");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"plain.txt"});
}

TEST_F(FileOperations, SaveOntoAReadOnlyFileFailsAndKeepsIt) {
    folder.write("Order.cs", "old content");
    std::string target = folder.file("Order.cs");
    ASSERT_TRUE(SetFileAttributesW(Widen(target).c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(save(target, "Order.cs", "new content"),
              R"({"cancelled":false,"error":"write )" + inJson(target) + R"(: permission denied"})");
    EXPECT_EQ(TempFolder::read(target), "old content");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"Order.cs"});
    SetFileAttributesW(Widen(target).c_str(), FILE_ATTRIBUTE_NORMAL);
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

// Another program holds the file open without letting it be replaced: the
// save fails, the old content stays, and no temporary file is left over.
TEST_F(FileOperations, SaveOntoAFileHeldOpenElsewhereFailsCleanly) {
    folder.write("Order.go", "old content");
    std::string target = folder.file("Order.go");
    HANDLE held = CreateFileW(Widen(target).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    std::string json = save(target, "Order.go", "new content");
    CloseHandle(held);
    EXPECT_EQ(json.rfind(R"({"cancelled":false,"error":"write )" + inJson(target) + ": ", 0), 0u) << json;
    EXPECT_EQ(TempFolder::read(target), "old content");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"Order.go"});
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
