/*
 * Keeps the paths of recent drops in a numbered map behind one mutex, and builds the scripts that
 * announce a drop, or its refusal, to the page as window events.
 */
#include "shell/dropped_files.h"

#include "schema/quote.h"

namespace tarnwick::shell {

int64_t DroppedFiles::add(std::vector<std::string> paths) {
    std::lock_guard lock(mutex_);
    // Numbers start at 1 and only grow, so the map's first key is the oldest drop: the 17th add
    // erases number 1, and paths(1) is refused from then on.
    paths_[++last_] = std::move(paths);
    while (paths_.size() > kKept) paths_.erase(paths_.begin());
    return last_;
}

Result<std::vector<std::string>> DroppedFiles::paths(int64_t id) const {
    std::lock_guard lock(mutex_);
    auto found = paths_.find(id);
    if (found == paths_.end()) return Error::refused("no file was dropped under the number " + std::to_string(id));
    return found->second;
}

std::string FileDropScript(int64_t id, std::string_view name, size_t count) {
    // QuoteString escapes '<', '>' and '&' too, which keeps the name from
    // ending the script wherever the text goes.
    const std::string several = count > 1 ? ", count: " + std::to_string(count) : "";
    return "window.dispatchEvent(new CustomEvent(\"filedrop\", {detail: {id: " + std::to_string(id) +
           ", name: " + schema::QuoteString(name) + several + "}}));";
}

std::string FileDropRefusedScript(std::string_view reason) {
    return "window.dispatchEvent(new CustomEvent(\"filedroprefused\", {detail: {reason: " + schema::QuoteString(reason) +
           "}}));";
}

}  // namespace tarnwick::shell
