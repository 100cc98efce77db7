/*
 * Puts the program's results where they were asked for, as a file in a folder or on standard
 * output. Both functions return no value on success and an Error that main prints otherwise.
 */
#include "cli/write_output.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "app/files.h"

namespace tarnwick::cli {

std::optional<Error> writeOutput(const std::string& dir, const std::string& fileName, const std::string& content) {
    // Paths stay UTF-8 text; a std::filesystem::path made from a plain string
    // would read it in the ANSI code page on Windows.
    const std::filesystem::path folder(std::u8string(dir.begin(), dir.end()));
    std::error_code ec;
    // A folder that already exists is no error, so a second run into the same one works.
    std::filesystem::create_directories(folder, ec);
    if (ec) return Error::io("mkdir " + dir + ": " + ec.message());
    std::string path = dir;
    // Adds a separator only where none ends the folder: "out" becomes "out/" on POSIX, while
    // "out/" stays as it is.
    if (!path.empty() && path.back() != '/' && path.back() != std::filesystem::path::preferred_separator) {
        path += char(std::filesystem::path::preferred_separator);
    }
    auto written = app::replaceFileContent(path + fileName, content);
    if (!written) return written.error();
    return std::nullopt;
}

std::optional<Error> writeStandardOutput(std::string_view text) {
    while (!text.empty()) {
        // One write may take only part of the text. If 4 of 10 bytes go out, the loop comes round
        // again with the other 6.
        const ssize_t n = ::write(STDOUT_FILENO, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        // A result of 0 sets no errno, so it is reported as EIO rather than tried again forever.
        if (n <= 0) return Error::io(std::string("write standard output: ") + std::strerror(n < 0 ? errno : EIO));
        text.remove_prefix(static_cast<size_t>(n));
    }
    return std::nullopt;
}

}  // namespace tarnwick::cli
