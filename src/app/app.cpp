/*
 * Answers the page's requests: it infers models from JSON samples, turns them into code for the
 * registered languages, and opens, pastes, holds and saves text. A request's sample, sent with it
 * or held here under an id, is first brought into one form, then inferred, then generated or
 * counted; a failure on the way is written into the response record, with its position when it is
 * a reading error. Large samples and large generated code stay on this side, and the page gets an
 * id to name them by later. startup supplies the context the dialogs, clipboard and dropped files
 * work through, so it comes before them.
 */
#include "app/app.h"

#include "app/byte_order_mark.h"
#include "app/error_location.h"
#include "app/files.h"
#include "app/read_file.h"
#include "app/text_check.h"
#include "generator/namespace_name.h"
#include "generator/registry.h"
#include "schema/model.h"
#include "schema/samples.h"

namespace tarnwick::app {

namespace {

// A dialog that failed or was cancelled settles the operation's record at
// once; only a chosen path lets the operation go on.
template <typename Record>
bool answeredWithoutPath(const Result<std::string>& chosen, Record& record) {
    if (!chosen.ok()) {
        setFailure(record, chosen.error());
        return true;
    }
    // An empty path is how the dialog reports a cancel, which is recorded apart from a failure so
    // that no error text is set.
    if (chosen->empty()) {
        record.Cancelled = true;
        return true;
    }
    return false;
}

// The save dialog offers the file type of the language the suggested name
// belongs to, then every file, and completes a name typed without an
// extension with the language's own. A name of no language gets neither.
void offerLanguageFileType(shell::DialogOptions& options) {
    // The last dot counts, and the extension keeps it: "Root.go" gives ".go", to match FileExt,
    // which is written with its dot too.
    const size_t dot = options.DefaultFilename.rfind('.');
    if (dot == std::string::npos) return;
    const std::string_view extension = std::string_view(options.DefaultFilename).substr(dot);
    for (const generator::Language& key : generator::Languages()) {
        const generator::Info info = generator::InfoFor(key);
        if (info.FileExt != extension) continue;
        options.Filters = {{info.Label + " Files (*" + info.FileExt + ")", "*" + info.FileExt},
                           {"All Files (*.*)", "*.*"}};
        // The default extension goes without the dot, so ".go" becomes "go", while the filter
        // pattern above needs it, as "*.go".
        options.DefaultExtension = info.FileExt.substr(1);
        return;
    }
}

}  // namespace

App NewApp() { return App(); }

// Only the pointer is stored, so the context has to outlive the calls that open dialogs or read
// the clipboard through it.
void App::startup(shell::Context* ctx) { ctx_ = ctx; }

// Zero stands for "no position": only a reading error has a line, while a refusal or a cancel has
// none.
int64_t parseErrorLine(const Error& err) { return err.parse() ? err.parse()->Line : 0; }

int64_t parseErrorColumn(const Error& err) { return err.parse() ? err.parse()->Column : 0; }

namespace {

// The sample a request names: its own text, the several texts it carries, or
// a held sample, kept alive while it is read even if the page lets it go
// meanwhile. A sample of several parts names each, so that an error names
// the part it is in.
struct NamedSample {
    std::vector<schema::Sample> parts;
    // Null for text that came with the request; the request itself must then outlast the reading.
    std::shared_ptr<const HeldSample> held;

    // One part without a name is a plain sample. An empty list counts as several too, which keeps
    // describeFailure from taking the front of an empty vector.
    bool several() const { return parts.size() != 1 || !parts[0].name.empty(); }
};

// The empty name is what makes several() false, so this sample goes through Infer and can get a
// selection.
NamedSample plainSample(std::string_view text) { return NamedSample{{schema::Sample{text, "", false}}, nullptr}; }

Result<NamedSample> sampleNamed(const HeldSamples& held, std::optional<int64_t> heldId, std::string_view text,
                                const std::optional<std::vector<SampleText>>& texts = std::nullopt) {
    // The request's list of texts wins over a held id, and a held id over the single text. A list
    // that is present but empty is still taken here, and inferFrom refuses it.
    if (texts) {
        NamedSample named;
        for (const SampleText& part : *texts) named.parts.push_back({part.JSON, part.Name, false});
        return named;
    }
    if (!heldId) return plainSample(text);
    // An id that is not found ends here as an error, which inferFrom passes on as its own result,
    // so callers check for failure in one place.
    Result<std::shared_ptr<const HeldSample>> sample = held.find(*heldId);
    if (!sample.ok()) return sample.error();
    // The shared pointer is stored along with the parts, so a release during inference cannot free
    // the files being read.
    NamedSample named{{}, sample.value()};
    for (const HeldFile& file : sample.value()->files()) named.parts.push_back({file.Bytes, file.Name, false});
    return named;
}

Result<schema::Schema> inferFrom(const Result<NamedSample>& sample, std::string_view rootName,
                                 const schema::InferOptions& options, const CancelFlag* cancel) {
    if (!sample.ok()) return sample.error();
    // Has to come before the choice below, since an empty list has no sample to infer from.
    if (sample->parts.empty()) return Error::refused("the request's samples list is empty");
    return sample->several() ? schema::InferSamples(sample->parts, rootName, options, cancel)
                             : schema::Infer(sample->parts.front().bytes, rootName, options, cancel);
}

// The part of a sample of several that a reading failure is in.
const schema::Sample* partNamedBy(const NamedSample& sample, const Error& err) {
    // Other errors, such as a refusal or a cancel, have no source to compare with the part names.
    if (err.parse() == nullptr) return nullptr;
    for (const schema::Sample& part : sample.parts) {
        if (part.name == err.parse()->Source) return &part;
    }
    return nullptr;
}

// A failure record's position, and where the failure stands in the sample:
// the selection when asked for, and for a held sample (which the page does
// not show whole) the lines around it, from the file it is in.
template <typename Record>
void describeFailure(Record& record, const Error& err) {
    // Sets the message and the position only; the overload below adds the excerpt or selection
    // when it has the sample at hand.
    setFailure(record, err);
    record.Line = parseErrorLine(err);
    record.Column = parseErrorColumn(err);
}

// The sample must be the one the error came from, as the excerpt and selection are cut from its
// bytes at the error's position. At most one of the two is set.
template <typename Record>
void describeFailure(Record& record, const Error& err, const Result<NamedSample>& sample, bool locate) {
    describeFailure(record, err);
    // The sample itself could not be found, so there is no text to point into.
    if (!sample.ok()) return;
    if (sample->several()) {
        const schema::Sample* part = partNamedBy(sample.value(), err);
        // Without a matching part there is no telling which file to quote, and texts that came
        // with the request get the position alone.
        if (sample->held && part != nullptr) {
            record.Excerpt = excerptAroundError(part->bytes, err);
            if (record.Excerpt) record.Excerpt->FileName = part->name;
        }
    } else if (sample->held) {
        record.Excerpt = excerptAroundError(sample->parts.front().bytes, err);
    } else if (locate) {
        // A selection makes sense only for text the page has in full, so it is worked out for a
        // plain sample, and only on request.
        record.Selection = locateError(sample->parts.front().bytes, err);
    }
}

ValidationResult validated(const schema::Schema& model) {
    ValidationResult result;
    // The count covers the types that would be declared: one gives "1 model detected.", while none
    // or two take the plural.
    size_t count = schema::CollectTypes(model.Root).size();
    result.Valid = true;
    result.Message = "Valid JSON \u2014 " + std::to_string(count) + (count == 1 ? " model" : " models") +
                     " detected.";
    return result;
}

ValidationResult validationOf(const Result<NamedSample>& sample, const schema::InferOptions& options, bool locate,
                              const CancelFlag* cancel) {
    ValidationResult result;
    // The root name is fixed because validation reports only how many types there are, not what
    // they are called.
    Result<schema::Schema> inferred = inferFrom(sample, "Root", options, cancel);
    if (!inferred.ok()) {
        describeFailure(result, inferred.error(), sample, locate);
        return result;
    }
    return validated(inferred.value());
}

// Carries over the switches that shape the model. Those that only change how code is written, such
// as UnknownType, are passed to the generators in generated instead.
schema::InferOptions optionsOf(const GenerateRequest& req) {
    schema::InferOptions options;
    options.detectMaps = req.DetectMaps;
    options.emptyArraysUnknown = req.EmptyArraysUnknown;
    options.mergeIdentical = req.MergeIdentical;
    options.detectDates = req.DetectDates;
    options.detectEnums = req.DetectEnums;
    options.mergeSimilar = req.MergeSimilar;
    options.detectUnions = req.DetectUnions;
    return options;
}

// A name no generator would take is refused before a large sample is read.
std::optional<GenerateResponse> refusedNamespace(const GenerateRequest& req) {
    // An empty optional means the request may go on; otherwise the caller returns the finished
    // failure response as it is.
    Result<void> valid = generator::CheckNamespace(req.Namespace);
    if (valid.ok()) return std::nullopt;
    GenerateResponse response;
    setFailure(response, valid.error());
    return response;
}

// The code of every language for the model, in tab order, written as the
// request asks; the cancelled error once cancel is set.
GenerateResponse generated(const schema::Schema& model, const GenerateRequest& req, const CancelFlag* cancel) {
    GenerateResponse response;
    generator::GenerateOptions writing;
    writing.csharpRequired = req.CSharpRequired;
    writing.unknownType = req.UnknownType;
    writing.namespaceName = req.Namespace;
    for (const auto& language : generator::Languages()) {
        std::string key(language);
        auto generated = generator::Generate(key, model.Root, req.RootName, writing, cancel);
        if (!generated.ok()) {
            setFailure(response, generated.error());
            // All or nothing: when the third language fails or is cancelled, the two files already
            // written are dropped, so a failed response carries no partial set.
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

}  // namespace

GenerateResponse App::GenerateModels(const GenerateRequest& req, const CancelFlag* cancel) const {
    if (auto refused = refusedNamespace(req)) return *refused;
    // Stays in scope until the response is made, because a failure is described from the same
    // bytes that were inferred.
    Result<NamedSample> sample = sampleNamed(*held_, req.HeldSample, req.JSON, req.Samples);
    Result<schema::Schema> inferred = inferFrom(sample, req.RootName, optionsOf(req), cancel);
    if (!inferred.ok()) {
        GenerateResponse response;
        describeFailure(response, inferred.error(), sample, req.LocateError);
        return response;
    }
    return generated(inferred.value(), req, cancel);
}

// The caller brings the samples itself, so nothing is looked up among the held ones, and a failure
// carries its position without excerpt or selection.
GenerateResponse App::GenerateFromSamples(const GenerateRequest& req, std::span<const schema::Sample> samples,
                                          const CancelFlag* cancel) const {
    if (auto refused = refusedNamespace(req)) return *refused;
    Result<schema::Schema> inferred = schema::InferSamples(samples, req.RootName, optionsOf(req), cancel);
    if (!inferred.ok()) {
        GenerateResponse response;
        describeFailure(response, inferred.error());
        return response;
    }
    return generated(inferred.value(), req, cancel);
}

ValidationResult App::ValidateSamples(std::span<const schema::Sample> samples, const schema::InferOptions& options,
                                      const CancelFlag* cancel) const {
    Result<schema::Schema> inferred = schema::InferSamples(samples, "Root", options, cancel);
    if (!inferred.ok()) {
        ValidationResult result;
        describeFailure(result, inferred.error());
        return result;
    }
    return validated(inferred.value());
}

// The shorter overloads fill in default options and no selection, and end in the one below that
// does the work.
ValidationResult App::ValidateJSON(std::string_view sample, const CancelFlag* cancel) const {
    return ValidateJSON(sample, schema::InferOptions{}, cancel);
}

ValidationResult App::ValidateJSON(std::string_view sample, const schema::InferOptions& options,
                                  const CancelFlag* cancel) const {
    return ValidateJSON(sample, options, /*locateError=*/false, cancel);
}

ValidationResult App::ValidateJSON(std::string_view sample, const schema::InferOptions& options, bool locate,
                                  const CancelFlag* cancel) const {
    return validationOf(plainSample(sample), options, locate, cancel);
}

ValidationResult App::ValidateHeldSample(int64_t id, const CancelFlag* cancel) const {
    // The empty text is never read, since an id is given. A failure gets an excerpt rather than a
    // selection, as the page does not have the text to select in.
    return validationOf(sampleNamed(*held_, id, {}), schema::InferOptions{}, false, cancel);
}

namespace {

// A file the user opens in the window: an image or an archive picked or
// dropped by mistake is refused rather than shown as text.
Result<std::string> readTextFile(const std::string& path) {
    Result<std::string> bytes = ReadWholeFile(path);
    if (!bytes.ok()) return bytes;
    // The check sees the bytes as they were read; the byte order mark is taken off later by the
    // callers.
    Result<void> text = checkIsText(path, bytes.value());
    if (!text.ok()) return text.error();
    return bytes;
}

}  // namespace

OpenFileResult App::OpenJSONFile(std::optional<int64_t> holdAbove, bool several) const {
    shell::DialogOptions options;
    options.Title = "Open JSON file";
    options.Filters = {{"JSON Files (*.json)", "*.json"}, {"All Files (*.*)", "*.*"}};
    {
        // Locked only while the folder is copied, so the mutex is not held for as long as the
        // dialog stays open.
        std::lock_guard lock(openFolder_->mutex);
        options.DefaultDirectory = openFolder_->path;
    }
    // The next dialog starts where the user found these files, whether or
    // not they could be read.
    auto remember = [this](const std::string& chosen) {
        std::lock_guard lock(openFolder_->mutex);
        openFolder_->path = folderOfPath(chosen);
    };
    OpenFileResult result;
    if (several) {
        Result<std::vector<std::string>> chosen = shell::OpenFilesDialog(ctx_, options);
        if (!chosen.ok()) {
            setFailure(result, chosen.error());
            return result;
        }
        // The same settling as answeredWithoutPath, written out because this dialog gives a list:
        // an empty one is a cancel.
        if (chosen->empty()) {
            result.Cancelled = true;
            return result;
        }
        remember(chosen->front());
        // A single file chosen here is treated as in the single dialog and may come back as
        // content. Two or more are held whatever their size, so holdAbove does not apply to them.
        return chosen->size() == 1 ? openFile(chosen->front(), holdAbove) : openFiles(chosen.value());
    }
    Result<std::string> chosen = shell::OpenFileDialog(ctx_, options);
    if (answeredWithoutPath(chosen, result)) return result;
    remember(chosen.value());
    return openFile(chosen.value(), holdAbove);
}

OpenFileResult App::OpenDroppedFile(int64_t id, std::optional<int64_t> holdAbove) const {
    Result<std::vector<std::string>> paths = shell::DroppedFilePaths(ctx_, id);
    OpenFileResult result;
    if (!paths.ok()) {
        setFailure(result, paths.error());
        return result;
    }
    // A pipe or a device dropped by mistake would hold the read up for good.
    for (const std::string& path : paths.value()) {
        // Every path is checked before any is read, so one unsuitable entry refuses the whole drop
        // at no cost in reading.
        Result<void> ordinary = ordinaryFile(path);
        if (!ordinary.ok()) {
            setFailure(result, ordinary.error());
            return result;
        }
    }
    return paths->size() == 1 ? openFile(paths->front(), holdAbove) : openFiles(paths.value());
}

OpenFileResult App::openFiles(const std::vector<std::string>& paths) const {
    std::vector<HeldFile> files;
    for (const std::string& path : paths) {
        Result<std::string> bytes = readTextFile(path);
        // One unreadable file refuses the whole selection. Holding waits until the loop is done,
        // so nothing is left held after a failure.
        if (!bytes.ok()) {
            OpenFileResult result;
            setFailure(result, bytes.error());
            return result;
        }
        files.push_back({lastPathElement(path), withoutByteOrderMark(std::move(bytes.value()))});
    }
    return holdSeveral(std::move(files));
}

OpenFileResult App::holdSeveral(std::vector<HeldFile> files) const {
    OpenFileResult result;
    // The page adds the size, as it does to a held file's name: "3 files, 2.4 MB".
    result.FileName = std::to_string(files.size()) + " files";
    result.Held = held_->hold(std::move(files));
    return result;
}

OpenFileResult App::HoldSamples(std::vector<SampleText> samples) const {
    if (samples.empty()) {
        OpenFileResult result;
        setFailure(result, Error::refused("there are no samples to hold"));
        return result;
    }
    // A single sample keeps its own name, where holdSeveral would label it "1 files".
    if (samples.size() == 1) return HoldSample(std::move(samples[0].JSON), std::move(samples[0].Name));
    std::vector<HeldFile> files;
    for (SampleText& sample : samples) files.push_back({std::move(sample.Name), std::move(sample.JSON)});
    return holdSeveral(std::move(files));
}

OpenFileResult App::openFile(const std::string& path, std::optional<int64_t> holdAbove) const {
    OpenFileResult result;
    Result<std::string> read = readTextFile(path);
    if (!read.ok()) {
        setFailure(result, read.error());
        return result;
    }
    std::string bytes = withoutByteOrderMark(std::move(read.value()));
    // Measured without the byte order mark, and the limit itself still passes: with holdAbove
    // 1000, 1000 bytes are returned as content and 1001 are held. Without a limit the content is
    // always returned.
    if (holdAbove && int64_t(bytes.size()) > *holdAbove) {
        // Held, so that its bytes never cross the bridge.
        result.Held = held_->hold(std::move(bytes));
        result.FileName = lastPathElement(path);
        return result;
    }
    result.Content = std::move(bytes);
    result.FileName = lastPathElement(path);
    return result;
}

OpenFileResult App::HoldSample(std::string text, std::string name) const {
    OpenFileResult result;
    // Content stays empty; the page works with the held sample's id and shows the name.
    result.Held = held_->hold(std::move(text));
    result.FileName = std::move(name);
    return result;
}

OpenFileResult App::PasteClipboard(const PasteRequest& req) const {
    OpenFileResult result;
    Result<std::string> pasted = shell::ReadClipboardText(ctx_);
    if (!pasted.ok()) {
        setFailure(result, pasted.error());
        return result;
    }
    // The size the whole sample would have after the paste, not that of the clipboard alone: 400
    // bytes before, 600 pasted and 100 after make 1100, which is held above a limit of 1000.
    const size_t size = req.Before.size() + pasted->size() + req.After.size();
    if (!req.HoldAbove || int64_t(size) <= *req.HoldAbove) {
        // Only the clipboard's text goes back, without Before and After, which the page sent and
        // still has.
        result.Content = std::move(pasted.value());
        return result;
    }
    // Pasted into an empty text area (the usual way to bring a large sample
    // in), the clipboard's text is the sample: held without another copy.
    if (req.Before.empty() && req.After.empty()) return HoldSample(std::move(pasted.value()), req.Name);
    std::string text;
    text.reserve(size);
    // Joined in the order of the text area, so that the held sample reads as if the paste had
    // taken place there.
    text.append(req.Before).append(pasted.value()).append(req.After);
    return HoldSample(std::move(text), req.Name);
}

ReleaseResult App::ReleaseHeldSample(int64_t id) const {
    ReleaseResult result;
    result.Released = held_->release(id);
    return result;
}

SaveFileResult App::SaveTextFile(std::string_view fileName, std::string_view content) const {
    shell::DialogOptions options;
    options.Title = "Save generated code";
    options.DefaultFilename = std::string(fileName);
    offerLanguageFileType(options);
    SaveFileResult result;
    Result<std::string> chosen = shell::SaveFileDialog(ctx_, options);
    if (answeredWithoutPath(chosen, result)) return result;
    Result<void> written = replaceFileContent(chosen.value(), content);
    if (!written.ok()) {
        setFailure(result, written.error());
        return result;
    }
    // Set only once the write has succeeded, so a path in the result means the file was saved. The
    // move has to follow the write, which still needs the path.
    result.Path = std::move(chosen.value());
    return result;
}

void App::HoldLargeCode(GenerateResponse& response, int64_t holdAbove) const {
    int64_t size = 0;
    // The limit applies to all languages together: five files of 300 bytes make 1500, so a limit
    // of 1000 holds every one of them, though each alone would fit.
    for (const GeneratedFile& file : response.Files) size += int64_t(file.Code.size());
    if (size <= holdAbove) return;
    std::vector<std::pair<std::string, std::string>> code;
    for (GeneratedFile& file : response.Files) {
        file.Held = true;
        // Taken before the move on the next line, which leaves the string without its text; the
        // page learns the length from here.
        file.Size = int64_t(file.Code.size());
        code.emplace_back(file.Language, std::move(file.Code));
        // A moved-from string has unspecified content, so it is emptied explicitly to keep code
        // out of the response.
        file.Code.clear();
    }
    response.Output = output_->hold(std::move(code));
}

// Reads back what HoldLargeCode held: id is the response's Output, and language the key stored in
// the file's Language, not its Label.
Result<CodePiece> App::GeneratedCode(int64_t id, const std::string& language, int64_t start) const {
    return output_->piece(id, language, start);
}

void App::useSettingsFolder(Result<std::string> folder) {
    // Replaces the store, so later loads and saves use this folder. A failure to find the folder
    // is handed to the store as well, not reported here.
    settings_ = std::make_unique<SettingsStore>(std::move(folder));
}

LoadSettingsResult App::LoadSettings() const { return settings_->load(); }

SaveSettingsResult App::SaveSettings(const PageSettings& settings) const { return settings_->save(settings); }

}  // namespace tarnwick::app
