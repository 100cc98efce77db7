#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>

#include "app/app.h"
#include "app/files.h"
#include "fake_dialogs.h"
#include "temp_folder.h"

namespace tarnwick::app {
namespace {

using testing::FakeDialogs;
using testing::TempFolder;

class FileOperations : public ::testing::Test {
protected:
    FileOperations() { app.startup(&dialogs); }

    std::string open(Result<std::string> answer) {
        dialogs.answer = std::move(answer);
        return toJson(app.OpenJSONFile());
    }
    std::string save(Result<std::string> answer, std::string_view name, std::string_view content) {
        dialogs.answer = std::move(answer);
        return toJson(app.SaveTextFile(name, content));
    }
    static mode_t modeOf(const std::string& path) {
        struct stat st{};
        EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
        return st.st_mode & 07777;
    }

    FakeDialogs dialogs;
    App app = NewApp();
    TempFolder folder;
};

TEST_F(FileOperations, OpenAsksForJsonFilesThenAllFiles) {
    open(std::string());
    ASSERT_TRUE(dialogs.openAsked);
    EXPECT_EQ(dialogs.openAsked->Title, "Open JSON file");
    EXPECT_EQ(dialogs.openAsked->DefaultDirectory, "");
    EXPECT_EQ(dialogs.openAsked->DefaultFilename, "");
    EXPECT_FALSE(dialogs.openAsked->CanCreateDirectories);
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
    EXPECT_EQ(open(Error("the dialog broke")), R"({"cancelled":false,"error":"the dialog broke"})");
    EXPECT_EQ(open(folder.file("sample.json")),
              R"({"cancelled":false,"content":"{\"a\": 1}\n","fileName":"sample.json"})");
    EXPECT_EQ(open(folder.file("empty.json")), R"({"cancelled":false,"fileName":"empty.json"})");
    EXPECT_EQ(open(missing),
              R"({"cancelled":false,"error":"open )" + missing + R"(: no such file or directory"})");
    EXPECT_EQ(open(folder.path().string()),
              R"({"cancelled":false,"error":"read )" + folder.path().string() + R"(: is a directory"})");
}

TEST_F(FileOperations, OpenKeepsBytesUnchanged) {
    const std::string bytes = "\xEF\xBB\xBF{\"a\": \"\xFF\"}\r\n";
    folder.write("bom.json", bytes);
    dialogs.answer = folder.file("bom.json");
    OpenFileResult result = app.OpenJSONFile();
    EXPECT_EQ(result.Content, bytes);
    EXPECT_EQ(result.FileName, "bom.json");
}

TEST(LastPathElement, IsWhatFollowsTheLastSlash) {
    EXPECT_EQ(lastPathElement("/home/u/data/orders.json"), "orders.json");
    EXPECT_EQ(lastPathElement("orders.json"), "orders.json");
    EXPECT_EQ(lastPathElement("/home/u/dir/"), "dir");
    EXPECT_EQ(lastPathElement("/"), "/");
}

TEST_F(FileOperations, SaveOffersTheSuggestedNameWithoutFilters) {
    save(std::string(), "Order.cs", "class Order {}");
    ASSERT_TRUE(dialogs.saveAsked);
    EXPECT_EQ(dialogs.saveAsked->Title, "Save generated code");
    EXPECT_EQ(dialogs.saveAsked->DefaultFilename, "Order.cs");
    EXPECT_EQ(dialogs.saveAsked->DefaultDirectory, "");
    EXPECT_TRUE(dialogs.saveAsked->Filters.empty());
    EXPECT_FALSE(dialogs.saveAsked->CanCreateDirectories);
}

TEST_F(FileOperations, SaveOutcomes) {
    std::string target = folder.file("Order.ts");
    EXPECT_EQ(save(std::string(), "Order.ts", "x"), R"({"cancelled":true})");
    EXPECT_EQ(save(Error("no portal"), "Order.ts", "x"), R"({"cancelled":false,"error":"no portal"})");
    EXPECT_EQ(folder.names().size(), 0u);

    EXPECT_EQ(save(target, "Order.ts", "export interface Order {}\n"),
              R"({"cancelled":false,"path":")" + target + R"("})");
    EXPECT_EQ(TempFolder::read(target), "export interface Order {}\n");
}

TEST_F(FileOperations, SaveOverALongerFileLeavesExactlyTheNewContent) {
    folder.write("long.py", std::string(10000, 'x'));
    save(folder.file("long.py"), "long.py", "short\r\n");
    EXPECT_EQ(TempFolder::read(folder.file("long.py")), "short\r\n");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"long.py"});
}

TEST_F(FileOperations, SaveGivesNewFiles0644WhateverTheUmaskAndKeepsExistingModes) {
    mode_t old = ::umask(077);
    save(folder.file("new.go"), "new.go", "package main\n");
    ::umask(old);
    EXPECT_EQ(modeOf(folder.file("new.go")), 0644u);

    folder.write("private.kt", "old");
    ::chmod(folder.file("private.kt").c_str(), 0600);
    save(folder.file("private.kt"), "private.kt", "new");
    EXPECT_EQ(modeOf(folder.file("private.kt")), 0600u);
    EXPECT_EQ(TempFolder::read(folder.file("private.kt")), "new");
}

TEST_F(FileOperations, SaveThroughASymbolicLinkWritesTheLinkedFile) {
    folder.write("real.cs", "old");
    ASSERT_EQ(::symlink("real.cs", folder.file("link.cs").c_str()), 0);
    save(folder.file("link.cs"), "link.cs", "new");
    struct stat st{};
    ASSERT_EQ(::lstat(folder.file("link.cs").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(TempFolder::read(folder.file("real.cs")), "new");
}

TEST_F(FileOperations, SaveOntoAFolderFails) {
    std::string dir = folder.path().string();
    EXPECT_EQ(save(dir, "x", "new"), R"({"cancelled":false,"error":"write )" + dir + R"(: is a directory"})");
    std::string underFile = folder.file("plain.txt") + "/child.txt";
    folder.write("plain.txt", "kept");
    EXPECT_EQ(save(underFile, "x", "new"),
              R"({"cancelled":false,"error":"write )" + underFile + R"(: not a directory"})");
    EXPECT_EQ(TempFolder::read(folder.file("plain.txt")), "kept");
}

// Runs body in a child process (so limits and identity changes stay there)
// and returns what it printed.
std::string inChild(const std::function<std::string()>& body) {
    int fds[2];
    if (::pipe(fds) != 0) return "pipe failed";
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        std::string out = body();
        (void)!::write(fds[1], out.data(), out.size());
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string out;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, size_t(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return out;
}

// Folder permissions do not stop root, so as root the save runs as an
// unprivileged user for whom the read-only folder really is read-only.
TEST_F(FileOperations, SaveIntoAReadOnlyFolderFailsAndKeepsTheOldFile) {
    folder.write("Order.cs", "old content");
    ::chmod(folder.path().c_str(), 0555);
    std::string target = folder.file("Order.cs");
    std::string json = inChild([&] {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return std::string("setuid failed");
        return save(target, "Order.cs", "new content");
    });
    ::chmod(folder.path().c_str(), 0755);
    EXPECT_EQ(json, R"({"cancelled":false,"error":"write )" + target + R"(: permission denied"})");
    EXPECT_EQ(TempFolder::read(target), "old content");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"Order.cs"});
}

// A file-size limit makes the write stop half-way, as a full disk would.
TEST_F(FileOperations, SaveThatFailsHalfWayKeepsTheOldFileAndLeavesNoTemporary) {
    folder.write("Order.py", "old content");
    std::string target = folder.file("Order.py");
    std::string json = inChild([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        return save(target, "Order.py", std::string(100000, 'y'));
    });
    EXPECT_EQ(json, R"({"cancelled":false,"error":"write )" + target + R"(: file too large"})");
    EXPECT_EQ(TempFolder::read(target), "old content");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"Order.py"});
}

}  // namespace
}  // namespace tarnwick::app
