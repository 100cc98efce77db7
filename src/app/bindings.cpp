#include "app/bindings.h"

#include "app/freed_memory.h"

#include <optional>

#include "schema/jsonvalue.h"

namespace tarnwick::app {
namespace {

using schema::DecodedDocument;
using schema::DecodedValue;

// The decoded argument list of a call, or the error that rejects the call.
// Calls may leave out trailing optional arguments: between least and most.
Result<DecodedDocument> argumentsOf(std::string_view operation, std::string_view json, size_t least,
                                    size_t most) {
    Result<DecodedDocument> doc = schema::decodeJSON(json);
    if (!doc.ok()) {
        return Error::refused(std::string(operation) + ": arguments are not valid JSON: " + doc.error().text());
    }
    const DecodedValue& list = doc->values[doc->root];
    if (list.type != DecodedValue::Array) {
        return Error::refused(std::string(operation) + ": arguments must be a JSON array");
    }
    const size_t got = list.items.size();
    if (got < least || got > most) {
        std::string expected = std::to_string(least) + (most > least ? " or " + std::to_string(most) : "");
        return Error::refused(std::string(operation) + ": expected " + expected +
                              (most == 1 ? " argument" : " arguments") + ", got " + std::to_string(got));
    }
    return doc;
}

Result<DecodedDocument> argumentsOf(std::string_view operation, std::string_view json, size_t expected) {
    return argumentsOf(operation, json, expected, expected);
}

size_t argumentCount(const DecodedDocument& doc) { return doc.values[doc.root].items.size(); }

// The value under key in the object that argument i is: nullptr when the
// argument or the key is absent (other keys are ignored), an error naming
// what the key must hold when the argument is not an object.
Result<DecodedValue*> optionOf(DecodedDocument& doc, size_t i, std::string_view key, const Error& wrong) {
    if (argumentCount(doc) <= i) return static_cast<DecodedValue*>(nullptr);
    const DecodedValue& object = doc.values[doc.values[doc.root].items[i]];
    if (object.type != DecodedValue::Object) return wrong;
    for (size_t k = 0; k < object.keys.size(); ++k) {
        if (object.keys[k] == key) return &doc.values[object.items[k]];
    }
    return static_cast<DecodedValue*>(nullptr);
}

Error wrongOption(std::string_view operation, size_t i, std::string_view key, std::string_view what) {
    return Error::refused(std::string(operation) + ": argument " + std::to_string(i + 1) +
                          " must be an object whose " + std::string(key) + " is " + std::string(what));
}

// The whole number under key in the object that argument i is: nullopt when
// the argument or the key is absent, an error when the argument is not an
// object or the key holds anything but a whole number.
Result<std::optional<int64_t>> numberInOptions(std::string_view operation, DecodedDocument& doc, size_t i,
                                               std::string_view key) {
    const Error wrong = wrongOption(operation, i, key, "a whole number");
    Result<DecodedValue*> value = optionOf(doc, i, key, wrong);
    if (!value.ok()) return value.error();
    if (value.value() == nullptr) return std::optional<int64_t>();
    std::optional<int64_t> number = wholeNumberOf(*value.value());
    if (!number) return wrong;
    return number;
}

// The same for a string, moved out of doc: "" when absent.
Result<std::string> textInOptions(std::string_view operation, DecodedDocument& doc, size_t i, std::string_view key) {
    const Error wrong = wrongOption(operation, i, key, "a string");
    Result<DecodedValue*> value = optionOf(doc, i, key, wrong);
    if (!value.ok()) return value.error();
    if (value.value() == nullptr) return std::string();
    if (value.value()->type != DecodedValue::String) return wrong;
    return std::move(value.value()->text);
}

// The boolean under key in the object that argument i is: false when the
// argument or the key is absent, an error when it holds anything else.
Result<bool> flagInOptions(std::string_view operation, DecodedDocument& doc, size_t i, std::string_view key) {
    const Error wrong = wrongOption(operation, i, key, "a boolean");
    Result<DecodedValue*> value = optionOf(doc, i, key, wrong);
    if (!value.ok()) return value.error();
    if (value.value() == nullptr) return false;
    if (value.value()->type != DecodedValue::Bool) return wrong;
    return value.value()->boolean;
}

// ValidateJSON's optional second argument: {"locateError": true} asks for
// the place of a reading failure. Unknown keys are ignored, as in requests.
std::optional<bool> locateErrorArgument(const DecodedDocument& doc, size_t i) {
    const auto& list = doc.values[doc.root].items;
    if (i >= list.size()) return false;
    const DecodedValue& object = doc.values[list[i]];
    if (object.type != DecodedValue::Object) return std::nullopt;
    bool locate = false;
    for (size_t k = 0; k < object.keys.size(); ++k) {
        if (object.keys[k] != "locateError") continue;
        const DecodedValue& value = doc.values[object.items[k]];
        if (value.type != DecodedValue::Bool) return std::nullopt;
        locate = value.boolean;
    }
    return locate;
}

// The text of argument i, moved out of doc, or nullopt when it is not a
// string.
std::optional<std::string> takeTextArgument(DecodedDocument& doc, size_t i) {
    DecodedValue& value = doc.values[doc.values[doc.root].items[i]];
    if (value.type != DecodedValue::String) return std::nullopt;
    return std::move(value.text);
}

Error notText(std::string_view operation, size_t i) {
    return Error::refused(std::string(operation) + ": argument " + std::to_string(i + 1) + " must be a string");
}

// The call's answer: the record's JSON form, unless the work was cancelled.
// A cancelled record is no answer, so the call fails with the cancellation,
// which the page receives as its kind.
template <typename Record>
Result<std::string> answer(const Record& record) {
    if constexpr (requires { record.Failure; }) {
        if (record.Failure == ErrorKind::Cancelled) return Error(ErrorKind::Cancelled, record.Error);
    }
    return toJson(record);
}

}  // namespace

// Code of more than this in all stays in the App, and the page fetches it in
// pieces: sent whole, tens of megabytes of code stall the window for seconds
// and are held in several copies on the way.
constexpr int64_t kHoldCodeAbove = 8 * 1024 * 1024;

std::vector<shell::Operation> BoundOperations(const App& app) {
    std::vector<shell::Operation> ops;
    // The page shows only the newest generation's answer, so a newer call may
    // cancel an older one. It shows every validation's answer, and a
    // validation does not supersede a generation there, so neither of those
    // may be cancelled by another call.
    ops.push_back({"GenerateModels",
                   [&app](std::string_view json, const CancelFlag& cancel) -> Result<std::string> {
                       auto args = argumentsOf("GenerateModels", json, 1);
                       if (!args.ok()) return args.error();
                       const uint32_t request = args->values[args->root].items[0];
                       auto req = generateRequestFromDecoded(std::move(args).value(), request);
                       if (!req) {
                           return Error::refused(
                               "GenerateModels: argument 1 must be an object whose json and "
                               "rootName are strings (and whose detectMaps, emptyArraysUnknown, "
                               "mergeIdentical, detectUnions, mergeSimilar, detectEnums, detectDates, "
                               "csharpRequired, unknownType and locateError are booleans, namespace a "
                               "string, heldSample a whole number, and samples a list of objects with a "
                               "json string and a name string)");
                       }
                       GenerateResponse response = app.GenerateModels(*req, &cancel);
                       // The model is gone by now; its pages go before the
                       // record (and the page's copies of it) are made.
                       returnFreedMemory();
                       // The record of megabytes of code is work of its own,
                       // which nobody waits for once the call is cancelled.
                       if (cancel.cancelled() || response.Failure == ErrorKind::Cancelled) return Error::cancellation();
                       app.HoldLargeCode(response, kHoldCodeAbove);
                       return toJson(std::move(response));
                   },
                   /*Superseding=*/true});
    // A piece of the code a generation left held: (output id, language,
    // start), answered as {"code", "end", "size"}.
    ops.push_back({"GeneratedCode", [&app](std::string_view json, const CancelFlag&) -> Result<std::string> {
                       auto args = argumentsOf("GeneratedCode", json, 3);
                       if (!args.ok()) return args.error();
                       const auto& items = args->values[args->root].items;
                       auto id = wholeNumberOf(args->values[items[0]]);
                       auto start = wholeNumberOf(args->values[items[2]]);
                       std::optional<std::string> language = takeTextArgument(args.value(), 1);
                       if (!id || !language || !start) {
                           return Error::refused("GeneratedCode: the arguments must be a whole number, a text and a whole number");
                       }
                       Result<CodePiece> piece = app.GeneratedCode(*id, *language, *start);
                       if (!piece.ok()) return piece.error();
                       return toJson(piece.value());
                   }});
    // The Cancel button: the bridge itself cancels the generations in flight.
    ops.push_back({"CancelGeneration", nullptr, /*Superseding=*/false, /*Cancels=*/"GenerateModels"});
    ops.push_back({"ValidateJSON", [&app](std::string_view json, const CancelFlag& cancel) -> Result<std::string> {
                       // An optional second argument: {"locateError": true} asks
                       // for the place of a reading failure, {"heldSample": id}
                       // names a held sample to validate instead of the text.
                       auto args = argumentsOf("ValidateJSON", json, 1, 2);
                       if (!args.ok()) return args.error();
                       auto held = numberInOptions("ValidateJSON", args.value(), 1, "heldSample");
                       if (!held.ok()) return held.error();
                       auto sample = takeTextArgument(args.value(), 0);
                       if (!sample) return notText("ValidateJSON", 0);
                       std::optional<bool> locate = locateErrorArgument(args.value(), 1);
                       if (!locate) {
                           return Error::refused(
                               "ValidateJSON: argument 2 must be an object whose locateError is a boolean");
                       }
                       if (held.value()) return answer(app.ValidateHeldSample(*held.value(), &cancel));
                       return answer(app.ValidateJSON(*sample, schema::InferOptions{}, *locate, &cancel));
                   }});
    ops.push_back({"OpenJSONFile", [&app](std::string_view json, const CancelFlag&) -> Result<std::string> {
                       // An optional argument {"holdAbove": N, "multiple": true}:
                       // a file of more than N bytes is held by the App, not
                       // answered whole; the user may pick several files.
                       auto args = argumentsOf("OpenJSONFile", json, 0, 1);
                       if (!args.ok()) return args.error();
                       auto holdAbove = numberInOptions("OpenJSONFile", args.value(), 0, "holdAbove");
                       if (!holdAbove.ok()) return holdAbove.error();
                       auto multiple = flagInOptions("OpenJSONFile", args.value(), 0, "multiple");
                       if (!multiple.ok()) return multiple.error();
                       return answer(app.OpenJSONFile(holdAbove.value(), multiple.value()));
                   }});
    // A file dropped on the window, by the number the shell gave the page
    // for it, with the same optional {"holdAbove": N} as OpenJSONFile.
    ops.push_back({"OpenDroppedFile", [&app](std::string_view json, const CancelFlag&) -> Result<std::string> {
                       auto args = argumentsOf("OpenDroppedFile", json, 1, 2);
                       if (!args.ok()) return args.error();
                       auto id = wholeNumberOf(args->values[args->values[args->root].items[0]]);
                       if (!id) return Error::refused("OpenDroppedFile: argument 1 must be a whole number");
                       auto holdAbove = numberInOptions("OpenDroppedFile", args.value(), 1, "holdAbove");
                       if (!holdAbove.ok()) return holdAbove.error();
                       return answer(app.OpenDroppedFile(*id, holdAbove.value()));
                   }});
    // A large sample that did not come from Load File (a paste, a dropped
    // file), handed over once: its text, then the name to show for it.
    ops.push_back({"HoldSample", [&app](std::string_view json, const CancelFlag&) -> Result<std::string> {
                       auto args = argumentsOf("HoldSample", json, 2);
                       if (!args.ok()) return args.error();
                       auto text = takeTextArgument(args.value(), 0);
                       if (!text) return notText("HoldSample", 0);
                       auto name = takeTextArgument(args.value(), 1);
                       if (!name) return notText("HoldSample", 1);
                       return answer(app.HoldSample(std::move(*text), std::move(*name)));
                   }});
    // Several files the page read itself (dropped where the web view hands
    // the page each File), handed over once as one sample: a list of
    // {"name", "json"}.
    ops.push_back({"HoldSamples", [&app](std::string_view json, const CancelFlag&) -> Result<std::string> {
                       auto args = argumentsOf("HoldSamples", json, 1);
                       if (!args.ok()) return args.error();
                       auto samples = samplesFromDecoded(args.value(), args->values[args->root].items[0]);
                       if (!samples) {
                           return Error::refused("HoldSamples: argument 1 must be a list of objects with a json "
                                                 "string and a name string");
                       }
                       return answer(app.HoldSamples(std::move(*samples)));
                   }});
    // A paste read by the program from the clipboard, so that a large one
    // never passes through the page: {"holdAbove", "before", "after",
    // "name"}, each optional (see App::PasteClipboard).
    ops.push_back({"PasteClipboard", [&app](std::string_view json, const CancelFlag&) -> Result<std::string> {
                       auto args = argumentsOf("PasteClipboard", json, 0, 1);
                       if (!args.ok()) return args.error();
                       PasteRequest req;
                       auto holdAbove = numberInOptions("PasteClipboard", args.value(), 0, "holdAbove");
                       if (!holdAbove.ok()) return holdAbove.error();
                       req.HoldAbove = holdAbove.value();
                       for (auto [key, text] : {std::pair{"before", &req.Before}, std::pair{"after", &req.After},
                                                std::pair{"name", &req.Name}}) {
                           auto found = textInOptions("PasteClipboard", args.value(), 0, key);
                           if (!found.ok()) return found.error();
                           *text = std::move(found.value());
                       }
                       return answer(app.PasteClipboard(req));
                   }});
    // The page has left the held sample behind: its id.
    ops.push_back({"ReleaseHeldSample", [&app](std::string_view json, const CancelFlag&) -> Result<std::string> {
                       auto args = argumentsOf("ReleaseHeldSample", json, 1);
                       if (!args.ok()) return args.error();
                       auto id = wholeNumberOf(args->values[args->values[args->root].items[0]]);
                       if (!id) return Error::refused("ReleaseHeldSample: argument 1 must be a whole number");
                       return answer(app.ReleaseHeldSample(*id));
                   }});
    // The page's lasting choices: read once as the page starts, written
    // whole at each change ({"detectMaps", ..., "rootName"}, see
    // PageSettings).
    ops.push_back({"LoadSettings", [&app](std::string_view json, const CancelFlag&) -> Result<std::string> {
                       auto args = argumentsOf("LoadSettings", json, 0);
                       if (!args.ok()) return args.error();
                       return answer(app.LoadSettings());
                   }});
    ops.push_back({"SaveSettings", [&app](std::string_view json, const CancelFlag&) -> Result<std::string> {
                       auto args = argumentsOf("SaveSettings", json, 1);
                       if (!args.ok()) return args.error();
                       const uint32_t record = args->values[args->root].items[0];
                       auto settings = pageSettingsFromDecoded(args.value(), record, /*strict=*/true);
                       if (!settings) {
                           return Error::refused(
                               "SaveSettings: argument 1 must be an object whose detectMaps, "
                               "emptyArraysUnknown, mergeIdentical, detectDates, detectEnums, detectUnions, "
                               "mergeSimilar, unknownType and csharpRequired are booleans and whose namespace "
                               "and rootName are strings");
                       }
                       return answer(app.SaveSettings(*settings));
                   }});
    ops.push_back({"SaveTextFile", [&app](std::string_view json, const CancelFlag&) -> Result<std::string> {
                       auto args = argumentsOf("SaveTextFile", json, 2);
                       if (!args.ok()) return args.error();
                       auto fileName = takeTextArgument(args.value(), 0);
                       if (!fileName) return notText("SaveTextFile", 0);
                       auto content = takeTextArgument(args.value(), 1);
                       if (!content) return notText("SaveTextFile", 1);
                       return answer(app.SaveTextFile(*fileName, *content));
                   }});
    return ops;
}

}  // namespace tarnwick::app
