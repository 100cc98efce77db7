/*
 * Checks the text format between page and program in both directions, and the lookup and running
 * of operations. A page message is parsed into number, name and arguments; a result or error is
 * encoded back with the same number. Malformed messages and exceptions thrown by an operation must
 * come back as errors, not escape.
 */
#include "shell/bridge_protocol.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tarnwick::shell {
namespace {

TEST(BridgeCall, ReadsNumberNameAndArguments) {
    // args is a JSON string that itself holds JSON. Parsing undoes one level of escaping, so the
    // arguments come out as the text of an array.
    Result<BridgeCall> call = ParseBridgeCall(R"({"id":42,"name":"ValidateJSON","args":"[\"{\\\"a\\\":1}\"]"})");
    ASSERT_TRUE(call.ok()) << call.error().text();
    EXPECT_EQ(call->Id, 42u);
    EXPECT_EQ(call->Name, "ValidateJSON");
    EXPECT_EQ(call->Arguments, R"(["{\"a\":1}"])");
}

TEST(BridgeCall, RefusesWhatTheScriptNeverSends) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"not json", "the bridge message is not JSON: "},
        {"[1]", "the bridge message is not an object"},
        {R"({"name":"A","args":"[]"})", "the bridge message has no call number"},
        {R"({"id":-1,"name":"A","args":"[]"})", "the bridge message has no call number"},
        {R"({"id":1.5,"name":"A","args":"[]"})", "the bridge message has no call number"},
        {R"({"id":"1","name":"A","args":"[]"})", "the bridge message has no call number"},
        {R"({"id":1,"args":"[]"})", "the bridge message names no operation"},
        {R"({"id":1,"name":"A","args":[]})", "the bridge message has no arguments"},
    };
    for (const auto& [message, error] : cases) {
        Result<BridgeCall> call = ParseBridgeCall(message);
        ASSERT_FALSE(call.ok()) << message;
        // rfind from position 0 tests for a prefix, since the parser's own detail may follow "is
        // not JSON: ".
        EXPECT_EQ(call.error().text().rfind(error, 0), 0u) << message << ": " << call.error().text();
    }
}

TEST(BridgeAnswer, CarriesTheResultTextOrTheErrorWithItsKind) {
    // The result is carried as a JSON string, not as nested JSON, hence the escaped quotes.
    EXPECT_EQ(EncodeBridgeAnswer(7, std::string(R"({"valid":true})")), R"({"id":7,"result":"{\"valid\":true}"})");
    EXPECT_EQ(EncodeBridgeAnswer(8, Error::refused("GenerateModels: expected 1 argument, got 0")),
              R"({"id":8,"error":"GenerateModels: expected 1 argument, got 0","kind":"refused"})");
    // A failure is the same answer without a call number.
    EXPECT_EQ(EncodeBridgeFailure(Error(ErrorKind::Cancelled, "Generate: superseded by a newer call")),
              R"({"error":"Generate: superseded by a newer call","kind":"cancelled"})");
    // Text that would end a script element stays inert.
    EXPECT_EQ(EncodeBridgeAnswer(9, std::string("</script>")), R"({"id":9,"result":"\u003c/script\u003e"})");
}

TEST(CallOperation, TurnsExceptionsIntoErrors) {
    Operation throws{"Boom", [](std::string_view, const CancelFlag&) -> Result<std::string> { throw std::runtime_error("bad"); }};
    Operation answers{"Echo", [](std::string_view args, const CancelFlag&) -> Result<std::string> { return std::string(args); }};
    const CancelFlag notCancelled;
    Result<std::string> failed = CallOperation(throws, "[]", notCancelled);
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error().text(), "Boom failed: bad");
    EXPECT_EQ(CallOperation(answers, "[1]", notCancelled).value(), "[1]");
    std::vector<Operation> both{throws, answers};
    // The lookup gives a pointer into the caller's vector, so it holds only as long as that vector
    // is unchanged. Names match by exact case, and no match gives null.
    EXPECT_EQ(FindOperation(both, "Echo"), &both[1]);
    EXPECT_EQ(FindOperation(both, "echo"), nullptr);
}

}  // namespace
}  // namespace tarnwick::shell
