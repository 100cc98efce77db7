// Reading a whole file the same way on every platform: bytes unchanged, and
// errors that name the path and the cause.
#include "app/read_file.h"

#include <gtest/gtest.h>

#include <string>

#include "file_sizes.h"
#include "temp_folder.h"

namespace tarnwick::app {
namespace {

using testing::awkwardBytes;
using testing::TempFolder;

TEST(ReadWholeFile, ReadsSmallAndLargeFilesByteForByte) {
    TempFolder folder;
    for (size_t size : testing::readingSizes()) {
        SCOPED_TRACE(size);
        const std::string bytes = awkwardBytes(size);
        folder.write("sample.json", bytes);
        Result<std::string> read = ReadWholeFile(folder.file("sample.json"));
        ASSERT_TRUE(read.ok()) << read.error().text();
        EXPECT_TRUE(read.value() == bytes);
    }
}

TEST(ReadWholeFile, NamesThePathAndTheCause) {
    TempFolder folder;
    const std::string missing = folder.file("missing.json");
    Result<std::string> absent = ReadWholeFile(missing);
    ASSERT_FALSE(absent.ok());
    EXPECT_EQ(absent.error().text(), "open " + missing + ": no such file or directory");

    Result<std::string> directory = ReadWholeFile(folder.text());
    ASSERT_FALSE(directory.ok());
    EXPECT_EQ(directory.error().text(), "read " + folder.text() + ": is a directory");
}

}  // namespace
}  // namespace tarnwick::app
