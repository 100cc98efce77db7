// Serves the compiled-in page to the web view under the program's own URI
// scheme, straight from memory.
#pragma once

#include <webkit/webkit.h>

#include <span>

#include "shell/shell.h"

namespace tarnwick::shell::gtk {

inline constexpr const char* kPageScheme = "tarnwick";
inline constexpr const char* kPageAddress = "tarnwick://app/";

// The page's files answer with status 200 and their MIME type; any other
// path answers 404.
void registerPageScheme(WebKitWebContext* context, std::span<const Asset> assets);

}  // namespace tarnwick::shell::gtk
