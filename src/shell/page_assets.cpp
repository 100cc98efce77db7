/*
 * Serves the compiled-in page from memory. The constructor picks the page's root from the asset
 * table and indexes the files below it by their path from that root; find and RespondTo then only
 * read that index. Its values point into the caller's table, so the table must outlive the
 * PageAssets. find compares names literally, which is why RequestPathOf cuts off query and
 * fragment.
 */
#include "shell/page_assets.h"

#include <algorithm>

namespace tarnwick::shell {
namespace {

constexpr std::string_view kIndex = "index.html";
constexpr std::string_view kNotFound = "not found\n";

bool isIndex(std::string_view path) {
    // The slash test keeps "myindex.html" from counting as an index file.
    return path == kIndex || (path.size() > kIndex.size() && path.ends_with(kIndex) &&
                              path[path.size() - kIndex.size() - 1] == '/');
}

}  // namespace

PageAssets::PageAssets(std::span<const Asset> assets) {
    // The shallowest index.html decides the root, so a page that happens to
    // ship another index.html deeper down keeps its own.
    const Asset* index = nullptr;
    for (const Asset& a : assets) {
        if (!isIndex(a.Path)) continue;
        // Strictly fewer slashes, so among equally deep candidates the first in the table wins.
        if (index == nullptr || std::count(a.Path.begin(), a.Path.end(), '/') <
                                    std::count(index->Path.begin(), index->Path.end(), '/')) {
            index = &a;
        }
    }
    if (index == nullptr) return;
    hasIndex_ = true;
    // "frontend/dist/index.html" gives the root "frontend/dist/", and "frontend/dist/assets/a.js"
    // is stored as "assets/a.js". An index.html at the top gives an empty root, which every path
    // starts with.
    std::string_view root = index->Path.substr(0, index->Path.size() - kIndex.size());
    for (const Asset& a : assets) {
        if (a.Path.starts_with(root)) byPath_.emplace(std::string(a.Path.substr(root.size())), &a);
    }
}

const Asset* PageAssets::find(std::string_view requestPath) const {
    if (!requestPath.starts_with('/')) return nullptr;
    requestPath.remove_prefix(1);
    if (requestPath.empty()) requestPath = kIndex;
    auto it = byPath_.find(std::string(requestPath));
    return it == byPath_.end() ? nullptr : it->second;
}

PageResponse RespondTo(const PageAssets& assets, std::string_view requestPath) {
    const Asset* asset = assets.find(requestPath);
    if (asset == nullptr) return {404, "Not Found", "text/plain; charset=utf-8", kNotFound};
    return {200, "OK", asset->MimeType, asset->Bytes};
}

std::string RequestPathOf(std::string_view address, std::string_view origin) {
    if (!address.starts_with(origin)) return "";
    address.remove_prefix(origin.size());
    // "https://host" alone, or followed by a query, is the root.
    if (address.empty() || address[0] == '?' || address[0] == '#') return "/";
    if (address[0] != '/') return "";  // "https://hostname.evil" is someone else
    return std::string(address.substr(0, address.find_first_of("?#")));
}

}  // namespace tarnwick::shell
