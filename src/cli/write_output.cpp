#include "cli/write_output.h"

#include <filesystem>
#include <system_error>

#include "app/files.h"

namespace tarnwick::cli {

std::optional<Error> writeOutput(const std::string& dir, const std::string& fileName, const std::string& content) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return Error("mkdir " + dir + ": " + ec.message());
    auto written = app::replaceFileContent((std::filesystem::path(dir) / fileName).string(), content);
    if (!written) return written.error();
    return std::nullopt;
}

}  // namespace tarnwick::cli
