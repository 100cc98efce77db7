#include "app/records.h"

#include <charconv>

#include "schema/quote.h"

namespace tarnwick::app {
namespace {

// Appends the members of one JSON object in call order.
class ObjectWriter {
public:
    ObjectWriter& text(std::string_view key, std::string_view value) {
        return raw(key, schema::QuoteString(value));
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
    ObjectWriter& raw(std::string_view key, std::string_view json) {
        out_ += out_.size() == 1 ? "" : ",";
        out_ += schema::QuoteString(key);
        out_ += ':';
        out_ += json;
        return *this;
    }
    std::string finish() { return std::move(out_) + "}"; }

private:
    std::string out_ = "{";
};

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
    return ObjectWriter()
        .text("language", file.Language)
        .text("label", file.Label)
        .text("code", file.Code)
        .text("fileName", file.FileName)
        .number("modelCount", file.ModelCount)
        .finish();
}

std::string toJson(const GenerateResponse& response) {
    ObjectWriter w;
    w.boolean("success", response.Success)
        .textUnlessEmpty("error", response.Error)
        .numberUnlessZero("line", response.Line)
        .numberUnlessZero("column", response.Column);
    if (!response.Files.empty()) {
        std::string files = "[";
        for (const GeneratedFile& f : response.Files) {
            if (files.size() > 1) files += ',';
            files += toJson(f);
        }
        w.raw("files", files + "]");
    }
    if (response.Selection) w.raw("selection", toJson(*response.Selection));
    if (response.Excerpt) w.raw("excerpt", toJson(*response.Excerpt));
    return w.finish();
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

std::optional<PageSettings> pageSettingsFromDecoded(schema::DecodedDocument& doc, uint32_t index, bool strict) {
    if (index >= doc.values.size() || doc.values[index].type != schema::DecodedValue::Object) return std::nullopt;
    const schema::DecodedValue& object = doc.values[index];
    PageSettings settings;
    for (size_t i = 0; i < object.keys.size(); ++i) {
        const std::string& key = object.keys[i];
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
            hasJson = hasJson || text == &sample.JSON;
        }
        if (!hasJson) return std::nullopt;
        samples.push_back(std::move(sample));
    }
    return samples;
}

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
    const uint32_t root = doc->root;
    return generateRequestFromDecoded(std::move(doc).value(), root);
}

}  // namespace tarnwick::app
