/*
 * Turns results into JSON text, and decoded JSON back into requests and settings. Going out, the
 * toJson overloads append members through ObjectWriter in the order of the calls, leaving out
 * optional members that are unset and several others when empty or zero. Generated code goes
 * straight into a buffer reserved beforehand, and the rvalue overload frees each file's code on
 * the way. Coming in, objects are found in a schema::DecodedDocument by index, their texts are
 * moved out and unknown keys are ignored. A known key with a wrong type gives nullopt, except in
 * settings read without strict.
 */
#include "app/records.h"

#include <charconv>

#include "schema/quote.h"

namespace tarnwick::app {
namespace {

// Appends the members of one JSON object in call order, to a text of its
// own or at the end of another one's (an object inside a record of megabytes
// is written in place, not copied in).
class ObjectWriter {
public:
    ObjectWriter() : out_(own_) { open(); }
    // The text must outlive the writer; what it already holds stays in front of the object.
    explicit ObjectWriter(std::string& into) : out_(into) { open(); }
    // A copy's out_ would still refer to the original's own_, so its members would land in the
    // other writer's text.
    ObjectWriter(const ObjectWriter&) = delete;
    ObjectWriter& operator=(const ObjectWriter&) = delete;

    ObjectWriter& text(std::string_view key, std::string_view value) {
        name(key);
        schema::AppendQuoted(out_, value);
        return *this;
    }
    ObjectWriter& textUnlessEmpty(std::string_view key, std::string_view value) {
        return value.empty() ? *this : text(key, value);
    }
    ObjectWriter& number(std::string_view key, int64_t value) {
        return raw(key, std::to_string(value));
    }
    ObjectWriter& numberUnlessZero(std::string_view key, int64_t value) {
        return value == 0 ? *this : number(key, value);
    }
    ObjectWriter& boolean(std::string_view key, bool value) {
        return raw(key, value ? "true" : "false");
    }
    // The json goes in as it is, so it must already be one complete JSON value.
    ObjectWriter& raw(std::string_view key, std::string_view json) {
        name(key);
        out_ += json;
        return *this;
    }
    // The text the member's value is to be appended to, after its name.
    std::string& member(std::string_view key) {
        // The caller must append exactly one JSON value to the returned text before adding the
        // next member, or the record is not valid JSON.
        name(key);
        return out_;
    }
    // Its own text, finished; for one written into another text, that text.
    std::string finish() {
        out_ += '}';
        // Returned by value, so the text outlives a temporary writer. With an outside text own_
        // stayed empty, so those callers drop the answer and use that text.
        return std::move(own_);
    }

private:
    void open() {
        out_ += '{';
        // Taken after the brace: in a text that held 10 bytes start_ becomes 11, and name() puts a
        // comma only once the size has moved past it.
        start_ = out_.size();
    }
    void name(std::string_view key) {
        if (out_.size() != start_) out_ += ',';
        schema::AppendQuoted(out_, key);
        out_ += ':';
    }

    std::string own_;
    std::string& out_;
    size_t start_ = 0;
};

void writeFile(std::string& out, const GeneratedFile& file) {
    ObjectWriter w(out);
    w.text("language", file.Language).text("label", file.Label);
    if (file.Held) {
        w.number("size", file.Size);
    } else {
        w.text("code", file.Code);
    }
    w.text("fileName", file.FileName).number("modelCount", file.ModelCount).finish();
}

// Code quoted takes a little more room than the code: escaped line breaks
// and quotes.
size_t recordSize(const GenerateResponse& response) {
    // One file of 4000 bytes and no error give 256 + 256 + 4000 + 1000 = 5512. It is only a
    // reserve: a longer record still grows the string.
    size_t size = 256 + response.Error.size();
    for (const GeneratedFile& file : response.Files) size += 256 + file.Code.size() + file.Code.size() / 4;
    return size;
}

// With release, each file's code is freed as soon as it is written, so that
// the code and its record are not both held whole.
std::string generateRecord(const GenerateResponse& response, GenerateResponse* release) {
    // Here release is either null or the very object response refers to, so the loop can free
    // Files[i].Code through it while reading the rest through response.
    std::string record;
    record.reserve(recordSize(response));
    ObjectWriter w(record);
    w.boolean("success", response.Success)
        .textUnlessEmpty("error", response.Error)
        .numberUnlessZero("line", response.Line)
        .numberUnlessZero("column", response.Column);
    if (!response.Files.empty()) {
        std::string& files = w.member("files");
        files += '[';
        for (size_t i = 0; i < response.Files.size(); ++i) {
            if (i > 0) files += ',';
            // Each file gets a writer of its own on the same text; w sees afterwards only that the
            // text has grown, which gives its next member a comma.
            writeFile(files, response.Files[i]);
            // Swapping with a temporary gives up the buffer at once; clear() would empty the
            // string but usually keep its memory.
            if (release != nullptr) std::string().swap(release->Files[i].Code);
        }
        files += ']';
    }
    if (response.Selection) w.raw("selection", toJson(*response.Selection));
    if (response.Excerpt) w.raw("excerpt", toJson(*response.Excerpt));
    if (response.Output) w.number("output", *response.Output);
    w.finish();
    return record;
}

}  // namespace

std::string toJson(const TextSpan& span) {
    return ObjectWriter().number("start", span.Start).number("end", span.End).finish();
}

std::string toJson(const ErrorExcerpt& excerpt) {
    return ObjectWriter()
        .text("text", excerpt.Text)
        .number("firstLine", excerpt.FirstLine)
        .number("start", excerpt.Span.Start)
        .number("end", excerpt.Span.End)
        .textUnlessEmpty("fileName", excerpt.FileName)
        .finish();
}

std::string toJson(const GeneratedFile& file) {
    std::string record;
    writeFile(record, file);
    return record;
}

std::string toJson(const GenerateResponse& response) { return generateRecord(response, nullptr); }

// As a named parameter response is an lvalue here, passed both to be read and to be emptied:
// afterwards the caller's files have lost their code but keep their other fields.
std::string toJson(GenerateResponse&& response) { return generateRecord(response, &response); }

std::string toJson(const CodePiece& piece) {
    std::string record;
    // A quarter more for escapes, as in recordSize, and 64 bytes for the braces, keys and two
    // numbers.
    record.reserve(piece.Code.size() + piece.Code.size() / 4 + 64);
    ObjectWriter(record).text("code", piece.Code).number("end", piece.End).number("size", piece.Size).finish();
    return record;
}

std::string toJson(const ValidationResult& result) {
    ObjectWriter w;
    w.boolean("valid", result.Valid)
        .textUnlessEmpty("message", result.Message)
        .textUnlessEmpty("error", result.Error)
        .numberUnlessZero("line", result.Line)
        .numberUnlessZero("column", result.Column);
    if (result.Selection) w.raw("selection", toJson(*result.Selection));
    if (result.Excerpt) w.raw("excerpt", toJson(*result.Excerpt));
    return w.finish();
}

std::string toJson(const OpenFileResult& result) {
    ObjectWriter w;
    w.boolean("cancelled", result.Cancelled)
        .textUnlessEmpty("content", result.Content)
        .textUnlessEmpty("fileName", result.FileName);
    if (result.Held) {
        w.raw("held", ObjectWriter()
                          .number("id", result.Held->Id)
                          .number("size", result.Held->Size)
                          .text("preview", result.Held->Preview)
                          .numberUnlessZero("files", result.Held->Files)
                          .finish());
    }
    return w.textUnlessEmpty("error", result.Error).finish();
}

std::string toJson(const ReleaseResult& result) {
    return ObjectWriter().boolean("released", result.Released).finish();
}

namespace {

// The check items of PageSettings by key, in the Options menu's order, which
// is also the order the page sends them in and the file keeps them in.
struct SettingsFlag {
    std::string_view key;
    bool PageSettings::*member;
};
// Both toJson and pageSettingsFromDecoded go through this table, so a new row is written and read
// without further code.
constexpr SettingsFlag kSettingsFlags[] = {
    {"detectMaps", &PageSettings::DetectMaps},
    {"emptyArraysUnknown", &PageSettings::EmptyArraysUnknown},
    {"mergeIdentical", &PageSettings::MergeIdentical},
    {"detectDates", &PageSettings::DetectDates},
    {"detectEnums", &PageSettings::DetectEnums},
    {"detectUnions", &PageSettings::DetectUnions},
    {"mergeSimilar", &PageSettings::MergeSimilar},
    {"unknownType", &PageSettings::UnknownType},
    {"csharpRequired", &PageSettings::CSharpRequired},
};

// Answers a pointer into settings, good only as long as that object lives, or null for a key the
// table does not have.
bool* settingsFlag(PageSettings& settings, std::string_view key) {
    for (const SettingsFlag& flag : kSettingsFlags) {
        if (flag.key == key) return &(settings.*flag.member);
    }
    return nullptr;
}

}  // namespace

std::string toJson(const PageSettings& settings) {
    ObjectWriter w;
    for (const SettingsFlag& flag : kSettingsFlags) w.boolean(flag.key, settings.*flag.member);
    // The namespace is written even when empty; rootName only when set, so an empty root name
    // stays distinct from none.
    w.text("namespace", settings.Namespace);
    if (settings.RootName) w.text("rootName", *settings.RootName);
    return w.finish();
}

std::string toJson(const LoadSettingsResult& result) {
    return ObjectWriter().raw("settings", toJson(result.Settings)).finish();
}

std::string toJson(const SaveSettingsResult& result) {
    return ObjectWriter().boolean("saved", result.Saved).textUnlessEmpty("error", result.Error).finish();
}

// With strict, a known key with a value of the wrong type refuses the whole object; without it the
// setting keeps its default. The texts are moved out, so doc no longer holds them afterwards.
std::optional<PageSettings> pageSettingsFromDecoded(schema::DecodedDocument& doc, uint32_t index, bool strict) {
    if (index >= doc.values.size() || doc.values[index].type != schema::DecodedValue::Object) return std::nullopt;
    const schema::DecodedValue& object = doc.values[index];
    PageSettings settings;
    for (size_t i = 0; i < object.keys.size(); ++i) {
        const std::string& key = object.keys[i];
        // Keys and items run in parallel: items[i] is the index in doc.values of the value under
        // keys[i].
        schema::DecodedValue& value = doc.values[object.items[i]];
        bool* flag = settingsFlag(settings, key);
        const bool isText = key == "namespace" || key == "rootName";
        if (flag == nullptr && !isText) continue;
        const auto wanted = flag != nullptr ? schema::DecodedValue::Bool : schema::DecodedValue::String;
        if (value.type != wanted) {
            if (strict) return std::nullopt;
            continue;
        }
        if (flag != nullptr) {
            *flag = value.boolean;
        } else if (key == "namespace") {
            settings.Namespace = std::move(value.text);
        } else {
            settings.RootName = std::move(value.text);
        }
    }
    return settings;
}

// Takes only plain digits, with an optional minus, that fit int64_t. "12" gives 12; "1.5" and
// "1e3" stop the parse before end, and a number past the range sets error, so these give nullopt.
std::optional<int64_t> wholeNumberOf(const schema::DecodedValue& value) {
    if (value.type != schema::DecodedValue::Number) return std::nullopt;
    int64_t number = 0;
    const char* end = value.text.data() + value.text.size();
    auto [at, error] = std::from_chars(value.text.data(), end, number);
    if (error != std::errc() || at != end) return std::nullopt;
    return number;
}

std::string toJson(const SaveFileResult& result) {
    return ObjectWriter()
        .boolean("cancelled", result.Cancelled)
        .textUnlessEmpty("path", result.Path)
        .textUnlessEmpty("error", result.Error)
        .finish();
}

// The index must be valid; the caller takes it from an object's items. An empty list gives an
// empty vector, not nullopt, while one bad item refuses the whole list.
std::optional<std::vector<SampleText>> samplesFromDecoded(schema::DecodedDocument& doc, uint32_t index) {
    const schema::DecodedValue& list = doc.values[index];
    if (list.type != schema::DecodedValue::Array) return std::nullopt;
    std::vector<SampleText> samples;
    for (uint32_t item : list.items) {
        const schema::DecodedValue& object = doc.values[item];
        if (object.type != schema::DecodedValue::Object) return std::nullopt;
        SampleText sample;
        bool hasJson = false;
        for (size_t i = 0; i < object.keys.size(); ++i) {
            std::string* text = object.keys[i] == "json" ? &sample.JSON : object.keys[i] == "name" ? &sample.Name : nullptr;
            if (text == nullptr) continue;
            schema::DecodedValue& value = doc.values[object.items[i]];
            if (value.type != schema::DecodedValue::String) return std::nullopt;
            *text = std::move(value.text);
            // Notes that the key was there, not that it has text: {"json":""} is accepted,
            // {"name":"a"} is not.
            hasJson = hasJson || text == &sample.JSON;
        }
        if (!hasJson) return std::nullopt;
        samples.push_back(std::move(sample));
    }
    return samples;
}

// Takes the document by value so that its texts, which may be large, can be moved into the
// request. A missing key leaves the field as GenerateRequest sets it up.
std::optional<GenerateRequest> generateRequestFromDecoded(schema::DecodedDocument doc, uint32_t index) {
    if (index >= doc.values.size()) return std::nullopt;
    const schema::DecodedValue& object = doc.values[index];
    if (object.type != schema::DecodedValue::Object) return std::nullopt;
    GenerateRequest request;
    for (size_t i = 0; i < object.keys.size(); ++i) {
        const std::string& key = object.keys[i];
        schema::DecodedValue& value = doc.values[object.items[i]];
        std::string* text = key == "json"        ? &request.JSON
                            : key == "rootName"  ? &request.RootName
                            : key == "namespace" ? &request.Namespace
                                                 : nullptr;
        bool* option = key == "detectMaps"           ? &request.DetectMaps
                       : key == "emptyArraysUnknown" ? &request.EmptyArraysUnknown
                       : key == "mergeIdentical"     ? &request.MergeIdentical
                       : key == "detectUnions"       ? &request.DetectUnions
                       : key == "mergeSimilar"       ? &request.MergeSimilar
                       : key == "detectEnums"        ? &request.DetectEnums
                       : key == "detectDates"        ? &request.DetectDates
                       : key == "csharpRequired"     ? &request.CSharpRequired
                       : key == "unknownType"        ? &request.UnknownType
                       : key == "locateError"        ? &request.LocateError
                                                     : nullptr;
        if (text != nullptr) {
            if (value.type != schema::DecodedValue::String) return std::nullopt;
            *text = std::move(value.text);
        } else if (option != nullptr) {
            if (value.type != schema::DecodedValue::Bool) return std::nullopt;
            *option = value.boolean;
        } else if (key == "heldSample") {
            request.HeldSample = wholeNumberOf(value);
            // An empty result here means bad input, not absence: 1.5 must not pass as a request
            // without a held sample.
            if (!request.HeldSample) return std::nullopt;
        } else if (key == "samples") {
            request.Samples = samplesFromDecoded(doc, object.items[i]);
            if (!request.Samples) return std::nullopt;
        }
    }
    return request;
}

std::optional<GenerateRequest> generateRequestFromJson(std::string_view json) {
    Result<schema::DecodedDocument> doc = schema::decodeJSON(json);
    if (!doc.ok()) return std::nullopt;
    // Read before the document is moved from, as the order in which a call's arguments are
    // evaluated is not fixed.
    const uint32_t root = doc->root;
    return generateRequestFromDecoded(std::move(doc).value(), root);
}

}  // namespace tarnwick::app
