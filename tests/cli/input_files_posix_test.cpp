// The command line's own reading of large files: mapped, and a mapped file
// that another program cuts short while it is read ends the program with the
// error a failed read gives, never with SIGBUS.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "cli/input_files.h"
#include "run_cli.h"

namespace tarnwick::cli {
namespace {

// Byte i is 'a' + i % 26, so a read from a wrong offset shows up unless it is off by a multiple of
// 26. The temporary stream closes at the end of its statement, so the file is flushed before the
// caller reads it.
std::string writeBytes(const std::string& path, size_t size) {
    std::string bytes(size, ' ');
    for (size_t i = 0; i < size; ++i) bytes[i] = char('a' + i % 26);
    std::ofstream(path, std::ios::binary) << bytes;
    return bytes;
}

TEST(CliInput, MapsLargeRegularFilesAndReadsTheRest) {
    const std::string path = (testing::scratchFolder() / "sample.json").string();
    // The threshold itself is already mapped, one byte less is not, and an empty file must read as
    // a success with no bytes.
    for (size_t size : {size_t(0), size_t(5000), kMapFilesFrom - 1, kMapFilesFrom, kMapFilesFrom * 3 + 17}) {
        SCOPED_TRACE(size);
        const std::string bytes = writeBytes(path, size);
        Result<InputBytes> read = ReadInput(path);
        ASSERT_TRUE(read.ok()) << read.error().text();
        EXPECT_EQ(read->mapped(), size >= kMapFilesFrom);
        EXPECT_TRUE(read->view() == bytes);

        // Moving and then taking must each leave the source unmapped, whichever way the bytes were
        // read.
        InputBytes moved = std::move(read.value());
        EXPECT_FALSE(read->mapped());
        EXPECT_TRUE(moved.take() == bytes);
        EXPECT_FALSE(moved.mapped());
        EXPECT_TRUE(moved.view().empty());
    }
    Result<InputBytes> missing = ReadInput(path + ".missing");
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().text(), "open " + path + ".missing: no such file or directory");
}

TEST(CliInputDeathTest, AMappedFileCutShortWhileItIsReadEndsWithTheReadError) {
    // In this style the child runs the test again from its start, so it writes and maps the file
    // itself before the cut.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string path = (testing::scratchFolder() / "cut.json").string();
    writeBytes(path, kMapFilesFrom * 2);
    Result<InputBytes> read = ReadInput(path);
    ASSERT_TRUE(read.ok() && read->mapped());
    // Cut to 100 bytes, the file no longer backs the pages wholly past its new end, and the loop
    // reads there. Exit code 0 is reached only when no read fails, and then the test fails.
    EXPECT_EXIT(
        {
            if (::truncate(path.c_str(), 100) != 0) std::abort();
            size_t sum = 0;
            for (char c : read->view().substr(kMapFilesFrom)) sum += static_cast<unsigned char>(c);
            std::printf("%zu\n", sum);
            std::exit(0);
        },
        ::testing::ExitedWithCode(1), "^read .*/cut\\.json: the file changed while it was read\n$");
}

}  // namespace
}  // namespace tarnwick::cli
