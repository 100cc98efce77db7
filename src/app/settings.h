// The window's lasting choices (the Options menu and the root name): where
// this user's settings file lives, and reading and writing it. Reading is
// lenient, since the file may be old, edited by hand or damaged: whatever
// cannot be used is left at its default. Writing replaces the file whole and
// atomically, so a crash never leaves it cut.
#pragma once

#include <cstddef>
#include <mutex>
#include <optional>
#include <string>

#include "app/records.h"
#include "common/result.h"

namespace tarnwick::app {

// This user's folder for the program's settings. Each platform's half is in
// settings_folder_<os>.cpp:
// - POSIX: $XDG_CONFIG_HOME/tarnwick, else $HOME/.config/tarnwick (a
//   relative or empty XDG_CONFIG_HOME or HOME does not count, so the user
//   database's home folder is the last resort);
// - Windows: %APPDATA%\Tarnwick, the roaming application-data folder.
// Fails with: io.
Result<std::string> UserSettingsFolder();

// Makes the folder, and any of its parents that are missing (on POSIX with
// mode 0700: only the user may look inside). A folder that exists is fine;
// anything else in the way is an error naming it. Fails with: io.
Result<void> makeFolders(const std::string& folder);

// The settings file inside a settings folder.
std::string settingsFilePath(const std::string& folder);

// A settings file larger than this is not one the program wrote.
inline constexpr size_t kMaxSettingsBytes = 64 * 1024;

// What reading a settings file found: the settings, with the defaults for
// whatever the file did not give, and why the file was ignored when it was
// there but unusable (not JSON, not an object, too large, unreadable): parse
// for what the file holds, io for the file itself. A missing file is simply
// the defaults.
struct SettingsRead {
    PageSettings settings;
    std::optional<Error> ignored;
};
SettingsRead readSettingsFile(const std::string& path);

// Writes the settings into the folder's settings file, making the folder
// first when it is missing. Fails with: io.
Result<void> writeSettingsFile(const std::string& folder, const PageSettings& settings);

// The App's settings in one folder, or in none (then nothing lasts: loading
// gives the defaults and saving fails). Safe for several workers at once;
// saves happen one at a time. Problems go to standard error, one line each,
// since the page has no use for them: an ignored file when it is loaded, and
// a failed save once per cause rather than at every change.
class SettingsStore {
public:
    explicit SettingsStore(Result<std::string> folder) : folder_(std::move(folder)) {}

    LoadSettingsResult load() const;
    SaveSettingsResult save(const PageSettings& settings) const;

private:
    Result<std::string> folder_;
    mutable std::mutex saving_;
    mutable std::string lastReported_;  // guarded by saving_
};

}  // namespace tarnwick::app
