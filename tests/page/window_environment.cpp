/*
 * Makes a scratch folder, points the XDG directories into it and then starts GTK; the destructor
 * deletes the folder with all that was written there.
 */
#include "window_environment.h"

#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace tarnwick::page::testing {

bool WindowEnvironment::start() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tarnwick-page-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern then holds the real path.
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("a scratch folder for the web view");
        return false;
    }
    // Set only once the folder exists: an empty home_ tells the destructor there is nothing to
    // remove.
    home_ = pattern;
    ::setenv("XDG_DATA_HOME", (home_ + "/data").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (home_ + "/cache").c_str(), 1);
    // The program the tests start finds its settings there too, never the user's.
    ::setenv("XDG_CONFIG_HOME", (home_ + "/config").c_str(), 1);
    // Comes after the variables because GLib remembers the XDG directories once it has looked them
    // up.
    if (!gtk_init_check()) {
        std::fprintf(stderr, "no display: run this under xvfb-run\n");
        return false;
    }
    return true;
}

WindowEnvironment::~WindowEnvironment() {
    if (home_.empty()) return;
    // With an error code, remove_all reports a failed deletion there instead of throwing out of
    // the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(home_, ignored);
}

}  // namespace tarnwick::page::testing
