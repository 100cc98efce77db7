// Finds the compiled-in page file that a request path names. The folder that
// holds index.html is the page's root; nothing outside the table is served,
// so a path can never reach the disk.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "shell/shell.h"

namespace tarnwick::shell {

class PageAssets {
public:
    explicit PageAssets(std::span<const Asset> assets);

    // False when the table has no index.html, so there is no page to show.
    bool hasIndex() const { return hasIndex_; }
    // The file for an absolute request path ("/" is index.html), or nullptr.
    const Asset* find(std::string_view requestPath) const;

private:
    std::unordered_map<std::string, const Asset*> byPath_;  // relative to the root
    bool hasIndex_ = false;
};

}  // namespace tarnwick::shell
