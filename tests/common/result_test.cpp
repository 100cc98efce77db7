#include <gtest/gtest.h>

#include <string>
#include <type_traits>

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

// Every Error says what went wrong and of which kind; callers branch on the
// kind, and the page gets it by name.
TEST(Error, EveryWayOfMakingOneNamesItsKind) {
    static_assert(!std::is_default_constructible_v<Error>);
    const ParseError eof{"EOF", 1, 2, 1};
    const struct {
        Error error;
        ErrorKind kind;
        const char* name;
        std::string text;
    } rows[] = {
        {eof, ErrorKind::Parse, "parse", "line 1, column 2: EOF"},
        {Error(ErrorKind::Parse, "JSON input is empty"), ErrorKind::Parse, "parse", "JSON input is empty"},
        {Error::io("open a.json: no such file"), ErrorKind::IO, "io", "open a.json: no such file"},
        {Error::cancellation(), ErrorKind::Cancelled, "cancelled", "cancelled"},
        {Error(ErrorKind::Cancelled, "superseded"), ErrorKind::Cancelled, "cancelled", "superseded"},
        {Error::refused("unknown option: -x"), ErrorKind::Refused, "refused", "unknown option: -x"},
        {Error::internal("bad message"), ErrorKind::Internal, "internal", "bad message"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.error.kind(), row.kind) << row.text;
        EXPECT_STREQ(KindName(row.error.kind()), row.name) << row.text;
        EXPECT_EQ(row.error.text(), row.text);
        EXPECT_EQ(row.error.cancelled(), row.kind == ErrorKind::Cancelled) << row.text;
        EXPECT_EQ(row.error.parse() != nullptr, &row == &rows[0]) << row.text;
    }
    // The text "cancelled" makes no cancellation; only the kind does.
    EXPECT_FALSE(Error::io("cancelled").cancelled());
}

TEST(ErrorDeathTest, AnEmptyMessageStopsTheProgram) {
    EXPECT_DEATH((void)Error::io(""), "an Error was made without a message");
    EXPECT_DEATH((void)Error(ParseError{"", 1, 1, 0}), "an Error was made without a message");
}

TEST(ResultOfVoid, IsSuccessOrAnError) {
    Result<void> done;
    Result<void> failed = Error::io("disk full");
    EXPECT_TRUE(done.ok());
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error().kind(), ErrorKind::IO);
    Result<void> unread = ParseError{"EOF", 1, 1, 0};
    EXPECT_EQ(unread.error().kind(), ErrorKind::Parse);
    EXPECT_DEATH((void)done.error(), "the error of a Result that succeeded was read");
}

}  // namespace
}  // namespace tarnwick
