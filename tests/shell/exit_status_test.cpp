// The window program as a process: how it ends, what it says when it cannot
// start, and where it finds its settings.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "program.h"

// Last: Xlib's macros (None, Bool, Status) clash with names in the headers above.
#include "x11_windows.h"

namespace {

using tarnwick::shell::testing::Finished;
using tarnwick::shell::testing::Program;
using tarnwick::shell::testing::askToClose;
using tarnwick::shell::testing::findWindowNamed;

TEST(ExitStatus, IsOneWithAnErrorLineWhenThereIsNoDisplay) {
    Program program({.without = {"DISPLAY", "WAYLAND_DISPLAY"}});
    ASSERT_TRUE(program.started());
    Finished end = program.finish(std::chrono::seconds(60));
    EXPECT_EQ(end.status, 1);
    EXPECT_EQ(end.stderrText, "Error: cannot open a display: no graphical session is available\n");
}

// Answered before any window or bus is needed.
TEST(ExitStatus, OfTheCommandLineItself) {
    const std::string usage = "usage: tarnwick [FILE...]\n       tarnwick --help | --version\n";
    struct Row {
        std::vector<std::string> args;
        int status;
        std::string stderrText;
    };
    const std::vector<Row> rows = {
        {{"--foo"}, 2, "tarnwick: unknown option: --foo\n" + usage},
        {{"a.json", "-x"}, 2, "tarnwick: unknown option: -x\n" + usage},
        {{"-"}, 2, "tarnwick: the window cannot read standard input (-); give a file\n" + usage},
        {{"--help"}, 0, ""},
        {{"--version"}, 0, ""},
    };
    for (const Row& row : rows) {
        Program program({.args = row.args, .without = {"DISPLAY", "WAYLAND_DISPLAY"}});
        ASSERT_TRUE(program.started());
        Finished end = program.finish(std::chrono::seconds(60));
        EXPECT_EQ(end.status, row.status) << row.args.front();
        EXPECT_EQ(end.stderrText, row.stderrText) << row.args.front();
    }
}

TEST(ExitStatus, IsZeroWhenTheUserClosesTheWindow) {
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    Program program({.without = {"WAYLAND_DISPLAY"}});
    ASSERT_TRUE(program.started());
    Window window = 0;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (window == 0 && std::chrono::steady_clock::now() < until) {
        window = findWindowNamed(display, DefaultRootWindow(display), "Tarnwick");
        if (window == 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_NE(window, 0u) << "the window never appeared";
    askToClose(display, window);
    Finished end = program.finish(std::chrono::seconds(60));
    XCloseDisplay(display);
    EXPECT_EQ(end.status, 0) << end.stderrText;
    EXPECT_EQ(end.stderrText.find("Error:"), std::string::npos) << end.stderrText;
}

}  // namespace

// The program keeps its settings in the user's configuration folder (the
// test runner's throwaway one): a damaged file there is named on standard
// error as the page starts, and the window still works and closes as usual.
TEST(WindowProgram, FindsItsSettingsInTheUsersConfigFolder) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    ASSERT_NE(config, nullptr);
    const std::string file = std::string(config) + "/tarnwick/settings.json";
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    std::ofstream(file) << R"({"detectMaps": tru)";
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    Program program({.without = {"WAYLAND_DISPLAY"}});
    ASSERT_TRUE(program.started());
    EXPECT_TRUE(program.waitForStderr("tarnwick-WARNING **: ", std::chrono::seconds(60)) &&
                program.waitForStderr("settings file ignored: " + file + ": not JSON: ", std::chrono::seconds(60)))
        << "the page never loaded the settings from " << file;
    Window window = findWindowNamed(display, DefaultRootWindow(display), "Tarnwick");
    ASSERT_NE(window, 0u);
    askToClose(display, window);
    Finished end = program.finish(std::chrono::seconds(60));
    XCloseDisplay(display);
    EXPECT_EQ(end.status, 0) << end.stderrText;
    std::filesystem::remove_all(std::filesystem::path(file).parent_path());
}
