#include "shell/file_filters.h"

#include <algorithm>

namespace tarnwick::shell {

std::vector<std::string> FilterPatterns(const FileFilter& filter) {
    std::vector<std::string> patterns;
    std::string_view rest = filter.Pattern;
    while (!rest.empty()) {
        size_t end = std::min(rest.find(';'), rest.size());
        std::string pattern(rest.substr(0, end));
        rest.remove_prefix(std::min(end + 1, rest.size()));
        pattern.erase(0, pattern.find_first_not_of(' '));
        pattern.erase(pattern.find_last_not_of(' ') + 1);
        if (!pattern.empty()) patterns.push_back(std::move(pattern));
    }
    return patterns;
}

bool MatchesEveryFile(std::string_view pattern) { return pattern == "*.*" || pattern == "*"; }

}  // namespace tarnwick::shell
