#include "cli/write_output.h"

#include <fstream>

namespace tarnwick::cli {

std::optional<Error> writeOutput(const std::string& dir, const std::string& fileName, const std::string& content) {
    const std::string path = dir + "/" + fileName;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    out.close();
    if (!out) return Error("write " + path + ": cannot write file");
    return std::nullopt;
}

}  // namespace tarnwick::cli
