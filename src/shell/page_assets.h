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

// What the page's address space answers for one request, on every platform:
// the file with status 200 and its MIME type, or a plain 404.
struct PageResponse {
    int Status = 200;
    std::string_view Reason;
    std::string_view MimeType;
    std::string_view Body;
};

PageResponse RespondTo(const PageAssets& assets, std::string_view requestPath);

// The path of a request for an address under origin ("https://host"): what
// follows the host, without query or fragment; "" when the address is not
// the page's own.
std::string RequestPathOf(std::string_view address, std::string_view origin);

}  // namespace tarnwick::shell
