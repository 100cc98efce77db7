// Reading as POSIX systems have it: large regular files mapped, file modes,
// files cut short by another program, named pipes.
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

TEST(ReadWholeFile, MapsLargeRegularFilesOnly) {
    TempFolder folder;
    // The bytes themselves are checked for every platform in read_file_test.
    for (size_t size : testing::sizesAroundTheMappingThreshold()) {
        SCOPED_TRACE(size);
        folder.write("sample.json", awkwardBytes(size));
        Result<FileBytes> read = ReadWholeFile(folder.file("sample.json"));
        ASSERT_TRUE(read.ok()) << read.error().text();
        EXPECT_EQ(read->mapped(), size >= kMapFilesFrom);

        FileBytes moved = std::move(read.value());
        EXPECT_FALSE(read->mapped());
        EXPECT_EQ(moved.mapped(), size >= kMapFilesFrom);
        ASSERT_TRUE(moved.take().ok());
        EXPECT_FALSE(moved.mapped());
    }
}

TEST(ReadWholeFile, AFileWithoutReadPermissionNamesTheCause) {
    TempFolder folder;
    if (::geteuid() == 0) GTEST_SKIP() << "root reads whatever the mode says";
    folder.write("locked.json", "{}");
    ::chmod(folder.file("locked.json").c_str(), 0);
    Result<FileBytes> locked = ReadWholeFile(folder.file("locked.json"));
    ASSERT_FALSE(locked.ok());
    EXPECT_EQ(locked.error().text(), "open " + folder.file("locked.json") + ": permission denied");
}

// Another program cutting a mapped file short must not end this one (with
// SIGBUS): the part that is gone reads as zeros, and the reader is told.
TEST(ReadWholeFile, AMappedFileCutShortWhileItIsReadIsAnError) {
    TempFolder folder;
    const std::string path = folder.file("sample.json");
    for (bool taking : {false, true}) {
        SCOPED_TRACE(taking ? "take" : "view");
        folder.write("sample.json", awkwardBytes(kMapFilesFrom * 2));
        Result<FileBytes> read = ReadWholeFile(path);
        ASSERT_TRUE(read.ok()) << read.error().text();
        ASSERT_TRUE(read->mapped());
        EXPECT_TRUE(read->intact().ok());
        ASSERT_EQ(::truncate(path.c_str(), 100), 0);

        Result<std::monostate> after = std::monostate{};
        if (taking) {
            Result<std::string> taken = read->take();
            after = taken.ok() ? Result<std::monostate>(std::monostate{}) : taken.error();
        } else {
            size_t sum = 0;
            for (char c : read->view().substr(kMapFilesFrom)) sum += static_cast<unsigned char>(c);
            EXPECT_EQ(sum, 0u) << "the part that is gone should read as zeros";
            after = read->intact();
        }
        ASSERT_FALSE(after.ok());
        EXPECT_EQ(after.error().text(), "read " + path + ": the file changed while it was read");
    }
}

// A named pipe has no size to map: it is read to its end like standard input.
TEST(ReadWholeFile, ReadsAPipeToItsEnd) {
    TempFolder folder;
    const std::string pipe = folder.file("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string bytes = awkwardBytes(kMapFilesFrom + 100);
    std::thread writer([&] { std::ofstream(pipe, std::ios::binary) << bytes; });
    Result<FileBytes> read = ReadWholeFile(pipe);
    writer.join();
    ASSERT_TRUE(read.ok()) << read.error().text();
    EXPECT_FALSE(read->mapped());
    EXPECT_TRUE(read->view() == bytes);
}

}  // namespace
}  // namespace tarnwick::app
