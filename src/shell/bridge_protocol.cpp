#include "shell/bridge_protocol.h"

#include <charconv>
#include <exception>

#include "schema/jsonvalue.h"
#include "schema/quote.h"

namespace tarnwick::shell {
namespace {

// The transport's part of the script: send(name, payload) answers a promise
// of the result's JSON text, or rejects it with failure(answer) for an
// answer that is a failure ({error, kind}).
constexpr std::string_view kReplyingSend = R"JS(
  const channels = window.webkit.messageHandlers;
  const send = (name, payload) =>
    channels[name]
      .postMessage(payload)
      .then((reply) => (typeof reply === "string" ? reply : Promise.reject(failure(reply))));
)JS";

constexpr std::string_view kNumberedSend = R"JS(
  const webview = window.chrome.webview;
  const pending = new Map();
  let nextId = 1;
  webview.addEventListener("message", (event) => {
    let answer;
    try {
      answer = typeof event.data === "string" ? JSON.parse(event.data) : event.data;
    } catch (error) {
      return;
    }
    const call = answer && pending.get(answer.id);
    if (!call) return;
    pending.delete(answer.id);
    if (typeof answer.error === "string") call.reject(failure(answer));
    else call.resolve(answer.result);
  });
  const send = (name, payload) => new Promise((resolve, reject) => {
    const id = nextId++;
    pending.set(id, { resolve, reject });
    try {
      webview.postMessage(JSON.stringify({ id, name, args: payload }));
    } catch (error) {
      pending.delete(id);
      reject(error);
    }
  });
)JS";

}  // namespace

std::string BridgeScript(const std::vector<Operation>& operations, BridgeTransport transport) {
    std::string names;
    for (const Operation& op : operations) names += (names.empty() ? "\"" : ", \"") + op.Name + "\"";
    std::string send(transport == BridgeTransport::ReplyingChannels ? kReplyingSend : kNumberedSend);
    return R"JS((() => {
  "use strict";
  // A failed call rejects with an Error of the failure's text whose kind
  // tells what failed: "parse", "io", "cancelled", "refused" or "internal".
  const failure = (answer) => Object.assign(new Error(answer.error), { kind: answer.kind });)JS" +
           send + R"JS(  const app = {};
  for (const name of [)JS" + names + R"JS(]) {
    app[name] = (...args) => {
      let payload;
      try {
        payload = JSON.stringify(args);
      } catch (error) {
        return Promise.reject(error);
      }
      return send(name, payload).then((reply) => JSON.parse(reply));
    };
  }
  Object.defineProperty(window, "app", { value: Object.freeze(app), enumerable: true });
})();
)JS";
}

Result<BridgeCall> ParseBridgeCall(std::string_view message) {
    Result<schema::DecodedDocument> doc = schema::decodeJSON(message);
    if (!doc.ok()) return Error::internal("the bridge message is not JSON: " + doc.error().text());
    const schema::DecodedValue& root = doc->values[doc->root];
    if (root.type != schema::DecodedValue::Object) return Error::internal("the bridge message is not an object");
    BridgeCall call;
    bool hasId = false, hasName = false, hasArgs = false;
    for (size_t i = 0; i < root.keys.size(); ++i) {
        const schema::DecodedValue& value = doc->values[root.items[i]];
        const std::string& key = root.keys[i];
        if (key == "id" && value.type == schema::DecodedValue::Number) {
            const std::string& digits = value.text;
            auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), call.Id);
            hasId = ec == std::errc() && end == digits.data() + digits.size();
        } else if (key == "name" && value.type == schema::DecodedValue::String) {
            call.Name = value.text;
            hasName = true;
        } else if (key == "args" && value.type == schema::DecodedValue::String) {
            call.Arguments = value.text;
            hasArgs = true;
        }
    }
    if (!hasId) return Error::internal("the bridge message has no call number");
    if (!hasName) return Error::internal("the bridge message names no operation");
    if (!hasArgs) return Error::internal("the bridge message has no arguments");
    return call;
}

namespace {

std::string failureMembers(const Error& error) {
    return "\"error\":" + schema::QuoteString(error.text()) + ",\"kind\":\"" + KindName(error.kind()) + "\"";
}

}  // namespace

std::string EncodeBridgeFailure(const Error& error) { return "{" + failureMembers(error) + "}"; }

std::string EncodeBridgeAnswer(uint64_t id, const Result<std::string>& result) {
    std::string answer = "{\"id\":" + std::to_string(id);
    if (result.ok()) return answer + ",\"result\":" + schema::QuoteString(result.value()) + "}";
    return answer + "," + failureMembers(result.error()) + "}";
}

Result<std::string> CallOperation(const Operation& operation, std::string_view arguments, const CancelFlag& cancel) {
    try {
        return operation.Call(arguments, cancel);
    } catch (const std::exception& e) {
        return Error::internal(operation.Name + " failed: " + e.what());
    } catch (...) {
        return Error::internal(operation.Name + " failed");
    }
}

// The pointer leads into the caller's vector, so it holds only while that vector is neither
// changed nor destroyed.
const Operation* FindOperation(const std::vector<Operation>& operations, std::string_view name) {
    for (const Operation& op : operations) {
        if (op.Name == name) return &op;
    }
    return nullptr;
}

}  // namespace tarnwick::shell
