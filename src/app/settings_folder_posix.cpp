// Where the settings live on POSIX systems, by the XDG base directory rules.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "app/posix_io.h"
#include "app/settings.h"

namespace tarnwick::app {
namespace {

// Only an absolute folder counts: a relative one would depend on where the
// program was started.
std::optional<std::string> absoluteFolderIn(const char* variable) {
    const char* value = std::getenv(variable);
    if (value == nullptr || value[0] != '/') return std::nullopt;
    std::string folder(value);
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

// The home folder the user database gives, for a program started without
// HOME (by a service manager, say).
std::optional<std::string> homeOfUser() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? size_t(size) : 16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
        found->pw_dir == nullptr || found->pw_dir[0] != '/') {
        return std::nullopt;
    }
    return std::string(found->pw_dir);
}

}  // namespace

Result<std::string> UserSettingsFolder() {
    if (auto config = absoluteFolderIn("XDG_CONFIG_HOME")) return *config + "/tarnwick";
    std::optional<std::string> home = absoluteFolderIn("HOME");
    if (!home) home = homeOfUser();
    if (!home) return Error::io("no folder for the settings: neither XDG_CONFIG_HOME nor HOME names one");
    return (*home == "/" ? "" : *home) + "/.config/tarnwick";
}

Result<void> makeFolders(const std::string& folder) {
    // Each missing folder from the top down; the ones that exist stay as
    // they are.
    for (size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
        const std::string part = folder.substr(0, end);
        struct stat st {};
        if (::stat(part.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode)) return ioError("create folder", folder, ENOTDIR);
        } else if (errno != ENOENT || (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)) {
            return ioError("create folder", folder, errno);
        }
        if (end == std::string::npos) return {};
    }
}

std::string settingsFilePath(const std::string& folder) { return folder + "/settings.json"; }

}  // namespace tarnwick::app
