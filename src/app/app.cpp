#include "app/app.h"

#include "app/error_location.h"

#include "app/files.h"
#include "app/read_file.h"
#include "generator/registry.h"
#include "schema/model.h"

namespace tarnwick::app {

namespace {

// A dialog that failed or was cancelled settles the operation's record at
// once; only a chosen path lets the operation go on.
template <typename Record>
bool answeredWithoutPath(const Result<std::string>& chosen, Record& record) {
    if (!chosen.ok()) {
        record.Error = chosen.error().text();
        return true;
    }
    if (chosen->empty()) {
        record.Cancelled = true;
        return true;
    }
    return false;
}

}  // namespace

App NewApp() { return App(); }

void App::startup(shell::Context* ctx) { ctx_ = ctx; }

int64_t parseErrorLine(const Error& err) { return err.parse() ? err.parse()->Line : 0; }

int64_t parseErrorColumn(const Error& err) { return err.parse() ? err.parse()->Column : 0; }

GenerateResponse App::GenerateModels(const GenerateRequest& req, const CancelFlag* cancel) const {
    GenerateResponse response;
    schema::InferOptions options;
    options.detectMaps = req.DetectMaps;
    options.emptyArraysUnknown = req.EmptyArraysUnknown;
    options.mergeIdentical = req.MergeIdentical;
    Result<schema::Schema> inferred = schema::Infer(req.JSON, req.RootName, options, cancel);
    if (!inferred.ok()) {
        response.Error = inferred.error().text();
        response.Line = parseErrorLine(inferred.error());
        response.Column = parseErrorColumn(inferred.error());
        if (req.LocateError) response.Selection = locateError(req.JSON, inferred.error());
        return response;
    }
    for (const auto& language : generator::Languages()) {
        std::string key(language);
        auto generated = generator::Generate(key, inferred->Root, req.RootName);
        if (!generated.ok()) {
            response.Error = generated.error().text();
            response.Files.clear();
            return response;
        }
        GeneratedFile file;
        file.Language = key;
        file.Label = generator::InfoFor(key).Label;
        file.Code = std::move(generated->Code);
        file.FileName = std::move(generated->FileName);
        file.ModelCount = int64_t(generated->ModelCount);
        response.Files.push_back(std::move(file));
    }
    response.Success = true;
    return response;
}

ValidationResult App::ValidateJSON(std::string_view sample, const CancelFlag* cancel) const {
    return ValidateJSON(sample, schema::InferOptions{}, cancel);
}

ValidationResult App::ValidateJSON(std::string_view sample, const schema::InferOptions& options,
                                  const CancelFlag* cancel) const {
    return ValidateJSON(sample, options, /*locateError=*/false, cancel);
}

ValidationResult App::ValidateJSON(std::string_view sample, const schema::InferOptions& options, bool locate,
                                  const CancelFlag* cancel) const {
    ValidationResult result;
    Result<schema::Schema> inferred = schema::Infer(sample, "Root", options, cancel);
    if (!inferred.ok()) {
        result.Error = inferred.error().text();
        result.Line = parseErrorLine(inferred.error());
        result.Column = parseErrorColumn(inferred.error());
        if (locate) result.Selection = locateError(sample, inferred.error());
        return result;
    }
    size_t count = schema::CollectTypes(inferred->Root).size();
    result.Valid = true;
    result.Message = "Valid JSON \u2014 " + std::to_string(count) + (count == 1 ? " model" : " models") +
                     " detected.";
    return result;
}

OpenFileResult App::OpenJSONFile() const {
    shell::DialogOptions options;
    options.Title = "Open JSON file";
    options.Filters = {{"JSON Files (*.json)", "*.json"}, {"All Files (*.*)", "*.*"}};
    OpenFileResult result;
    Result<std::string> chosen = shell::OpenFileDialog(ctx_, options);
    if (answeredWithoutPath(chosen, result)) return result;
    Result<FileBytes> bytes = ReadWholeFile(chosen.value());
    Result<std::string> content = bytes.ok() ? bytes->take() : Result<std::string>(bytes.error());
    if (!content.ok()) {
        result.Error = content.error().text();
        return result;
    }
    result.Content = std::move(content.value());
    result.FileName = lastPathElement(chosen.value());
    return result;
}

SaveFileResult App::SaveTextFile(std::string_view fileName, std::string_view content) const {
    shell::DialogOptions options;
    options.Title = "Save generated code";
    options.DefaultFilename = std::string(fileName);
    SaveFileResult result;
    Result<std::string> chosen = shell::SaveFileDialog(ctx_, options);
    if (answeredWithoutPath(chosen, result)) return result;
    Result<std::monostate> written = replaceFileContent(chosen.value(), content);
    if (!written.ok()) {
        result.Error = written.error().text();
        return result;
    }
    result.Path = std::move(chosen.value());
    return result;
}

}  // namespace tarnwick::app
