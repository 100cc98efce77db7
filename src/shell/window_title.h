// The window's title follows the page's, which names the file the sample
// came from; a page without a title leaves the program's own.
#pragma once

#include <string>
#include <string_view>

namespace tarnwick::shell {

inline std::string WindowTitle(std::string_view pageTitle, std::string_view programTitle) {
    return std::string(pageTitle.empty() ? programTitle : pageTitle);
}

}  // namespace tarnwick::shell
