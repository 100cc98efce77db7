#include <gtest/gtest.h>

#include <string>

#include "common/result.h"

namespace tarnwick {
namespace {

// Reading the wrong side of a Result is a programming error: it stops the
// program with a message, in release builds too, instead of throwing.
TEST(ResultDeathTest, ReadingTheWrongSideStopsTheProgram) {
    Result<std::string> failed = Error::io("no such file");
    Result<std::string> done = std::string("text");
    EXPECT_DEATH((void)failed.value(), "the value of a Result that holds an error was read");
    EXPECT_DEATH((void)failed->size(), "the value of a Result that holds an error was read");
    EXPECT_DEATH((void)std::move(failed).value(), "the value of a Result that holds an error was read");
    EXPECT_DEATH((void)done.error(), "the error of a Result that holds a value was read");
    // The right side reads as before.
    EXPECT_EQ(failed.error().text(), "no such file");
    EXPECT_EQ(done.value(), "text");
}

TEST(Result, CancellationIsAnErrorOfItsOwnKind) {
    EXPECT_TRUE(Error::cancellation().cancelled());
    EXPECT_EQ(Error::cancellation().parse(), nullptr);
    EXPECT_FALSE(Error::io("cancelled").cancelled());
    EXPECT_FALSE(Error(ParseError{"EOF", 1, 1, 0}).cancelled());
}

}  // namespace
}  // namespace tarnwick
