// The application object: the four operations the page calls, and the
// start-up hook the shell calls. Every outcome, failures included, is a
// result record; nothing is thrown towards the shell. A failure record's
// Failure says its kind: parse for the sample, io for files, dialogs and the
// clipboard, refused for a request that is not valid, cancelled for work
// that was stopped.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/held_output.h"
#include "app/held_samples.h"
#include "app/records.h"
#include "app/settings.h"
#include "app_interface/app_interface.h"
#include "common/cancel.h"
#include "common/result.h"
#include "schema/model.h"
#include "schema/samples.h"

namespace tarnwick::app {

class App {
public:
    // Stores the handle the dialogs need. Called once, before the page can
    // call anything, so the operations read ctx_ without locking.
    void startup(shell::Context* ctx);

    // Once cancel is set, inference stops early and the record's failure is
    // of the cancelled kind ("cancelled"); a caller that cancels has no use
    // for the answer.
    // With req.HeldSample set, the held sample of that id is the sample and
    // req.JSON plays no part.
    GenerateResponse GenerateModels(const GenerateRequest& req, const CancelFlag* cancel = nullptr) const;
    ValidationResult ValidateJSON(std::string_view sample, const CancelFlag* cancel = nullptr) const;
    // Several samples merged into one model (see schema::InferSamples): the
    // request's root name and options count, its JSON and HeldSample do not.
    GenerateResponse GenerateFromSamples(const GenerateRequest& req, std::span<const schema::Sample> samples,
                                         const CancelFlag* cancel = nullptr) const;
    ValidationResult ValidateSamples(std::span<const schema::Sample> samples, const schema::InferOptions& options,
                                     const CancelFlag* cancel = nullptr) const;
    // The same for the held sample of that id.
    ValidationResult ValidateHeldSample(int64_t id, const CancelFlag* cancel = nullptr) const;
    // The same count with inference options (the command line's flags).
    ValidationResult ValidateJSON(std::string_view sample, const schema::InferOptions& options,
                                  const CancelFlag* cancel = nullptr) const;
    // A file larger than holdAbove bytes is held (see HeldSamples) rather
    // than answered as "content"; the record then carries "held" instead.
    // With several, the user may pick more than one file: one answers as
    // without it, more are held together whatever their size (see
    // openFiles).
    OpenFileResult OpenJSONFile(std::optional<int64_t> holdAbove = std::nullopt, bool several = false) const;
    // The files the user dropped on the window together under this number
    // (see shell::Context::DroppedFilePaths), read and answered as
    // OpenJSONFile answers the files the user chose.
    OpenFileResult OpenDroppedFile(int64_t id, std::optional<int64_t> holdAbove = std::nullopt) const;
    // Holds a text the page got without a file (a large paste), answered as
    // OpenJSONFile answers a held file, with name as its "fileName".
    OpenFileResult HoldSample(std::string text, std::string name) const;
    // Holds several texts the page got without a file (several files dropped
    // where the page reads them itself) as one sample, answered as
    // OpenJSONFile answers several chosen files.
    OpenFileResult HoldSamples(std::vector<SampleText> samples) const;
    // Reads the clipboard's text for a paste into the text area, whose text
    // before and after the selection the request carries. When the text
    // after the paste would be more than holdAbove bytes, that whole text is
    // held and answered as a held sample with the request's name;
    // otherwise the clipboard's text is answered as "content".
    OpenFileResult PasteClipboard(const PasteRequest& req) const;
    // Gives back the memory of the held sample with this id, if it is still
    // the one held.
    ReleaseResult ReleaseHeldSample(int64_t id) const;
    // locateError: a reading failure's result also tells where the
    // offending character stands in the sample ("selection").
    ValidationResult ValidateJSON(std::string_view sample, const schema::InferOptions& options, bool locateError,
                                  const CancelFlag* cancel = nullptr) const;
    SaveFileResult SaveTextFile(std::string_view fileName, std::string_view content) const;

    // When the response's code is more than holdAbove bytes in all, the App
    // holds it in place of the code held before (see HeldOutput): the files
    // then carry their size instead, and the response the id to fetch the
    // code by.
    void HoldLargeCode(GenerateResponse& response, int64_t holdAbove) const;
    // A piece of a held language's code, from byte start on. Fails with:
    // refused (an older generation's id, a start that is no piece's, a
    // language not held).
    Result<CodePiece> GeneratedCode(int64_t id, const std::string& language, int64_t start) const;

    // The page's lasting choices live in the settings file of this folder
    // (the window's entry point gives UserSettingsFolder()). Until a folder
    // is given, or when finding it failed, nothing lasts: LoadSettings
    // answers the defaults and SaveSettings fails. Called before the shell
    // runs, like startup.
    void useSettingsFolder(Result<std::string> folder);
    // The saved choices; the defaults when nothing was saved or the file
    // had to be ignored (which standard error is told, in one line).
    LoadSettingsResult LoadSettings() const;
    // Replaces the saved choices with these.
    SaveSettingsResult SaveSettings(const PageSettings& settings) const;

private:
    OpenFileResult openFile(const std::string& path, std::optional<int64_t> holdAbove) const;
    // More than one file: always held, as one sample, each file named by the
    // last element of its path.
    OpenFileResult openFiles(const std::vector<std::string>& paths) const;
    OpenFileResult holdSeveral(std::vector<HeldFile> files) const;

    shell::Context* ctx_ = nullptr;
    // Locks itself, so the const operations may share it across workers.
    std::unique_ptr<HeldSamples> held_ = std::make_unique<HeldSamples>();
    std::unique_ptr<HeldOutput> output_ = std::make_unique<HeldOutput>();
    std::unique_ptr<SettingsStore> settings_ =
        std::make_unique<SettingsStore>(Error::internal("no folder for the settings was given"));
    // Where the open dialog starts: the folder of the files last chosen in
    // it, for the window's life ("" until then: the platform's choice).
    struct OpenFolder {
        std::mutex mutex;
        std::string path;
    };
    std::unique_ptr<OpenFolder> openFolder_ = std::make_unique<OpenFolder>();
};

App NewApp();

// The position of a reading failure; 0 for any other failure.
int64_t parseErrorLine(const Error& err);
int64_t parseErrorColumn(const Error& err);

}  // namespace tarnwick::app
