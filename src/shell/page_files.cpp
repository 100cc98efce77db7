/*
 * Queues path sets until the page starts, then opens them.
 */
#include "shell/page_files.h"

#include <utility>

namespace tarnwick::shell {

void PageFiles::give(std::vector<std::string> paths) {
    if (paths.empty()) return;
    if (!started_) {
        waiting_.push_back(std::move(paths));
        return;
    }
    open_(std::move(paths));
}

void PageFiles::pageStarted() {
    started_ = true;
    // The exchange empties waiting_ first, so a repeated call opens no set twice.
    for (std::vector<std::string>& paths : std::exchange(waiting_, {})) open_(std::move(paths));
}

}  // namespace tarnwick::shell
