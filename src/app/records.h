// The records exchanged with the page, and their JSON form. Each record
// becomes one JSON object whose keys follow the field order; keys marked
// "omitted when empty" below are left out when their field holds "", 0 or an
// empty list, so the page can test for a key's presence.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/held_output.h"

#include "app/held_samples.h"
#include "app/error_location.h"
#include "common/result.h"
#include "schema/jsonvalue.h"

namespace tarnwick::app {

// One sample of several that a request carries: {"name", "json"}. The name
// is what errors in it are told by ("b.json: line 2, column 7: ...").
struct SampleText {
    std::string Name;  // "name"
    std::string JSON;  // "json"
};

struct GenerateRequest {
    std::string JSON;      // "json"
    std::string RootName;  // "rootName"
    // The inference options; an absent key is off.
    bool DetectMaps = false;          // "detectMaps"
    bool EmptyArraysUnknown = false;  // "emptyArraysUnknown"
    bool MergeIdentical = false;      // "mergeIdentical"
    bool DetectUnions = false;        // "detectUnions"
    bool MergeSimilar = false;        // "mergeSimilar"
    bool DetectEnums = false;         // "detectEnums"
    bool DetectDates = false;         // "detectDates"
    // How C#, Kotlin and TypeScript are written; absent keys mean no
    // `required` marks, no namespace and TypeScript's any.
    bool CSharpRequired = false;  // "csharpRequired"
    bool UnknownType = false;     // "unknownType"
    std::string Namespace = {};   // "namespace": dotted names, or empty for none
    // The id of a sample the App holds (see HeldSamples), used instead of
    // JSON; absent in requests that carry their sample.
    std::optional<int64_t> HeldSample = std::nullopt;  // "heldSample"
    // Asks for the place of a reading failure in the sample ("selection" in
    // the response); an absent key is off.
    bool LocateError = false;  // "locateError"
    // Several samples merged into one model, as if they were the elements of
    // one array; used instead of JSON when present.
    std::optional<std::vector<SampleText>> Samples = std::nullopt;  // "samples"
};

struct GeneratedFile {
    std::string Language;    // "language"
    std::string Label;       // "label"
    std::string Code;        // "code"
    std::string FileName;    // "fileName"
    int64_t ModelCount = 0;  // "modelCount"
    // Code the App holds (see HeldOutput) is not in the record: "size" (its
    // bytes) stands in place of "code".
    bool Held = false;
    int64_t Size = 0;  // "size", only when held
};

struct GenerateResponse {
    bool Success = false;              // "success"
    std::string Error;                 // "error", omitted when empty
    int64_t Line = 0;                  // "line", omitted when 0
    int64_t Column = 0;                // "column", omitted when 0
    std::vector<GeneratedFile> Files;  // "files", omitted when empty
    // Only when the request asked for it and reading failed: the offending
    // character, as {"start":N,"end":N} in UTF-16 code units of the sample.
    std::optional<TextSpan> Selection;  // "selection", omitted when absent
    // Only for a held sample whose reading failed: the lines around the
    // failure, as {"text","firstLine","start","end"} (start and end in UTF-16
    // code units of text), for the page's preview.
    std::optional<ErrorExcerpt> Excerpt;  // "excerpt", omitted when absent
    // The kind of the failure "error" tells; never part of the JSON form.
    std::optional<ErrorKind> Failure = std::nullopt;
    // When the files' code is held: the id to fetch it by (GeneratedCode).
    std::optional<int64_t> Output;  // "output", omitted when absent
};

struct ValidationResult {
    bool Valid = false;   // "valid"
    std::string Message;  // "message", omitted when empty
    std::string Error;    // "error", omitted when empty
    int64_t Line = 0;     // "line", omitted when 0
    int64_t Column = 0;   // "column", omitted when 0
    std::optional<TextSpan> Selection;  // "selection", as in GenerateResponse
    std::optional<ErrorExcerpt> Excerpt;  // "excerpt", as in GenerateResponse
    // The kind of the failure "error" tells; never part of the JSON form.
    std::optional<ErrorKind> Failure = std::nullopt;
};

struct OpenFileResult {
    bool Cancelled = false;  // "cancelled"
    std::string Content;     // "content", omitted when empty
    std::string FileName;    // "fileName", omitted when empty
    // A file too large for the page, or several files, held by the App
    // instead of answered as "content": {"id","size","preview"}, and "files"
    // with their number when there are several. Omitted when absent.
    std::optional<HeldInfo> Held;  // "held"
    std::string Error;             // "error", omitted when empty
    // The kind of the failure "error" tells; never part of the JSON form.
    std::optional<ErrorKind> Failure = std::nullopt;
};

// A paste the program reads from the clipboard itself; see App::PasteClipboard.
struct PasteRequest {
    std::optional<int64_t> HoldAbove;  // "holdAbove"
    std::string Before;                // "before": the text area's text before the selection
    std::string After;                 // "after": and after it
    std::string Name;                  // "name": what a held paste is called
};

struct ReleaseResult {
    bool Released = false;  // "released": false when that sample was no longer held
};

// The page's lasting choices: the Options menu and the root name, kept in the
// settings file between runs. An absent key is off (or empty).
struct PageSettings {
    bool DetectMaps = false;          // "detectMaps"
    bool EmptyArraysUnknown = false;  // "emptyArraysUnknown"
    bool MergeIdentical = false;      // "mergeIdentical"
    bool DetectDates = false;         // "detectDates"
    bool DetectEnums = false;         // "detectEnums"
    bool DetectUnions = false;        // "detectUnions"
    bool MergeSimilar = false;        // "mergeSimilar"
    bool UnknownType = false;         // "unknownType"
    bool CSharpRequired = false;      // "csharpRequired"
    std::string Namespace;            // "namespace"
    // Absent until the user has had a root name saved: the page keeps its
    // own default then.
    std::optional<std::string> RootName;  // "rootName", omitted when absent
};

struct LoadSettingsResult {
    PageSettings Settings;  // "settings": every key, RootName only when saved
};

struct SaveSettingsResult {
    bool Saved = false;  // "saved"
    std::string Error;   // "error", omitted when empty
    // The kind of the failure "error" tells; never part of the JSON form.
    std::optional<ErrorKind> Failure = std::nullopt;
};

struct SaveFileResult {
    bool Cancelled = false;  // "cancelled"
    std::string Path;        // "path", omitted when empty
    std::string Error;       // "error", omitted when empty
    // The kind of the failure "error" tells; never part of the JSON form.
    std::optional<ErrorKind> Failure = std::nullopt;
};

// A record's failure: its "error" text and, beside it, its kind.
template <typename Record>
void setFailure(Record& record, const Error& error) {
    record.Error = error.text();
    record.Failure = error.kind();
}

std::string toJson(const TextSpan& span);
std::string toJson(const ErrorExcerpt& excerpt);
std::string toJson(const GeneratedFile& file);
std::string toJson(const GenerateResponse& response);
// The same, freeing each file's code as it is written.
std::string toJson(GenerateResponse&& response);
std::string toJson(const CodePiece& piece);
std::string toJson(const ValidationResult& result);
std::string toJson(const OpenFileResult& result);
std::string toJson(const SaveFileResult& result);
std::string toJson(const ReleaseResult& result);
std::string toJson(const PageSettings& settings);
std::string toJson(const LoadSettingsResult& result);
std::string toJson(const SaveSettingsResult& result);

// Reads a GenerateRequest from the JSON object the page sends. Missing keys
// leave their field empty (or off) and unknown keys are ignored; anything
// that is not an object, or a known key that does not hold a string (a
// boolean for the options, a whole number for "heldSample"), gives nullopt.
// A namespace that is a string but no valid name is read as it is; generating
// refuses it.
std::optional<GenerateRequest> generateRequestFromJson(std::string_view json);
// The same for a value inside an already decoded document (the bridge decodes
// a whole argument list at once). The texts are moved out of doc, not copied:
// the sample may be very large.
std::optional<GenerateRequest> generateRequestFromDecoded(schema::DecodedDocument doc, uint32_t index);
// Reads PageSettings from a decoded object. Unknown keys are ignored. A
// known key of the wrong type gives nullopt when strict (a request from the
// page), and is skipped when not (a settings file written by hand or by
// another version). Anything but an object gives nullopt.
std::optional<PageSettings> pageSettingsFromDecoded(schema::DecodedDocument& doc, uint32_t index, bool strict);
// A decoded value that is a whole number fitting an int64_t, such as a held
// sample's id or a size.
std::optional<int64_t> wholeNumberOf(const schema::DecodedValue& value);
// A decoded list of {"name", "json"} objects (both strings, "name" may be
// left out), their texts moved out of doc; nullopt for anything else.
std::optional<std::vector<SampleText>> samplesFromDecoded(schema::DecodedDocument& doc, uint32_t index);

}  // namespace tarnwick::app
