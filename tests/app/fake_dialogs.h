// A stand-in for the shell's dialogs: answers what the test chose and keeps
// what it was asked, so the App's dialog settings can be checked too. The
// clipboard is the test's text, or the real one of a window when given.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app_interface/app_interface.h"
#include "shell/dropped_files.h"

namespace tarnwick::app::testing {

class FakeDialogs : public shell::Context {
public:
    // The next dialog's answer: a path, "" for cancel, or an Error.
    Result<std::string> answer = std::string();
    // The answer of the open dialog where several files may be picked; when
    // unset, that dialog answers as the other one would (answer).
    std::optional<Result<std::vector<std::string>>> answers;
    std::optional<shell::DialogOptions> openAsked;
    std::optional<shell::DialogOptions> saveAsked;
    bool severalAsked = false;  // the last open dialog let the user pick several

    // When set, and there is a real window, the dialogs are the window's own
    // native ones, answered on screen (they are still recorded).
    bool realDialogs = false;

    Result<std::string> OpenFileDialog(const shell::DialogOptions& options) override {
        openAsked = options;
        severalAsked = false;
        if (onScreen()) return realWindow->OpenFileDialog(options);
        return answer;
    }
    Result<std::string> SaveFileDialog(const shell::DialogOptions& options) override {
        saveAsked = options;
        if (onScreen()) return realWindow->SaveFileDialog(options);
        return answer;
    }
    Result<std::vector<std::string>> OpenFilesDialog(const shell::DialogOptions& options) override {
        openAsked = options;
        severalAsked = true;
        if (onScreen()) return realWindow->OpenFilesDialog(options);
        if (answers) return *answers;
        if (!answer.ok()) return answer.error();
        return answer->empty() ? std::vector<std::string>() : std::vector<std::string>{answer.value()};
    }

    Result<std::string> clipboard = std::string();
    // The window's own context, when there is a real window: its clipboard
    // and the files dropped on it are then the real ones.
    shell::Context* realWindow = nullptr;
    shell::DroppedFiles dropped;

    bool onScreen() const { return realDialogs && realWindow != nullptr; }

    Result<std::string> ReadClipboardText() override {
        return realWindow != nullptr ? realWindow->ReadClipboardText() : clipboard;
    }
    Result<std::vector<std::string>> DroppedFilePaths(int64_t id) override {
        return realWindow != nullptr ? realWindow->DroppedFilePaths(id) : dropped.paths(id);
    }
};

}  // namespace tarnwick::app::testing
