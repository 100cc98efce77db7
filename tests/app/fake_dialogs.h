// A stand-in for the shell's dialogs: answers what the test chose and keeps
// what it was asked, so the App's dialog settings can be checked too. The
// clipboard is the test's text, or the real one of a window when given.
#pragma once

#include <optional>
#include <string>

#include "shell/app_interface.h"

namespace tarnwick::app::testing {

class FakeDialogs : public shell::Context {
public:
    // The next dialog's answer: a path, "" for cancel, or an Error.
    Result<std::string> answer = std::string();
    std::optional<shell::DialogOptions> openAsked;
    std::optional<shell::DialogOptions> saveAsked;

    Result<std::string> OpenFileDialog(const shell::DialogOptions& options) override {
        openAsked = options;
        return answer;
    }
    Result<std::string> SaveFileDialog(const shell::DialogOptions& options) override {
        saveAsked = options;
        return answer;
    }

    Result<std::string> clipboard = std::string();
    shell::Context* realClipboard = nullptr;

    Result<std::string> ReadClipboardText() override {
        return realClipboard != nullptr ? realClipboard->ReadClipboardText() : clipboard;
    }
};

}  // namespace tarnwick::app::testing
