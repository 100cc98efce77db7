// What a program that opens the real window outside the test runner needs:
// GTK started on the display, and a throwaway home for the web view's data
// and cache (and settings) instead of the user's own, removed again at the end.
#pragma once

#include <string>

namespace tarnwick::page::testing {

class WindowEnvironment {
public:
    WindowEnvironment() = default;
    ~WindowEnvironment();
    WindowEnvironment(const WindowEnvironment&) = delete;
    WindowEnvironment& operator=(const WindowEnvironment&) = delete;

    // False, with the reason on standard error, when there is no display.
    bool start();

private:
    std::string home_;
};

}  // namespace tarnwick::page::testing
