// Where the settings live on Windows, and a round trip through a folder
// named in another script.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/app.h"
#include "app/settings.h"
#include "common/wide_text.h"
#include "temp_folder.h"

namespace tarnwick::app {
namespace {

TEST(UserSettingsFolder, IsTarnwickInTheRoamingApplicationData) {
    // The wide variant reads the value as UTF-16, so a profile path outside the ANSI code page is
    // not damaged before the comparison.
    const wchar_t* appData = _wgetenv(L"APPDATA");
    ASSERT_NE(appData, nullptr);
    Result<std::string> folder = UserSettingsFolder();
    ASSERT_TRUE(folder.ok()) << folder.error().text();
    EXPECT_EQ(folder.value(), Narrow(appData) + "\\Tarnwick");
}

TEST(SettingsFile, RoundTripsThroughANewFolderWithBackslashes) {
    testing::TempFolder folder;
    // Neither of the two levels exists yet, so the save has to make both; the outer one is spelled
    // as UTF-8 bytes.
    const std::string settingsFolder = folder.text() + "\\\xd0\x9d\xd0\xb0\xd1\x81\xd1\x82\xd1\x80\xd0\xbe\xd0\xb9\xd0\xba\xd0\xb8\\Tarnwick";
    App app = NewApp();
    app.useSettingsFolder(settingsFolder);
    PageSettings chosen;
    chosen.DetectMaps = true;
    chosen.DetectUnions = true;
    chosen.CSharpRequired = true;
    chosen.Namespace = "Acme.Models";
    chosen.RootName = "Order";
    EXPECT_EQ(toJson(app.SaveSettings(chosen)), R"({"saved":true})");
    // For a missing file the call returns INVALID_FILE_ATTRIBUTES, which has every bit set, so
    // this one check fails both for a missing file and for a folder under that name.
    EXPECT_EQ(GetFileAttributesW(Widen(settingsFolder + "\\settings.json").c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);

    // A second App shares no memory with the first, so what it loads has to come from the file.
    App next = NewApp();
    next.useSettingsFolder(settingsFolder);
    EXPECT_EQ(toJson(next.LoadSettings()), R"({"settings":)" + toJson(chosen) + "}");
}

}  // namespace
}  // namespace tarnwick::app
