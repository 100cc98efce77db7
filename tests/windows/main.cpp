// The Win32 window tests, and two modes for the scripts:
//   win32_window_tests --bare-window FOLDER
// opens only the bare window (no web view), prints the window's client size
// and minimum track size, then runs until a file named "close" appears in
// FOLDER;
//   win32_window_tests --bridge-answer FILE
// prints the answer the program's bridge gives to the numbered call in FILE
// (the App's record), for the web view's contract test to compare.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "bare_window.h"

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--bare-window") == 0) {
        return tarnwick::shell::win32::testing::runBareWindow(argv[2]);
    }
    if (argc == 3 && std::strcmp(argv[1], "--bridge-answer") == 0) {
        return tarnwick::shell::win32::testing::printBridgeAnswer(argv[2]);
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
