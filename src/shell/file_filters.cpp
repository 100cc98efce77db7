/*
 * Splits a dialog filter into its patterns and uses them to complete a file name typed without an
 * extension.
 */
#include "shell/file_filters.h"

#include <algorithm>

namespace tarnwick::shell {

std::vector<std::string> FilterPatterns(const FileFilter& filter) {
    std::vector<std::string> patterns;
    std::string_view rest = filter.Pattern;
    while (!rest.empty()) {
        size_t end = std::min(rest.find(';'), rest.size());
        std::string pattern(rest.substr(0, end));
        // The last pattern has no ';' after it, so end is already rest.size() and end + 1 would go
        // past the end.
        rest.remove_prefix(std::min(end + 1, rest.size()));
        pattern.erase(0, pattern.find_first_not_of(' '));
        pattern.erase(pattern.find_last_not_of(' ') + 1);
        if (!pattern.empty()) patterns.push_back(std::move(pattern));
    }
    return patterns;
}

bool MatchesEveryFile(std::string_view pattern) { return pattern == "*.*" || pattern == "*"; }

std::string WithDefaultExtension(std::string_view path, const FileFilter* selected, std::string_view defaultExtension) {
    const size_t slash = path.find_last_of("/\\");
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (name.empty() || name.find('.') != std::string_view::npos) return std::string(path);
    std::string extension(defaultExtension);
    if (selected != nullptr) {
        const std::vector<std::string> patterns = FilterPatterns(*selected);
        // Only a lone "*." pattern with no further wildcard names an extension: "*.tar.gz" gives
        // "tar.gz", while "*.*", "*.c?" and "*.cpp;*.h" leave the default in place.
        if (patterns.size() == 1 && patterns[0].size() > 2 && patterns[0].rfind("*.", 0) == 0 &&
            patterns[0].find_first_of("*?", 1) == std::string::npos) {
            extension = patterns[0].substr(2);
        }
    }
    return extension.empty() ? std::string(path) : std::string(path) + "." + extension;
}

}  // namespace tarnwick::shell
