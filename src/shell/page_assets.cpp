#include "shell/page_assets.h"

#include <algorithm>

namespace tarnwick::shell {
namespace {

constexpr std::string_view kIndex = "index.html";

bool isIndex(std::string_view path) {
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
        if (index == nullptr || std::count(a.Path.begin(), a.Path.end(), '/') <
                                    std::count(index->Path.begin(), index->Path.end(), '/')) {
            index = &a;
        }
    }
    if (index == nullptr) return;
    hasIndex_ = true;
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

}  // namespace tarnwick::shell
