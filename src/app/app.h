// The application object: the four operations the page calls, and the
// start-up hook the shell calls. Every outcome, failures included, is a
// result record; nothing is thrown towards the shell.
#pragma once

#include <cstdint>
#include <string_view>

#include "app/records.h"
#include "common/cancel.h"
#include "common/result.h"
#include "schema/model.h"
#include "shell/app_interface.h"

namespace tarnwick::app {

class App {
public:
    // Stores the handle the dialogs need. Called once, before the page can
    // call anything, so the operations read ctx_ without locking.
    void startup(shell::Context* ctx);

    // Once cancel is set, inference stops early and the record says so
    // ("cancelled"); a caller that cancels has no use for the answer.
    GenerateResponse GenerateModels(const GenerateRequest& req, const CancelFlag* cancel = nullptr) const;
    ValidationResult ValidateJSON(std::string_view sample, const CancelFlag* cancel = nullptr) const;
    // The same count with inference options (the command line's flags).
    ValidationResult ValidateJSON(std::string_view sample, const schema::InferOptions& options,
                                  const CancelFlag* cancel = nullptr) const;
    // locateError: a reading failure's result also tells where the
    // offending character stands in the sample ("selection").
    ValidationResult ValidateJSON(std::string_view sample, const schema::InferOptions& options, bool locateError,
                                  const CancelFlag* cancel = nullptr) const;
    OpenFileResult OpenJSONFile() const;
    SaveFileResult SaveTextFile(std::string_view fileName, std::string_view content) const;

private:
    shell::Context* ctx_ = nullptr;
};

App NewApp();

// The position of a reading failure; 0 for any other failure.
int64_t parseErrorLine(const Error& err);
int64_t parseErrorColumn(const Error& err);

}  // namespace tarnwick::app
