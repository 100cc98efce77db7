// The settings file through the App and its bound operations: what is saved
// comes back, a damaged file is ignored with one line on standard error, and
// a folder that cannot be written makes saving fail as a record.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "app/app.h"
#include "app/bindings.h"
#include "app/settings.h"
#include "temp_folder.h"

namespace tarnwick::app {
namespace {

using testing::inJson;
using testing::TempFolder;

const std::string kDefaults =
    R"({"settings":{"detectMaps":false,"emptyArraysUnknown":false,"mergeIdentical":false,"detectDates":false,)"
    R"("detectEnums":false,"detectUnions":false,"mergeSimilar":false,"unknownType":false,"csharpRequired":false,)"
    R"("namespace":""}})";

class Settings : public ::testing::Test {
protected:
    // The settings live in a folder below the test's own, made by the first save.
    Settings() { useFolder(folder.file("config") + kSeparator + "tarnwick"); }

    void useFolder(const std::string& path) {
        settingsFolder = path;
        app.useSettingsFolder(path);
        ops.clear();
        for (auto& op : BoundOperations(app)) ops.emplace(op.Name, op.Call);
    }
    std::string settingsFile() const { return settingsFilePath(settingsFolder); }

    // The call's answer, and what it wrote to standard error.
    std::pair<std::string, std::string> call(const std::string& name, const std::string& args) {
        ::testing::internal::CaptureStderr();
        Result<std::string> answer = ops.at(name)(args, notCancelled);
        std::string said = ::testing::internal::GetCapturedStderr();
        return {answer.ok() ? answer.value() : "rejected: " + answer.error().text(), said};
    }
    std::pair<std::string, std::string> load() { return call("LoadSettings", "[]"); }
    std::pair<std::string, std::string> save(const std::string& settings) {
        return call("SaveSettings", "[" + settings + "]");
    }

#ifdef _WIN32
    static constexpr const char* kSeparator = "\\";
#else
    static constexpr const char* kSeparator = "/";
#endif
    TempFolder folder;
    App app = NewApp();
    std::string settingsFolder;
    std::map<std::string, shell::Handler> ops;
    CancelFlag notCancelled;
};

TEST_F(Settings, WhatIsSavedComesBackInANewApp) {
    EXPECT_EQ(load(), std::pair(kDefaults, std::string())) << "nothing saved yet is the defaults, said quietly";

    const std::string chosen =
        R"({"detectMaps":true,"emptyArraysUnknown":false,"mergeIdentical":true,"detectDates":true,)"
        R"("detectEnums":false,"detectUnions":true,"mergeSimilar":false,"unknownType":true,"csharpRequired":true,)"
        R"("namespace":"Acme.Models","rootName":"Bestellung é \"1\""})";
    EXPECT_EQ(save(chosen), std::pair(std::string(R"({"saved":true})"), std::string()));
    EXPECT_EQ(TempFolder::read(settingsFile()), chosen + "\n") << "the file is the record, as the page sent it";
    EXPECT_EQ(folder.names(), std::vector<std::string>{"config"}) << "no temporary file is left beside it";

    // A new run: another App over the same folder.
    App next = NewApp();
    next.useSettingsFolder(settingsFolder);
    EXPECT_EQ(toJson(next.LoadSettings()), R"({"settings":)" + chosen + "}");

    // A later save replaces the whole record; a key left out is off again.
    EXPECT_EQ(save(R"({"emptyArraysUnknown":true})").first, R"({"saved":true})");
    EXPECT_EQ(load().first,
              R"({"settings":{"detectMaps":false,"emptyArraysUnknown":true,"mergeIdentical":false,)"
              R"("detectDates":false,"detectEnums":false,"detectUnions":false,"mergeSimilar":false,)"
              R"("unknownType":false,"csharpRequired":false,"namespace":""}})");
}

// Whatever the file holds, loading answers settings: a file that cannot be
// used gives the defaults and one line naming it and the cause; a key of the
// wrong type or an unknown key is passed over quietly.
TEST_F(Settings, ADamagedFileIsIgnoredWithOneLine) {
    const std::string kept = R"({"settings":{"detectMaps":false,"emptyArraysUnknown":false,"mergeIdentical":true,)"
                             R"("detectDates":false,"detectEnums":false,"detectUnions":false,"mergeSimilar":true,)"
                             R"("unknownType":false,"csharpRequired":false,"namespace":"","rootName":"Order"}})";
    std::string padded = R"({"mergeIdentical":true,"mergeSimilar":true,"rootName":"Order"})";
    padded.insert(1, kMaxSettingsBytes - padded.size(), ' ');
    const std::vector<std::tuple<std::string, std::string, std::string, std::string>> cases = {
        // what, content, answer, the cause on standard error after the file's name ("" when quiet)
        {"not JSON", R"({"detectMaps": tru})", kDefaults,
         ": not JSON: line 1, column 20: invalid character '}' in literal true (expecting 'e')"},
        {"cut short", R"({"detectMaps": true,)", kDefaults, ": not JSON: line 1, column 21: EOF"},
        {"empty", "", kDefaults, ": not JSON: "},
        {"binary", std::string("\x00\xff\xfe\x01{}", 6), kDefaults, ": not JSON: "},
        {"an array", R"([{"detectMaps":true}])", kDefaults, ": not a JSON object"},
        {"a string", R"("detectMaps")", kDefaults, ": not a JSON object"},
        {"too large", padded + " ", kDefaults, ": larger than 64 KB"},
        {"as large as allowed", padded, kept, ""},
        {"wrong types and unknown keys",
         R"({"detectMaps":"yes","mergeIdentical":true,"detectDates":null,"mergeSimilar":true,"unknownType":"true",)"
         R"("csharpRequired":1,"namespace":["A"],"rootName":"Order","theme":"dark"})",
         kept, ""},
        {"a byte-order mark", "\xEF\xBB\xBF" R"({"mergeIdentical":true,"mergeSimilar":true,"rootName":"Order"})", kept, ""},
    };
    ASSERT_EQ(save("{}").first, R"({"saved":true})");
    for (const auto& [what, content, answer, cause] : cases) {
        {
            std::ofstream(testing::pathOf(settingsFile()), std::ios::binary | std::ios::trunc) << content;
        }
        auto [loaded, said] = load();
        EXPECT_EQ(loaded, answer) << what;
        if (cause.empty()) {
            EXPECT_EQ(said, "") << what;
        } else {
            EXPECT_EQ(said.rfind("tarnwick: settings file ignored: " + settingsFile() + cause, 0), 0u) << what << ": " << said;
            EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << what << ": " << said;
            EXPECT_EQ(said.back(), '\n') << what;
        }
        EXPECT_EQ(TempFolder::read(settingsFile()), content) << what << ": loading leaves the file alone";
    }

    // The next save replaces a damaged file.
    std::ofstream(testing::pathOf(settingsFile()), std::ios::binary | std::ios::trunc) << "{";
    EXPECT_EQ(save(R"({"rootName":"Order","mergeSimilar":true,"mergeIdentical":true})").first, R"({"saved":true})");
    EXPECT_EQ(load(), std::pair(kept, std::string()));
}

TEST_F(Settings, AFolderUnderTheSettingsNameIsIgnored) {
    std::filesystem::create_directories(testing::pathOf(settingsFile()));
    auto [loaded, said] = load();
    EXPECT_EQ(loaded, kDefaults);
    EXPECT_EQ(said, "tarnwick: settings file ignored: " + settingsFile() + ": not an ordinary file\n");
    auto [saved, why] = save("{}");
    EXPECT_EQ(saved.rfind(R"({"saved":false,"error":"write )" + inJson(settingsFile()), 0), 0u) << saved;
}

// A settings folder that cannot be made (a file stands where one of its
// folders would be): saving answers why, says so once, and changes nothing.
TEST_F(Settings, AFolderThatCannotBeMadeFailsTheSave) {
    folder.write("config", "a file, not a folder");
    const std::string error = "create folder " + settingsFolder + ": not a directory";
    EXPECT_EQ(save(R"({"detectMaps":true})"),
              std::pair(R"({"saved":false,"error":")" + inJson(error) + R"("})",
                        "tarnwick: settings not saved: " + error + "\n"));
    EXPECT_EQ(save(R"({"detectMaps":false})").second, "") << "the same failure is said once";
    EXPECT_EQ(TempFolder::read(folder.file("config")), "a file, not a folder");
    EXPECT_EQ(load(), std::pair(kDefaults, std::string())) << "there is no file to read";

    // Once the folder can be made, saving works again, and a new failure is said again.
    std::filesystem::remove(folder.path() / "config");
    EXPECT_EQ(save("{}").first, R"({"saved":true})");
    std::filesystem::remove_all(folder.path() / "config");
    folder.write("config", "a file again");
    EXPECT_EQ(save("{}").second, "tarnwick: settings not saved: " + error + "\n");
}

TEST(SettingsWithoutAFolder, NothingLasts) {
    App app = NewApp();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(toJson(app.LoadSettings()), kDefaults);
    EXPECT_EQ(toJson(app.SaveSettings(PageSettings{})), R"({"saved":false,"error":"no folder for the settings was given"})");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "tarnwick: settings not saved: no folder for the settings was given\n");
}

}  // namespace
}  // namespace tarnwick::app
