// Reading as POSIX systems have it: file modes, files cut short by another
// program, named pipes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <thread>

#include "app/read_file.h"
#include "file_sizes.h"
#include "temp_folder.h"

namespace tarnwick::app {
namespace {

using testing::awkwardBytes;
using testing::TempFolder;

TEST(ReadWholeFile, AFileWithoutReadPermissionNamesTheCause) {
    TempFolder folder;
    if (::geteuid() == 0) GTEST_SKIP() << "root reads whatever the mode says";
    folder.write("locked.json", "{}");
    ::chmod(folder.file("locked.json").c_str(), 0);
    Result<std::string> locked = ReadWholeFile(folder.file("locked.json"));
    ASSERT_FALSE(locked.ok());
    EXPECT_EQ(locked.error().text(), "open " + folder.file("locked.json") + ": permission denied");
}

// A named pipe has no size: it is read to its end like standard input.
TEST(ReadWholeFile, ReadsAPipeToItsEnd) {
    TempFolder folder;
    const std::string pipe = folder.file("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string bytes = awkwardBytes((size_t(1) << 20) + 100);
    std::thread writer([&] { std::ofstream(pipe, std::ios::binary) << bytes; });
    Result<std::string> read = ReadWholeFile(pipe);
    writer.join();
    ASSERT_TRUE(read.ok()) << read.error().text();
    EXPECT_TRUE(read.value() == bytes);
}

}  // namespace
}  // namespace tarnwick::app
