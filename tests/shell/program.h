// The real window program as a process of its own, for the tests of how it
// starts and ends: its arguments, its working folder, its environment minus
// some variables, and its standard error captured.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace tarnwick::shell::testing {

struct Finished {
    int status = -1;  // -1: it did not end in time
    std::string stderrText;
};

class Program {
public:
    struct Options {
        std::vector<std::string> args = {};
        std::vector<std::string> without = {};  // environment variables it does not get
        std::string folder = {};                // its working folder; "" for the test's own
    };
    explicit Program(const Options& options);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool started() const { return pid_ > 0; }
    // True once the process has ended (it is then reaped).
    bool ended();
    // Reads standard error as it comes until it holds the text, for at most
    // the guard.
    bool waitForStderr(const std::string& text, std::chrono::seconds guard);
    // Waits for the end, for at most the guard.
    Finished finish(std::chrono::seconds guard);

private:
    pid_t pid_ = -1;
    int stderr_ = -1;
    bool reaped_ = false;
    int status_ = -1;
    std::string said_;  // read by waitForStderr
};

}  // namespace tarnwick::shell::testing
