// The App with a stand-in for its dialogs and a fresh folder, for the tests
// of opening and saving.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "app/app.h"
#include "fake_dialogs.h"
#include "temp_folder.h"

namespace tarnwick::app::testing {

class FileOperations : public ::testing::Test {
public:
    FileOperations() { app.startup(&dialogs); }

    std::string open(Result<std::string> answer) {
        dialogs.answer = std::move(answer);
        return toJson(app.OpenJSONFile());
    }
    std::string save(Result<std::string> answer, std::string_view name, std::string_view content) {
        dialogs.answer = std::move(answer);
        return toJson(app.SaveTextFile(name, content));
    }
    FakeDialogs dialogs;
    App app = NewApp();
    TempFolder folder;
};

}  // namespace tarnwick::app::testing
