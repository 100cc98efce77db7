// A stand-in for the web view's host side of the numbered-message bridge,
// for the script test (bridge_script_test.js): with --script it prints the
// script the page gets; otherwise it answers one page message per line of
// standard input with one answer per line, through the real protocol code.
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/cancel.h"
#include "shell/bridge_protocol.h"

namespace {

using tarnwick::CancelFlag;
using tarnwick::Error;
using tarnwick::Result;
using tarnwick::shell::Operation;

std::vector<Operation> operations() {
    return {
        {"Echo", [](std::string_view args, const CancelFlag&) -> Result<std::string> { return std::string(args); }},
        {"Refuse", [](std::string_view, const CancelFlag&) -> Result<std::string> { return Error::refused("refused: <no>"); }},
        {"Stop", [](std::string_view, const CancelFlag&) -> Result<std::string> { return Error::cancellation(); }},
        {"Throw", [](std::string_view, const CancelFlag&) -> Result<std::string> { throw std::runtime_error("thrown"); }},
    };
}

}  // namespace

int main(int argc, char** argv) {
    using namespace tarnwick::shell;
    const std::vector<Operation> ops = operations();
    if (argc == 2 && std::string(argv[1]) == "--script") {
        std::cout << BridgeScript(ops, BridgeTransport::NumberedMessages);
        return 0;
    }
    const CancelFlag notCancelled;
    std::string line;
    while (std::getline(std::cin, line)) {
        Result<BridgeCall> call = ParseBridgeCall(line);
        if (!call.ok()) continue;
        const Operation* op = FindOperation(ops, call->Name);
        Result<std::string> result = op != nullptr ? CallOperation(*op, call->Arguments, notCancelled)
                                                   : Result<std::string>(Error::refused("unknown operation: " + call->Name));
        std::cout << EncodeBridgeAnswer(call->Id, result) << std::endl;
    }
    return 0;
}
