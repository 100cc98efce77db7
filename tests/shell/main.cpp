// The window tests need a display (run them under xvfb-run). The web view's
// data and cache, and the settings of the programs they start, go to a
// throwaway folder instead of the user's own.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no display.
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
    std::string home = (std::filesystem::temp_directory_path() / "tarnwick-shell-XXXXXX").string();
    if (::mkdtemp(home.data()) == nullptr) return 1;
    ::setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (home + "/cache").c_str(), 1);
    // The program the tests start finds its settings there too, never the user's.
    ::setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
    if (!gtk_init_check()) {
        std::fprintf(stderr, "these tests need a display: run them under xvfb-run\n");
        return 1;
    }
    int status = RUN_ALL_TESTS();
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return status;
}
