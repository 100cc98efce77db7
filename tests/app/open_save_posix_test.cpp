// Saving as POSIX systems have it: modes, symbolic links, folder
// permissions and a write cut short by a file-size limit; a dropped pipe.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>

#include "file_operations.h"

namespace tarnwick::app {
namespace {

using testing::FileOperations;
using testing::TempFolder;

mode_t modeOf(const std::string& path) {
    struct stat st{};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

// Opening a pipe for reading waits for a writer that may never come; a
// dropped one is refused instead.
TEST_F(FileOperations, ADroppedPipeIsRefusedWithoutWaiting) {
    const std::string pipe = folder.file("orders.json");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    dialogs.dropped.add(pipe);  // number 1
    EXPECT_EQ(toJson(app.OpenDroppedFile(1)), R"({"cancelled":false,"error":"open )" + pipe + R"(: not an ordinary file"})");
}

TEST_F(FileOperations, SaveUnderAPlainFileFails) {
    std::string underFile = folder.file("plain.txt") + "/child.txt";
    folder.write("plain.txt", "kept");
    EXPECT_EQ(save(underFile, "x", "new"),
              R"({"cancelled":false,"error":"write )" + underFile + R"(: not a directory"})");
    EXPECT_EQ(TempFolder::read(folder.file("plain.txt")), "kept");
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
