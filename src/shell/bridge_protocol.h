// How the page's calls reach the bound operations, the same on every
// platform: window.app.<name>(...args) sends the arguments as the text of one
// JSON array, and resolves with the parsed JSON text of the operation's
// result, or rejects with a JavaScript Error whose message is the text of its
// Error and whose kind is the Error's kind by name (KindName): "cancelled"
// for a call superseded or stopped, so that the page tells it from a failure.
//
// A web view whose messages carry replies (WebKit's) gets the array text as
// the message itself. A web view whose messages go one way at a time
// (WebView2) numbers each call, and its answer comes back as a message of its
// own; ParseBridgeCall and EncodeBridgeAnswer are that exchange.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "shell/shell.h"

namespace tarnwick::shell {

enum class BridgeTransport {
    ReplyingChannels,  // one channel per operation; postMessage answers a promise
    NumberedMessages,  // one channel for all; answers are messages carrying the call's number
};

// The script the web view runs before the page's own.
std::string BridgeScript(const std::vector<Operation>& operations, BridgeTransport transport);

// One call as a numbered message: {"id":7,"name":"ValidateJSON","args":"[\"{}\"]"}.
struct BridgeCall {
    uint64_t Id = 0;
    std::string Name;
    std::string Arguments;  // the text of one JSON array
};

// Fails with: internal (a message the bridge's script never sends).
Result<BridgeCall> ParseBridgeCall(std::string_view message);

// The answer to a numbered call: {"id":7,"result":"<json>"} or
// {"id":7,"error":"<text>","kind":"cancelled"}.
std::string EncodeBridgeAnswer(uint64_t id, const Result<std::string>& result);
// A failed call's answer where the reply itself tells the call
// (WebKit's): {"error":"<text>","kind":"refused"}.
std::string EncodeBridgeFailure(const Error& error);

// Runs an operation on behalf of the page. An exception becomes an Error, so
// that it never ends the program from a task thread; the page sees the call
// fail instead. Fails with: the operation's kinds; internal for an exception.
Result<std::string> CallOperation(const Operation& operation, std::string_view arguments, const CancelFlag& cancel);

// The operation of that name, or nullptr.
const Operation* FindOperation(const std::vector<Operation>& operations, std::string_view name);

}  // namespace tarnwick::shell
