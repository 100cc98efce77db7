// Files the user dropped on the window. The shell takes a dropped file where
// the web view would hand the page no File for it (the GTK web view gives a
// file from another program to the page as a bare address), keeps the paths
// of one drop under a number, and tells the page the number and the files'
// name and count. The page opens the drop by that number, so no call from the
// page ever names a path of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"

namespace tarnwick::shell {

class DroppedFiles {
public:
    // Any thread. The number of the newly dropped files (one or more).
    int64_t add(std::vector<std::string> paths);
    int64_t add(std::string path) { return add(std::vector<std::string>{std::move(path)}); }
    // Any thread. The paths dropped under this number, or an Error.
    // Fails with: refused.
    Result<std::vector<std::string>> paths(int64_t id) const;

private:
    // Only the latest few drops are kept: the page opens each at once.
    static constexpr size_t kKept = 16;
    mutable std::mutex mutex_;
    std::map<int64_t, std::vector<std::string>> paths_;
    int64_t last_ = 0;
};

// The script that tells the page of a drop: a "filedrop" event on the window
// whose detail is {"id": id, "name": name}, name being the first file's, and
// "count" beside them when several files were dropped together.
std::string FileDropScript(int64_t id, std::string_view name, size_t count = 1);

// The script that tells the page that a drop held nothing it could open (an
// address of another computer, say): a "filedroprefused" event whose detail
// is {"reason": reason}.
std::string FileDropRefusedScript(std::string_view reason);

}  // namespace tarnwick::shell
