/*
 * Spawns the window program with a filtered copy of the test's environment and a pipe on its
 * standard error, then polls for its end instead of blocking on it. ended() reaps the process and
 * records its status, on which finish() and the destructor rely. What waitForStderr() takes from
 * the pipe is kept, so finish() can still return the whole output.
 */
#include "program.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <thread>

extern char** environ;

namespace tarnwick::shell::testing {

Program::Program(const Options& options) {
    std::vector<char*> env;
    for (char** e = environ; *e != nullptr; ++e) {
        bool dropped = false;
        for (const std::string& name : options.without) {
            // The "=" is compared too: leaving out DISPLAY must not drop a variable whose name
            // merely begins with it.
            dropped |= std::strncmp(*e, (name + "=").c_str(), name.size() + 1) == 0;
        }
        if (!dropped) env.push_back(*e);
    }
    env.push_back(nullptr);
    std::vector<char*> argv{const_cast<char*>(TARNWICK_PROGRAM)};
    for (const std::string& arg : options.args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    int fds[2];
    if (::pipe(fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    if (!options.folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, options.folder.c_str());
    if (posix_spawn(&pid_, TARNWICK_PROGRAM, &actions, nullptr, argv.data(), env.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    stderr_ = fds[0];
}

Program::~Program() {
    if (pid_ > 0 && !reaped_) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    if (stderr_ >= 0) ::close(stderr_);
}

bool Program::ended() {
    if (reaped_ || pid_ <= 0) return true;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) != pid_) return false;
    reaped_ = true;
    // An exit with 2 gives 2; an end by SIGKILL (9) gives 137, as a shell reports it.
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return true;
}

bool Program::waitForStderr(const std::string& text, std::chrono::seconds guard) {
    auto until = std::chrono::steady_clock::now() + guard;
    while (said_.find(text) == std::string::npos && std::chrono::steady_clock::now() < until) {
        pollfd ready{stderr_, POLLIN, 0};
        // The short timeout lets the loop look at the guard again while the program is silent.
        if (::poll(&ready, 1, 100) <= 0) continue;
        char buffer[4096];
        ssize_t n = ::read(stderr_, buffer, sizeof buffer);
        if (n <= 0) break;
        said_.append(buffer, size_t(n));
    }
    return said_.find(text) != std::string::npos;
}

Finished Program::finish(std::chrono::seconds guard) {
    Finished f;
    auto until = std::chrono::steady_clock::now() + guard;
    while (!ended() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Not ended in time, or never started: the status stays -1.
    if (!reaped_) return f;
    f.status = status_;
    // These bytes have already left the pipe, so they go first.
    f.stderrText = said_;
    char buffer[4096];
    for (ssize_t n; (n = ::read(stderr_, buffer, sizeof buffer)) > 0;) f.stderrText.append(buffer, size_t(n));
    return f;
}

}  // namespace tarnwick::shell::testing
