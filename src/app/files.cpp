/*
 * Finds a path's last element from its text alone, without asking the file system.
 */
#include "app/files.h"

namespace tarnwick::app {
namespace {

#ifdef _WIN32
// Windows takes both slashes as separators.
bool isSeparator(char c) { return c == '/' || c == '\\'; }
constexpr std::string_view kSeparators = "/\\";
#else
bool isSeparator(char c) { return c == '/'; }
constexpr std::string_view kSeparators = "/";
#endif

}  // namespace

std::string lastPathElement(std::string_view path) {
    while (path.size() > 1 && isSeparator(path.back())) path.remove_suffix(1);
    if (path.empty()) return ".";
    size_t slash = path.find_last_of(kSeparators);
    // A lone "/" outlasts the trimming and is returned whole, since substr(1) would leave it
    // empty; "/a/b/" yields "b".
    if (slash == std::string_view::npos || path.size() == 1) return std::string(path);
    return std::string(path.substr(slash + 1));
}

}  // namespace tarnwick::app
