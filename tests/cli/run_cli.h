// Runs the real tarnwick-cli as a separate process, with standard input fed
// from a file and both output streams caught in files, byte for byte.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tarnwick::cli::testing {

struct Outcome {
    int status = -1;
    std::string out, err;
};

// Standard output goes to stdoutPath instead when one is given (a device such
// as /dev/full, to see how write failures are reported); out is then empty.
Outcome runCli(const std::vector<std::string>& args, const std::string& input, const std::string& stdoutPath = "");

// A folder of this test process's own under the system's temporary folder.
std::filesystem::path scratchFolder();

std::string slurp(const std::filesystem::path& p);

// Paths to and from UTF-8 text, the same on every platform.
inline std::filesystem::path pathOf(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}
inline std::string textOf(const std::filesystem::path& path) {
    std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace tarnwick::cli::testing
