// Files the user dropped on the window. The shell takes a dropped file where
// the web view would hand the page no File for it (the GTK web view gives a
// file from another program to the page as a bare address), keeps its path
// under a number, and tells the page the number and the file's name. The
// page opens the file by that number, so no call from the page ever names a
// path of its own.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "common/result.h"

namespace tarnwick::shell {

class DroppedFiles {
public:
    // Any thread. The number of the newly dropped file.
    int64_t add(std::string path);
    // Any thread. The path dropped under this number, or an Error.
    Result<std::string> path(int64_t id) const;

private:
    // Only the latest few drops are kept: the page opens each at once.
    static constexpr size_t kKept = 16;
    mutable std::mutex mutex_;
    std::map<int64_t, std::string> paths_;
    int64_t last_ = 0;
};

// The script that tells the page of a drop: a "filedrop" event on the window
// whose detail is {"id": id, "name": name}.
std::string FileDropScript(int64_t id, std::string_view name);

}  // namespace tarnwick::shell
