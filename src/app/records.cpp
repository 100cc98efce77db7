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
                          .finish());
    }
    return w.textUnlessEmpty("error", result.Error).finish();
}

std::string toJson(const ReleaseResult& result) {
    return ObjectWriter().boolean("released", result.Released).finish();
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
