// The Win32 window tests, and a mode that opens only the bare window (no web
// view) for a script to read from the X server's side:
//   win32_window_tests --bare-window FOLDER
// prints the window's client size and minimum track size, then runs until a
// file named "close" appears in FOLDER.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "bare_window.h"

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--bare-window") == 0) {
        return tarnwick::shell::win32::testing::runBareWindow(argv[2]);
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
