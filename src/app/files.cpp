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

std::string folderOfPath(std::string_view path) {
    while (path.size() > 1 && isSeparator(path.back())) path.remove_suffix(1);
    const size_t slash = path.find_last_of(kSeparators);
    if (slash == std::string_view::npos) return "";
    // The root, or a drive's root: without its separator, "C:" would name
    // the drive's current folder instead.
    const bool atDrive = slash == 2 && path[1] == ':' && kSeparators.size() > 1;
    return std::string(path.substr(0, slash == 0 || atDrive ? slash + 1 : slash));
}

}  // namespace tarnwick::app
