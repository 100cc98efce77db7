/*
 * Writes the input to a file, starts the program with its descriptors 0, 1 and 2 opened on files,
 * waits for it to end and reads the caught output back. The file names are fixed inside one folder
 * per process id, so two calls in one process must not overlap.
 */
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "run_cli.h"

extern char** environ;

namespace tarnwick::cli::testing {

std::filesystem::path scratchFolder() {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("tarnwick-cli-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

Outcome runCli(const std::vector<std::string>& arguments, const std::string& input, const std::string& stdoutPath) {
    const std::filesystem::path dir = scratchFolder();
    // The temporary stream closes at the end of this statement, so the input is flushed before the
    // child opens it.
    std::ofstream(dir / "in", std::ios::binary) << input;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, (dir / "in").c_str(), O_RDONLY, 0);
    const std::string out = stdoutPath.empty() ? (dir / "out").string() : stdoutPath;
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, (dir / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> args = arguments;
    args.insert(args.begin(), TARNWICK_CLI);
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so args must stay unchanged until the spawn. The
    // null pointer ends the list.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid;
    Outcome r;
    if (posix_spawn(&pid, TARNWICK_CLI, &actions, nullptr, argv.data(), environ) == 0) {
        int st = 0;
        waitpid(pid, &st, 0);
        // A child ended by a signal has no exit code and reports -1, as a failed spawn does.
        r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    r.out = stdoutPath.empty() ? slurp(dir / "out") : "";
    r.err = slurp(dir / "err");
    return r;
}

}  // namespace tarnwick::cli::testing
