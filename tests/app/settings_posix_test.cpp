// Where the settings live on POSIX systems, and the folders saving makes.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/settings.h"
#include "temp_folder.h"

namespace tarnwick::app {
namespace {

// Sets (or, for nullopt, unsets) a variable for one test and puts it back.
class ScopedVariable {
public:
    // The name is kept as a bare pointer, so it must outlive the object; the tests pass string
    // literals.
    ScopedVariable(const char* name, std::optional<std::string> value) : name_(name) {
        // The old value is copied into a string at once, because the pointer from getenv may no
        // longer hold after setenv or unsetenv.
        if (const char* old = std::getenv(name)) old_ = old;
        value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name);
    }
    // A variable that was unset before is unset again rather than left empty, so the two states
    // stay distinct for later tests.
    ~ScopedVariable() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(UserSettingsFolder, FollowsTheXdgRules) {
    // This home comes from the password database, not from HOME, and is what the last two rows
    // expect when HOME is relative or unset.
    const std::string userHome = ::getpwuid(::getuid())->pw_dir;
    const std::vector<std::tuple<std::optional<std::string>, std::optional<std::string>, std::string>> cases = {
        // XDG_CONFIG_HOME, HOME, the folder
        {"/cfg", "/home/u", "/cfg/tarnwick"},
        {"/cfg//", "/home/u", "/cfg/tarnwick"},
        {"", "/home/u", "/home/u/.config/tarnwick"},
        {"relative/cfg", "/home/u", "/home/u/.config/tarnwick"},
        {std::nullopt, "/home/u/", "/home/u/.config/tarnwick"},
        {std::nullopt, "/", "/.config/tarnwick"},
        {std::nullopt, "not/absolute", userHome + "/.config/tarnwick"},
        {std::nullopt, std::nullopt, userHome + "/.config/tarnwick"},
    };
    for (const auto& [config, home, expected] : cases) {
        // Both guards live for one row: they go at the end of the loop body, so the next row
        // starts from the real environment.
        ScopedVariable xdg("XDG_CONFIG_HOME", config);
        ScopedVariable homeVariable("HOME", home);
        Result<std::string> folder = UserSettingsFolder();
        ASSERT_TRUE(folder.ok()) << folder.error().text();
        EXPECT_EQ(folder.value(), expected) << config.value_or("(unset)") << " " << home.value_or("(unset)");
    }
}

// The folders saving makes are the user's alone; the ones that were there
// keep their mode.
TEST(MakeFolders, MakesTheMissingOnesPrivate) {
    testing::TempFolder folder;
    ::chmod(folder.text().c_str(), 0755);
    // Two levels are missing here, so the modes of both the parent and the leaf are checked below.
    const std::string nested = folder.text() + "/config/tarnwick";
    ASSERT_TRUE(makeFolders(nested).ok());
    ASSERT_TRUE(makeFolders(nested).ok()) << "a folder that exists is fine";
    for (const auto& [path, mode] : {std::pair{folder.text(), 0755}, std::pair{folder.text() + "/config", 0700},
                                     std::pair{nested, 0700}}) {
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0) << path;
        EXPECT_TRUE(S_ISDIR(st.st_mode)) << path;
        // The mask drops the file type bits and leaves the permission bits to compare.
        EXPECT_EQ(st.st_mode & 0777, mode_t(mode)) << path;
    }
}

}  // namespace
}  // namespace tarnwick::app
